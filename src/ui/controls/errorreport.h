#pragma once

#include <QString>

#include <functional>

namespace ormic {

// The application's one error report: a modal message box with the text.
// Tests replace it to see what would have been shown.
void ReportError(const QString &text);

using ErrorReporter = std::function<void(const QString &)>;
// Installs a replacement and returns the previous one; an empty function
// restores the message box.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

} // namespace ormic
