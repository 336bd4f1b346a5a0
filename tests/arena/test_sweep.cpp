/*
 * Checks sweeps, which hand one strain every split of 100 points in a given step and play each
 * split on the same run seeds. A plan from DuelSweep goes through PlaySweep, and the rows that
 * come back are held against runs played one at a time, against the same sweep on other threads,
 * stopped or cut into shards, and against hand-worked counts. Racing is tested in layers: the
 * round schedule, the drop rule, the standing that takes one step at a time, and then whole races.
 * The rest holds the CSV, race-step and settings texts to exact forms, with tables of bad input
 * and the words each refusal must contain.
 */
#include <QTest>

#include "arena/error.h"
#include "arena/sweep.h"
#include "arena/sweepcsv.h"
#include "model/colors.h"
#include "support/scenarios.h"

#include <cmath>
#include <set>

using namespace ormic;
using namespace ormic::testing;

namespace {

// The duel cut short: a sweep of it takes well under a second.
SweepPlan DuelSweep(int step, std::int64_t runs)
{
    SweepPlan plan;
    plan.Batch.Setup = Duel();
    // The folder matters to two tests: a refused plan names the whole path, while the settings
    // keep just "duel.json".
    plan.Batch.File = "folder/duel.json";
    plan.Batch.Seed = 2024;
    // Turns count from 0, so with a limit of 25 the last turn a run can be won in is 24. The race
    // and merge tests below depend on that edge.
    plan.Batch.TurnLimit = 25;
    // A plan counts strains from 0, while messages and settings count from 1. This 1 sweeps
    // Viruses[1], which the settings call strain 2.
    plan.Strain = 1;
    plan.Step = step;
    plan.Runs = runs;
    return plan;
}

// Vitality is whatever toxic and speed leave of 100, so Row(0, 50, ...) is the split 0/50/50. The
// caller must keep toxic + speed at 100 or less.
SweepRow Row(int toxic, int speed, std::int64_t runs, std::int64_t wins)
{
    SweepRow row{{toxic, speed, 100 - toxic - speed}, runs, wins, std::nullopt};
    // A median goes with wins and is absent without them, the same rule the CSV reader enforces.
    // Since every row with wins gets the same 100.5, the median cannot tell two rows apart in the
    // ranking tests.
    if (wins > 0)
        row.MedianTurn = 100.5;
    return row;
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once for each row, reading its columns with QFETCH.
class SweepTest : public QObject {
    Q_OBJECT

private slots:
    void splitsOfAStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");  // (100 / step + 1) (100 / step + 2) / 2, or none
        // Step 1 gives 101 * 102 / 2 = 5151 splits, and step 25 gives 5 * 6 / 2 = 15.
        QTest::newRow("1") << 1 << 5151;
        QTest::newRow("5") << 5 << 231;
        QTest::newRow("10") << 10 << 66;
        QTest::newRow("20") << 20 << 21;
        QTest::newRow("25") << 25 << 15;
        QTest::newRow("100: the three corners") << 100 << 3;
        // A count of 0 stands for a step that is refused: IsSweepStep must say no and SweepSplits
        // must return an empty list. The loop over the splits then has no turn, so the remainders
        // by step are not taken when step is 0.
        QTest::newRow("3 does not divide 100") << 3 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("200") << 200 << 0;
    }

    void splitsOfAStep()
    {
        QFETCH(int, step);
        QFETCH(int, count);
        QCOMPARE(IsSweepStep(step), count > 0);
        const std::vector<Split> splits = SweepSplits(step);
        QCOMPARE(static_cast<int>(splits.size()), count);
        std::set<std::pair<int, int>> seen;
        for (std::size_t k = 0; k < splits.size(); ++k) {
            const Split s = splits[k];
            QCOMPARE(s.Toxic + s.Speed + s.Vitality, 100);
            QVERIFY(s.Toxic % step == 0 && s.Speed % step == 0 && s.Vitality % step == 0);
            QVERIFY(s.Toxic >= 0 && s.Speed >= 0 && s.Vitality >= 0);
            // Toxic and speed are enough to tell two splits apart, because vitality follows from
            // the sum of 100 checked above.
            QVERIFY(seen.insert({s.Toxic, s.Speed}).second);
            // The splits must rise by toxic, then speed. For step 50 that is 0/0/100, 0/50/50,
            // 0/100/0, 50/0/50, 50/50/0, 100/0/0. Resuming, sharding and the survivor lists all
            // name a split by its index in this order, so a change here would shift what those
            // numbers mean.
            if (k > 0)
                QVERIFY(std::pair(splits[k - 1].Toxic, splits[k - 1].Speed) < std::pair(s.Toxic, s.Speed));
        }
    }

    void rowsRankByRateThenLowerBound()
    {
        // RankRows returns indices into this list, not rows. The rates are, in list order, 50 %,
        // 50 %, 75 %, none, 75 % and 0 %, so two ties have to be settled by the lower bound.
        const std::vector<SweepRow> rows{Row(0, 0, 10, 5), Row(0, 50, 100, 50), Row(50, 0, 20, 15),
                                         Row(100, 0, 0, 0), Row(50, 50, 4, 3), Row(0, 100, 10, 0)};
        // 75 % of 20 beats 75 % of 4 by its narrower interval; 50 of 100
        // beats 5 of 10 the same way; the unplayed split comes last.
        QCOMPARE(RankRows(rows), (std::vector<std::size_t>{2, 4, 1, 0, 5, 3}));
        // 0 of 10 (0 % ... 27.8 %) lies wholly below 15 of 20 (53.1 % ...
        // 88.8 %) at one look, not under a race's interval for a budget of
        // 20 (0 % ... 48.7 % against 41.1 % ... 100 %), which holds at every look.
        QVERIFY(WhollyBelow(rows[5].WinInterval(), rows[2].WinInterval()));
        // 3 of 4 and 15 of 20 are the same rate, and the interval of the 4 runs is so wide that it
        // encloses the other one.
        QVERIFY(!WhollyBelow(rows[4].WinInterval(), rows[2].WinInterval()));
        // The relation has a direction: the higher interval is not below the lower one, even where
        // the two lie apart.
        QVERIFY(!WhollyBelow(rows[2].WinInterval(), rows[5].WinInterval()));
        // The argument is the budget the race was planned for, not the runs in the row: rows[5]
        // has played 10 of its 20.
        QVERIFY(!WhollyBelow(rows[5].RaceInterval(20), rows[2].RaceInterval(20)));
        QVERIFY(std::abs(rows[5].RaceInterval(20).High - 0.48678) < 1e-5);
    }

    void refusesPlansItCannotSweep_data()
    {
        QTest::addColumn<int>("strain");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("race");
        QTest::addColumn<int>("shards");
        // The message column holds a fragment that the error text must contain, so the words
        // around it may change freely.
        QTest::addColumn<QString>("message");
        // The duel has strains 0 and 1 by the plan's count. Asking for 2 is reported as strain 3,
        // and -1 in the next row as strain 0.
        QTest::newRow("no such strain") << 2 << 10 << 5 << false << 1 << "folder/duel.json: has no strain 3, only 1 ... 2";
        QTest::newRow("negative strain") << -1 << 10 << 5 << false << 1 << "has no strain 0";
        QTest::newRow("step 3") << 1 << 3 << 5 << false << 1 << "--step 3: the step must divide 100";
        QTest::newRow("no runs") << 1 << 10 << 0 << false << 1 << "--runs must be at least 1";
        QTest::newRow("racing shards") << 1 << 10 << 5 << true << 2 << "--race cannot be split over shards";
    }

    void refusesPlansItCannotSweep()
    {
        QFETCH(int, strain);
        QFETCH(int, step);
        QFETCH(int, runs);
        QFETCH(bool, race);
        QFETCH(int, shards);
        QFETCH(QString, message);
        // Each row of the table spoils one setting and leaves the others valid, so a refusal can
        // only come from the setting that the row is named after.
        SweepPlan plan = DuelSweep(step, runs);
        plan.Strain = strain;
        plan.Race = race;
        // Part is the shard's index, from 0, and the number of shards. {0, 1} is the whole sweep,
        // so the rows with one shard are not refused for this.
        plan.Part = {0, shards};
        try {
            PlaySweep(plan, {.Threads = 1});
            // Reached only when PlaySweep did not throw. QFAIL records the failure and leaves the
            // slot.
            QFAIL("the plan was played");
        } catch (const ArenaError &e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        }
    }

    // Plays the sweep once, then works every row out again from single runs. Step 50 gives 6
    // splits, and 6 runs each make the 36 expected below. A sweep without racing counts as one
    // round.
    void everySplitPlaysTheSameSeeds()
    {
        const SweepPlan plan = DuelSweep(50, 6);
        const SweepResult result = PlaySweep(plan, {.Threads = 2});
        QCOMPARE(result.Rows.size(), std::size_t{6});
        QCOMPARE(result.RunsPlayed, std::int64_t{36});
        QCOMPARE(result.Rounds, 1);
        std::int64_t turns = 0;
        for (const SweepRow &row : result.Rows) {
            // SplitBatch puts the split's points into the swept strain. The checks below make sure
            // of that and that the toxic of strain 0 is left as Duel() has it.
            const BatchPlan batch = SplitBatch(plan, row.Point);
            const ScenarioVirus &swept = batch.Setup.Viruses[1];
            QCOMPARE(std::tuple(swept.Toxic, swept.Speed, swept.Vitality),
                     std::tuple(row.Point.Toxic, row.Point.Speed, row.Point.Vitality));
            QCOMPARE(batch.Setup.Viruses[0].Toxic, Duel().Viruses[0].Toxic);
            std::int64_t wins = 0;
            std::vector<double> victories;
            for (std::int64_t run = 0; run < 6; ++run) {
                const RunResult r = PlayRun(batch, run);
                // The seed comes from the rules, the batch seed and the run number, with no part
                // for the split. Run 3 of one split thus meets the same chances as run 3 of
                // another, which is what makes their win rates comparable.
                QCOMPARE(r.Seed, RunSeed(plan.Batch.Rules, plan.Batch.Seed, run));
                // Turn is the index of the turn the run ended in, so a run ending in turn 24 has
                // simulated 25 turns.
                turns += r.Turn + 1;
                // Only a victory of the swept strain, index 1, is a win. A victory of the other
                // strain and a run without a victor both count as runs alone.
                if (r.End == Outcome::Victory && r.Winner == 1) {
                    ++wins;
                    victories.push_back(r.Turn);
                }
            }
            QCOMPARE(row.Runs, std::int64_t{6});
            QCOMPARE(row.Wins, wins);
            QCOMPARE(row.MedianTurn, Median(victories));
        }
        QCOMPARE(result.TurnsSimulated, turns);
    }

    // With a budget of 3 the first round is the whole budget, because so few runs cannot part any
    // two splits. Racing then has nothing to drop, and must give the plain sweep's rows: 6 splits
    // of 3 runs, 18 in all, in one round.
    void racingWithinItsFirstRoundPlaysTheWholeSweep()
    {
        SweepPlan plan = DuelSweep(50, 3);
        const SweepResult whole = PlaySweep(plan, {.Threads = 2});
        plan.Race = true;
        const SweepResult raced = PlaySweep(plan, {.Threads = 1});
        QCOMPARE(raced.Rows, whole.Rows);
        QCOMPARE(raced.RunsPlayed, std::int64_t{18});
        QCOMPARE(raced.Rounds, 1);
    }

    // Racing's schedule, round by round: the first round, then half as many
    // again, up to the budget.
    void racingScheduleGrowsByHalves()
    {
        std::vector<std::int64_t> totals;
        // RoundRuns takes the runs already played and returns the size of the next round, 0 once
        // the budget is spent. From 11 the half is rounded up to 6, giving 17, then 9 and 13 more
        // give 26 and 39. The next half would be 20, but only 1 run is left of the 40. The
        // condition sets round before anything reads it.
        for (std::int64_t played = 0, round; (round = RoundRuns(played, 40)) > 0; played += round)
            totals.push_back(played + round);
        QCOMPARE(totals, (std::vector<std::int64_t>{11, 17, 26, 39, 40}));
        QCOMPARE(RoundRuns(40, 40), std::int64_t{0});
    }

    // The first round is the fewest runs after which a split that lost them
    // all can lie wholly below one that won them all under the race's
    // interval, or the whole budget when that is too few. The counts were
    // worked apart from the normal mixture's boundary in 30 digits.
    void racingFirstRoundIsTheFewestThatCanDrop_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<bool>("parts");  // whether the first round can drop anything
        // The ll suffix makes each value a qint64. QtTest checks the type of a value against its
        // column, so a plain int here would stop the test.
        QTest::newRow("3: too few, one round") << 3ll << 3ll << false;
        QTest::newRow("9: too few") << 9ll << 9ll << false;
        QTest::newRow("10: just enough") << 10ll << 10ll << true;
        QTest::newRow("14") << 14ll << 10ll << true;
        QTest::newRow("40") << 40ll << 11ll << true;
        QTest::newRow("200, the default") << 200ll << 17ll << true;
        QTest::newRow("1,000") << 1000ll << 31ll << true;
        QTest::newRow("100,000") << 100000ll << 274ll << true;
        QTest::newRow("100 million, the most") << 100'000'000ll << 8546ll << true;
    }
    void racingFirstRoundIsTheFewestThatCanDrop()
    {
        QFETCH(qint64, budget);
        QFETCH(qint64, first);
        QFETCH(bool, parts);
        QCOMPARE(RoundRuns(0, budget), first);
        // The most extreme standing possible after this many runs: one split lost them all, the
        // other won them all. If even these two intervals overlap, no pair of splits can be parted
        // yet.
        const auto parted = [&](std::int64_t runs) {
            return WhollyBelow(Row(0, 0, runs, 0).RaceInterval(budget), Row(10, 0, runs, runs).RaceInterval(budget));
        };
        // Every smaller count must fail to part the two, which is what makes first the fewest. For
        // the largest budget this tries all counts from 1 to 8545.
        for (std::int64_t runs = 1; runs < first; ++runs)
            QVERIFY2(!parted(runs), qPrintable(QString::number(runs)));
        // In the rows marked false, first is the whole budget, and even that many runs must leave
        // the two intervals overlapping.
        QCOMPARE(parted(first), parts);
    }

