// Grabs the real window in a typical state, for a person to look at; with
// ORMIC_SCREENSHOT or ORMIC_SCREENSHOT_EN set it writes the Russian or the
// English window there (the README's pictures come from it).
#include "support/screen.h"
#include "support/window.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

using namespace ormic;

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void grabRunningWindow_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("name");
        QTest::newRow("Russian") << false << QStringLiteral("ORMIC_SCREENSHOT") << QStringLiteral("ormic-window");
        QTest::newRow("English") << true << QStringLiteral("ORMIC_SCREENSHOT_EN")
                                 << QStringLiteral("ormic-window-en");
    }
    // In each language; with the variable set it writes there (the
    // README's pictures: docs/screenshot.png and docs/screenshot-en.png).
    void grabRunningWindow()
    {
        QFETCH(bool, english);
        QFETCH(QString, variable);
        QFETCH(QString, name);
        test::Window w(7, english ? Language::English : Language::Russian);
        w.typeCount(QStringLiteral("6"));
        auto *combo = w.find<QComboBox>("ComboBox1");
        const QPoint seeds[] = {{40, 40}, {300, 60}, {200, 200}, {60, 320}, {330, 330}, {180, 100}};
        for (int i = 0; i < 6; ++i) {
            combo->setCurrentIndex(i);
            w.clickField(seeds[i]);
        }
        for (int turn = 0; turn < 60; ++turn)
            w->Timer1Timer();
        const QImage image = w->grab().toImage();
        QCOMPARE(image.size(), QSize(622, 594));
        const QString path = qEnvironmentVariable(qPrintable(variable), QDir::temp().filePath(name + QStringLiteral(".png")));
        QVERIFY(image.save(path));

        w.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QVERIFY(w->grab().toImage().save(QDir::temp().filePath(name + QStringLiteral("-journal.png"))));
    }

    // The arena's tab after a batch of the three-way example; with
    // ORMIC_ARENA_SCREENSHOT set it writes there (the README's picture),
    // otherwise the README's picture must be this very window: a change of
    // the window fails here until the picture is made again. Only the time
    // the batch took may differ.
    void grabArenaTab()
    {
        test::Window w(7);
        QVERIFY(w->OpenScenario(QStringLiteral(ORMIC_EXAMPLES "/three-way.json")));
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(2);
        w.find<QLineEdit>("Edit_Runs")->setText(QStringLiteral("60"));
        w.find<QLineEdit>("Edit_Turns")->setText(QStringLiteral("3000"));
        w.find<QLineEdit>("Edit_Seed")->setText(QStringLiteral("2024"));
        auto *play = w.find<QPushButton>("Button_Play");
        test::ClickThrough(play, play->rect().center());
        // Until the window has shown the end, one event after the thread ends.
        QTRY_VERIFY_WITH_TIMEOUT(!w->ArenaBusy() && w.find<QPushButton>("Button_Play")->isEnabled(), 300'000);
        QVERIFY(w.errors.isEmpty());
        QImage image = w->grab().toImage();
        QCOMPARE(image.size(), QSize(622, 594));
        const QString path = qEnvironmentVariable("ORMIC_ARENA_SCREENSHOT");
        if (!path.isEmpty()) {
            QVERIFY(image.save(path));
            return;
        }
        QImage readme(QStringLiteral(ORMIC_DOCS "/arena-tab.png"));
        QCOMPARE(readme.size(), image.size());
        auto *state = w.find<QLabel>("Label_ArenaState");
        const QRect timed(state->mapTo(w.window.get(), QPoint()), state->size());
        for (QImage *picture : {&image, &readme}) {
            *picture = picture->convertToFormat(QImage::Format_RGB32);
            QPainter(picture).fillRect(timed, Qt::black);
        }
        QVERIFY2(readme == image, "docs/arena-tab.png is not the window: make it again with "
                                  "ORMIC_ARENA_SCREENSHOT=docs/arena-tab.png ./build/tests/ui/test_screenshot");
    }
};

QTEST_MAIN(ScreenshotTest)
#include "test_screenshot.moc"
