// The arena's tab through the real window: a batch of what the window shows
// equals ormic-arena's batch of the saved scenario, byte for byte; the
// window answers while it plays; "Стоп" and closing the window end it with
// no thread left; the runs list replays a run; a click on the
// sweep's map gives the strain that split.
#include "shared/filesizelimit.h"
#include "paint/numbers.h"
#include "support/arena.h"
#include "support/screen.h"
#include "support/window.h"

#include "arena/runner.h"
#include "plots/sweepplot.h"
#include "ui/controls/fastforwarddialog.h"
#include "ui/controls/filedialogs.h"
#include "ui/arena/runslist.h"
#include "ui/arena/sweepwindow.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

using namespace ormic;

namespace {

// The file dialogs answer with these paths, as a user would type them.
struct Dialogs {
    explicit Dialogs(const QString &scenario, const QString &arena)
    {
        SetScenarioDialogs({{}, [scenario](QWidget *) { return scenario; }});
        SetArenaDialog([arena](QWidget *, const QString &) { return arena; });
    }
    ~Dialogs()
    {
        SetScenarioDialogs({});
        SetArenaDialog({});
    }
};

} // namespace

class ArenaTabTest : public QObject {
    Q_OBJECT

private slots:
    // The window's setup saved with Ctrl+S and played by ormic-arena with
    // the same seed, runs and limit gives the very files the tab saves;
    // changing the roster and the field while it plays changes nothing.
    void batchEqualsTheArenasRun()
    {
        QTemporaryDir dir;
        const Dialogs dialogs(dir.filePath("saved.json"), dir.filePath("window.csv"));
        test::Window w(11);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(dir.filePath("saved.json")));

        test::PlayBatch(w, "40", "3000", "2024");
        w.typeCount(QStringLiteral("3"));
        w.clickField({100, 100});
        test::SaveGrab(w.window.get(), QStringLiteral("ormic-arena-tab-playing.png"));
        test::WaitIdle(w);
        test::SaveGrab(w.window.get(), QStringLiteral("ormic-arena-tab.png"));
        QVERIFY(w.errors.isEmpty());
        QCOMPARE(w.find<QProgressBar>("ProgressBar_Arena")->value(), 40);
        QVERIFY(w.find<QLabel>("Label_ArenaState")->text().startsWith(QStringLiteral("Готово: 40 прогонов за ")));

        test::Click(w.find<QPushButton>("Button_Export"));
        QVERIFY(w.errors.isEmpty());
        QCOMPARE(test::RunArena({"run", "saved.json", "--runs", "40", "--turns", "3000", "--seed", "2024", "--out",
                           "arena.csv", "--json", "arena.summary.json"},
                          dir.path()),
                 0);
        const QByteArray runs = test::ReadAll(dir.filePath("arena.csv"));
        QCOMPARE(runs.count('\n'), 41);
        QCOMPARE(test::ReadAll(dir.filePath("window.csv")), runs);
        QCOMPARE(test::ReadAll(dir.filePath("window.csv.json")), test::ReadAll(dir.filePath("arena.csv.json")));
        const QByteArray summary = test::ReadAll(dir.filePath("arena.summary.json"));
        QCOMPARE(test::ReadAll(dir.filePath("window.summary.json")), summary);
        QVERIFY(test::ReadAll(dir.filePath("window.svg")).startsWith("<?xml"));
        QVERIFY(test::ReadAll(dir.filePath("window.png")).startsWith("\x89PNG"));

