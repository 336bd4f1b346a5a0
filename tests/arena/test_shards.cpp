/*
 * Checks how a batch of runs is split into shards, how its settings are written and read back, and
 * how shard results join into one batch again. The merge tests play a small real batch: one plan
 * feeds both the runs and the settings stored beside them, and each shard is played separately.
 * Merging must then give what playing the batch in one go gives. The refusal tests start from the
 * same good shards, damage one thing and compare the start of the error message.
 */
#include <QTest>

#include "arena/error.h"
#include "arena/settingsfile.h"
#include "arena/shards.h"
#include "arena/batch.h"
#include "arena/tally.h"
#include "support/scenarios.h"

#include <numeric>

using namespace ormic;
using namespace ormic::testing;

namespace {

// Ten divides by neither 3 nor 4, so the shards differ in length: 4, 3 and 3 runs for three
// shards, 3, 3, 2 and 2 for four.
constexpr std::int64_t Runs = 10;

BatchPlan Plan()
{
    BatchPlan plan;
    plan.Setup = ThreeWay();
    plan.File = "three.json";
    plan.Seed = 99;
    plan.TurnLimit = 40;
    return plan;
}

// The strain count 3, turn limit 40 and seed 99 are written out again here and must change
// together with Plan(), or the files would describe another batch than the one played. Runs is the
// size of the whole batch, not of the shard.
BatchSettings SettingsOf(Shard part)
{
    return {ScenarioHash(Plan().Setup), 3, Runs, 40, 99, Plan().Rules, part};
}

// The shard files of a batch of Runs runs split M ways, played for real.
std::vector<ShardFile> Shards(int m)
{
    std::vector<ShardFile> files;
    for (int k = 0; k < m; ++k) {
        const Shard part{k, m};
        // File k holds shard k/m, which the refusal tests rely on when they pick files by index.
        files.push_back({"runs-" + std::to_string(k) + ".csv", SettingsOf(part), 3,
                         PlayRuns(Plan(), ShardRuns(Runs, part), 2)});
    }
    return files;
}

} // namespace

