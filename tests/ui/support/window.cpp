/*
 * Sets up the real main window for a test and drives it with key presses and clicks. Font,
 * language and error reporter are in place before the window is built, so its construction is
 * covered too.
 */
#include "support/window.h"

#include "support/screen.h"

#include "ui/application.h"
#include "ui/controls/errorreport.h"

#include <QApplication>

namespace ormic::test {

void UseProgramFont()
{
    ConfigureApplication();
}

Window::Window(std::uint64_t seed, Language language)
{
    UseProgramFont();
    UseLanguage(language);
    SetErrorReporter([this](const QString &text) { errors << text; });
    window = std::make_unique<TfmMain>(RandomSource(seed));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("main window not exposed");
}

Window::~Window()
{
    // The reporter captures this object, so it is dropped before the object goes.
    SetErrorReporter({});
    window.reset();
    UseLanguage(Language::Russian);
}

void Window::typeCount(const QString &text)
{
    auto *edit = find<QLineEdit>("Edit1");
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string would send no key and leave the selected text, so Delete clears it.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void Window::clickField(QPoint pixel)
{
    ClickThrough(find<QWidget>("PaintBox1"), pixel);
}

QStringList Window::snapshot()
{
    QStringList out;
    for (const TVirus &v : model().Viruses)
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(v.Color).arg(v.Toxic).arg(v.Speed).arg(v.Vitality).arg(v.PointsLeft);
    return out;
}

} // namespace ormic::test
