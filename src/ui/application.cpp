#include "ui/application.h"

#include <QApplication>
#include <QFont>

namespace ormic {

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Ormic"));
    QApplication::setApplicationVersion(QStringLiteral(ORMIC_VERSION));
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace ormic
