#include <QTest>

#include "arena/sweep.h"

using namespace ormic;

class RacingTest : public QObject {
    Q_OBJECT

private slots:
    // The blue strain of the three-way example, swept in steps of 10 with a
    // limit of 220 turns: only a quick victory counts, so a handful of splits
    // ever win and one of them clearly leads.
    void racingFindsTheBestSplitWithAFifthOfTheRuns()
    {
        SweepPlan plan;
        plan.Batch.File = ORMIC_EXAMPLES "/three-way.json";
        plan.Batch.Setup = ReadScenario(plan.Batch.File);
        plan.Batch.Seed = 1;
        plan.Batch.TurnLimit = 220;
        plan.Strain = 2;
        plan.Step = 10;
        plan.Runs = 40;

        const SweepResult full = PlaySweep(plan, {.Threads = 2});
        plan.Race = true;
        const SweepResult raced = PlaySweep(plan, {.Threads = 2});

        QCOMPARE(full.RunsPlayed, std::int64_t{66 * 40});
        std::int64_t played = 0;
        for (const SweepRow &row : raced.Rows) {
            QVERIFY(row.Runs >= 4 && row.Runs <= plan.Runs);
            played += row.Runs;
        }
        QCOMPARE(raced.RunsPlayed, played);
        QVERIFY2(5 * raced.RunsPlayed <= full.RunsPlayed, qPrintable(QString::number(raced.RunsPlayed)));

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
};

QTEST_APPLESS_MAIN(RacingTest)
#include "test_racing.moc"