    // The drop rule on hand-made standings: out goes a split whose race
    // interval lies wholly below the leader's, whatever its place in the list.
    void racingDropsWhatIsWhollyBelowTheLeader()
    {
        // For a budget of 10, 10 of 10: 52.0 % ... 100 %; 0 of 10: 0 % ...
        // 48.0 %; 5 of 10: 2.0 % ... 98.0 %. For a budget of 200 the
        // interval is narrowest far later, and still a half and more wide
        // either side after 10 runs: nothing is dropped yet.
        const std::vector<SweepRow> standing{Row(0, 0, 10, 5), Row(10, 0, 10, 0), Row(20, 0, 10, 10)};
        // Survivors returns indices in list order. The leader stands last here, so a rule that
        // compared each split only with the ones before it would keep index 1.
        QCOMPARE(Survivors(standing, 10), (std::vector<std::size_t>{0, 2}));
        QCOMPARE(Survivors(standing, 200), (std::vector<std::size_t>{0, 1, 2}));
        // Wilson's one-look intervals part 9 of 20 from 20 of 20 (25.8 % ...
        // 65.8 % against 83.9 % ... 100 %); the race's do not, and keep it.
        const std::vector<SweepRow> close{Row(0, 0, 20, 20), Row(10, 0, 20, 9)};
        QVERIFY(WhollyBelow(close[1].WinInterval(), close[0].WinInterval()));
        QCOMPARE(Survivors(close, 20), (std::vector<std::size_t>{0, 1}));
        // With no splits there is no leader to compare with, and the answer must be an empty list.
        QVERIFY(Survivors({}, 20).empty());
    }

