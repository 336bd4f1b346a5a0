#pragma once

#include <QString>

#include <functional>

namespace ormic {

// The application's one error report: a modal message box with the text.
// Tests replace it to see what would have been shown.
void ReportError(const QString &text);
// The same with details a user opens on request: another program's or
// library's own words, in its own language, that the text only sums up.
// A replaced report gets them on a line of their own after the text.
void ReportError(const QString &text, const QString &details);

using ErrorReporter = std::function<void(const QString &)>;
// Installs a replacement and returns the previous one; an empty function
// restores the message box.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

} // namespace ormic
