#include <QTest>

#include "arena/batch.h"
#include "arena/runner.h"
#include "arena/tournament.h"
#include "support/scenarios.h"

#include <numeric>
#include <unordered_set>

#include "shared/testsize.h"

using namespace ormic;
using namespace ormic::testing;

namespace {

BatchPlan PlanOf(Scenario setup, std::int32_t turnLimit, std::uint64_t seed = 7)
{
    BatchPlan plan;
    plan.Setup = std::move(setup);
    plan.File = "test.json";
    plan.Seed = seed;
    plan.TurnLimit = turnLimit;
    return plan;
}

RunSequence Indices(std::int64_t n)
{
    return {0, 1, n};
}

// What an observer heard at one turn: the census's turn and every count.
using Heard = std::vector<std::vector<int>>;
void Listen(Heard &heard, const Model &m)
{
    std::vector<int> line{m.Turn - 1};
    for (const TVirus &v : m.Viruses)
        line.push_back(v.Count);
    heard.push_back(line);
}

// A run played by hand to its end, every turn of it, as PlayRun would play
// it if it never ended a frozen run early; `frozen` tells whether its last
// field could no longer change.
RunResult EveryTurnPlayed(const BatchPlan &plan, std::int64_t run, Heard *heard = nullptr, bool *frozen = nullptr)
{
    RunResult r;
    r.Run = run;
    r.Seed = RunSeed(plan.Rules, plan.Seed, run);
    Model model{RandomSource(r.Seed), plan.Rules};
    ApplyScenario(plan.Setup, model, plan.File);
    for (;;) {
        const CensusResult census = model.PlayTurn();
        if (heard)
            Listen(*heard, model);
        r.Turn = census.Turn;
        if (census.Winner >= 0) {
            r.End = Outcome::Victory;
            r.Winner = census.Winner;
            break;
        }
        if (model.AliveCount == 0) {
            r.End = Outcome::Extinct;
            break;
        }
        if (census.Turn + 1 >= plan.TurnLimit) {
            r.End = Outcome::Limit;
            break;
        }
    }
    for (const TVirus &v : model.Viruses)
        r.Counts.push_back(v.Count);
    if (frozen)
        *frozen = rules::Frozen(model);
    return r;
}

// Two strains of the given splits, each on single cells.
Scenario Cells(ScenarioVirus a, ScenarioVirus b, std::vector<std::array<int, 3>> cells)
{
    Scenario s;
    s.Viruses = {a, b};
    for (const auto &[v, x, y] : cells)
        s.Cells.push_back(ScenarioSquare{v, x, y, 1});
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Scenario)

class RunnerTest : public QObject {
    Q_OBJECT

private slots:
    // Engine 1's run seeds, which its files replay with.
    void engineOneRunSeedIsSplitMix64OfTheSum()
    {
        // SplitMix64's published first outputs from seeds 0 and 1234567.
        QCOMPARE(RunSeed(Engine::One, 0, 0), 0xE220A8397B1DCDAFull);
        QCOMPARE(RunSeed(Engine::One, 1234567, 0), 6457827717110365317ull);
        QCOMPARE(RunSeed(Engine::One, 1234560, 7), RunSeed(Engine::One, 1234567, 0));
        // The sum wraps around 2^64.
        QCOMPARE(RunSeed(Engine::One, ~0ull, 1), RunSeed(Engine::One, 0, 0));
    }

    // Batches repeated with seeds 0, 1, 2, ... (and with seeds a run index
    // apart, which engine 1 shifts onto each other) share no run seed, and
    // no batch repeats one; engine 1's overlap is the fault this mends.
    void engineTwoBatchesOfAdjacentSeedsShareNoRunSeed()
    {
        const std::int64_t runs = testing::SmallSizes() ? 2000 : 20000;
        std::unordered_set<std::uint64_t> seen;
        for (const std::uint64_t batch : {0ull, 1ull, 2ull, 3ull, 41ull, 42ull, 1000ull, ~0ull})
            for (std::int64_t run = 0; run < runs; ++run)
                QVERIFY2(seen.insert(RunSeed(Engine::Two, batch, run)).second,
                         qPrintable(QString("batch %1, run %2").arg(batch).arg(run)));
        std::int64_t shared = 0;
        for (std::int64_t run = 1; run < runs; ++run)
            shared += RunSeed(Engine::One, 41, run) == RunSeed(Engine::One, 42, run - 1);
        QCOMPARE(shared, runs - 1);
    }

