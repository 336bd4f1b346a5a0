#pragma once

#include <QString>
#include <QWidget>

#include <utility>

namespace ormic {

// A control of `parent` made with `args`, its objectName `name`: the name
// tests, the keyboard chain and screen readers know it by.
template <typename T, typename... Args>
T *Make(QWidget *parent, const char *name, Args &&...args)
{
    auto *control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace ormic