    // A race takes only the step due, and one that could have happened; a
    // step refused changes nothing, so the right one is still taken.
    void raceTakesOnlyTheStepDue_data()
    {
        // A step line holds the round, the split's three values, the runs, and then the victories
        // as turn:times pairs. An empty last field means no victories.
        QTest::addColumn<QString>("line");
        QTest::newRow("a later round") << "2,0,0,100,10,";
        // Step 100 has only the three corners, so 0/50/50 is not a split of this race at all.
        QTest::newRow("another split") << "1,0,50,50,10,";
        QTest::newRow("other runs") << "1,0,0,100,4,";
        // Two victories fit in 10 runs, so turn 25 is what bars this step. The right step further
        // down has victories in turn 24, the last one allowed, and is taken.
        QTest::newRow("a turn at the limit") << "1,0,0,100,10,3:1 25:1";
        QTest::newRow("the right step") << "";
    }
    void raceTakesOnlyTheStepDue()
    {
        QFETCH(QString, line);
        // Three splits with a budget of 20 runs each, whose first round is 10 runs. The splits
        // come in the order 0/0/100, 0/100/0, 100/0/0.
        SweepPlan plan = DuelSweep(100, 20);
        plan.Race = true;
        RaceStanding race(plan);
        if (!line.isEmpty())
            QVERIFY(!race.Record(ParseRaceStep(line.toStdString())));
        // These two checks also run for the row with no bad line, where they describe a fresh
        // race: no runs counted and all three splits due.
        QCOMPARE(race.RunsPlayed(), std::int64_t{0});
        QCOMPARE(race.Due().Splits.size(), std::size_t{3});
        const RaceStep right = ParseRaceStep("1,0,0,100,10,3:1 24:2");
        QVERIFY(race.Record(right));
        QCOMPARE(race.RunsPlayed(), std::int64_t{10});
        QCOMPARE(race.Due().Splits, (std::vector<std::size_t>{1, 2}));
        // Its split has left the due list, so the same step a second time is refused and its 10
        // runs are not counted twice.
        QVERIFY(!race.Record(right));
    }