    // The window's tick, spelled out: apply, then phases, census, Turn + 1.
    void aRunEndsAsTheWindowWouldSeeIt_data()
    {
        QTest::addColumn<Scenario>("setup");
        QTest::addColumn<int>("turnLimit");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("winner");
        QTest::addColumn<int>("turn");

        Scenario alone;
        alone.Viruses = {{30, 30, 30, 0x0000FF}, {30, 30, 30, 0xFF0000}};
        alone.Cells = {ScenarioSquare{1, 20, 20, 3}};
        QTest::newRow("the only strain with cells wins at the first census, turn 0")
            << alone << 100 << int(Outcome::Victory) << 1 << 0;

        Scenario empty;
        empty.Viruses = {{30, 30, 30, 0x0000FF}, {30, 30, 30, 0xFF0000}};
        QTest::newRow("no cells: every strain is gone at turn 0") << empty << 100 << int(Outcome::Extinct) << -1 << 0;

        QTest::newRow("a limit of 5 turns ends at turn 4") << Duel() << 5 << int(Outcome::Limit) << -1 << 4;
        QTest::newRow("a limit of 1 turn ends at turn 0") << Duel() << 1 << int(Outcome::Limit) << -1 << 0;
    }
    void aRunEndsAsTheWindowWouldSeeIt()
    {
        QFETCH(Scenario, setup);
        QFETCH(int, turnLimit);
        QFETCH(int, outcome);
        QFETCH(int, winner);
        QFETCH(int, turn);
        const BatchPlan plan = PlanOf(setup, turnLimit);
        const RunResult r = PlayRun(plan, 3);
        QCOMPARE(r.Run, std::int64_t{3});
        QCOMPARE(r.Seed, RunSeed(plan.Rules, plan.Seed, 3));
        QCOMPARE(int(r.End), outcome);
        QCOMPARE(r.Winner, winner);
        QCOMPARE(r.Turn, turn);

        // The same turns by hand give the same end counts.
        Model model{RandomSource(r.Seed), plan.Rules};
        ApplyScenario(setup, model, plan.File);
        for (int t = 0; t <= turn; ++t) {
            model.Form().Poison(model);
            model.Form().Crowding(model);
            model.Form().Breeding(model);
            QCOMPARE(model.CountViruses().Turn, t);
            ++model.Turn;
        }
        std::vector<std::int32_t> counts;
        for (const TVirus &v : model.Viruses)
            counts.push_back(v.Count);
        QCOMPARE(r.Counts, counts);
    }

    void aDuelPlayedToTheEndHasOneWinner()
    {
        const RunResult r = PlayRun(PlanOf(Duel(), 10000), 0);
        QCOMPARE(int(r.End), int(Outcome::Victory));
        QVERIFY(r.Winner == 0 || r.Winner == 1);
        QVERIFY(r.Turn > 0);
        QVERIFY(r.Counts[static_cast<std::size_t>(r.Winner)] > 0);
        QCOMPARE(r.Counts[static_cast<std::size_t>(1 - r.Winner)], 0);
    }