        // The rows say what the arena's summary says.
        const QJsonObject json = QJsonDocument::fromJson(summary).object();
        const QJsonArray strains = json["strains"].toArray();
        QCOMPARE(strains.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(test::StrainCell(w, i, 0), QStringLiteral("Virus #%1").arg(i + 1));
            QCOMPARE(test::StrainCell(w, i, 1), QString::number(strains[i].toObject()["wins"].toInt()));
        }
        QCOMPARE(test::StrainCell(w, 2, 1), QString::number(json["extinct"].toInt()));
        QCOMPARE(test::StrainCell(w, 3, 1), QString::number(json["limit"].toInt()));
    }

    // The window's timer goes on ticking while a batch plays.
    void windowTicksWhileABatchPlays()
    {
        test::Window w(5);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::PlayBatch(w, "100000", "100000", "3");
        int ticks = 0;
        connect(w.find<QTimer>("Timer1"), &QTimer::timeout, [&ticks] { ++ticks; });
        test::Click(w.find<QPushButton>("Button_Start"));
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 20'000);
        QVERIFY(w->ArenaBusy());
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
    }

    // "Стоп" and closing the window end the batch and leave no thread of
    // it; a stopped batch is saved as the batch of the runs it played, equal
    // to ormic-arena's batch of that many.
    void stopsEndTheBatch_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("the stop button") << false;
        QTest::newRow("closing the window") << true;
    }
    void stopsEndTheBatch()
    {
        QFETCH(bool, close);
        QTemporaryDir dir;
        const Dialogs dialogs(dir.filePath("saved.json"), dir.filePath("window.csv"));
        auto w = std::make_unique<test::Window>(17);
        QVERIFY((*w)->OpenScenario(test::Example("duel.json")));
        QTest::keyClick((*w)->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        test::PlayBatch(*w, "1000000", "100000", "99");
        auto *bar = w->find<QProgressBar>("ProgressBar_Arena");
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 3, 60'000);
        QCOMPARE(test::ArenaThreads(), 1);
        if (close) {
            (*w)->close();
            w.reset();
            QCOMPARE(test::ArenaThreads(), 0);
            return;
        }
        test::Click(w->find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(*w);
        QCOMPARE(test::ArenaThreads(), 0);
        const QString state = w->find<QLabel>("Label_ArenaState")->text();
        QVERIFY2(state.startsWith(QStringLiteral("Остановлено: ")) && state.endsWith(QStringLiteral(" из 1\u00A0000\u00A0000")),
                 qPrintable(state));

        test::Click(w->find<QPushButton>("Button_Export"));
        QVERIFY(w->errors.isEmpty());
        const QByteArray runs = test::ReadAll(dir.filePath("window.csv"));
        const auto done = runs.count('\n') - 1;
        QVERIFY(done >= 3);
        QCOMPARE(test::RunArena({"run", "saved.json", "--runs", QString::number(done), "--turns", "100000", "--seed",
                           "99", "--out", "arena.csv"},
                          dir.path()),
                 0);
        QCOMPARE(runs, test::ReadAll(dir.filePath("arena.csv")));
    }

    // A double-click on a run of the list sets the window up with that run,
    // and playing it to its end ends as the list says.
    void doubleClickedRunReplays()
    {
        test::Window w(23);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::PlayBatch(w, "12", "3000", "7");
        test::WaitIdle(w);
        test::Click(w.find<QPushButton>("Button_Runs"));
        auto *list = w.find<RunsWindow>("fmRuns");
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto *table = list->findChild<QTableView *>(QStringLiteral("Table_Runs"));
        QCOMPARE(table->model()->rowCount(), 12);
        test::SaveGrab(list, QStringLiteral("ormic-runs-list.png"));

        // Sorted by turn, latest first: two clicks on the column's header.
        QHeaderView *header = table->horizontalHeader();
        const QPoint turnHeader(header->sectionViewportPosition(RunsModel::TurnColumn) + 10, header->height() / 2);
        test::ClickThrough(header->viewport(), turnHeader);
        test::ClickThrough(header->viewport(), turnHeader);
        QCOMPARE(header->sortIndicatorSection(), int(RunsModel::TurnColumn));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        const auto turnAt = [&](int row) {
            return table->model()->index(row, RunsModel::TurnColumn).data(Qt::UserRole).toInt();
        };
        for (int row = 1; row < 12; ++row)
            QVERIFY(turnAt(row - 1) >= turnAt(row));

        // The first victory in that order.
        int row = 0;
        while (table->model()->index(row, RunsModel::OutcomeColumn).data().toString() != QStringLiteral("победа"))
            ++row;
        const int turn = turnAt(row);
        const QString winner = table->model()->index(row, RunsModel::WinnerColumn).data().toString();
        const QPoint at = table->visualRect(table->model()->index(row, RunsModel::SeedColumn)).center();
        const QPoint inWindow = table->viewport()->mapTo(list, at);
        QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, inWindow);
        QTest::mouseDClick(list->windowHandle(), Qt::LeftButton, {}, inWindow);
        QCOMPARE(w.model().Turn, 0);
        QCOMPARE(w.model().VirusCount, 2);

        w->FastForwardStart(10'000'000, true);
        auto *dialog = w.find<FastForwardDialog>("fmFastForward");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsPlaying(), 120'000);
        test::SaveGrab(dialog, QStringLiteral("ormic-fast-forward.png"));
        const int number = winner.mid(7).toInt();
        QCOMPARE(w.model().Viruses[static_cast<std::size_t>(number - 1)].WinTurn, turn);
        QCOMPARE(w.find<QLabel>("Label_State")->text(),
                 QStringLiteral("Моделирование закончено: %1 победил на ходу %2.").arg(winner, Number(turn)));
    }

    // The sweep's map fills in; pointing at a cell tells its numbers, and a
    // click on it gives the strain that split as its sliders would.
    void mapCellSetsTheSplit()
    {
        QTemporaryDir dir;
        const Dialogs dialogs(dir.filePath("saved.json"), dir.filePath("sweep.csv"));
        test::Window w(29);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        test::OpenArenaTab(w);
        test::Type(w, "Edit_Turns", QStringLiteral("2000"));
        test::Type(w, "Edit_SweepRuns", QStringLiteral("3"));
        auto *step = w.find<QComboBox>("ComboBox_Step");
        step->setCurrentIndex(step->findData(25));
        w.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
        w->ComboBox1Change();
        test::Click(w.find<QPushButton>("Button_Sweep"));
        auto *sweep = w.find<SweepWindow>("fmSweep");
        QVERIFY(QTest::qWaitForWindowExposed(sweep));
        test::WaitIdle(w);
        auto *map = sweep->findChild<SweepMap *>(QStringLiteral("Map_Sweep"));
        QCOMPARE(map->Picture().Splits.size(), std::size_t(15));
        for (const SweepSplit &s : map->Picture().Splits)
            QCOMPARE(s.Runs, 3);
        sweep->resize(800, 700);
        QTRY_COMPARE(map->width() > 700, true);
        test::SaveGrab(sweep, QStringLiteral("ormic-sweep-window.png"));

        const QPointF centre = SweepCellCentre(QSizeF(map->size()), 25, 25, 50, 25);
        const QPoint at = map->mapTo(sweep, centre.toPoint());
        QToolTip::hideText();
        QTest::mouseMove(sweep->windowHandle(), at + QPoint(1, 0));
        QTest::mouseMove(sweep->windowHandle(), at);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("Токсичность 25, скорость 50, живучесть 25: побед ")),
                 qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains(QStringLiteral(" из 3, ")));

        QTest::mouseClick(sweep->windowHandle(), Qt::LeftButton, {}, at);
        const TVirus &v = w.model().Viruses[0];
        QCOMPARE(int(v.Toxic), 25);
        QCOMPARE(int(v.Speed), 50);
        QCOMPARE(int(v.Vitality), 25);
        QCOMPARE(v.PointsLeft, 0);
        QCOMPARE(w.find<QSlider>("TrackBar_Speed")->value(), 50);
        QCOMPARE(w.find<QLabel>("Label_PointsLeft")->text(), QStringLiteral("0"));

        // Another cell, with every parameter moving, through the same path.
        const QPoint corner = map->mapTo(sweep, SweepCellCentre(QSizeF(map->size()), 25, 100, 0, 0).toPoint());
        QTest::mouseClick(sweep->windowHandle(), Qt::LeftButton, {}, corner);
        QCOMPARE(int(w.model().Viruses[0].Toxic), 100);
        QCOMPARE(int(w.model().Viruses[0].Speed), 0);
        QCOMPARE(w.model().Viruses[0].PointsLeft, 0);

        // The working file of a sweep that ormic-arena left stopped on the
        // same file is neither overwritten nor lost: the save is refused.
        const QByteArray stopped = "ormic-work 1 stopped\nheader\n1,2,3\n";
        QFile part(dir.filePath("sweep.csv.part"));
        QVERIFY(part.open(QIODevice::WriteOnly) && part.write(stopped) == stopped.size());
        part.close();
        test::Click(sweep->findChild<QPushButton *>(QStringLiteral("Button_SweepExport")));
        QCOMPARE(w.errors.size(), 1);
        QVERIFY2(w.errors.front().contains(QStringLiteral("остановленной")), qPrintable(w.errors.front()));
        QCOMPARE(test::ReadAll(dir.filePath("sweep.csv.part")), stopped);
        QVERIFY(!QFile::exists(dir.filePath("sweep.csv")));
        w.errors.clear();
        QVERIFY(part.remove());

        test::Click(sweep->findChild<QPushButton *>(QStringLiteral("Button_SweepExport")));
        QVERIFY(w.errors.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("sweep.csv.part")));
        const QByteArray csv = test::ReadAll(dir.filePath("sweep.csv"));
        QCOMPARE(csv.count('\n'), 16);
        QVERIFY(test::ReadAll(dir.filePath("sweep.csv.json")).contains("\"step\": 25"));
        QVERIFY(test::ReadAll(dir.filePath("sweep.png")).startsWith("\x89PNG"));
    }

    // The first write of a run that fails ends the batch: the window says
    // so and offers nothing to save, as what it holds would not agree. The
    // file size limit plays a disk that is full.
    void aFailedWriteEndsTheBatch()
    {
        test::Window w(37);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        {
            const testing::FileSizeLimit full(8192);
            test::PlayBatch(w, "1000000", "100", "5");
            test::WaitIdle(w);
        }
        QCOMPARE(w.errors.size(), 1);
        QCOMPARE(w.errors.last(), QStringLiteral("Серия прервана.\nНе удалось записать прогоны во временную папку: на диске "
                                                 "нет места или нет доступа. Серия остановлена."));
        QVERIFY(!w.find<QPushButton>("Button_Export")->isEnabled());
        QVERIFY(w.find<QLabel>("Label_ArenaState")->text().startsWith(QStringLiteral("Серия прервана: сделано ")));
        test::SaveGrab(w.window.get(), QStringLiteral("ormic-arena-tab-failed-write.png"));
    }

    // Bad settings are refused with a reason, and nothing starts.
    void refusesBadSettings()
    {
        test::Window w(31);
        test::OpenArenaTab(w);
        test::Click(w.find<QPushButton>("Button_Play"));
        QCOMPARE(w.errors, QStringList{QStringLiteral("В списке нет ни одного вируса: играть нечего.")});
        QVERIFY(w.errors.size() == 1 && !w->ArenaBusy());
        w.typeCount(QStringLiteral("2"));
        test::Type(w, "Edit_Runs", QStringLiteral("0"));
        test::Click(w.find<QPushButton>("Button_Play"));
        QCOMPARE(w.errors.last(), QStringLiteral("Прогонов: нужно целое число от 1 до 100\u00A0000\u00A0000"));
        test::Type(w, "Edit_Runs", QStringLiteral("5"));
        test::Type(w, "Edit_Seed", QStringLiteral("18446744073709551616"));
        test::Click(w.find<QPushButton>("Button_Play"));
        QCOMPARE(w.errors.last(), QStringLiteral("Посев: нужно целое число от 0 до 18446744073709551615"));
        QVERIFY(!w->ArenaBusy());
        QVERIFY(!w.find<QPushButton>("Button_Export")->isEnabled());
    }
};

QTEST_MAIN(ArenaTabTest)
#include "test_arenatab.moc"