class ShardsTest : public QObject {
    Q_OBJECT

private slots:
    void parsesShards_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");  // -1: refused
        QTest::addColumn<int>("count");
        QTest::newRow("first of four") << "0/4" << 0 << 4;
        QTest::newRow("last of four") << "3/4" << 3 << 4;
        QTest::newRow("the whole") << "0/1" << 0 << 1;
        QTest::newRow("K = M") << "4/4" << -1 << 0;
        QTest::newRow("M = 0") << "0/0" << -1 << 0;
        QTest::newRow("negative") << "-1/4" << -1 << 0;
        QTest::newRow("no slash") << "2" << -1 << 0;
        QTest::newRow("no K") << "/4" << -1 << 0;
        QTest::newRow("no M") << "1/" << -1 << 0;
        QTest::newRow("trailing text") << "1/4x" << -1 << 0;
        // Numbers as the program writes them: no sign, no leading zero.
        QTest::newRow("minus zero") << "-0/1" << -1 << 0;
        QTest::newRow("plus sign") << "+0/1" << -1 << 0;
        QTest::newRow("leading zeros") << "00/02" << -1 << 0;
        QTest::newRow("leading zero in M") << "1/04" << -1 << 0;
        QTest::newRow("zero itself") << "0/10" << 0 << 10;
    }
    void parsesShards()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, count);
        if (index >= 0) {
            QCOMPARE(ParseShard(text.toStdString()), (Shard{index, count}));
            return;
        }
        // Refused rows end here; their count column is never read.
        QVERIFY_THROWS_EXCEPTION(ArenaError, ParseShard(text.toStdString()));
    }

    void shardsTakeEveryMthRun()
    {
        // Shard 1/4 of ten runs starts at run 1 and steps by 4: runs 1, 5 and 9, hence a count of
        // 3.
        QCOMPARE(ShardRuns(10, {1, 4}), (RunSequence{1, 4, 3}));
        // Shard 3/4 would start at run 3, past a batch of two runs, so it is empty rather than an
        // error.
        QCOMPARE(ShardRuns(2, {3, 4}).Count, std::int64_t{0});
        QCOMPARE(ShardRuns(0, {0, 1}).Count, std::int64_t{0});
        std::vector<std::int64_t> all;
        for (int k = 0; k < 3; ++k) {
            const RunSequence runs = ShardRuns(10, {k, 3});
            for (std::int64_t j = 0; j < runs.Count; ++j)
                all.push_back(runs.At(j));
        }
        // The shards arrive one after another as 0, 3, 6, 9, 1, 4, 7, 2, 5, 8. Once sorted they
        // must equal 0 to 9, which shows that no run is left out or given to two shards.
        std::sort(all.begin(), all.end());
        std::vector<std::int64_t> expected(10);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(all, expected);
    }

    void settingsReadBack()
    {
        BatchSettings s = SettingsOf({2, 5});
        // The largest 64-bit value. A reader that took the number through a double would lose its
        // low digits, as a double holds whole numbers exactly only up to 2^53.
        s.Seed = 18446744073709551615ull;
        QCOMPARE(ParseSettings(FormatSettings(s), "s.json"), s);
        // Well-formed JSON is not enough: this object lacks the other settings, and the next text
        // is an array instead of an object.
        QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSettings("{\"ormic_arena\": 1}", "s.json"));
        QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSettings("[1]", "s.json"));
    }

    // The text, to the byte; and the text earlier versions wrote, which
    // names no engine, is read as engine 1's, whose runs they hold.
    void settingsTextIsFixed()
    {
        const BatchSettings s{"fnv1a64:0123456789abcdef", 3, 10, 40, 18446744073709551615ull, Engine::Two, {2, 5}};
        QCOMPARE(FormatSettings(s), std::string("{\n  \"ormic_arena\": 1,\n  \"scenario_hash\": \"fnv1a64:0123456789abcdef\",\n"
                                                "  \"strains\": 3,\n  \"runs\": 10,\n  \"turns\": 40,\n"
                                                "  \"seed\": 18446744073709551615,\n  \"engine\": 2,\n  \"shard\": \"2/5\"\n}\n"));
        const std::string earlier = "{\n  \"ormic_arena\": 1,\n  \"scenario_hash\": \"fnv1a64:0123456789abcdef\",\n"
                                    "  \"strains\": 3,\n  \"runs\": 10,\n  \"turns\": 40,\n"
                                    "  \"seed\": 18446744073709551615,\n  \"shard\": \"2/5\"\n}\n";
        BatchSettings old = s;
        old.Rules = Engine::One;
        QCOMPARE(ParseSettings(earlier, "old.json"), old);
        for (const char *engine : {"0", "3", "\"2\""}) {
            std::string text = FormatSettings(s);
            text.replace(text.find("\"engine\": 2"), 12, std::string("\"engine\": ") + engine);
            QVERIFY_THROWS_EXCEPTION(ArenaError, ParseSettings(text, "bad.json"));
        }
    }

    void scenarioHashFollowsTheContent()
    {
        Scenario other = ThreeWay();
        QCOMPARE(ScenarioHash(other), ScenarioHash(ThreeWay()));
        // One changed field of one virus must change the hash, while two separately built equal
        // scenarios share it.
        other.Viruses[1].Speed += 1;
        QVERIFY(ScenarioHash(other) != ScenarioHash(ThreeWay()));
    }

    // Merged shards give every run of the batch, and so its summary.
    void mergedShardsAreTheWholeBatch()
    {
        // Starts at run 0, steps by 1 and covers all runs. The last argument is 1 here and 2 in
        // Shards(), so the comparison also shows that it does not affect the results.
        const std::vector<RunResult> whole = PlayRuns(Plan(), {0, 1, Runs}, 1);
        for (const int m : {1, 3, 4}) {
            std::vector<ShardFile> files = Shards(m);
            // Files may be given in any order; the merged runs must still come out in run order,
            // as in the whole batch.
            std::reverse(files.begin(), files.end());
            const std::vector<RunResult> merged = MergeShards(files);
            QCOMPARE(merged, whole);
            QCOMPARE(Summarize(merged, 3), Summarize(whole, 3));
        }
    }

    void refusesWhatIsNotOneBatch_data()
    {
        QTest::addColumn<int>("fault");
        // Only the start of the message, so a row can stop before a part not worth spelling out,
        // such as the real scenario's hash.
        QTest::addColumn<QString>("message");
        QTest::newRow("another scenario") << 0 << "runs-1.csv: scenario fnv1a64:0000000000000000, but ";
        QTest::newRow("another seed") << 1 << "runs-1.csv: seed 100, but 99 in runs-0.csv; not shards of one batch";
        QTest::newRow("another turn limit") << 2 << "runs-1.csv: turn limit 41, but 40 in runs-0.csv";
        QTest::newRow("another number of runs") << 3 << "runs-1.csv: runs 11, but 10 in runs-0.csv";
        QTest::newRow("another shard count") << 4 << "runs-1.csv: shard count 2, but 3 in runs-0.csv";
        QTest::newRow("the same shard twice") << 5 << "runs-1.csv and runs-1.csv are both shard 1/3";
        QTest::newRow("a shard missing") << 6 << "merge: shard 2/3 is missing";
        QTest::newRow("a run missing") << 7 << "runs-1.csv: run 4 is missing (1 of shard 1/3's 3 runs missing)";
        QTest::newRow("a run twice") << 8 << "runs-1.csv: run 1 appears twice";
        QTest::newRow("a run of another shard") << 9 << "runs-1.csv: run 2 does not belong to shard 1/3";
        QTest::newRow("a run beyond the batch") << 10 << "runs-1.csv: run 10 lies beyond the batch's 10 runs";
        QTest::newRow("a seed the batch does not give") << 11 << "runs-1.csv: run 1 has seed 5, but the batch gives it ";
        QTest::newRow("strains of the header and settings") << 12 << "runs-1.csv: 2 strains in its header, but 3";
        QTest::newRow("nothing to merge") << 13 << "merge: no runs files given";
    }
    void refusesWhatIsNotOneBatch()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        std::vector<ShardFile> files = Shards(3);
        // A reference, so each case damages the list itself. This is shard 1/3, holding runs 1, 4
        // and 7; files[0] stays intact as the one the settings are compared with.
        ShardFile &f = files[1];
        switch (fault) {
        case 0: f.Settings.ScenarioHash = "fnv1a64:0000000000000000"; break;
        case 1: f.Settings.Seed = 100; break;
        case 2: f.Settings.Turns = 41; break;
        case 3: f.Settings.Runs = 11; break;
        // Index 1 is valid for two shards as well, so only the count disagrees.
        case 4: f.Settings.Part = {1, 2}; break;
        // The copy brings its name along, so the message names runs-1.csv twice. Shard 2/3 is now
        // missing too, but the duplicate must be reported first.
        case 5: files[2] = f; break;
        case 6: files.pop_back(); break;
        // Element 1 is run 4, the second of 1, 4 and 7.
        case 7: f.Runs.erase(f.Runs.begin() + 1); break;
        case 8: f.Runs.push_back(f.Runs.front()); break;
        case 9: f.Runs.push_back(files[2].Runs.front()); break;
        // Run 7 becomes run 10. Since 10 leaves 1 when divided by 3, it would fit shard 1/3, so
        // only the batch's end rules it out.
        case 10: f.Runs.back().Run = 10; break;
        case 11: f.Runs.front().Seed = 5; break;
        case 12: f.Strains = 2; break;
        case 13: files.clear(); break;
        }
        try {
            MergeShards(files);
            QFAIL("merged");
        } catch (const ArenaError &e) {
            QVERIFY2(QString(e.what()).startsWith(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(ShardsTest)
#include "test_shards.moc"
