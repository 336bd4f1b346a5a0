// The arena tab's tournament through the real window: played to its end it
// shows the arena library's own standings for the same plan, in its table
// and as the tournament's picture; a click on a split (in the table, by
// Enter, on the map) gives the selected strain that split; what cannot be
// played is refused in Russian with nothing started; "Стоп" ends it with
// the pairs finished kept; "Карта..." opens its window again.
#include "support/arena.h"
#include "support/screen.h"
#include "support/window.h"

#include "arena/settingsfile.h"
#include "arena/splitscores.h"
#include "arena/sweep.h"
#include "arena/standings.h"
#include "arena/tournament.h"
#include "arena/tournamentcsv.h"
#include "plots/arenapictures.h"
#include "ui/arena/arenacontroller.h"
#include "ui/controls/filedialogs.h"
#include "ui/arena/tournamentmap.h"
#include "ui/arena/tournamentwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPainter>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include <cmath>
#include <limits>

using namespace ormic;

namespace {

// Types the tournament's settings on the arena tab and presses "Турнир".
void startTournament(test::Window &w, int step, const QString &runs, const QString &turns)
{
    test::OpenArenaTab(w);
    test::Type(w, "Edit_Turns", turns);
    test::Type(w, "Edit_SweepRuns", runs);
    auto *steps = w.find<QComboBox>("ComboBox_Step");
    steps->setCurrentIndex(steps->findData(step));
    QCOMPARE(w.find<QCheckBox>("CheckBox_Race")->isChecked(), false);
    test::Click(w.find<QPushButton>("Button_Tournament"));
}

TournamentWindow *windowOf(test::Window &w)
{
    auto *window = w.find<TournamentWindow>("fmTournament");
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("tournament window not shown");
    return window;
}

QTableWidget *tableOf(TournamentWindow *window)
{
    return window->findChild<QTableWidget *>(QStringLiteral("Table_Tournament"));
}

TournamentMap *mapOf(TournamentWindow *window)
{
    return window->findChild<TournamentMap *>(QStringLiteral("Map_Tournament"));
}

// The split a row of the table shows: "30, 20, 50".
Split splitAt(QTableWidget *table, int row)
{
    const QStringList parts = table->item(row, 1)->text().split(QStringLiteral(", "));
    if (parts.size() != 3)
        qFatal("no split in row %d", row);
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

// Elo points as the table writes them: "+152", "−40", "0".
long long eloOf(QString text)
{
    text.replace(QChar(0x2212), QLatin1Char('-')).remove(QLatin1Char('+')).remove(QChar(0x00A0));
    bool ok = false;
    const long long points = text.toLongLong(&ok);
    if (!ok)
        qFatal("no rating in %s", qPrintable(text));
    return points;
}

// A share as the table writes it: "12,3 %", in percent.
double percentOf(QString text)
{
    if (!text.endsWith(QStringLiteral("\u00A0%")))
        qFatal("no share in %s", qPrintable(text));
    text.chop(2);
    bool ok = false;
    const double percent = text.replace(u',', u'.').toDouble(&ok);
    if (!ok)
        qFatal("no share in %s", qPrintable(text));
    return percent;
}

// The plan the tab played, from what it shows: the arena library plays it
// again on its own, for the standings to compare with.
TournamentPlan planOf(test::Window &w, int step, std::int64_t runs, std::int32_t turns)
{
    TournamentPlan plan;
    plan.Batch.Setup = w->experiment().Setup();
    // Opened from duel.json, the window's experiment bears its name.
    plan.Batch.File = "duel.json";
    plan.Batch.Seed = w.find<QLineEdit>("Edit_Seed")->text().toULongLong();
    plan.Batch.TurnLimit = turns;
    plan.Step = step;
    plan.Runs = runs;
    return plan;
}

// The rows of the plan's first `pairs` pairs (all of them by default), as
// the arena library plays them.
std::vector<PairRow> rowsOf(const TournamentPlan &plan, std::size_t pairs = std::numeric_limits<std::size_t>::max())
{
    const std::size_t all = ShardPairs(plan).size();
    std::vector<bool> done(all, false);
    for (std::size_t k = pairs; k < all; ++k)
        done[k] = true;
    std::vector<PairRow> rows(all);
    PlayTournament(plan, {.Threads = 2}, {.Row = [&](std::size_t k, const PairRow &row) { rows[k] = row; }}, done);
    rows.resize(std::min(pairs, all));
    return rows;
}

// Each split's mean score over the rows, in percent.
double meanOf(const std::vector<PairRow> &rows, int step, const Split &split)
{
    for (const SplitScore &s : SplitScores(step, rows))
        if (s.Point == split)
            return 100 * s.Mean;
    qFatal("no such split");
}

void selectStrain(test::Window &w, int strain)
{
    w.find<QComboBox>("ComboBox1")->setCurrentIndex(strain);
    w->ComboBox1Change();
}

// The strain's parameters and sliders hold the split, its points all spent.
void expectSplit(test::Window &w, int strain, const Split &split)
{
    const TVirus &v = w.model().Viruses[static_cast<std::size_t>(strain)];
    QCOMPARE(int(v.Toxic), split.Toxic);
    QCOMPARE(int(v.Speed), split.Speed);
    QCOMPARE(int(v.Vitality), split.Vitality);
    QCOMPARE(v.PointsLeft, 0);
    QCOMPARE(w.find<QComboBox>("ComboBox1")->currentIndex(), strain);
    QCOMPARE(w.find<QSlider>("TrackBar_Toxic")->value(), split.Toxic);
    QCOMPARE(w.find<QSlider>("TrackBar_Speed")->value(), split.Speed);
    QCOMPARE(w.find<QSlider>("TrackBar_Vitality")->value(), split.Vitality);
}

void clickRow(TournamentWindow *window, int row)
{
    QTableWidget *table = tableOf(window);
    test::ClickThrough(table->viewport(), table->visualItemRect(table->item(row, 0)).center());
}

} // namespace

class TournamentWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The title counts runs and the map counts pairs by each language's own
    // forms: Russian one, few and many; English one and many.
    void countsByEachLanguagesForms_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pairs");
        QTest::newRow("1 ru") << false << 1 << "Турнир разбиений: шаг 10, 1 прогон на пару" << " в 1 паре";
        QTest::newRow("3 ru") << false << 3 << "Турнир разбиений: шаг 10, 3 прогона на пару" << " в 3 парах";
        QTest::newRow("11 ru") << false << 11 << "Турнир разбиений: шаг 10, 11 прогонов на пару" << " в 11 парах";
        QTest::newRow("21 ru") << false << 21 << "Турнир разбиений: шаг 10, 21 прогон на пару" << " в 21 паре";
        QTest::newRow("1 en") << true << 1 << "Tournament of splits: step 10, 1 run per pair" << " in 1 pair";
        QTest::newRow("3 en") << true << 3 << "Tournament of splits: step 10, 3 runs per pair" << " in 3 pairs";
        QTest::newRow("21 en") << true << 21 << "Tournament of splits: step 10, 21 runs per pair" << " in 21 pairs";
    }
    void countsByEachLanguagesForms()
    {
        QFETCH(bool, english);
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(QString, pairs);
        const test::Window speaking(1, english ? Language::English : Language::Russian);
        TournamentWindow window;
        TournamentSettings settings;
        settings.Step = 10;
        settings.Runs = count;
        window.Start(settings);
        QCOMPARE(window.windowTitle(), title);
        auto *map = window.findChild<TournamentMap *>();
        QVERIFY(map);
        const Split split{50, 30, 20};
        map->SetScores({SplitScore{split, static_cast<std::size_t>(count), 0.5}});
        const QString text = map->SplitText(split);
        QVERIFY2(text.endsWith(pairs), qPrintable(text));
    }

    // Played to its end, the table holds every split best first with the
    // arena library's ratings for the same plan, and the map is the
    // tournament's picture of those standings.
    void playsToTheEnd_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("splits");
        QTest::addColumn<QString>("said");
        QTest::newRow("step 100: 3 splits, 3 pairs") << 100 << 3 << "Турнир сыгран: 3 пары, 12 прогонов за ";
        QTest::newRow("step 50: 6 splits, 15 pairs") << 50 << 6 << "Турнир сыгран: 15 пар, 60 прогонов за ";
    }
    void playsToTheEnd()
    {
        QFETCH(int, step);
        QFETCH(int, splits);
        QFETCH(QString, said);
        test::Window w(131);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        startTournament(w, step, QStringLiteral("4"), QStringLiteral("300"));
        TournamentWindow *window = windowOf(w);
        QVERIFY(w->ArenaBusy());
        QVERIFY(!w.find<QPushButton>("Button_Tournament")->isEnabled());
        QVERIFY(w.find<QPushButton>("Button_ArenaStop")->isEnabled());
        auto *save = window->findChild<QPushButton *>(QStringLiteral("Button_TournamentExport"));
        QVERIFY(!save->isEnabled());
        test::WaitIdle(w);
        QVERIFY2(w.errors.isEmpty(), qPrintable(w.errors.join(u'\n')));
        QVERIFY(w.find<QPushButton>("Button_Tournament")->isEnabled());
        QVERIFY2(w.find<QLabel>("Label_ArenaState")->text().startsWith(said),
                 qPrintable(w.find<QLabel>("Label_ArenaState")->text()));
        const int runs = splits * (splits - 1) / 2 * 4;
        auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar_Tournament"));
        QCOMPARE(bar->text(), QStringLiteral("%1 из %1").arg(runs));
        QCOMPARE(bar->accessibleName(), QStringLiteral("Сыграно прогонов турнира: ") + bar->text());

        const TournamentPlan plan = planOf(w, step, 4, 300);
        const std::vector<PairRow> rows = rowsOf(plan);
        const TournamentStandings standings = RateTournament(plan, rows);
        QTableWidget *table = tableOf(window);
        QCOMPARE(table->rowCount(), splits);
        for (int row = 0; row < splits; ++row) {
            const SplitStanding &s = standings.Splits[static_cast<std::size_t>(row)];
            QCOMPARE(splitAt(table, row), s.Point);
            // The places the intervals leave it, a range where they overlap.
            QVERIFY(s.RankBest <= static_cast<std::size_t>(row + 1) && static_cast<std::size_t>(row + 1) <= s.RankWorst);
            QCOMPARE(table->item(row, 0)->text(), s.RankBest == s.RankWorst
                                                      ? QString::number(s.RankBest)
                                                      : QStringLiteral("%1–%2").arg(s.RankBest).arg(s.RankWorst));
            QCOMPARE(table->item(row, 2)->text(), QString::number(splits - 1));
            QVERIFY(std::abs(percentOf(table->item(row, 3)->text()) - meanOf(rows, step, s.Point)) <= 0.05 + 1e-9);
            // A split that won or lost every run against the rated has no number.
            if (s.Status != Identified::Yes) {
                const bool above = s.Status == Identified::Above;
                QCOMPARE(table->item(row, 4)->text(), above ? QStringLiteral("выше всех") : QStringLiteral("ниже всех"));
                QVERIFY(table->item(row, 4)->toolTip().startsWith(above ? QStringLiteral("Выиграло все прогоны")
                                                                        : QStringLiteral("Проиграло все прогоны")));
            } else {
                // "+152 (+120…+184)": the rating and its interval.
                const QStringList rating = table->item(row, 4)->text().split(
                    QRegularExpression(QStringLiteral("[ (…)]+")), Qt::SkipEmptyParts);
                QCOMPARE(rating.size(), 3);
                QCOMPARE(eloOf(rating[0]), std::llround(s.Rating));
                QCOMPARE(eloOf(rating[1]), std::llround(s.RatingLow));
                QCOMPARE(eloOf(rating[2]), std::llround(s.RatingHigh));
                if (row > 0 && standings.Splits[static_cast<std::size_t>(row - 1)].Status == Identified::Yes)
                    QVERIFY(eloOf(rating[0]) <= eloOf(table->item(row - 1, 4)->text().section(QLatin1Char(' '), 0, 0)));
            }
            QVERIFY(std::abs(percentOf(table->item(row, 5)->text()) - 100 * s.Nash) <= 0.05 + 1e-9);
            QVERIFY(std::abs(percentOf(table->item(row, 6)->text()) - 100 * s.AlphaRank) <= 0.05 + 1e-9);
            // A screen reader meets the row by its split.
            const QString spoken = QStringLiteral("Токсичность %1, скорость %2, живучесть %3")
                                       .arg(s.Point.Toxic)
                                       .arg(s.Point.Speed)
                                       .arg(s.Point.Vitality);
            QCOMPARE(table->verticalHeaderItem(row)->text(), spoken);
            QCOMPARE(table->item(row, 1)->data(Qt::AccessibleTextRole).toString(), spoken);
        }

        // The map is the tournament's picture of those standings, pixel for pixel.
        TournamentMap *map = mapOf(window);
        QVERIFY(map->ShowsPicture());
        const QImage shown = map->grab().toImage();
        QImage expected(map->size(), shown.format());
        {
            QPainter painter(&expected);
            painter.fillRect(expected.rect(), Qt::white);
            painter.setRenderHint(QPainter::Antialiasing);
            DrawTournament(painter, QSizeF(map->size()), TournamentPictureOf(TournamentSettingsOf(plan), standings));
        }
        QCOMPARE(shown, expected);
        test::SaveGrab(window, QStringLiteral("ormic-tournament-window-step%1.png").arg(step));

        // Saved, it is the library's files of that tournament: the pairs and
        // their settings, the ratings and theirs, the picture.
        QVERIFY(save->isEnabled());
        QTemporaryDir dir;
        SetArenaDialog([&](QWidget *, const QString &) { return dir.filePath(QStringLiteral("duel.csv")); });
        test::Click(save);
        SetArenaDialog({});
        QVERIFY2(w.errors.isEmpty(), qPrintable(w.errors.join(u'\n')));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"duel.csv", "duel.csv.json", "duel.png", "duel.ratings.csv", "duel.ratings.csv.json",
                              "duel.svg"}));
        QCOMPARE(test::ReadAll(dir.filePath("duel.csv")), QByteArray::fromStdString(FormatPairsCsv(rows)));
        QCOMPARE(test::ReadAll(dir.filePath("duel.ratings.csv")), QByteArray::fromStdString(FormatRatingsCsv(standings)));
        const std::string pairsSettings = test::ReadAll(dir.filePath("duel.csv.json")).toStdString();
        QCOMPARE(ParseTournamentSettings(pairsSettings, "duel.csv.json"), TournamentSettingsOf(plan));
        CheckFileHash(pairsSettings, dir.filePath("duel.csv.json").toStdString(), dir.filePath("duel.csv").toStdString());
        QVERIFY(test::ReadAll(dir.filePath("duel.png")).startsWith("\x89PNG"));
        QVERIFY(test::ReadAll(dir.filePath("duel.svg")).contains("<svg"));
        test::SaveGrab(w.window.get(), QStringLiteral("ormic-arena-tab-tournament.png"));
    }

    // A click on a row gives the strain selected now that row's split, as
    // its sliders would; Enter on the row the arrows reached gives its
    // split; so does a click on a split's cell of the picture.
    void aChosenSplitGoesToTheSelectedStrain()
    {
        test::Window w(137);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        selectStrain(w, 0);
        startTournament(w, 50, QStringLiteral("4"), QStringLiteral("300"));
        TournamentWindow *window = windowOf(w);
        test::WaitIdle(w);
        QTableWidget *table = tableOf(window);
        QCOMPARE(table->rowCount(), 6);
        const Split first = splitAt(table, 0), second = splitAt(table, 1), last = splitAt(table, 5);
        const QStringList strainOne = w.snapshot().mid(0, 1);

        selectStrain(w, 1);
        clickRow(window, 0);
        expectSplit(w, 1, first);
        QCOMPARE(w.snapshot().mid(0, 1), strainOne);

        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QCOMPARE(table->currentRow(), 1);
        expectSplit(w, 1, first);
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        expectSplit(w, 1, second);

        // The rating's triangle, the second one drawn.
        TournamentMap *map = mapOf(window);
        const QList<QPointF> centres = map->CellCentres(last);
        QCOMPARE(centres.size(), 2);
        QCOMPARE(map->SplitAt(centres[1]), std::optional<Split>(last));
        test::ClickThrough(map, centres[1].toPoint());
        expectSplit(w, 1, last);

        // The keys on the map go as on a sweep's: Home and End to the first
        // and last split, the arrows along the map as drawn, Enter gives the
        // selected strain the split they chose; a screen reader hears it.
        map->setFocus();
        const std::vector<Split> order = SweepSplits(50);
        QTest::keyClick(window->windowHandle(), Qt::Key_End);
        QCOMPARE(map->Cursor(), order.back());
        QTest::keyClick(window->windowHandle(), Qt::Key_Home);
        QCOMPARE(map->Cursor(), order.front());
        QCOMPARE(map->accessibleDescription(), map->SplitText(order.front()));
        // From the bottom right corner along the bottom row.
        QTest::keyClick(window->windowHandle(), Qt::Key_Left);
        const Split moved = map->Cursor();
        const QPointF from = map->CellCentres(order.front())[0], to = map->CellCentres(moved)[0];
        QVERIFY2(to.x() < from.x() && std::abs(to.y() - from.y()) < 1, "Left left the row");
        QCOMPARE(map->accessibleDescription(), map->SplitText(moved));
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        expectSplit(w, 1, moved);
        test::SaveGrab(window, QStringLiteral("ormic-tournament-window-keys.png"));
        QVERIFY(w.errors.isEmpty());
    }

    // The steps finer than a tournament rates are the sweep's alone:
    // "Турнир" is off while one is chosen, and says why, to the eye and to a
    // screen reader; "Перебрать" takes them all.
    void finestStepsAreTheSweepsAlone_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("tournament");
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("4") << 4 << false;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("10") << 10 << true;
    }
    void finestStepsAreTheSweepsAlone()
    {
        QFETCH(int, step);
        QFETCH(bool, tournament);
        test::Window w(141);
        test::OpenArenaTab(w);
        auto *steps = w.find<QComboBox>("ComboBox_Step");
        steps->setCurrentIndex(steps->findData(step));
        auto *button = w.find<QPushButton>("Button_Tournament");
        QCOMPARE(button->isEnabled(), tournament);
        QCOMPARE(w.find<QPushButton>("Button_Sweep")->isEnabled(), true);
        const QString why = QStringLiteral("Шаг %1 — только для перебора: турнир оценивает не больше 231 разбиений, "
                                           "выберите шаг 5 или больше")
                                .arg(step);
        QCOMPARE(button->accessibleDescription() == why, !tournament);
        QCOMPARE(button->toolTip() == why, !tournament);
        // Back to a step it rates.
        steps->setCurrentIndex(steps->findData(10));
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
    }

    // What cannot be played is refused with the reason, and nothing starts
    // or changes: no window, no map to open, the edits as typed.
    void refusesWhatCannotBePlayed_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QString>("why");
        QTest::newRow("three strains")
            << "3" << 50 << "4"
            << "Турнир играют ровно два вируса: разбиения очков занимают места Virus #1 и Virus #2, меняясь ими от "
               "прогона к прогону. Сейчас вирусов в списке: 3.";
        QTest::newRow("odd runs") << "" << 50 << "5"
                                  << "Прогонов на вариант: в турнире нужно чётное число — каждое разбиение пары играет "
                                     "поровну за Virus #1 и за Virus #2.";
        QTest::newRow("runs out of range") << "" << 50 << "0" << "Прогонов на вариант: нужно целое число от 1 до 100\u00A0000\u00A0000";
    }
    void refusesWhatCannotBePlayed()
    {
        QFETCH(QString, count);
        QFETCH(int, step);
        QFETCH(QString, runs);
        QFETCH(QString, why);
        test::Window w(139);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        if (!count.isEmpty())
            w.typeCount(count);
        const QStringList before = w.snapshot();
        startTournament(w, step, runs, QStringLiteral("300"));
        QCOMPARE(w.errors, QStringList{why});
        QVERIFY(!w->ArenaBusy());
        QVERIFY(!w.find<TournamentWindow>("fmTournament")->isVisible());
        QVERIFY(!w.find<QPushButton>("Button_SweepMap")->isEnabled());
        QVERIFY(w.find<QPushButton>("Button_Tournament")->isEnabled());
        QCOMPARE(w.find<QLineEdit>("Edit_SweepRuns")->text(), runs);
        QCOMPARE(w.snapshot(), before);
        QCOMPARE(test::ArenaThreads(), 0);
    }

    // "Стоп" ends a long tournament with no thread left; the pairs it
    // finished stay in the table and on the live map, whose cells still
    // give their splits; "Карта..." opens the window again.
    void stopKeepsThePairsFinished()
    {
        test::Window w(149);
        QVERIFY(w->OpenScenario(test::Example("duel.json")));
        startTournament(w, 10, QStringLiteral("20"), QStringLiteral("300"));
        TournamentWindow *window = windowOf(w);
        QTRY_VERIFY_WITH_TIMEOUT(window->PairsDone() >= 3, 120'000);
        QVERIFY(w->ArenaBusy());
        test::SaveGrab(window, QStringLiteral("ormic-tournament-window-playing.png"));
        test::Click(w.find<QPushButton>("Button_ArenaStop"));
        test::WaitIdle(w);
        QCOMPARE(test::ArenaThreads(), 0);
        QVERIFY(w.errors.isEmpty());

        const std::size_t kept = window->PairsDone();
        QVERIFY(kept >= 3 && kept < 2145);
        const QString state = w.find<QLabel>("Label_ArenaState")->text();
        QVERIFY2(state.startsWith(QStringLiteral("Турнир остановлен: сыграно пар %1 из 2\u00A0145, ").arg(kept)),
                 qPrintable(state));
        // Without racing the pairs finish in order: those kept are the first ones.
        const std::vector<PairRow> first = rowsOf(planOf(w, 10, 20, 300), kept);
        QTableWidget *table = tableOf(window);
        QVERIFY(table->rowCount() >= 2);
        int pairs = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            pairs += table->item(row, 2)->text().toInt();
            QVERIFY(std::abs(percentOf(table->item(row, 3)->text()) - meanOf(first, 10, splitAt(table, row))) <= 0.05 + 1e-9);
            // Best first by the mean score so far; no rating before the end.
            QCOMPARE(table->item(row, 4)->text(), QStringLiteral("—"));
            if (row > 0)
                QVERIFY(percentOf(table->item(row, 3)->text()) <= percentOf(table->item(row - 1, 3)->text()));
        }
        QCOMPARE(pairs, int(2 * kept));  // each pair counts for both its splits
        TournamentMap *map = mapOf(window);
        QVERIFY(!map->ShowsPicture());
        // A tournament not played whole is not rated: nothing to save.
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("Button_TournamentExport"))->isEnabled());
        test::SaveGrab(window, QStringLiteral("ormic-tournament-window-stopped.png"));

        const Split best = splitAt(table, 0);
        selectStrain(w, 0);
        const QList<QPointF> centres = map->CellCentres(best);
        QCOMPARE(centres.size(), 1);
        test::ClickThrough(map, centres[0].toPoint());
        expectSplit(w, 0, best);

        window->close();
        QVERIFY(!window->isVisible());
        auto *again = w.find<QPushButton>("Button_SweepMap");
        QCOMPARE(again->accessibleName(), QStringLiteral("Карта турнира"));
        test::Click(again);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->PairsDone(), kept);
    }
};

QTEST_MAIN(TournamentWindowTest)
#include "test_tournamentwindow.moc"
