#pragma once

#include <QString>

namespace ormic {

// What is wrong with saving to `path`, in the window's words ("папки «…»
// нет"); empty when nothing is seen to be. Asked before writing: the
// files library's own reasons are the arena program's, in English.
QString SaveFault(const QString &path);

} // namespace ormic
