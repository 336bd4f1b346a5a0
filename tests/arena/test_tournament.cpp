/*
 * Checks tournaments, in which every two splits of the 100 points meet over a number of runs,
 * changing places after each run. SmallPlan supplies the plan, Play gathers the rows
 * PlayTournament reports, and Prefix works out the same row from single runs, as the yardstick for
 * threads, shards, resuming and racing. The looks, at which a race may end a pair early, are
 * tested alone and then in whole races. The remaining tests cover the pairs file and its merge,
 * setups refused because their outcome is known in advance, and the ratings drawn from the rows.
 */
#include <QTest>

#include "arena/error.h"
#include "arena/standings.h"
#include "arena/knownoutcome.h"
#include "arena/tournament.h"
#include "arena/tournamentcsv.h"
#include "support/scenarios.h"

#include <algorithm>
#include <map>

using namespace ormic;

namespace {

// A small tournament: step 50 gives 6 splits and 15 pairs, a short turn
// limit keeps each run short, and a draw (the limit) is possible.
TournamentPlan SmallPlan(bool race = false, std::int64_t runs = 12)
{
    TournamentPlan plan;
    plan.Batch.Setup = testing::Duel();
    plan.Batch.File = "duel.json";
    plan.Batch.Seed = 7;
    plan.Batch.TurnLimit = 120;
    plan.Step = 50;
    plan.Runs = runs;
    plan.Race = race;
    return plan;
}

// Every pair's rows, in the shard's pair order, as the callbacks give them.
std::vector<PairRow> Play(const TournamentPlan &plan, int threads, const std::vector<bool> &done = {})
{
    // Sized by the shard's own pairs, since the callback's k is the place within the shard, not
    // within the whole tournament. A pair marked as done gets no callback and keeps an empty row.
    std::vector<PairRow> rows(ShardPairs(plan).size());
    const TournamentResult result =
        PlayTournament(plan, {.Threads = threads}, {.Row = [&](std::size_t k, const PairRow &row) { rows[k] = row; }},
                       done);
    // QVERIFY cannot be used here, because it leaves the function with a bare return and this one
    // has to return rows.
    if (!result.Complete)
        throw std::logic_error("not complete");
    return rows;
}

// A pair's row after its first `runs` runs, each played alone.
PairRow Prefix(const TournamentPlan &plan, const SplitPair &pair, std::int64_t runs)
{
    // The fields after the pair are runs, wins of A, wins of B and draws. Other tests write rows
    // in this order too.
    PairRow row{pair, 0, 0, 0, 0};
    for (std::int64_t i = 0; i < runs; ++i) {
        const RunResult r = PlayRun(PairBatch(plan, pair, i), i);
        ++row.Runs;
        // Any end other than a victory is a draw. For a victory, A holds place 0 in even runs and
        // place 1 in odd ones, so A has won when "place 0 won" and "the run is even" agree. In run
        // 3 a winner of 1 makes both false, and the win goes to A.
        if (r.End != Outcome::Victory)
            ++row.Draws;
        else if ((r.Winner == 0) == (i % 2 == 0))
            ++row.WinsA;
        else
            ++row.WinsB;
    }
    return row;
}

} // namespace