    // After a round's last step the drop rule runs: a split that won every
    // run leaves one that won none behind, one that won once stays (the
    // race's intervals after 10 of 20 runs are 48.7 % either side), and the
    // next round is 5 runs.
    void raceDropsAfterARoundsLastStep()
    {
        SweepPlan plan = DuelSweep(100, 20);
        plan.Race = true;
        RaceStanding race(plan);
        // The steps come in the order of the splits: 0/0/100 wins none of 10, 0/100/0 wins all 10
        // in turn 5, and 100/0/0 wins once. The round closes with the third step, and only then
        // may a split be dropped.
        for (const char *line : {"1,0,0,100,10,", "1,0,100,0,10,5:10", "1,100,0,0,10,5:1"})
            QVERIFY(race.Record(ParseRaceStep(line)));
        QCOMPARE(race.Rounds(), 1);
        const RoundDue due = race.Due();
        QCOMPARE(due.Round, 2);
        // Runs are numbered from 0 through the whole race, so round 2 plays runs 10 to 14 and
        // meets seeds that round 1 has not used.
        QCOMPARE(due.FirstRun, std::int64_t{10});
        QCOMPARE(due.Runs, std::int64_t{5});
        QCOMPARE(due.Splits, (std::vector<std::size_t>{1, 2}));
        const SweepProgress progress = race.Progress();
        QCOMPARE(progress.Played, std::int64_t{30});
        // The budget shrinks when a split is dropped. The 30 runs already played count in full,
        // and each of the two splits left has 10 more to come, giving 50 instead of the 60 at the
        // start.
        QCOMPARE(progress.Budget, std::int64_t{30 + 2 * 10});
        QCOMPARE(progress.Racing, std::size_t{2});
    }

