// Fast-forward through the real window: its small window opened from the
// keyboard and from the field's menu, turns played to a count or to the end
// of the run, ending exactly where the timer's ticks end, and every way to
// stop it.
#include "paint/numbers.h"
#include "support/screen.h"
#include "support/arena.h"
#include "support/window.h"

#include "arena/runner.h"
#include "reports/historychart.h"
#include "reports/journalview.h"
#include "scenario/scenario.h"
#include "ui/controls/fastforwarddialog.h"
#include "ui/controls/tag.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace ormic;

namespace {

template <typename T>
T *in(QWidget *parent, const char *name)
{
    T *control = parent->findChild<T *>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Ctrl+F5 in the main window: the fast-forward window, shown.
FastForwardDialog *openByKey(test::Window &w)
{
    QTest::keyClick(w->windowHandle(), Qt::Key_F5, Qt::ControlModifier);
    auto *dialog = w.find<FastForwardDialog>("fmFastForward");
    if (!QTest::qWaitForWindowExposed(dialog))
        qFatal("fast-forward window not shown");
    return dialog;
}

void click(QWidget *control)
{
    test::ClickThrough(control, control->rect().center());
}

// Types the count of turns, sets the end box, and presses "Перемотать".
void request(FastForwardDialog *dialog, const QString &target, bool toEnd)
{
    auto *edit = in<QLineEdit>(dialog, "Edit_Target");
    click(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, target);
    auto *box = in<QCheckBox>(dialog, "CheckBox_ToEnd");
    if (box->isChecked() != toEnd)
        click(box);
    click(in<QPushButton>(dialog, "Button_Go"));
}

QString state(FastForwardDialog *dialog)
{
    return in<QLabel>(dialog, "Label_State")->text();
}

// Everything of the window a turn changes, as the user sees it.
struct Picture {
    int turn;
    TGrid field;
    QImage fieldView;
    QImage bars;
    QImage history;
    QImage historyView;
    int scroll;
    QString journal;
    QStringList entries;

    explicit Picture(test::Window &w)
        : turn(w.model().Turn), field(w.model().Field),
          fieldView(w.find<QWidget>("PaintBox1")->grab().toImage()), bars(w->BarGraph()),
          history(w->History().Image()), historyView(w.find<QWidget>("Image_Graph2")->grab().toImage()),
          scroll(w.find<QScrollBar>("ScrollBar1")->value()),
          journal(w.find<QPlainTextEdit>("RichEdit1")->toPlainText()), entries(w->Journal().Entries())
    {
    }
};

// The same window played by the timer's tick alone, turn after turn.
void tickTo(test::Window &w, int turn)
{
    while (w.model().Turn < turn)
        w->Timer1Timer();
}

void compare(const Picture &fast, const Picture &ticked)
{
    QCOMPARE(fast.turn, ticked.turn);
    QVERIFY(fast.field == ticked.field);
    QCOMPARE(fast.fieldView, ticked.fieldView);
    QCOMPARE(fast.bars, ticked.bars);
    QCOMPARE(fast.history, ticked.history);
    QCOMPARE(fast.historyView, ticked.historyView);
    QCOMPARE(fast.scroll, ticked.scroll);
    QCOMPARE(fast.journal, ticked.journal);
    QCOMPARE(fast.entries, ticked.entries);
}

constexpr std::uint64_t BatchSeed = 7;
constexpr std::int64_t Run = 2;  // a duel of this batch won within a few hundred turns

} // namespace

class FastForwardTest : public QObject {
    Q_OBJECT

private slots:
    // To the end of a run the arena played, and to counts of turns before
    // and past the history's first width: the same field, charts, journal
    // and turn as the timer's ticks, and the arena's end.
    void endsAsTickByTick_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("toEnd");
        QTest::newRow("to the end") << "10000" << true;
        QTest::newRow("one turn") << "1" << false;
        QTest::newRow("past the end, on") << "900" << false;
        QTest::newRow("the end before the count") << "900" << true;
    }

