/*
 * Shows an error in a modal box that blocks until closed, or hands the text to an installed
 * reporter and shows nothing. Both overloads end in the same place, so a replacement catches
 * either.
 */
#include "ui/controls/errorreport.h"

#include <QApplication>
#include <QMessageBox>

namespace ormic {

namespace {
// Built on the first call, so it is ready whenever it is asked for.
ErrorReporter &Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

void ReportError(const QString &text)
{
    ReportError(text, {});
}

void ReportError(const QString &text, const QString &details)
{
    if (Reporter()) {
        Reporter()(details.isEmpty() ? text : text + QLatin1Char('\n') + details);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(Reporter(), std::move(reporter));
}

} // namespace ormic
