#include <QTest>

#include <algorithm>

#include "arena/sweep.h"
#include "arena/sweepcsv.h"
#include "shared/testsize.h"

using namespace ormic;
using ormic::testing::SmallSizes;

namespace {

// The blue strain of the three-way example, swept in steps of 10 with a
// limit of 220 turns: only a quick victory counts, so a handful of splits
// ever win and one of them clearly leads. Small sizes give each split fewer runs.
SweepPlan ThreeWaySweep()
{
    SweepPlan plan;
    plan.Batch.File = ORMIC_EXAMPLES "/three-way.json";
    plan.Batch.Setup = ReadScenario(plan.Batch.File);
    plan.Batch.Seed = 1;
    plan.Batch.TurnLimit = 220;
    plan.Strain = 2;
    // Small: a budget of 16 runs still makes three rounds (10, 5, 1), and
    // the first drops the splits that never won.
    plan.Step = 10;
    plan.Runs = SmallSizes() ? 16 : 40;
    return plan;
}

// A race's steps as its working file keeps them.
struct StepLines {
    std::vector<std::string> Lines;
    void operator()(const RaceStep &step) { Lines.push_back(FormatRaceStep(step)); }
};

} // namespace

class RacingTest : public QObject {
    Q_OBJECT

private slots:
    // Only the splits that race the best to the end play the whole budget:
    // with 40 runs the race's interval is too wide to part the best two, so
    // both do, and the rest are dropped after 11 runs or a few rounds more.
    void racingFindsTheBestSplitWithAThirdOfTheRuns()
    {
        SweepPlan plan = ThreeWaySweep();
        plan.Race = true;
        const SweepResult raced = PlaySweep(plan, {.Threads = 2});
        std::int64_t played = 0;
        for (const SweepRow &row : raced.Rows) {
            QVERIFY(row.Runs >= RoundRuns(0, plan.Runs) && row.Runs <= plan.Runs);
            played += row.Runs;
        }
        QCOMPARE(raced.RunsPlayed, played);
        if (SmallSizes())
            return;  // the claims below are about the whole budget

        plan.Race = false;
        const SweepResult full = PlaySweep(plan, {.Threads = 2});
        QCOMPARE(full.RunsPlayed, static_cast<std::int64_t>(full.Rows.size()) * plan.Runs);
        QVERIFY2(3 * raced.RunsPlayed <= full.RunsPlayed, qPrintable(QString::number(raced.RunsPlayed)));

        const std::size_t best = RankRows(full.Rows).front();
        const std::size_t found = RankRows(raced.Rows).front();
        const Interval interval = full.Rows[best].WinInterval();
        const double foundRate = full.Rows[found].WinRate();
        QVERIFY(foundRate >= interval.Low && foundRate <= interval.High);
        qInfo("Exhaustive: best %d/%d/%d, %lld of %lld runs won (%.3f ... %.3f); racing: %d/%d/%d, whose exhaustive "
              "win rate is %.3f, in %lld runs (%.1f times fewer) and %d rounds",
              full.Rows[best].Point.Toxic, full.Rows[best].Point.Speed, full.Rows[best].Point.Vitality,
              static_cast<long long>(full.Rows[best].Wins), static_cast<long long>(full.Rows[best].Runs), interval.Low,
              interval.High, raced.Rows[found].Point.Toxic, raced.Rows[found].Point.Speed,
              raced.Rows[found].Point.Vitality, foundRate, static_cast<long long>(raced.RunsPlayed),
              static_cast<double>(full.RunsPlayed) / static_cast<double>(raced.RunsPlayed), raced.Rounds);
    }

    // A race stopped in the middle of a round, its steps read back as a
    // resume reads them, goes on to the very race never stopped: the same
    // steps after the stop, the same rows, the same runs in all.
    void aStoppedRaceGoesOnFromItsSteps()
    {
        SweepPlan plan = ThreeWaySweep();
        plan.Race = true;
        StepLines whole;
        const SweepResult unstopped = PlaySweep(plan, {.Threads = 2}, {.Step = std::ref(whole)});
        QVERIFY(unstopped.Rounds >= 3);

        // Two steps into the third round, so the drop rule has run twice
        // and the round under way is part played.
        const auto third = std::find_if(whole.Lines.begin(), whole.Lines.end(),
                                        [](const std::string &line) { return line.starts_with("3,"); });
        QVERIFY(third + 2 < whole.Lines.end());
        const auto stopAt = static_cast<std::size_t>(third - whole.Lines.begin()) + 2;
        std::stop_source stop;
        StepLines before;
        RaceStanding race(plan);
        const SweepResult stopped = PlayRace(race, {.Threads = 2, .Stop = stop.get_token()},
                                             {.Step = [&](const RaceStep &step) {
                                                 before(step);
                                                 if (before.Lines.size() == stopAt)
                                                     stop.request_stop();
                                             }});
        QVERIFY(!stopped.Complete);
        QVERIFY(stopped.Rows.empty());
        // A split whose runs had all finished when the stop came is still
        // recorded: the stop drops runs in flight, not runs done.
        QVERIFY(before.Lines.size() >= stopAt);
        QCOMPARE(before.Lines, std::vector<std::string>(whole.Lines.begin(),
                                                        whole.Lines.begin() + static_cast<std::ptrdiff_t>(before.Lines.size())));
        QVERIFY(race.Rounds() >= 2);

        RaceStanding resumed(plan);
        for (const std::string &line : before.Lines)
            QVERIFY(resumed.Record(ParseRaceStep(line)));
        QCOMPARE(resumed.RunsPlayed(), race.RunsPlayed());
        StepLines after;
        const SweepResult rest = PlayRace(resumed, {.Threads = 1}, {.Step = std::ref(after)});
        QVERIFY(rest.Complete);
        QCOMPARE(rest.Rows, unstopped.Rows);
        QCOMPARE(rest.Rounds, unstopped.Rounds);
        QCOMPARE(race.RunsPlayed() + rest.RunsPlayed, unstopped.RunsPlayed);
        before.Lines.insert(before.Lines.end(), after.Lines.begin(), after.Lines.end());
        QCOMPARE(before.Lines, whole.Lines);
    }
};

QTEST_APPLESS_MAIN(RacingTest)
#include "test_racing.moc"