    void endsAsTickByTick()
    {
        QFETCH(QString, target);
        QFETCH(bool, toEnd);
        BatchPlan plan;
        plan.File = test::Example("duel.json").toStdString();
        plan.Setup = ReadScenario(plan.File);
        plan.Seed = BatchSeed;
        const RunResult run = PlayRun(plan, Run);
        QCOMPARE(run.End, Outcome::Victory);

        test::Window fast(3);
        QVERIFY(fast->OpenScenario(test::Example("duel.json"), run.Seed));
        FastForwardDialog *dialog = openByKey(fast);
        request(dialog, target, toEnd);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsPlaying(), 120'000);
        QVERIFY(!fast.find<QTimer>("FastForwardTimer")->isActive());
        QVERIFY(!fast.find<QTimer>("Timer1")->isActive());

        const int end = toEnd ? run.Turn + 1 : target.toInt();
        QCOMPARE(fast.model().Turn, std::min(end, target.toInt()));
        QCOMPARE(in<QProgressBar>(dialog, "ProgressBar_FastForward")->value(), fast.model().Turn);
        if (toEnd)
            QCOMPARE(state(dialog), QStringLiteral("Моделирование закончено: Virus #%1 победил на ходу %2.")
                                        .arg(run.Winner + 1)
                                        .arg(Number(run.Turn)));
        else
            QCOMPARE(state(dialog), QStringLiteral("Готово: сделано ходов %1.").arg(Number(target.toInt())));
        QVERIFY(dialog->grab().save(QDir::temp().filePath(QStringLiteral("ormic-fast-forward-done.png"))));

        test::Window ticked(3);
        QVERIFY(ticked->OpenScenario(test::Example("duel.json"), run.Seed));
        tickTo(ticked, fast.model().Turn);
        compare(Picture(fast), Picture(ticked));
    }