    // Ranking compares exact fractions, even of counts whose products pass 2^63.
    void rankingDoesNotOverflow()
    {
        const std::int64_t big = 4'000'000'000'000;
        // Comparing the two rates by cross-multiplying means products near 8e24, while 64 bits end
        // near 9.2e18. The second row has the same wins in one run fewer, so its rate is higher by
        // a hair and it must come first.
        const std::vector<SweepRow> rows{Row(0, 0, big, big / 2), Row(10, 0, big - 1, big / 2)};
        QCOMPARE(RankRows(rows).front(), std::size_t{1});
    }

    // Racing's rounds are one job list over all splits: the same race on any threads.
    void racingIsTheSameOnAnyThreads()
    {
        SweepPlan plan = DuelSweep(25, 30);
        plan.Race = true;
        const SweepResult one = PlaySweep(plan, {.Threads = 1});
        const SweepResult two = PlaySweep(plan, {.Threads = 2});
        QCOMPARE(two.Rows, one.Rows);
        QCOMPARE(two.RunsPlayed, one.RunsPlayed);
        QVERIFY(one.Complete);
    }

    // A stopped sweep keeps the splits it finished; played on from there it
    // gives the rows of the sweep played at once.
    void aStoppedSweepGoesOnFromItsLastSplit()
    {
        const SweepPlan plan = DuelSweep(25, 6);
        const SweepResult whole = PlaySweep(plan, {.Threads = 2});
        std::stop_source stop;
        std::vector<std::size_t> seen;
        const SweepResult stopped = PlaySweep(plan, {.Threads = 2, .Stop = stop.get_token()},
                                              {.Row = [&](std::size_t k, const SweepRow &) {
                                                  // seen is changed without a lock, which works as
                                                  // long as the calls to this callback come one at a
                                                  // time.
                                                  seen.push_back(k);
                                                  // The stop is asked for once, at the fourth split. A
                                                  // split already under way on the other thread may
                                                  // still finish, hence the check for at least 4, and
                                                  // fewer than all 15.
                                                  if (seen.size() == 4)
                                                      stop.request_stop();
                                              }});
        QVERIFY(!stopped.Complete);
        QCOMPARE(stopped.Rows.size(), seen.size());
        QVERIFY(seen.size() >= 4 && seen.size() < whole.Rows.size());
        // The last argument is the number of splits already finished, and play starts at the split
        // with that index.
        const SweepResult rest = PlaySweep(plan, {.Threads = 1}, {}, seen.size());
        std::vector<SweepRow> joined = stopped.Rows;
        joined.insert(joined.end(), rest.Rows.begin(), rest.Rows.end());
        QCOMPARE(joined, whole.Rows);
        // Splits are reported in index order even with two threads. That is why a bare count is
        // enough to go on from: the finished splits are the first ones, without gaps.
        for (std::size_t k = 0; k < seen.size(); ++k)
            QCOMPARE(seen[k], k);
    }

