// The arena's tab as a demanding user meets it, through the real window: it
// plays the experiment's setup, not a field already decided; typed numbers
// are refused, never cut; the save dialog reads no file and forgets a
// folder it could not save in; a stopped race keeps its standing; the sweep
// window can be opened again and moved over with the keys as drawn; the
// texts fit and give thousands separators; the runs list fits its numbers
// and sorts from the keyboard.
#include "shared/testsize.h"
#include "support/arena.h"
#include "support/rules.h"
#include "support/screen.h"
#include "support/window.h"

#include "model/colors.h"
#include "plots/sweepplot.h"
#include "arena/error.h"
#include "files/files.h"
#include "ui/arena/batchfolders.h"
#include "ui/arena/failuretext.h"
#include "ui/arena/pace.h"
#include "ui/arena/runslist.h"
#include "ui/arena/sweepwindow.h"
#include "ui/controls/fastforwarddialog.h"
#include "ui/controls/filedialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace ormic;

namespace {

QString state(test::Window &w)
{
    return w.find<QLabel>("Label_ArenaState")->text();
}

// Whether a file was opened since the watch began: inotify reports every
// open, this process's own included.
class OpenWatch {
public:
    explicit OpenWatch(const QString &path) : fd_(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { close(fd_); }
    bool Opened() const
    {
        char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// The next modal file dialog, answered by `answer` once it is up.
void whenDialogOpens(const std::function<void(QFileDialog *)> &answer)
{
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

// Types a file name into the dialog as a user does; Enter, when `enter`.
void typeName(QFileDialog *dialog, const QString &name, bool enter)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

// A sweep of Virus #1 of the duel: the step, the runs per split, racing or not.
SweepWindow *sweep(test::Window &w, int step, const QString &runs, bool race)
{
    test::OpenArenaTab(w);
    test::Type(w, "Edit_Turns", QStringLiteral("2000"));
    test::Type(w, "Edit_SweepRuns", runs);
    auto *steps = w.find<QComboBox>("ComboBox_Step");
    steps->setCurrentIndex(steps->findData(step));
    auto *racing = w.find<QCheckBox>("CheckBox_Race");
    if (racing->isChecked() != race)
        test::Click(racing);
    w.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
    w->ComboBox1Change();
    test::Click(w.find<QPushButton>("Button_Sweep"));
    auto *window = w.find<SweepWindow>("fmSweep");
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("sweep window not shown");
    return window;
}

SweepMap *mapOf(SweepWindow *window)
{
    return window->findChild<SweepMap *>(QStringLiteral("Map_Sweep"));
}

std::size_t played(SweepMap *map)
{
    std::size_t count = 0;
    for (const SweepSplit &s : map->Picture().Splits)
        count += s.Runs > 0;
    return count;
}


// Brings the window to a state of the rules' table: a fresh window, a batch
// playing or stopped, after a sweep or a tournament, a hundred strains,
// every number box at its largest.
void bringTo(test::Window &w, const QString &state)
{
    const auto stoppedBatch = [&w] {
        test::PlayBatch(w, QStringLiteral("100000000"), QStringLiteral("100000"), QStringLiteral("9"));
        QTRY_VERIFY_WITH_TIMEOUT(w.find<QProgressBar>("ProgressBar_Arena")->value() >= 3, 60'000);
    };
    if (state == QStringLiteral("fresh")) {
        test::OpenArenaTab(w);
        return;
    }
    if (state == QStringLiteral("a hundred strains")) {
        QVERIFY(w->OpenScenario(test::Example("hundred.json")));
        test::PlayBatch(w, QStringLiteral("4"), QStringLiteral("60"), QStringLiteral("5"));
        test::WaitIdle(w);
        return;
    }
    QVERIFY(w->OpenScenario(test::Example("duel.json")));
    if (state == QStringLiteral("playing")) {
        stoppedBatch();
        return;
    }
    if (state == QStringLiteral("stopped")) {
        // A run fast-forwarded past a thousand turns, a scenario saved
        // where no file can be, then a batch stopped.
        w->activateWindow();
        QTest::keyClick(w->windowHandle(), Qt::Key_F5, Qt::ControlModifier);
        auto *dialog = w.find<FastForwardDialog>("fmFastForward");
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        w.find<QLineEdit>("Edit_Target")->setText(QStringLiteral("1500"));
        if (auto *toEnd = w.find<QCheckBox>("CheckBox_ToEnd"); toEnd->isChecked())
            toEnd->click();
        test::Click(w.find<QPushButton>("Button_Go"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsPlaying(), 60'000);
        QCOMPARE(w.model().Turn, 1500);
        SetScenarioDialogs({{}, [](QWidget *) { return QStringLiteral("/proc/kmsg"); }});
        w->activateWindow();
        QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        SetScenarioDialogs({});
        QCOMPARE(w.errors.size(), 1);
        stoppedBatch();
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
        return;
    }
    if (state == QStringLiteral("after a sweep")) {
        // Past a thousand runs, each cut short at once.
        test::PlayBatch(w, QStringLiteral("1001"), QStringLiteral("20"), QStringLiteral("3"));
        test::WaitIdle(w);
        sweep(w, 50, QStringLiteral("2"), false);
        test::WaitIdle(w);
        return;
    }
    if (state == QStringLiteral("a stopped race")) {
        SweepWindow *window = sweep(w, 10, QStringLiteral("1000"), true);
        QTRY_VERIFY_WITH_TIMEOUT(played(mapOf(window)) >= 3, 120'000);
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
        return;
    }
    if (state == QStringLiteral("after a tournament")) {
        test::OpenArenaTab(w);
        test::Type(w, "Edit_Turns", QStringLiteral("300"));
        test::Type(w, "Edit_SweepRuns", QStringLiteral("2"));
        auto *steps = w.find<QComboBox>("ComboBox_Step");
        steps->setCurrentIndex(steps->findData(50));
        test::Click(w.find<QPushButton>("Button_Tournament"));
        QVERIFY(QTest::qWaitForWindowExposed(w.find<QWidget>("fmTournament")));
        test::WaitIdle(w);
        return;
    }
    QCOMPARE(state, QStringLiteral("largest numbers"));
    test::OpenArenaTab(w);
    test::Type(w, "Edit_Runs", QString::number(MaxRuns));
    test::Type(w, "Edit_Turns", QString::number(std::numeric_limits<std::int32_t>::max()));
    test::Type(w, "Edit_Seed", QString::number(std::numeric_limits<std::uint64_t>::max()));
    test::Type(w, "Edit_SweepRuns", QString::number(MaxRuns));
    // The brush's edit never stands empty: the typed digits replace its text.
    auto *brush = w.find<QLineEdit>("Edit_Brush");
    test::Click(brush);
    brush->selectAll();
    QTest::keyClicks(brush, QStringLiteral("256"));
    QCOMPARE(brush->text(), QStringLiteral("256"));
}

// Every window the state can show, opened as a user opens it.
void openEveryWindow(test::Window &w)
{
    // The fast-forward window, unless it is up with its last word.
    if (!w.find<FastForwardDialog>("fmFastForward")->isVisible()) {
        w->activateWindow();
        QTest::keyClick(w->windowHandle(), Qt::Key_F5, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowExposed(w.find<FastForwardDialog>("fmFastForward")));
    }
    for (const char *button : {"Button_Summary", "Button_Runs", "Button_SweepMap"})
        if (auto *b = w.find<QPushButton>(button); b->isEnabled())
            test::Click(b);
}


} // namespace

class ArenaMannersTest : public QObject {
    Q_OBJECT

private slots:
    // The window's manners hold in every window it shows, in every state
    // and in both languages: texts whole, numbers with separators, no stray
    // Latin in Russian and no Russian letter in English, each window on
    // a small screen, each table's row heads naming their rows in every
    // order, every status heard by name, no hidden control on offer.
    void everyWindowKeepsTheRules_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("english");
        for (const char *state : {"fresh", "playing", "stopped", "after a sweep", "a stopped race", "after a tournament",
                                  "a hundred strains", "largest numbers"})
            // Under a sanitizer the race's paths are taken by its own tests.
            if (!testing::SmallSizes() || QLatin1String(state) != QLatin1String("a stopped race")) {
                QTest::newRow(state) << QString::fromLatin1(state) << false;
                // The same walk in English; under a sanitizer only the
                // first state, whose code the others share.
                if (!testing::SmallSizes() || QLatin1String(state) == QLatin1String("fresh"))
                    QTest::addRow("%s, in English", state) << QString::fromLatin1(state) << true;
            }
    }
    void everyWindowKeepsTheRules()
    {
        QFETCH(QString, state);
        QFETCH(bool, english);
        test::Window w(107, english ? Language::English : Language::Russian);
        bringTo(w, state);
        openEveryWindow(w);
        if (state == QStringLiteral("largest numbers"))
            w.find<QLineEdit>("Edit_Target")->setText(QStringLiteral("9999999"));
        QStringList faults;
        for (QWidget *window : test::ShownWindows()) {
            faults << test::TextFaults(window) << test::OffScreen(window) << test::RowHeadsAstray(window)
                   << test::Unheard(window) << test::HiddenControls(window);
            test::SaveGrab(window, QStringLiteral("rules-%1%2-%3.png")
                                       .arg(state, english ? QStringLiteral("-en") : QString(), window->objectName())
                                       .replace(u' ', u'-'));
        }
        faults << test::ReportFaults(w.errors);
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
        if (w->ArenaBusy()) {
            test::Click(w.find<QPushButton>("Button_ArenaStop"));
            test::WaitIdle(w);
        }
    }

    // A run watched to its end leaves a decided field; the batch still
    // plays the field before the first turn, equal to ormic-arena's batch
    // of the scenario saved then.
    void playsTheSetupBeforeTheFirstTurn()
    {
        QTemporaryDir dir;
        SetScenarioDialogs({{}, [&dir](QWidget *) { return dir.filePath("saved.json"); }});
        SetArenaDialog([&dir](QWidget *, const QString &) { return dir.filePath("window.csv"); });
        test::Window w(43);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        test::OpenArenaTab(w);
        auto *setup = w.find<QLabel>("Label_ArenaSetup");
        QCOMPARE(setup->text(), QStringLiteral("Поле, как оно сейчас: 2 вируса, 6 клеток"));
        w->FastForwardStart(100'000, true);
        QTRY_VERIFY_WITH_TIMEOUT(w.model().Viruses[0].WinTurn != -1 || w.model().Viruses[1].WinTurn != -1, 120'000);
        QCOMPARE(setup->text(), QStringLiteral("Поле до первого хода: 2 вируса, 6 клеток"));

        test::PlayBatch(w, QStringLiteral("30"), QStringLiteral("3000"), QStringLiteral("77"));
        test::WaitIdle(w);
        QVERIFY(w.errors.isEmpty());
        QVERIFY(test::StrainCell(w, 0, 3) != QStringLiteral("0,0") && test::StrainCell(w, 1, 3) != QStringLiteral("0,0"));
        test::Click(w.find<QPushButton>("Button_Export"));
        QVERIFY(w.errors.isEmpty());
        QCOMPARE(test::RunArena({"run", "saved.json", "--runs", "30", "--turns", "3000", "--seed", "77", "--out", "arena.csv"},
                          dir.path()),
                 0);
        QCOMPARE(test::ReadAll(dir.filePath("window.csv")), test::ReadAll(dir.filePath("arena.csv")));
        // The picture names the strains as the window does, and the setup
        // by the window's name for it, not by the file it was saved to.
        const QByteArray svg = test::ReadAll(dir.filePath("window.svg"));
        QVERIFY(svg.contains("Virus #1") && svg.contains("Virus #2"));
        QVERIFY(!svg.contains("Штамм") && !svg.contains("«window»"));

        // A cell seeded after the end starts a new experiment from what the field holds now.
        w.clickField({200, 200});
        QVERIFY(setup->text().startsWith(QStringLiteral("Поле, как оно сейчас: ")));
        SetScenarioDialogs({});
        SetArenaDialog({});
    }

    // After a run was played to its end, a race stopped from its own window
    // keeps one count on its bar, its line and the tab's bar; an unplayed
    // split on its map gives nothing, a played one goes to the field before
    // the first turn, which then plays: sweep, take a split, play it.
    void aSplitGoesToTheFieldThatWasPlayed()
    {
        test::Window w(113);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        w->FastForwardStart(100'000, true);
        QTRY_VERIFY_WITH_TIMEOUT(w.model().Viruses[0].WinTurn != -1 || w.model().Viruses[1].WinTurn != -1, 120'000);
        SweepWindow *window = sweep(w, 10, QStringLiteral("1000"), true);
        SweepMap *map = mapOf(window);
        QTRY_VERIFY_WITH_TIMEOUT(played(map) >= 3, 120'000);
        test::Click(window->findChild<QPushButton *>(QStringLiteral("Button_SweepStop")));
        test::WaitIdle(w);
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("Button_SweepStop"))->isEnabled());

        const QString count = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar_Sweep"))->text();
        const QString runs = count.section(QStringLiteral(" из "), 0, 0);
        QVERIFY2(window->findChild<QLabel *>(QStringLiteral("Label_SweepState"))
                     ->text()
                     .startsWith(QStringLiteral("Остановлено: сыграно %1 прогон").arg(runs)),
                 qPrintable(count));
        QCOMPARE(w.find<QProgressBar>("ProgressBar_Arena")->text(), count);
        QVERIFY(map->accessibleDescription().startsWith(QStringLiteral("Лучшее пока: Токсичность ")));

        const auto &splits = map->Picture().Splits;
        const auto clickSplit = [&](const SweepSplit &split) {
            const QPointF at = SweepCellCentre(QSizeF(map->size()), 10, split.Toxic, split.Speed, split.Vitality);
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, map->mapTo(window, at.toPoint()));
        };
        const auto unplayed = std::find_if(splits.begin(), splits.end(), [](const SweepSplit &s) { return s.Runs == 0; });
        const auto best = std::find_if(splits.begin(), splits.end(), [](const SweepSplit &s) { return s.Runs > 0; });
        QVERIFY(unplayed != splits.end() && best != splits.end());
        const QStringList before = w.snapshot();
        clickSplit(*unplayed);
        QCOMPARE(w.snapshot(), before);
        map->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        QCOMPARE(w.snapshot(), before);
        const SweepSplit chosen = *best;
        clickSplit(chosen);
        const TVirus &first = w.model().Viruses[0];
        QCOMPARE((QList<int>{first.Toxic, first.Speed, first.Vitality}),
                 (QList<int>{chosen.Toxic, chosen.Speed, chosen.Vitality}));
        QVERIFY(w.find<QLabel>("Label_ArenaSetup")->text().startsWith(QStringLiteral("Поле до первого хода: ")));
        test::PlayBatch(w, QStringLiteral("4"), QStringLiteral("300"), QStringLiteral("1"));
        test::WaitIdle(w);
        QVERIFY2(w.errors.isEmpty(), qPrintable(w.errors.join(u'\n')));
        QCOMPARE(w.find<QProgressBar>("ProgressBar_Arena")->text(), QStringLiteral("4 из 4"));
    }

    // Where the focus goes as a batch starts and ends from the keyboard: from
    // "Играть" straight to "Стоп" and back, through no control between.
    void theFocusGoesStraightToTheActingButton()
    {
        test::Window w(139);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::OpenArenaTab(w);
        test::Type(w, "Edit_Runs", QStringLiteral("10"));
        test::Type(w, "Edit_Turns", QStringLiteral("300"));
        auto *play = w.find<QPushButton>("Button_Play");
        play->setFocus();
        QStringList visited;
        const auto connection = QObject::connect(qApp, &QApplication::focusChanged, [&visited](QWidget *, QWidget *now) {
            visited << (now ? now->objectName() : QStringLiteral("(none)"));
        });
        QTest::keyClick(play, Qt::Key_Space);
        test::WaitIdle(w);
        QObject::disconnect(connection);
        QCOMPARE(visited, (QStringList{"Button_ArenaStop", "Button_Play"}));
    }

    // A target refused is heard where the focus is: in the edit, when Enter
    // there asked for it.
    void aRefusedTargetIsHeardInTheEdit()
    {
        test::Window w(149);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        w->activateWindow();
        QTest::keyClick(w->windowHandle(), Qt::Key_F5, Qt::ControlModifier);
        auto *dialog = w.find<FastForwardDialog>("fmFastForward");
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *target = w.find<QLineEdit>("Edit_Target");
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, QStringLiteral("0"));
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(target->accessibleDescription(), QStringLiteral("Укажите число ходов больше уже сделанных (0)."));
    }

    // Escape closes the summary, the runs list and the sweep's window, as
    // it closes a dialog.
    void escapeClosesTheArenasWindows()
    {
        test::Window w(127);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::PlayBatch(w, QStringLiteral("4"), QStringLiteral("300"), QStringLiteral("1"));
        test::WaitIdle(w);
        sweep(w, 50, QStringLiteral("1"), false);
        test::WaitIdle(w);
        test::Click(w.find<QPushButton>("Button_Summary"));
        test::Click(w.find<QPushButton>("Button_Runs"));
        for (const char *name : {"fmSummary", "fmRuns", "fmSweep"}) {
            auto *window = w.find<QWidget>(name);
            window->show();
            window->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), window);
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            QVERIFY2(!window->isVisible(), name);
        }
    }

    // The summary sorts from the keyboard: Ctrl with a column's number, again
    // for the other way; the rows' heads go with their rows.
    void theSummarySortsByKeys()
    {
        test::Window w(131);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::PlayBatch(w, QStringLiteral("30"), QStringLiteral("3000"), QStringLiteral("7"));
        test::WaitIdle(w);
        auto *table = w.find<QTableWidget>("Table_Strains");
        table->setFocus();
        const auto wins = [table] {
            QList<int> out;
            for (int row = 0; row < table->rowCount(); ++row)
                out << table->item(row, 1)->text().toInt();
            return out;
        };
        QTest::keyClick(table, Qt::Key_2, Qt::ControlModifier);
        const QList<int> up = wins();
        QVERIFY(std::is_sorted(up.begin(), up.end()));
        QTest::keyClick(table, Qt::Key_2, Qt::ControlModifier);
        const QList<int> down = wins();
        QVERIFY(std::is_sorted(down.rbegin(), down.rend()));
        QVERIFY(up != down);
        for (int row = 0; row < table->rowCount(); ++row)
            QCOMPARE(table->model()->headerData(row, Qt::Vertical).toString(), table->item(row, 0)->text());
    }

    // Another scenario opened is another experiment: the last batch's
    // table, count and runs go with the one it was played on.
    void anotherScenarioForgetsTheBatch()
    {
        test::Window w(137);
        QVERIFY(w->OpenScenario(test::Example("hundred.json")));
        test::PlayBatch(w, QStringLiteral("4"), QStringLiteral("60"), QStringLiteral("5"));
        test::WaitIdle(w);
        QVERIFY(w.find<QPushButton>("Button_Runs")->isEnabled());
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        QCOMPARE(w.find<QTableWidget>("Table_Strains")->rowCount(), 4);
        QCOMPARE(test::StrainCell(w, 1, 0), QStringLiteral("Virus #2"));
        QCOMPARE(test::StrainCell(w, 1, 1), QStringLiteral("0"));
        QVERIFY(!w.find<QPushButton>("Button_Runs")->isEnabled());
        QVERIFY(!w.find<QPushButton>("Button_Export")->isEnabled());
        QCOMPARE(state(w), QString());
        QCOMPARE(w.find<QProgressBar>("ProgressBar_Arena")->text(), QStringLiteral("0 из 4"));
    }

    // A field whose outcome is known before any turn is refused with the
    // reason, by "Играть" and by "Перебрать" alike.
    void refusesADecidedField_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<QString>("why");
        QTest::newRow("no strain") << "0" << QList<QPoint>{} << "В списке нет ни одного вируса: играть нечего.";
        QTest::newRow("no cell") << "2" << QList<QPoint>{} << "На поле нет ни одной клетки: играть нечего.";
        QTest::newRow("one strain's cells")
            << "2" << QList<QPoint>{{40, 40}, {200, 200}}
            << "На поле клетки только одного вируса: он побеждает на первом же ходу, играть нечего.";
    }
    void refusesADecidedField()
    {
        QFETCH(QString, count);
        QFETCH(QList<QPoint>, cells);
        QFETCH(QString, why);
        test::Window w(47);
        if (count != QStringLiteral("0"))
            w.typeCount(count);
        for (const QPoint &cell : cells)
            w.clickField(cell);
        test::OpenArenaTab(w);
        for (const char *button : {"Button_Play", "Button_Sweep"}) {
            test::Click(w.find<QPushButton>(button));
            QVERIFY(!w->ArenaBusy());
        }
        const QString sweepWhy = count == QStringLiteral("0") ? QStringLiteral("В списке нет ни одного вируса: перебирать нечего.") : why;
        QCOMPARE(w.errors, (QStringList{why, sweepWhy}));
    }

    // A number out of an edit's range is kept as typed and refused with the
    // range when played: nothing is cut to fit, nothing starts.
    void refusesNumbersOutOfRange_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("why");
        QTest::newRow("runs") << "Edit_Runs" << "1000000000000" << "Button_Play"
                              << "Прогонов: нужно целое число от 1 до 100\u00A0000\u00A0000";
        QTest::newRow("turn limit") << "Edit_Turns" << "99999999999" << "Button_Play"
                                    << "Предел ходов: нужно целое число от 1 до 2\u00A0147\u00A0483\u00A0647";
        QTest::newRow("seed") << "Edit_Seed" << "1234567890123456789012345" << "Button_Play"
                              << "Посев: нужно целое число от 0 до 18446744073709551615";
        QTest::newRow("runs per split") << "Edit_SweepRuns" << "1000000000000" << "Button_Sweep"
                                        << "Прогонов на вариант: нужно целое число от 1 до 100\u00A0000\u00A0000";
    }
    void refusesNumbersOutOfRange()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, why);
        test::Window w(53);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::OpenArenaTab(w);
        test::Type(w, qPrintable(edit), typed);
        test::Click(w.find<QPushButton>(qPrintable(button)));
        QCOMPARE(w.errors, QStringList{why});
        QVERIFY(!w->ArenaBusy());
        QCOMPARE(w.find<QLineEdit>(qPrintable(edit))->text(), typed);
    }

    // The save dialog guesses no file's type by reading it (a read of a file
    // under /proc can wait for ever); a failed save is not where the next
    // dialog opens, and its reason is given in Russian.
    void saveDialogReadsNoFileAndForgetsAFailure()
    {
        QTemporaryDir dir;
        QFile data(dir.filePath("data"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("ormic\n");
        data.close();
        const OpenWatch watch(data.fileName());
        SetScenarioDialogs({{}, [&dir](QWidget *) { return dir.filePath("saved.json"); }});
        test::Window w(59);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        // A scenario saved in the folder makes it the one the dialogs open in.
        QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        test::PlayBatch(w, QStringLiteral("5"), QStringLiteral("3000"), QStringLiteral("5"));
        test::WaitIdle(w);

        const auto save = [&w](const QString &name) {
            QString folder;
            bool listed = false;
            whenDialogOpens([&folder, &listed, name](QFileDialog *dialog) {
                folder = dialog->directory().absolutePath();
                // Every file listed with its icon and type, as the dialog
                // shows them, and the file's name typed, which it completes.
                dialog->selectNameFilter(QStringLiteral("Все файлы (*)"));
                auto *files = dialog->findChild<QFileSystemModel *>();
                listed = files && QTest::qWaitFor([&] { return files->rowCount(files->index(folder)) > 0; }, 10'000);
                typeName(dialog, QStringLiteral("data"), false);
                typeName(dialog, name, true);
                // The dialog holds its Save button back while it still lists
                // a folder typed into, and Enter then does nothing; what the
                // button would do is accept().
                if (dialog->isVisible())
                    static_cast<QDialog *>(dialog)->accept();
            });
            test::Click(w.find<QPushButton>("Button_Export"));
            if (!listed)
                qWarning("the dialog listed no file");
            return listed ? folder : QString();
        };
        QCOMPARE(save(dir.filePath("first.csv")), dir.path());
        QVERIFY(w.errors.isEmpty());
        QVERIFY(QFile::exists(dir.filePath("first.csv")));
        QCOMPARE(save(QStringLiteral("/nonexistent-ormic-folder/runs.csv")), dir.path());
        QCOMPARE(w.errors, QStringList{QStringLiteral("Не удалось сохранить: папки «/nonexistent-ormic-folder» нет.")});
        QCOMPARE(save(dir.filePath("second.csv")), dir.path());
        QCOMPARE(w.errors.size(), 1);
        QVERIFY(!watch.Opened());
        SetScenarioDialogs({});
    }

    // A race stopped early keeps every split's standing, shown on the map as
    // the race goes and saved as it stands.
    void aStoppedRaceKeepsItsStanding()
    {
        QTemporaryDir dir;
        SetArenaDialog([&dir](QWidget *, const QString &) { return dir.filePath("race.csv"); });
        test::Window w(61);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        // A budget of 1,000 runs a split: its first round, 31 runs of each
        // of 66 splits, lasts well past the three splits the test waits for.
        SweepWindow *window = sweep(w, 10, QStringLiteral("1000"), true);
        SweepMap *map = mapOf(window);
        QTRY_VERIFY_WITH_TIMEOUT(played(map) >= 3, 120'000);
        QVERIFY(w->ArenaBusy());
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
        const std::size_t kept = played(map);
        QVERIFY(kept >= 3);
        QVERIFY2(window->findChild<QLabel *>(QStringLiteral("Label_SweepState"))
                     ->text()
                     .contains(QStringLiteral(", вариантов %1.").arg(kept)),
                 qPrintable(window->findChild<QLabel *>(QStringLiteral("Label_SweepState"))->text()));
        auto *save = window->findChild<QPushButton *>(QStringLiteral("Button_SweepExport"));
        QVERIFY(save->isEnabled());
        test::Click(save);
        QVERIFY(w.errors.isEmpty());
        QCOMPARE(test::ReadAll(dir.filePath("race.csv")).count('\n'), qsizetype(kept + 1));
        SetArenaDialog({});
    }

    // The sweep window, closed, opens again with its map; its "Сохранить..."
    // waits while a batch plays, when it could not save.
    void theSweepWindowComesBack()
    {
        test::Window w(67);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        auto *map = w.find<QPushButton>("Button_SweepMap");
        QVERIFY(!map->isEnabled());
        SweepWindow *window = sweep(w, 25, QStringLiteral("3"), false);
        test::WaitIdle(w);
        QCOMPARE(played(mapOf(window)), std::size_t(15));
        auto *save = window->findChild<QPushButton *>(QStringLiteral("Button_SweepExport"));
        QVERIFY(save->isEnabled());
        window->close();
        QVERIFY(!window->isVisible());
        test::Click(map);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(played(mapOf(window)), std::size_t(15));

        test::PlayBatch(w, QStringLiteral("1000000"), QStringLiteral("100000"), QStringLiteral("3"));
        QVERIFY(!save->isEnabled());
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
        QVERIFY(save->isEnabled());
    }

    // The map's keys follow the map as drawn: Left and Right along a row,
    // Up and Down to the row above or below, Page Up and Page Down further,
    // Home and End to the first and last split, both corners.
    void mapKeysFollowTheMap_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("dx");  // -1, 0, 1: the way the cursor moves on screen
        QTest::addColumn<int>("dy");
        QTest::newRow("Left") << int(Qt::Key_Left) << -1 << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << 1 << 0;
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << -1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 1;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << -1;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 1;
    }
    void mapKeysFollowTheMap()
    {
        QFETCH(int, key);
        QFETCH(int, dx);
        QFETCH(int, dy);
        test::Window w(71);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        SweepWindow *window = sweep(w, 20, QStringLiteral("1"), false);
        test::WaitIdle(w);
        SweepMap *map = mapOf(window);
        const auto &splits = map->Picture().Splits;
        const auto centre = [&](std::size_t k) {
            return SweepCellCentre(QSizeF(map->size()), 20, splits[k].Toxic, splits[k].Speed, splits[k].Vitality);
        };
        // From the middle of the map: the split 40, 20, 40, chosen by a click.
        const QPointF middle = SweepCellCentre(QSizeF(map->size()), 20, 40, 20, 40);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, map->mapTo(window, middle.toPoint()));
        QCOMPARE(splits[map->Cursor()].Toxic, 40);
        QCOMPARE(splits[map->Cursor()].Speed, 20);
        map->setFocus();
        const std::size_t from = map->Cursor();
        QTest::keyClick(window->windowHandle(), Qt::Key(key));
        const QPointF moved = centre(map->Cursor()) - centre(from);
        QVERIFY2(map->Cursor() != from, "the cursor stayed");
        const auto way = [](double d) { return std::abs(d) < 1.0 ? 0 : (d < 0 ? -1 : 1); };
        if (dx != 0) {
            QCOMPARE(way(moved.x()), dx);
            QCOMPARE(way(moved.y()), 0);
        } else {
            QCOMPARE(way(moved.y()), dy);
            QVERIFY(std::abs(moved.x()) < std::abs(moved.y()));
        }
        QCOMPARE(map->accessibleDescription(), map->SplitText(map->Cursor()));

        QTest::keyClick(window->windowHandle(), Qt::Key_Home);
        QCOMPARE(map->Cursor(), std::size_t(0));
        QTest::keyClick(window->windowHandle(), Qt::Key_End);
        QCOMPARE(map->Cursor(), splits.size() - 1);
        QCOMPARE(splits.back().Toxic, 100);
        QCOMPARE(splits.front().Vitality, 100);
        QCOMPARE(QAccessible::queryAccessibleInterface(map)->role(), QAccessible::Chart);
    }

    // The time left is told from the pace of the runs after the first
    // report, never from the first run alone.
    void timeLeftFromThePace_data()
    {
        QTest::addColumn<QList<double>>("reports");  // done, seconds, done, seconds, ...
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("race");
        QTest::addColumn<QString>("left");
        QTest::newRow("first report") << QList<double>{1, 3.0} << qint64(396) << false
                                      << "Осталось: оценка после первых прогонов";
        QTest::newRow("after the first") << QList<double>{1, 3.0, 11, 4.0} << qint64(396) << false
                                         << "Осталось около 39 с";
        QTest::newRow("minutes") << QList<double>{4, 1.0, 104, 11.0} << qint64(2104) << false
                                 << "Осталось около 3 мин 20 с";
        QTest::newRow("a race") << QList<double>{10, 2.0, 20, 3.0} << qint64(100) << true
                                << "Осталось не больше 8 с";
        QTest::newRow("done") << QList<double>{10, 2.0, 100, 3.0} << qint64(100) << false << "";
    }
    void timeLeftFromThePace()
    {
        QFETCH(QList<double>, reports);
        QFETCH(qint64, total);
        QFETCH(bool, race);
        QFETCH(QString, left);
        ArenaPace pace;
        QString said;
        for (qsizetype i = 0; i < reports.size(); i += 2)
            said = pace.Left(static_cast<std::int64_t>(reports[i]), total, reports[i + 1], race);
        QCOMPARE(said, left);
    }

    // Before a batch the bar counts the runs typed and the table lists the
    // strains; a sweep's count takes the bar, while the table stays the
    // batch's.
    void theBarAndTableFollowWhatPlays()
    {
        test::Window w(73);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::OpenArenaTab(w);
        auto *bar = w.find<QProgressBar>("ProgressBar_Arena");
        QCOMPARE(bar->text(), QStringLiteral("0 из 200"));
        test::Type(w, "Edit_Runs", QStringLiteral("40000"));
        QCOMPARE(bar->text(), QStringLiteral("0 из 40\u00A0000"));
        QCOMPARE(test::StrainCell(w, 1, 0), QStringLiteral("Virus #2"));
        QCOMPARE(test::StrainCell(w, 1, 1), QStringLiteral("0"));
        QCOMPARE(test::StrainCell(w, 1, 3), QStringLiteral("—"));

        test::PlayBatch(w, QStringLiteral("40"), QStringLiteral("3000"), QStringLiteral("2"));
        test::WaitIdle(w);
        QCOMPARE(bar->text(), QStringLiteral("40 из 40"));
        QCOMPARE(bar->accessibleName(), QStringLiteral("Сделано прогонов: 40 из 40"));
        const QString wins = test::StrainCell(w, 0, 1);
        // Blank cells would be heard as nothing: the rows without a median say so.
        QCOMPARE(test::StrainCell(w, 2, 3), QStringLiteral("—"));
        QCOMPARE(test::StrainCell(w, 3, 3), QStringLiteral("—"));
        QCOMPARE(w.find<QTableWidget>("Table_Strains")->item(0, 0)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Virus #1, цвет %1").arg(QLatin1String(VirusColorName(w.model().Viruses[0].Color))));

        // The bar tells the job that played last; the table stays the batch's.
        SweepWindow *window = sweep(w, 25, QStringLiteral("2"), false);
        test::WaitIdle(w);
        QCOMPARE(bar->text(), QStringLiteral("30 из 30"));
        QCOMPARE(test::StrainCell(w, 0, 1), wins);
        QCOMPARE(window->findChild<QProgressBar *>(QStringLiteral("ProgressBar_Sweep"))->text(),
                 QStringLiteral("30 из 30"));
    }

    // The line of a stopped batch fits its label, with the separators the
    // bar uses; the runs list says how many were played and that the rest
    // were never played.
    void aStoppedBatchIsToldInFull()
    {
        test::Window w(79);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::PlayBatch(w, QStringLiteral("100000000"), QStringLiteral("100000"), QStringLiteral("9"));
        QTRY_VERIFY_WITH_TIMEOUT(w.find<QProgressBar>("ProgressBar_Arena")->value() >= 3, 60'000);
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
        auto *label = w.find<QLabel>("Label_ArenaState");
        QVERIFY2(state(w).startsWith(QStringLiteral("Остановлено: ")) && state(w).endsWith(QStringLiteral(" из 100\u00A0000\u00A0000")),
                 qPrintable(state(w)));
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        const QString note = w->findChild<QLabel *>(QStringLiteral("Label_RunsNote"))->text();
        QVERIFY2(note.contains(QStringLiteral(" из 100\u00A0000\u00A0000 прогонов.")) && !note.contains(QStringLiteral("все")),
                 qPrintable(note));
    }

    // A hundred strains: the summary opens in a window that grows, and
    // sorts by a click on a column's header, there and on the tab.
    void aHundredStrainsFitTheSummaryWindow()
    {
        test::Window w(97);
        QVERIFY(w->OpenScenario(test::Example("hundred.json")));
        test::PlayBatch(w, QStringLiteral("4"), QStringLiteral("60"), QStringLiteral("5"));
        test::WaitIdle(w);
        test::Click(w.find<QPushButton>("Button_Summary"));
        auto *window = w.find<QWidget>("fmSummary");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("Table_Summary"));
        QCOMPARE(table->rowCount(), 102);
        window->resize(520, 1700);
        QTRY_VERIFY(table->height() > 1600);
        QVERIFY(table->rowAt(table->viewport()->height() - 1) == -1);  // every row in view
        for (QTableWidget *sorted : {table, w.find<QTableWidget>("Table_Strains")}) {
            QHeaderView *header = sorted->horizontalHeader();
            const QPoint wins(header->sectionViewportPosition(1) + 10, header->height() / 2);
            test::ClickThrough(header->viewport(), wins);
            const auto winsAt = [sorted](int row) { return sorted->item(row, 1)->text().toInt(); };
            int total = winsAt(0);
            for (int row = 1; row < sorted->rowCount(); ++row) {
                QVERIFY(winsAt(row - 1) <= winsAt(row));
                total += winsAt(row);
            }
            // Every run is in one row: a victory, all extinct, or the limit.
            QCOMPARE(total, 4);
        }
    }

    // A window starting removes the batch folders of windows that were
    // killed, never one a live batch holds, nor one just made.
    void deadWindowsLeaveNoRuns_data()
    {
        QTest::addColumn<bool>("working");  // the folder has a working file
        QTest::addColumn<bool>("held");     // locked, as a live batch job holds it
        QTest::addColumn<bool>("removed");
        QTest::newRow("a killed window's") << true << false << true;
        QTest::newRow("a live window's") << true << true << false;
        QTest::newRow("one starting its batch") << false << false << false;
    }
    void deadWindowsLeaveNoRuns()
    {
        QFETCH(bool, working);
        QFETCH(bool, held);
        QFETCH(bool, removed);
        QTemporaryDir folder(BatchFolderTemplate());
        folder.setAutoRemove(!removed);
        const QString part = folder.filePath(QStringLiteral("runs.csv.part"));
        int fd = -1;
        if (working) {
            QFile file(part);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
            file.close();
            if (held) {
                fd = ::open(QFile::encodeName(part).constData(), O_RDONLY);
                QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
            }
        }
        test::Window w(101);
        QCOMPARE(QFile::exists(folder.path()), !removed);
        if (fd >= 0)
            ::close(fd);
    }

    // A batch whose runs would not fit the temporary folder is refused,
    // saying how much it needs; one that fits says so as it starts.
    void aBatchMustFitTheTemporaryFolder()
    {
        // A folder on a small file system, where one exists.
        QTemporaryDir small(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/ormic-XXXXXX")
                                                                      : QDir::temp().filePath(QStringLiteral("ormic-XXXXXX")));
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(small.path()));
        test::Window w(103);
        QVERIFY(w->OpenScenario(test::Example("hundred.json")));
        test::OpenArenaTab(w);
        test::Type(w, "Edit_Runs", QStringLiteral("100000000"));
        test::Click(w.find<QPushButton>("Button_Play"));
        const std::uintmax_t needed = RunsFileBound(100'000'000, 100, 10'000);
        if (before.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", before);
        const std::uintmax_t free = std::filesystem::space(small.path().toStdString()).available;
        if (needed > free) {
            QCOMPARE(w.errors.size(), 1);
            QVERIFY2(w.errors.first().startsWith(QStringLiteral("Для серии из 100\u00A0000\u00A0000 прогонов нужно до 56,")),
                     qPrintable(w.errors.first()));
            QVERIFY(!w->ArenaBusy());
        } else {
            QVERIFY(w.errors.isEmpty());
            test::Click(w.find<QPushButton>("Button_ArenaStop"));
            test::WaitIdle(w);
        }
    }

    // Whatever the arena library throws, the window's words are Russian:
    // its English reason comes only as the detail after them.
    void failuresAreToldInRussian()
    {
        const std::string reason = "r.csv.part: cannot write the file: No space left on device";
        const auto told = [](const std::exception &e) { return ArenaFailureText(e); };
        const QStringList texts{told(FileError(reason)), told(FileError(reason, true)), told(ArenaError(reason)),
                                told(std::runtime_error(reason)), told(std::bad_alloc())};
        const QRegularExpression russian(QStringLiteral("^[А-ЯЁ][^A-Za-z]*\\.(\nПодробности: (.*))?$"));
        for (const QString &text : texts) {
            const QRegularExpressionMatch m = russian.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            QVERIFY2(m.captured(2).isEmpty() || m.captured(2) == QString::fromStdString(reason), qPrintable(text));
        }
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 4);  // reading, writing, the rest, memory
    }

    // The seed box shows the largest seed whole.
    void theSeedBoxHoldsTwentyDigits()
    {
        test::Window w(83);
        test::OpenArenaTab(w);
        auto *seed = w.find<QLineEdit>("Edit_Seed");
        test::Type(w, "Edit_Seed", QStringLiteral("18446744073709551615"));
        // The text's width, the edit's frame and its inner margins.
        QVERIFY(seed->fontMetrics().horizontalAdvance(seed->text()) + 2 * 2 + 2 * 2 + 2 <= seed->width());
    }

    // The runs list fits its numbers, sorts from the keyboard, and says so.
    void theRunsListFitsAndSortsByKeys()
    {
        test::Window w(89);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::PlayBatch(w, QStringLiteral("30"), QStringLiteral("3000"), QStringLiteral("11"));
        test::WaitIdle(w);
        test::Click(w.find<QPushButton>("Button_Runs"));
        auto *list = w.find<RunsWindow>("fmRuns");
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto *table = list->findChild<QTableView *>(QStringLiteral("Table_Runs"));
        QAbstractItemModel *rows = table->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            for (int column = 0; column < RunsModel::ColumnCount; ++column) {
                const QString text = rows->index(row, column).data().toString();
                QVERIFY2(table->fontMetrics().horizontalAdvance(text) < table->columnWidth(column) - 6, qPrintable(text));
            }
        const auto turns = [&] {
            QList<int> out;
            for (int row = 0; row < rows->rowCount(); ++row)
                out << rows->index(row, RunsModel::TurnColumn).data(Qt::UserRole).toInt();
            return out;
        };
        table->setFocus();
        QTest::keyClick(list->windowHandle(), Qt::Key_5, Qt::ControlModifier);
        QList<int> ascending = turns();
        QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
        QTest::keyClick(list->windowHandle(), Qt::Key_5, Qt::ControlModifier);
        QList<int> descending = turns();
        QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
        QVERIFY(ascending.first() != descending.first());
        QVERIFY(list->findChild<QLabel *>(QStringLiteral("Label_RunsNote"))->text().contains(QStringLiteral("Enter")));
        // The hidden row heads a screen reader meets name each row's run.
        for (int row = 0; row < rows->rowCount(); ++row)
            QCOMPARE(rows->headerData(row, Qt::Vertical).toString(),
                     QStringLiteral("Прогон %1").arg(rows->index(row, RunsModel::RunColumn).data(Qt::UserRole).toLongLong()));
    }
};

QTEST_MAIN(ArenaMannersTest)
#include "test_arenamanners.moc"