    // Each way of stopping ends the playing at once, between two turns,
    // with the window just as ticks to the same turn leave it.
    void stops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        QTest::newRow("stop button") << "stop" << "Перемотка остановлена: сделано ходов %1.";
        QTest::newRow("closing its window") << "escape" << "Перемотка остановлена: сделано ходов %1.";
        QTest::newRow("the run started") << "start" << "Перемотка остановлена: моделирование запущено.";
    }

    void stops()
    {
        QFETCH(QString, how);
        QFETCH(QString, why);
        test::Window fast(5);
        QVERIFY(fast->OpenScenario(test::Example("hundred.json"), 21));
        FastForwardDialog *dialog = openByKey(fast);
        request(dialog, QStringLiteral("9999999"), false);
        QTRY_VERIFY(fast.model().Turn >= 30);
        QVERIFY(dialog->IsPlaying());
        if (how == QLatin1String("stop")) {
            click(in<QPushButton>(dialog, "Button_Stop"));
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        } else {
            auto *start = fast.find<QPushButton>("Button_Start");
            click(start);
            QCOMPARE(Tag(start), 1);
            QTRY_VERIFY(!dialog->IsPlaying());
            click(start);  // and stopped again: the turn stays put to be compared
            QCOMPARE(Tag(start), 0);
        }
        QVERIFY(!dialog->IsPlaying());
        QVERIFY(!fast.find<QTimer>("FastForwardTimer")->isActive());
        const int turn = fast.model().Turn;
        QTest::qWait(100);
        QCOMPARE(fast.model().Turn, turn);
        QVERIFY(turn < 9'999'999);
        QCOMPARE(state(dialog), why.contains(QLatin1String("%1")) ? why.arg(turn) : why);

        test::Window ticked(5);
        QVERIFY(ticked->OpenScenario(test::Example("hundred.json"), 21));
        tickTo(ticked, turn);
        compare(Picture(fast), Picture(ticked));
    }

    // While turns are played the window answers: the clear button, clicked
    // through the window, empties the field, and the run then has ended.
    void windowAnswersWhilePlaying()
    {
        test::Window w(8);
        QVERIFY(w->OpenScenario(test::Example("hundred.json"), 4));
        FastForwardDialog *dialog = openByKey(w);
        request(dialog, QStringLiteral("9999999"), true);
        QTRY_VERIFY(w.model().Turn >= 10);
        QVERIFY(dialog->IsPlaying());

        // How it looks while playing: the window with the small one beside it.
        QImage picture(w->width() + dialog->width() + 10, std::max(w->height(), dialog->height()),
                       QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        {
            QPainter painter(&picture);
            painter.drawImage(0, 0, w->grab().toImage());
            painter.drawImage(w->width() + 10, 0, dialog->grab().toImage());
        }
        QVERIFY(picture.save(QDir::temp().filePath(QStringLiteral("ormic-fast-forward.png"))));

        click(w.find<QPushButton>("Button_Dihlofos"));
        QTRY_VERIFY(!dialog->IsPlaying());
        QCOMPARE(state(dialog), QStringLiteral("Моделирование закончено: на поле не осталось ни одной клетки."));
        QVERIFY(w.model().Turn < 9'999'999);
        for (const std::uint8_t cell : w.model().Field)
            QCOMPARE(cell, EmptyCell);
    }

    // Asks that cannot be played are refused with the reason, and no turn
    // is played.
    void refusals_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("toEnd");
        QTest::addColumn<QString>("why");
        QTest::newRow("no count") << 0 << "" << true << "Укажите число ходов больше уже сделанных (0).";
        QTest::newRow("a count already done") << 3 << "3" << false << "Укажите число ходов больше уже сделанных (3).";
        QTest::newRow("a run already won") << 1 << "100" << true << "Моделирование закончено: Virus #1 победил на ходу 0.";
    }

    void refusals()
    {
        QFETCH(int, ticks);
        QFETCH(QString, target);
        QFETCH(bool, toEnd);
        QFETCH(QString, why);
        test::Window w;
        w.typeCount(QStringLiteral("1"));
        w.clickField({13, 13});
        tickTo(w, ticks);  // one strain alone wins at its first census
        const Picture before(w);
        FastForwardDialog *dialog = openByKey(w);
        request(dialog, target, toEnd);
        QVERIFY(!dialog->IsPlaying());
        QCOMPARE(state(dialog), why);
        QTest::qWait(50);
        compare(Picture(w), before);
    }

    // The bar counts the turns done of the target, the journal's count,
    // from wherever the run stands: never more done than the target.
    void theBarCountsTurnsOfTheTarget_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("done");
        QTest::newRow("from the start") << 0 << "500" << "Сделано ходов: 0 из 10\u00A0000" << "Сделано ходов: 500 из 500";
        QTest::newRow("after 300 turns") << 300 << "2000" << "Сделано ходов: 300 из 10\u00A0000"
                                         << "Сделано ходов: 2\u00A0000 из 2\u00A0000";
    }
    void theBarCountsTurnsOfTheTarget()
    {
        QFETCH(int, ticks);
        QFETCH(QString, target);
        QFETCH(QString, offered);
        QFETCH(QString, done);
        test::Window w(3);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        tickTo(w, ticks);
        FastForwardDialog *dialog = openByKey(w);
        auto *bar = in<QProgressBar>(dialog, "ProgressBar_FastForward");
        QCOMPARE(bar->text(), offered);
        request(dialog, target, false);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsPlaying(), 120'000);
        QCOMPARE(bar->text(), done);
        QCOMPARE(bar->accessibleName(), QStringLiteral("Ход перемотки: ") + done);
    }

    // A new experiment opened after a run ended, by a replayed run as by a
    // file, leaves no word of the old one's end in the window.
    void aNewExperimentForgetsTheOldEnd()
    {
        test::Window w(5);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        FastForwardDialog *dialog = openByKey(w);
        request(dialog, QStringLiteral("100000"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsPlaying(), 120'000);
        QVERIFY(state(dialog).startsWith(QStringLiteral("Моделирование закончено: ")));
        QVERIFY(w->OpenScenario(test::Example("duel.json"), 42));
        QCOMPARE(state(dialog), QString());
        QCOMPARE(in<QProgressBar>(dialog, "ProgressBar_FastForward")->text(), QStringLiteral("Сделано ходов: 0 из 100\u00A0000"));
        dialog->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        dialog = openByKey(w);
        QCOMPARE(state(dialog), QString());
    }

    // The field's menu offers it too; the window opens idle with the
    // arena's limit as the count, and focus on the button that starts.
    void fromTheFieldsMenu()
    {
        test::Window w;
        w.typeCount(QStringLiteral("2"));
        auto *view = w.find<QWidget>("PaintBox1");
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, view->mapTo(&*w, QPoint(100, 60)));
        auto *menu = w.find<QMenu>("PopupMenu_Field");
        QTRY_VERIFY(menu->isVisible());
        QAction *action = menu->actions().constLast();
        QCOMPARE(action->text(), QStringLiteral("Перемотать..."));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        auto *dialog = w.find<FastForwardDialog>("fmFastForward");
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(in<QLineEdit>(dialog, "Edit_Target")->text(), QStringLiteral("10000"));
        QVERIFY(in<QCheckBox>(dialog, "CheckBox_ToEnd")->isChecked());
        QCOMPARE(in<QProgressBar>(dialog, "ProgressBar_FastForward")->text(), QStringLiteral("Сделано ходов: 0 из 10\u00A0000"));
        QVERIFY(!in<QPushButton>(dialog, "Button_Stop")->isEnabled());
        QCOMPARE(dialog->focusWidget(), in<QPushButton>(dialog, "Button_Go"));
        QCOMPARE(w->size(), QSize(622, 594));
    }
};

QTEST_MAIN(FastForwardTest)
#include "test_fastforward.moc"