    void theObserverSeesEveryTurnInOrder()
    {
        std::vector<int> turns;
        std::vector<int> lastCounts;
        const RunResult r = PlayRun(PlanOf(Duel(), 6), 1, [&](const Model &m) {
            turns.push_back(m.Turn - 1);  // the census's own turn
            lastCounts = {m.Viruses[0].Count, m.Viruses[1].Count};
        });
        QCOMPARE(turns, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(r.Counts, lastCounts);
    }

    // A field no die can change ends the run at once, with the row the
    // limit would give and every census to the limit heard; one that can
    // still change, however unlikely, plays on. Each against the run played
    // turn by turn to its end.
    void aFrozenFieldEndsTheRunAsItsLimitWould_data()
    {
        QTest::addColumn<Scenario>("setup");
        QTest::addColumn<bool>("frozen");
        const ScenarioVirus fortress{0, 0, 100, 0x0000FF}, tough{1, 0, 99, 0xFF0000};
        QTest::newRow("two fortresses apart") << Cells(fortress, fortress, {{0, 5, 5}, {1, 30, 30}}) << true;
        QTest::newRow("poison on vitality 99") << Cells(tough, tough, {{0, 5, 5}, {1, 6, 5}}) << true;
        // One neighbour, of its own strain: Random(5) + Random(10) reaches 13 at most.
        QTest::newRow("vitality 13 in a pair") << Cells({0, 0, 13, 0}, fortress, {{0, 5, 5}, {0, 6, 5}, {1, 30, 30}}) << true;
        QTest::newRow("vitality 12 in a pair") << Cells({0, 0, 12, 0}, fortress, {{0, 5, 5}, {0, 6, 5}, {1, 30, 30}}) << false;
        QTest::newRow("poison on vitality 98") << Cells({2, 0, 98, 0}, tough, {{0, 5, 5}, {1, 6, 5}}) << false;
        QTest::newRow("speed 1") << Cells({0, 1, 99, 0}, fortress, {{0, 5, 5}, {1, 30, 30}}) << false;
    }
    void aFrozenFieldEndsTheRunAsItsLimitWould()
    {
        QFETCH(Scenario, setup);
        QFETCH(bool, frozen);
        for (const Engine engine : {Engine::One, Engine::Two}) {
            BatchPlan plan = PlanOf(setup, 400);
            plan.Rules = engine;
            Heard early, everyTurn;
            bool lastFrozen = false;
            const RunResult r = PlayRun(plan, 0, [&](const Model &m) { Listen(early, m); });
            QCOMPARE(r, EveryTurnPlayed(plan, 0, &everyTurn, &lastFrozen));
            QCOMPARE(early, everyTurn);
            if (frozen)
                QVERIFY(lastFrozen && r.End == Outcome::Limit);
        }
        if (!frozen)
            return;
        // Played turn by turn, this limit would take hours.
        const RunResult r = PlayRun(PlanOf(setup, 2'000'000'000), 0);
        QCOMPARE(int(r.End), int(Outcome::Limit));
        QCOMPARE(r.Turn, 1'999'999'999);
    }

    // The duel of three random cells a side, every pair of a tournament of
    // step 20 (runs in both places): the rows are those of the runs played
    // turn by turn, and among them are runs that froze.
    void theDuelsTournamentGivesTheRowsOfEveryTurnPlayed()
    {
        Scenario duel;
        duel.Viruses = {{15, 40, 45, 0x0000FF}, {20, 35, 45, 0xFF0000}};
        duel.Cells = {ScenarioRandom{0, 3}, ScenarioRandom{1, 3}};
        TournamentPlan plan;
        plan.Batch = PlanOf(duel, testing::SmallSizes() ? 120 : 300, 42);
        plan.Step = 20;
        const std::vector<SplitPair> pairs = TournamentPairs(plan.Step);
        const std::size_t stride = testing::SmallSizes() ? 5 : 1;
        int froze = 0, played = 0;
        for (std::size_t i = 0; i < pairs.size(); i += stride)
            for (std::int64_t run = 0; run < 2; ++run) {
                const BatchPlan batch = PairBatch(plan, pairs[i], run);
                bool frozen = false;
                const RunResult everyTurn = EveryTurnPlayed(batch, run, nullptr, &frozen);
                QVERIFY2(PlayRun(batch, run) == everyTurn, qPrintable(QString("pair %1, run %2").arg(i).arg(run)));
                froze += frozen && everyTurn.End == Outcome::Limit;
                ++played;
            }
        QVERIFY2(froze > 0 && froze < played, qPrintable(QString("%1 of %2 froze").arg(froze).arg(played)));
    }

    void resultsDoNotDependOnThreadsOrOrder()
    {
        const BatchPlan plan = PlanOf(ThreeWay(), 60);
        const RunSequence runs = Indices(12);
        std::vector<RunResult> alone;
        for (std::int64_t i = 0; i < runs.Count; ++i)
            alone.push_back(PlayRun(plan, i));
        for (const int threads : {1, 2, 3})
            QCOMPARE(PlayRuns(plan, runs, threads), alone);

        // Any sequence of runs: result k is run runs.At(k)'s.
        const RunSequence picked{2, 3, 3};
        const std::vector<RunResult> some = PlayRuns(plan, picked, 2);
        QCOMPARE(static_cast<std::int64_t>(some.size()), picked.Count);
        for (std::int64_t k = 0; k < picked.Count; ++k)
            QCOMPARE(some[static_cast<std::size_t>(k)], alone[static_cast<std::size_t>(picked.At(k))]);

        // Different seeds give different starts.
        QVERIFY(alone[0].Counts != alone[1].Counts || alone[0].Turn != alone[1].Turn);
    }

    void progressCountsUpToEveryRun()
    {
        std::vector<std::int64_t> reports;
        PlayBatch(PlanOf(Duel(), 30), Indices(7), {.Threads = 2}, {}, [&](std::int64_t done) { reports.push_back(done); });
        QVERIFY(!reports.empty());
        QCOMPARE(reports.back(), std::int64_t{7});
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
        QVERIFY(PlayRuns(PlanOf(Duel(), 30), {}, 2).empty());
    }

    void aRunThatCannotBeSetUpIsAnErrorOfTheBatch()
    {
        Scenario crowded = Duel();
        crowded.Cells.push_back(ScenarioRandom{0, CellCount});
        const BatchPlan plan = PlanOf(crowded, 30);
        QVERIFY_THROWS_EXCEPTION(ScenarioError, PlayRun(plan, 0));
        try {
            PlayRuns(plan, Indices(5), 2);
            QFAIL("no error");
        } catch (const ScenarioError &e) {
            QVERIFY2(QString(e.what()).startsWith("test.json: cells[2]"), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(RunnerTest)
#include "test_runner.moc"