class TournamentTest : public QObject {
    Q_OBJECT

private slots:
    void pairsOfEveryStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("pairs");
        QTest::newRow("100: 3 corners") << 100 << 3;
        QTest::newRow("50") << 50 << 15;
        // n splits make n(n - 1) / 2 pairs: 66 * 65 / 2 = 2145 for step 10 and 231 * 230 / 2 =
        // 26565 for step 5.
        QTest::newRow("10: 66 splits") << 10 << 2145;
        QTest::newRow("5: 231 splits") << 5 << 26565;
    }
    void pairsOfEveryStep()
    {
        QFETCH(int, step);
        QFETCH(int, pairs);
        const std::vector<SplitPair> all = TournamentPairs(step);
        QCOMPARE(static_cast<int>(all.size()), pairs);
        // Every pair once, A first in the splits' order: the same order the
        // pairs file keeps and its reader demands.
        const std::vector<Split> splits = SweepSplits(step);
        // Gives a split's index in the sweep's order, so that pairs can be compared by position
        // instead of by their points.
        auto at = [&](Split s) { return std::find(splits.begin(), splits.end(), s) - splits.begin(); };
        for (std::size_t k = 0; k < all.size(); ++k) {
            // A strictly before B rules out a split meeting itself and the same two meeting again
            // in reverse. With the strict rise checked next and the right count above, the list
            // must hold every pair exactly once.
            QVERIFY(at(all[k].A) < at(all[k].B));
            if (k > 0)
                QVERIFY(std::pair(at(all[k - 1].A), at(all[k - 1].B)) < std::pair(at(all[k].A), at(all[k].B)));
        }
    }

    void plansRefused_data()
    {
        QTest::addColumn<int>("strains");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("runs");
        QTest::addColumn<QString>("words");
        QTest::newRow("three strains") << 3 << 10 << 100ll << "exactly two strains";
        QTest::newRow("one strain") << 1 << 10 << 100ll << "exactly two strains";
        QTest::newRow("step not dividing 100") << 2 << 3 << 100ll << "must divide 100";
        // Step 4 does divide 100, but gives 26 * 27 / 2 = 351 splits. The most allowed is the 231
        // of step 5.
        QTest::newRow("step 4: 351 splits") << 2 << 4 << 100ll << "at most 231";
        // A and B change places with each run, so an odd number would give one of them a run more
        // in the first place.
        QTest::newRow("odd runs: the places would not be even") << 2 << 10 << 101ll << "even";
        QTest::newRow("no runs") << 2 << 10 << 0ll << "even";
    }
    void plansRefused()
    {
        QFETCH(int, strains);
        QFETCH(int, step);
        QFETCH(qint64, runs);
        QFETCH(QString, words);
        TournamentPlan plan = SmallPlan();
        // For three strains the new one is a copy of the first, and for one strain the second is
        // cut off. With two the setup stays as it is, so the other rows are refused for their step
        // or runs alone.
        plan.Batch.Setup.Viruses.resize(static_cast<std::size_t>(strains), plan.Batch.Setup.Viruses.front());
        plan.Step = step;
        plan.Runs = runs;
        try {
            CheckTournamentPlan(plan);
            QFAIL("accepted");
        } catch (const ArenaError &e) {
            QVERIFY2(QString(e.what()).contains(words), e.what());
        }
    }

    // A's split takes strain 1's place in even runs and strain 2's in odd
    // ones, the placements and colours staying with the places.
    void placesAlternate()
    {
        const TournamentPlan plan = SmallPlan();
        const SplitPair pair{{0, 0, 100}, {100, 0, 0}};
        // Only the parity of the run number matters for the places: run 4 puts A first, run 5 puts
        // B first.
        const BatchPlan even = PairBatch(plan, pair, 4);
        const BatchPlan odd = PairBatch(plan, pair, 5);
        QCOMPARE(even.Setup.Viruses[0].Toxic, 0);
        QCOMPARE(even.Setup.Viruses[1].Toxic, 100);
        QCOMPARE(odd.Setup.Viruses[0].Toxic, 100);
        QCOMPARE(odd.Setup.Viruses[1].Toxic, 0);
        // Colours belong to the place, not to the split, so the points move between strains while
        // the colours stay.
        QCOMPARE(odd.Setup.Viruses[0].Color, plan.Batch.Setup.Viruses[0].Color);
        QCOMPARE(even.Setup.Cells.size(), plan.Batch.Setup.Cells.size());
        QCOMPARE(even.Seed, plan.Batch.Seed);
    }

    // The first look is the fewest even runs after which a pair won all by
    // one side is decided; looks rise, stay even and end at the budget.
    void looks()
    {
        const TournamentPlan plan = SmallPlan(true, 100);
        const std::vector<std::int64_t> looks = PairLooks(plan);
        const ConfidenceSequence sequence = PairSequence(plan);
        // A row with every run won by A, the clearest lead a pair can have after that many runs.
        // The pair itself is left empty, as the decision is asked for on counts alone.
        QVERIFY(PairDecided(sequence, {{}, looks[0], looks[0], 0, 0}));
        // Two runs fewer is the next smaller even number. Being undecided there proves that the
        // first look could not come sooner.
        QVERIFY(!PairDecided(sequence, {{}, looks[0] - 2, looks[0] - 2, 0, 0}));
        QCOMPARE(looks.back(), 100);
        for (std::size_t k = 0; k < looks.size(); ++k) {
            QCOMPARE(looks[k] % 2, 0);
            if (k > 0)
                QVERIFY(looks[k] > looks[k - 1]);
        }
        // Without racing there is a single look, at the full budget.
        QCOMPARE(PairLooks(SmallPlan(false, 100)), std::vector<std::int64_t>{100});
        // A budget below the first look is played whole.
        QCOMPARE(PairLooks(SmallPlan(true, 4)), std::vector<std::int64_t>{4});
    }

    void rowsPossible_data()
    {
        QTest::addColumn<bool>("race");
        QTest::addColumn<qint64>("runs");
        QTest::addColumn<qint64>("winsA");
        QTest::addColumn<qint64>("winsB");
        QTest::addColumn<qint64>("draws");
        QTest::addColumn<bool>("possible");
        // Taken from the plan instead of written as a number, so the rows below keep their meaning
        // if the boundary between decided and undecided moves.
        const std::int64_t first = PairLooks(SmallPlan(true, 100)).front();
        QTest::newRow("whole budget") << false << 100ll << 50ll << 40ll << 10ll << true;
        // 50 + 40 + 8 does make 98, so the sum is right. The row is impossible because a pair that
        // does not race has to play all 100 runs.
        QTest::newRow("short of the budget without racing") << false << 98ll << 50ll << 40ll << 8ll << false;
        QTest::newRow("outcomes not adding up") << false << 100ll << 50ll << 40ll << 9ll << false;
        QTest::newRow("race stopped at the first look, decided") << true << qint64(first) << qint64(first) << 0ll << 0ll
                                                                 << true;
        // Four losses at the first look leave the pair undecided, as that look is placed where
        // only a clean sweep of the runs is just enough. A race would have played on.
        QTest::newRow("race stopped at the first look, undecided") << true << qint64(first) << qint64(first) - 4 << 4ll
                                                                   << 0ll << false;
        // A lead this clear would be decided, but a race can end only at a look, and two runs past
        // the first there is none.
        QTest::newRow("race stopped between looks") << true << qint64(first) + 2 << qint64(first) + 2 << 0ll << 0ll
                                                    << false;
        // At the budget a pair ends whatever its standing, so an even 50 to 50 is allowed here.
        QTest::newRow("race to the budget, undecided") << true << 100ll << 50ll << 50ll << 0ll << true;
    }
    void rowsPossible()
    {
        QFETCH(bool, race);
        QFETCH(qint64, runs);
        QFETCH(qint64, winsA);
        QFETCH(qint64, winsB);
        QFETCH(qint64, draws);
        QFETCH(bool, possible);
        QCOMPARE(PairRowPossible(SmallPlan(race, 100), {{}, runs, winsA, winsB, draws}), possible);
    }

    // A pair's row is its own runs' alone: the same on any threads, in
    // shards, resumed, and equal to its runs played one by one.
    void rowsDependOnTheirRunsAlone()
    {
        // Every pair plays its full 12 runs, so all the ways of playing below must end in
        // identical rows.
        const TournamentPlan plan = SmallPlan();
        const std::vector<PairRow> one = Play(plan, 1);
        QCOMPARE(Play(plan, 2), one);
        for (const PairRow &row : one)
            QCOMPARE(row, Prefix(plan, row.Pair, plan.Runs));

        std::map<std::size_t, PairRow> sharded;
        for (int index = 0; index < 2; ++index) {
            TournamentPlan part = plan;
            part.Part = {index, 2};
            const std::vector<PairRow> rows = Play(part, 2);
            for (std::size_t k = 0; k < rows.size(); ++k)
                sharded[static_cast<std::size_t>(index) + 2 * k] = rows[k];
        }
        // Comparing the sizes first matters, because the loop below looks only at pairs that some
        // shard delivered and would not notice one left out.
        QCOMPARE(sharded.size(), one.size());
        for (const auto &[k, row] : sharded)
            QCOMPARE(row, one[k]);

        // Pairs a stopped tournament finished are not played again.
        std::vector<PairRow> resumed(one.size());
        // The last argument marks pairs 0 and 2 as finished and pair 1 as still to play.
        PlayTournament(plan, {.Threads = 2}, {.Row = [&](std::size_t k, const PairRow &row) { resumed[k] = row; }},
                       {true, false, true});
        QCOMPARE(resumed[1], one[1]);
        // No callback came for the finished pair, so its place still has the empty row it started
        // with. Resuming leaves it to the caller to keep the rows from before.
        QCOMPARE(resumed[0].Runs, 0);
    }

    // A racing pair stops at the first look where it is decided, with the
    // rows its first runs give; one never decided plays the budget.
    void raceStopsAtTheFirstDecidedLook()
    {
        TournamentPlan plan = SmallPlan(true, 40);
        // Splits that differ widely decide early; (0, 0, 100) never breeds.
        plan.Step = 50;
        const std::vector<PairRow> rows = Play(plan, 2);
        QCOMPARE(Play(plan, 1), rows);
        const std::vector<std::int64_t> looks = PairLooks(plan);
        const ConfidenceSequence sequence = PairSequence(plan);
        bool early = false;
        for (const PairRow &row : rows) {
            // The stopping point is worked out apart from the race: play the pair's first runs up
            // to each look in turn and take the first look that decides it, or the budget if none
            // does.
            std::int64_t expected = plan.Runs;
            for (const std::int64_t look : looks)
                if (PairDecided(sequence, Prefix(plan, row.Pair, look))) {
                    expected = look;
                    break;
                }
            QCOMPARE(row.Runs, expected);
            QCOMPARE(row, Prefix(plan, row.Pair, expected));
            // Remembers whether any pair ended before its budget. Were there none, the checks in
            // this loop would pass without a single early stop having been tried.
            early = early || row.Runs < plan.Runs;
        }
        QVERIFY2(early, "no pair of this field was decided before its budget");
    }

    // A race stopped at every look it reaches goes on from where each pair
    // stood: it finishes, with the very rows of a race never stopped.
    void aRaceStoppedAtEveryLookFinishes()
    {
        const TournamentPlan plan = SmallPlan(true, 40);
        const std::vector<PairRow> whole = Play(plan, 2);
        // done and open are all that passes from one start to the next: which pairs are finished,
        // and the standing of those stopped at a look. A race that lost either would begin pairs
        // again.
        std::vector<bool> done(whole.size(), false);
        std::vector<PairRow> open(whole.size()), rows(whole.size());
        int starts = 0;
        // Every start gets a new stop source, because a stop once requested cannot be taken back.
        for (bool complete = false; !complete; ++starts) {
            // A race that threw away its progress at each stop would go round for ever. The bound
            // turns that into a failed test.
            QVERIFY2(starts < 2000, "the race makes no headway between stops");
            std::stop_source stop;
            complete = PlayTournament(plan, {.Threads = 2, .Stop = stop.get_token()},
                                      {.Row =
                                           [&](std::size_t k, const PairRow &row) {
                                               rows[k] = row;
                                               done[k] = true;
                                               // A finished pair has no open standing any more, so
                                               // the one noted at its last look is cleared.
                                               open[k] = {};
                                               stop.request_stop();
                                           },
                                       .Look =
                                           [&](std::size_t k, const PairRow &row) {
                                               // The pair has reached a look and is still
                                               // undecided. Its row so far is kept, so that the
                                               // next start can go on from these counts instead of
                                               // from run 0.
                                               open[k] = row;
                                               stop.request_stop();
                                           }},
                                      done, open)
                           .Complete;
        }
        QCOMPARE(rows, whole);
        // Each of the 15 pairs finishes once, so 15 starts could finish one apiece. More starts
        // than pairs is the sign that some of them only carried a pair to its next look.
        QVERIFY2(starts > static_cast<int>(whole.size()), "the race was not stopped between its looks");
    }

    void stopDropsUnfinishedPairs()
    {
        const TournamentPlan plan = SmallPlan();
        std::stop_source stop;
        std::size_t rows = 0;
        const TournamentResult result = PlayTournament(plan, {.Threads = 2, .Stop = stop.get_token()},
                                                       {.Row = [&](std::size_t, const PairRow &) {
                                                           ++rows;
                                                           stop.request_stop();
                                                       }});
        QVERIFY(!result.Complete);
        // With two threads another pair may well be under way when the stop comes, yet just one
        // row is reported: what was unfinished then is dropped, not handed over late.
        QCOMPARE(rows, std::size_t{1});
    }

    void pairLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        // A line has 10 fields: three for split A, three for split B, then runs, wins of A, wins
        // of B and draws. This one lacks the draws.
        QTest::newRow("a field short") << "0,0,100,0,10,90,10,5,5" << "10 fields";
        QTest::newRow("split not adding up") << "0,0,99,0,10,90,10,5,5,0" << "adding up to 100";
        // The two splits must stand in the order TournamentPairs gives them, so a pair has one
        // spelling only. The next row shows that equal splits fail the same rule.
        QTest::newRow("B before A") << "0,10,90,0,0,100,10,5,5,0" << "before split B";
        QTest::newRow("a split against itself") << "0,10,90,0,10,90,10,5,5,0" << "before split B";
        QTest::newRow("outcomes not adding up") << "0,0,100,0,10,90,10,5,4,0" << "add up";
        // "-0" would read as the number 0 and the sum would be right, so the refusal has to come
        // from the way it is written. The same goes for "05" below.
        QTest::newRow("a sign") << "0,0,100,0,10,90,10,-0,10,0" << "whole numbers";
        QTest::newRow("a leading zero") << "0,0,100,0,10,90,10,05,5,0" << "whole numbers";
        QTest::newRow("no runs") << "0,0,100,0,10,90,0,0,0,0" << "whole numbers";
    }
    void pairLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, words);
        try {
            ParsePairLine(line.toStdString());
            QFAIL("accepted");
        } catch (const RunLineError &e) {
            QVERIFY2(QString(e.what()).contains(words), e.what());
        }
    }

    void filesReadBack()
    {
        const TournamentPlan plan = SmallPlan();
        const std::vector<PairRow> rows = Play(plan, 2);
        QCOMPARE(ParsePairsCsv(FormatPairsCsv(rows), "p.csv"), rows);
        const TournamentSettings settings = TournamentSettingsOf(plan);
        QCOMPARE(ParseTournamentSettings(FormatTournamentSettings(settings), "p.csv.json"), settings);
    }

    void mergeRefusals_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("a pair twice") << 0 << "appears twice";
        QTest::newRow("a pair missing") << 1 << "is missing";
        QTest::newRow("a pair in the other shard's file") << 2 << "does not belong to shard";
        QTest::newRow("runs the tournament cannot have played") << 3 << "cannot end a pair";
        QTest::newRow("another seed") << 4 << "not shards of one tournament";
    }
    void mergeRefusals()
    {
        QFETCH(int, fault);
        QFETCH(QString, words);
        std::vector<PairsShardFile> files;
        for (int index = 0; index < 2; ++index) {
            TournamentPlan part = SmallPlan();
            part.Part = {index, 2};
            files.push_back({"p" + std::to_string(index) + ".csv", TournamentSettingsOf(part), Play(part, 1)});
        }
        // The untouched files must merge into all 15 pairs. This shows that each refusal below is
        // caused by the change made in the switch.
        QCOMPARE(MergePairsShards(files).size(), std::size_t{15});
        switch (fault) {
        case 0: files[0].Rows.push_back(files[0].Rows.front()); break;
        case 1: files[0].Rows.pop_back(); break;
        // The first pair of the second file is pair 1 of the whole, which belongs to shard 1 of 2
        // and has no place in shard 0's file.
        case 2: files[0].Rows.push_back(files[1].Rows.front()); break;
        // Two runs are taken away and the draws worked out again, so the outcomes still add up to
        // the runs. What remains to refuse is the count: without racing a pair ends at 12 runs,
        // not at 10.
        case 3: files[0].Rows.front().Runs -= 2; files[0].Rows.front().Draws = files[0].Rows.front().Runs
                    - files[0].Rows.front().WinsA - files[0].Rows.front().WinsB; break;
        default: files[1].Settings.Seed = 8; break;
        }
        try {
            MergePairsShards(files);
            QFAIL("accepted");
        } catch (const ArenaError &e) {
            QVERIFY2(QString(e.what()).contains(words), e.what());
        }
    }

    // The one rule by which the window, sweeps and tournaments refuse a
    // setup whose outcome is known before the first turn.
    void outcomesKnownBeforeTheFirstTurn_data()
    {
        QTest::addColumn<QString>("cells");
        // The outcome is held as an int, so the enum needs no registration with Qt's type system
        // to go into a table.
        QTest::addColumn<int>("known");
        QTest::newRow("no cell") << "" << int(KnownOutcome::NoCell);
        QTest::newRow("one strain's square") << R"({"virus": 1, "x": 3, "y": 4, "size": 2})" << int(KnownOutcome::OneStrain);
        QTest::newRow("both strains' squares") << R"({"virus": 1, "x": 3, "y": 4}, {"virus": 2, "x": 40, "y": 40})"
                                               << int(KnownOutcome::None);
        // Cells are laid in list order and later ones replace earlier ones. The 10 by 10 square of
        // strain 2 covers x and y from 1 to 10, so the cell of strain 1 at 3, 4 is gone before
        // play begins.
        QTest::newRow("a square painted over") << R"({"virus": 1, "x": 3, "y": 4}, {"virus": 2, "x": 1, "y": 1, "size": 10})"
                                               << int(KnownOutcome::OneStrain);
        QTest::newRow("random cells of both") << R"({"virus": 1, "random": 1}, {"virus": 2, "random": 1})"
                                              << int(KnownOutcome::None);
        // The square of 50 leaves no cell free, so the random cells are covered wherever they
        // fall. A square of 49, in the next row, leaves a border where one may survive, and the
        // outcome is then open until the cells are drawn.
        QTest::newRow("random cells all covered")
            << R"({"virus": 1, "random": 4}, {"virus": 2, "x": 1, "y": 1, "size": 50})" << int(KnownOutcome::OneStrain);
        QTest::newRow("random cells that may outlive a square")
            << R"({"virus": 1, "random": 4}, {"virus": 2, "x": 1, "y": 1, "size": 49})" << int(KnownOutcome::None);
    }

    void outcomesKnownBeforeTheFirstTurn()
    {
        QFETCH(QString, cells);
        QFETCH(int, known);
        // The cells column is spliced into the scenario's JSON array. An empty string gives an
        // empty array, a valid scenario with two strains and no cells.
        const Scenario setup = ParseScenario(
            R"({"ormic": 1, "viruses": [{"toxic": 30, "speed": 30, "vitality": 40}, {"toxic": 50, "speed": 20, "vitality": 30}], "cells": [)"
                + cells.toStdString() + "]}",
            "case.json");
        QCOMPARE(int(OutcomeKnownBeforeFirstTurn(setup)), known);
        TournamentPlan plan = SmallPlan();
        plan.Batch.Setup = setup;
        plan.Batch.File = "case.json";
        if (known == int(KnownOutcome::None)) {
            // An open outcome must be accepted. There is nothing to compare: an exception from
            // this call would fail the test.
            CheckTournamentPlan(plan);
            return;
        }
        try {
            CheckTournamentPlan(plan);
            QFAIL("accepted");
        } catch (const ArenaError &e) {
            // The message must begin with the name of the scenario file, which comes from
            // Batch.File set above.
            QVERIFY2(QString(e.what()).startsWith("case.json: ") && QString(e.what()).contains("first"), e.what());
        }
        // A scenario without any strain has a result of its own. Rows with an open outcome have
        // returned by now, so this is checked on the others.
        QCOMPARE(int(OutcomeKnownBeforeFirstTurn(Scenario{})), int(KnownOutcome::NoStrain));
    }

    // The ratings of a played tournament: every split once, best first, the
    // rated ones measured from their mean, each place within its range, the
    // masses distributions, and the payoff antisymmetric.
    void standings()
    {
        const TournamentPlan plan = SmallPlan();
        const std::vector<PairRow> rows = Play(plan, 2);
        const TournamentStandings s = RateTournament(plan, rows);
        QCOMPARE(s.Splits.size(), std::size_t{6});
        QCOMPARE(s.PriorElo, RatingPriorElo);
        double nash = 0, alpha = 0, mean = 0;
        for (std::size_t k = 0; k < s.Splits.size(); ++k) {
            const SplitStanding &split = s.Splits[k];
            nash += split.Nash;
            alpha += split.AlphaRank;
            // Only splits with an identified rating enter the sum. They are measured from their
            // own mean, so the sum must come out at 0, up to rounding.
            mean += split.Status == Identified::Yes ? split.Rating : 0;
            QVERIFY(split.RatingLow <= split.Rating && split.Rating <= split.RatingHigh);
            // Places count from 1, while k counts from 0.
            QVERIFY(split.RankBest <= k + 1 && k + 1 <= split.RankWorst);
            // Ratings fall only within a run of splits of equal status. Across a change of status
            // the two numbers are not compared.
            if (k > 0 && s.Splits[k - 1].Status == split.Status)
                QVERIFY(s.Splits[k - 1].Rating >= split.Rating);
        }
        QVERIFY(qAbs(nash - 1) < 1e-9);
        QVERIFY(qAbs(alpha - 1) < 1e-9);
        QVERIFY(qAbs(mean) < 1e-6);
        // At a Nash equilibrium no split gains by leaving the mixture, so what could be won
        // against it must be 0 but for rounding.
        QVERIFY(s.Exploitability < 1e-9);
        // The diagonal is part of this: a payoff equal to its own negative can only be 0, so no
        // split has an edge over itself.
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j)
                QCOMPARE(s.Payoff(i, j), -s.Payoff(j, i));
        const QString csv = QString::fromStdString(FormatRatingsCsv(s));
        // One line for the header and one for each of the 6 splits, every one ending in a newline.
        QCOMPARE(csv.count('\n'), 7);
        // The Nash-averaged rating beside the mass: (A p)_i, p the masses.
        const std::vector<Split> order = SweepSplits(plan.Step);
        // The newline at the end would leave an empty last part, which is skipped so that lines
        // holds the header and the 6 rows.
        const QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
        for (std::size_t k = 0; k < s.Splits.size(); ++k) {
            // Payoff is indexed by the sweep's order of splits, but s.Splits is sorted by rating.
            // Each split therefore has to be looked up by its points, here and for its opponents
            // below.
            const std::size_t i = std::find(order.begin(), order.end(), s.Splits[k].Point) - order.begin();
            double against = 0;
            for (const SplitStanding &other : s.Splits)
                against += s.Payoff(i, std::find(order.begin(), order.end(), other.Point) - order.begin()) * other.Nash;
            QVERIFY(std::abs(against - s.Splits[k].NashRating) < 1e-9);
            const QStringList fields = lines[static_cast<qsizetype>(k + 1)].split(',');
            QCOMPARE(fields.size(), 12);
            // Field 10, counting from 0, is the Nash-averaged rating. The tolerance is wider than
            // for the number in memory, to allow for rounding in the text.
            QVERIFY(std::abs(fields[10].toDouble() - against) < 1e-6);
        }
        QVERIFY(csv.startsWith(QString::fromLatin1(RatingsCsvHeader.data(), RatingsCsvHeader.size()) + "\n"));
        // Without every pair there is nothing to rate.
        QVERIFY_THROWS_EXCEPTION(ArenaError, RateTournament(plan, std::span(rows).first(14)));
    }
};

QTEST_APPLESS_MAIN(TournamentTest)
#include "test_tournament.moc"
