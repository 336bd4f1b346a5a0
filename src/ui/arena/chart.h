#pragma once

class QMetaObject;

namespace ormic {

// A screen reader meets the widgets of the class as a chart, not as a
// filler: by its name, with what it shows as its description.
void HearAsChart(const QMetaObject &type);

} // namespace ormic
