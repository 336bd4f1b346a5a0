#include "ui/controls/errorreport.h"

#include <QApplication>
#include <QMessageBox>

namespace ormic {

namespace {
ErrorReporter &Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

void ReportError(const QString &text)
{
    if (Reporter()) {
        Reporter()(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(Reporter(), std::move(reporter));
}

} // namespace ormic