    void shardsMergeIntoTheWholeSweep()
    {
        const SweepPlan whole = DuelSweep(25, 3);
        const SweepResult unsharded = PlaySweep(whole, {.Threads = 2});
        std::vector<SweepShardFile> files;
        // The shards are handed over last to first, so the merge has to restore the splits' order
        // itself. The 15 splits of step 25 make 5 for each of the 3 shards.
        for (int k = 2; k >= 0; --k) {
            SweepPlan plan = whole;
            plan.Part = {k, 3};
            const SweepResult part = PlaySweep(plan, {.Threads = 1});
            QCOMPARE(part.Rows.size(), std::size_t{5});
            files.push_back({"sweep-" + std::to_string(k) + ".csv", SweepSettingsOf(plan), part.Rows});
        }
        const std::vector<SweepRow> merged = MergeSweepShards(files);
        QCOMPARE(merged, unsharded.Rows);
        QCOMPARE(FormatSweepCsv(merged), FormatSweepCsv(unsharded.Rows));
    }

    void mergeRefusesWhatIsNotOneSweep_data()
    {
        // The number picks a case of the switch in the test below, so the two lists have to be
        // kept in step.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("another seed") << 0 << "sweep-1.csv: seed 2025, but 2024 in sweep-0.csv; not shards of one sweep";
        QTest::newRow("another step") << 1 << "sweep-1.csv: step 25, but 50 in sweep-0.csv";
        QTest::newRow("another strain") << 2 << "sweep-1.csv: swept strain 1, but 2 in sweep-0.csv";
        QTest::newRow("another scenario") << 8 << "sweep-1.csv: scenario file other.json, but duel.json in sweep-0.csv";
        QTest::newRow("racing in one") << 9 << "sweep-1.csv: racing on, but off in sweep-0.csv";
        QTest::newRow("shard twice") << 3 << "sweep-0.csv and sweep-1.csv are both shard 0/2";
        QTest::newRow("shard missing") << 4 << "merge: shard 1/2 is missing";
        // Splits are dealt to shards in turn by index. With two shards 0/0/100, index 0, falls to
        // shard 0, and 0/50/50, index 1, to shard 1.
        QTest::newRow("split of the other shard") << 5 << "sweep-1.csv: split 0/0/100 does not belong to shard 1/2";
        QTest::newRow("split missing") << 6 << "merge: split 0/50/50 of shard 1/2 is missing";
        QTest::newRow("runs cut short") << 7 << "sweep-1.csv: split 0/50/50 has 1 runs, but the sweep gives each split 2";
        QTest::newRow("median at the limit") << 10 << "sweep-1.csv: line 3: median_turn 25.0 lies past the last turn, 24";
        QTest::newRow("median far past the limit") << 11 << "sweep-1.csv: line 2: median_turn 99999.0 lies past the last turn, 24";
    }

