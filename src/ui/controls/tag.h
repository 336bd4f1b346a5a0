#pragma once

#include <QObject>
#include <QVariant>

namespace ormic {

// Every control carries an integer Tag for the program's own use (the run
// flag on the start button, the last paid position on a parameter slider,
// a chart's scale on its image). Kept as a dynamic property so tests and
// the window read it the same way.
inline int Tag(const QObject *control) { return control->property("Tag").toInt(); }
inline void SetTag(QObject *control, int value) { control->setProperty("Tag", value); }

} // namespace ormic