    void mergeRefusesWhatIsNotOneSweep()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        std::vector<SweepShardFile> files;
        for (int k = 0; k < 2; ++k) {
            SweepPlan plan = DuelSweep(50, 2);
            plan.Part = {k, 2};
            files.push_back({"sweep-" + std::to_string(k) + ".csv", SweepSettingsOf(plan), PlaySweep(plan, {.Threads = 1}).Rows});
        }
        // Case 4 removes the file this refers to, so nothing after the switch may use the
        // reference.
        SweepShardFile &second = files[1];
        switch (fault) {
        case 0: second.Settings.Seed += 1; break;
        case 1: second.Settings.Step = 25; break;
        case 2: second.Settings.Strain = 1; break;
        case 3: second.Settings.Part.Index = 0; break;
        case 4: files.pop_back(); break;
        case 5: second.Rows.push_back(files[0].Rows[0]); break;
        case 6: second.Rows.erase(second.Rows.begin()); break;
        // The wins go to 0 as well, because a count left above the single run would be a second
        // thing to refuse.
        case 7: second.Rows[0].Runs = 1; second.Rows[0].Wins = 0; break;
        case 8: second.Settings.Scenario = "other.json"; break;
        case 9: second.Settings.Race = true; break;
        // One win makes a median allowed, which leaves its value as the only thing to refuse. 25
        // is the first turn past the end, 24 the last a run can have.
        case 10: second.Rows[1].Wins = 1; second.Rows[1].MedianTurn = 25; break;
        case 11: second.Rows[0].Wins = 1; second.Rows[0].MedianTurn = 99999; break;
        }
        try {
            MergeSweepShards(files);
            QFAIL("merged");
        } catch (const ArenaError &e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        }
    }

    void sweepFileReadsBackWhatItWrote()
    {
        const std::vector<SweepRow> rows{Row(0, 0, 10, 0), Row(0, 50, 7, 3), Row(100, 0, 200, 200)};
        const std::string text = FormatSweepCsv(rows);
        QCOMPARE(text.substr(0, text.find('\n')), std::string(SweepCsvHeader));
        // 0 wins of 10 give the rate 0 and the interval 0 to 0.277533. The line ends in a comma
        // because the median field stays but is empty.
        QVERIFY(text.find("\n0,0,100,10,0,0.000000,0.000000,0.277533,\n") != std::string::npos);
        QVERIFY(text.find("\n0,50,50,7,3,0.428571,") != std::string::npos);
        QVERIFY(text.find(",100.5\n") != std::string::npos);
        QCOMPARE(ParseSweepCsv(text, "sweep.csv"), rows);
    }

    void sweepFileRefusesBadLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("fields") << "0,0,100,10,0" << "line 2: expected 9 fields, found 5";
        QTest::newRow("sum") << "0,10,100,10,0,0.000000,0.000000,0.277533," << "adding up to 100";
        QTest::newRow("no runs") << "0,0,100,0,0,0.000000,0.000000,1.000000," << "runs must be a whole number";
        QTest::newRow("wins above runs") << "0,0,100,10,11,1.100000,0.000000,0.277533,5.0" << "wins must be";
        // The rate and its interval repeat what the counts already say, so the reader works them
        // out again and refuses a line where they differ: 0 of 10 cannot read 0.500000.
        QTest::newRow("rate not of the counts") << "0,0,100,10,0,0.500000,0.000000,0.277533,"
                                                << "must read 0.000000,0.000000,0.277533, for 0 wins of 10 runs";
        QTest::newRow("median without wins") << "0,0,100,10,0,0.000000,0.000000,0.277533,12.0"
                                             << "median_turn must be given exactly when there are wins";
        QTest::newRow("median not a number") << "0,0,100,10,1,0.100000,0.017875,0.404150,x" << "median_turn must be a number";
        // A median of whole turns is a whole turn or a half one, written as 57.0 or 57.5.
        const QString oneWin = "0,0,100,10,1,0.100000,0.017876,0.404150,";
        // Several of these are numbers to an ordinary parser, such as "1e3", ".5" and "12", but
        // not in the one form the writer uses. Others cannot be a median of turns: turns 12 and 13
        // give 12.5, while nothing gives 12.3.
        for (const char *median : {"nan", "inf", "-inf", "-5.0", "-0.0", "+5.0", "12.3", "12.50", "05.0", "12", "1e3", ".5"})
            QTest::addRow("median %s", median) << oneWin + median << "median_turn must be a number of turns";
    }

    void sweepFileRefusesBadLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        // Appended rather than added up: GCC 12 misreads a literal added to a temporary string.
        std::string text(SweepCsvHeader);
        text.append("\n").append(line.toStdString()).append("\n");
        try {
            ParseSweepCsv(text, "sweep.csv");
            QFAIL("read");
        } catch (const ArenaError &e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith("sweep.csv: line 2: "), e.what());
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        }
    }

    void raceStepsReadBackWhatTheyWrote()
    {
        RaceStep step{3, {10, 40, 50}, 9, {}};
        step.Victories.Add(57);
        // The second argument is how often: three victories in turn 120, so the step holds 4
        // victories in its 9 runs.
        step.Victories.Add(120, 3);
        QCOMPARE(FormatRaceStep(step), std::string("3,10,40,50,9,57:1 120:3"));
        const RaceStep read = ParseRaceStep(FormatRaceStep(step));
        QCOMPARE(read.Round, 3);
        QCOMPARE(read.Runs, std::int64_t{9});
        QCOMPARE(read.Point.Speed, 40);
        QVERIFY(read.Victories == step.Victories);
        QCOMPARE(FormatRaceStep(ParseRaceStep("1,0,0,100,4,")), std::string("1,0,0,100,4,"));
    }

    void raceStepsRefuseBadLines_data()
    {
        QTest::addColumn<QString>("line");
        // Without the final comma there are five fields. "1,0,0,100,4," is the valid line for a
        // step with no victories.
        QTest::newRow("fields") << "1,0,0,100,4";
        QTest::newRow("round 0") << "0,0,0,100,4,";
        QTest::newRow("sum") << "1,0,10,100,4,";
        QTest::newRow("no runs") << "1,0,0,100,0,";
        // 2 and 3 victories make 5, one more than the 4 runs.
        QTest::newRow("more victories than runs") << "1,0,0,100,4,3:2 5:3";
        QTest::newRow("turns not rising") << "1,0,0,100,4,5:1 3:1";
        QTest::newRow("a turn twice") << "1,0,0,100,4,5:1 5:1";
        QTest::newRow("no times") << "1,0,0,100,4,5";
        QTest::newRow("zero times") << "1,0,0,100,4,5:0";
        QTest::newRow("a trailing space") << "1,0,0,100,4,5:1 ";
        QTest::newRow("a negative turn") << "1,0,0,100,4,-1:1";
        QTest::newRow("a torn pair") << "1,0,0,100,4,5:";
        // 2147483647 is the largest 32-bit int. A reader that kept the last turn plus one as the
        // least turn to accept next would overflow here, and might let the 5 through.
        QTest::newRow("a turn after the last there is") << "1,0,0,100,4,2147483647:1 5:1";
    }
    void raceStepsRefuseBadLines()
    {
        QFETCH(QString, line);
        QVERIFY_THROWS_EXCEPTION(RunLineError, ParseRaceStep(line.toStdString()));
    }

    void sweepFileRefusesOtherFiles()
    {
        for (const char *text : {"", "run,seed,outcome,winner,turn,count_1\n", "toxic,speed\n"})
            QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSweepCsv(text, "x.csv"));
        // The header constant has no newline, so this is a file cut off inside its first line. It
        // is refused rather than read as a sweep without rows.
        QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSweepCsv(std::string(SweepCsvHeader), "cut.csv"));
    }

    // The text earlier versions wrote, to the byte: resume and merge read
    // settings files left by them.
    void settingsTextIsFixed()
    {
        SweepSettings s;
        s.ScenarioHash = "fnv1a64:0123456789abcdef";
        s.Scenario = "duel.json";
        s.Strains = 2;
        // Settings count strains from 1, so this is the second of the two. The shard index set
        // below still counts from 0, and {1, 3} is written as "1/3".
        s.Strain = 2;
        s.Color = *VirusColorNamed("Blue");
        s.Step = 10;
        s.Runs = 40;
        s.Turns = 25;
        s.Seed = 2024;
        s.Race = true;
        s.Part = {1, 3};
        QCOMPARE(FormatSweepSettings(s),
                 std::string("{\n  \"ormic_sweep\": 1,\n  \"scenario_hash\": \"fnv1a64:0123456789abcdef\",\n"
                             "  \"scenario\": \"duel.json\",\n  \"strains\": 2,\n  \"strain\": 2,\n  \"color\": \"Blue\",\n"
                             "  \"step\": 10,\n  \"runs\": 40,\n  \"turns\": 25,\n  \"seed\": 2024,\n"
                             "  \"engine\": 2,\n  \"race\": true,\n  \"shard\": \"1/3\"\n}\n"));
    }

    void settingsReadBackWhatTheyWrote()
    {
        SweepPlan plan = DuelSweep(10, 40);
        plan.Race = true;
        const SweepSettings settings = SweepSettingsOf(plan);
        // Only the file name is kept, so shards played from different folders can still agree on
        // their scenario.
        QCOMPARE(settings.Scenario, std::string("duel.json"));
        QCOMPARE(settings.Strain, 2);
        QCOMPARE(settings.Color, Duel().Viruses[1].Color);
        QCOMPARE(ParseSweepSettings(FormatSweepSettings(settings), "s.json"), settings);
        for (const char *bad : {"{}", "[1]", "{\"ormic_sweep\": 1}", "{\"ormic_sweep\": 2}"})
            QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSweepSettings(bad, "s.json"));
        std::string typo = FormatSweepSettings(settings);
        // Both keys are 6 characters long with their quotes, so the rest of the text stays as it
        // was. A misspelt key must be refused, not passed over with a default step in its place.
        typo.replace(typo.find("\"step\""), 6, "\"stpe\"");
        QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSweepSettings(typo, "s.json"));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so moc's code for it has to be included after the
// class, as the next line does.
QTEST_APPLESS_MAIN(SweepTest)
#include "test_sweep.moc"
