/*
 * Checks the text form of a batch's results in both directions, and the refusal of text that no
 * batch could have written. One sample is held twice, as structs and as text, so that writing and
 * reading are each compared with a fixed answer and not with each other. The refusal cases are
 * data rows pairing a text with the opening of the expected message. A second set of rows takes
 * lines that parse by themselves and checks them against a batch's engine, seed and turn limit.
 */
#include <QTest>

#include "arena/error.h"
#include "arena/runscsv.h"

using namespace ormic;

namespace {

RunResult Result(std::int64_t run, std::uint64_t seed, Outcome end, int winner, int turn, std::vector<std::int32_t> counts)
{
    // The braces fill RunResult by position, so the parameters must keep the order of its fields.
    return {run, seed, end, winner, turn, std::move(counts)};
}

// One run for each outcome, at the edges of what is accepted: the first seed is 2^64 - 1, which a
// signed 64-bit number could not hold, and the last run's counts add up to 1200 + 1300 = 2500, a
// full field.
const std::vector<RunResult> Sample{
    Result(0, 18446744073709551615ull, Outcome::Victory, 1, 345, {0, 2210}),
    Result(1, 12, Outcome::Extinct, -1, 17, {0, 0}),
    Result(2, 0, Outcome::Limit, -1, 9999, {1200, 1300}),
};

// Must match Sample line for line. Winners count from 0 in the structs and from 1 in the text, so
// winner 1 is written as 2, and -1 becomes an empty field.
const char *SampleText = "run,seed,outcome,winner,turn,count_1,count_2\n"
                         "0,18446744073709551615,victory,2,345,0,2210\n"
                         "1,12,extinct,,17,0,0\n"
                         "2,0,limit,,9999,1200,1300\n";

} // namespace

class RunsCsvTest : public QObject {
    Q_OBJECT

private slots:
    void writesOneHeaderAndOneLinePerRun()
    {
        QCOMPARE(FormatRunsCsv(Sample, 2), std::string(SampleText));
        // With no runs there are no counts to tell the number of strains, so the header's columns
        // follow the second argument.
        QCOMPARE(FormatRunsCsv({}, 3), std::string("run,seed,outcome,winner,turn,count_1,count_2,count_3\n"));
    }

    void readsBackWhatItWrites()
    {
        const RunsTable table = ParseRunsCsv(SampleText, "runs.csv");
        QCOMPARE(table.Strains, 2);
        QCOMPARE(table.Runs, Sample);
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Two strains make seven fields. The rows below build on this header, so the line number
        // expected for the first run is 2.
        const QString header = "run,seed,outcome,winner,turn,count_1,count_2\n";
        QTest::newRow("empty") << "" << "runs.csv: the file is empty";
        QTest::newRow("another header") << "run,seed,outcome,turn\n" << "runs.csv: line 1: not the header of a runs file";
        QTest::newRow("header without strains") << "run,seed,outcome,winner,turn\n" << "runs.csv: line 1: not the header";
        // This line is also one field short; the expected message shows that the missing line end
        // is reported first.
        QTest::newRow("cut short") << header + "0,1,limit,,5,1" << "runs.csv: line 2: the last line does not end";
        QTest::newRow("too few fields") << header + "0,1,limit,,5,1\n" << "runs.csv: line 2: 6 fields where the header has 7";
        QTest::newRow("negative run") << header + "-1,1,limit,,5,1,1\n" << "runs.csv: line 2: run \"-1\" is not a run number";
        // 2^64, one more than the largest seed, which Sample holds and which must be accepted.
        QTest::newRow("seed beyond 64 bits") << header + "0,18446744073709551616,limit,,5,1,1\n"
                                             << "runs.csv: line 2: seed \"18446744073709551616\" is not a seed";
        QTest::newRow("turn with a fraction") << header + "0,1,limit,,5.5,1,1\n" << "runs.csv: line 2: turn \"5.5\" is not a turn";
        QTest::newRow("unknown outcome") << header + "0,1,draw,,5,1,1\n"
                                         << "runs.csv: line 2: outcome \"draw\" is none of victory, extinct, limit";
        QTest::newRow("winner of no strain") << header + "0,1,victory,3,5,1,1\n"
                                             << "runs.csv: line 2: winner \"3\" is not a strain of the file";
        QTest::newRow("victory without winner") << header + "0,1,victory,,5,1,1\n" << "runs.csv: line 2: winner \"\"";
        QTest::newRow("winner without victory") << header + "0,1,limit,1,5,1,1\n"
                                                << "runs.csv: line 2: a winner after an outcome other than victory";
        // One cell over the limit for a single count, which is reported by its column before the
        // sum of 2502 is.
        QTest::newRow("more cells than the field") << header + "0,1,limit,,5,1,2501\n"
                                                   << "runs.csv: line 2: count_2 is not a number of cells 0 ... 2500";
        // The first run is valid, so this shows that reading goes on past it and that the reported
        // line moves with it.
        QTest::newRow("a later line") << header + "0,1,limit,,5,1,1\n1,1,limit,,x,1,1\n" << "runs.csv: line 3: turn \"x\"";
        // Counts the census would have called otherwise.
        QTest::newRow("limit with one survivor") << header + "0,1,limit,,5,0,7\n"
                                                 << "runs.csv: line 2: the turn limit reached with fewer than two strains";
        QTest::newRow("victory beside a survivor") << header + "0,1,victory,2,5,3,7\n"
                                                   << "runs.csv: line 2: a victory where the winner is not the one strain left";
        QTest::newRow("victory of an extinct strain") << header + "0,1,victory,1,5,0,7\n"
                                                      << "runs.csv: line 2: a victory where the winner is not";
        QTest::newRow("extinct with cells") << header + "0,1,extinct,,5,0,7\n"
                                            << "runs.csv: line 2: every strain extinct, but a count is not 0";
        // Each count is within 2500, but together they make 2600, so only the sum can give this
        // line away.
        QTest::newRow("more cells than the field holds") << header + "0,1,limit,,5,1300,1300\n"
                                                         << "runs.csv: line 2: the counts add up to more than";
        // Numbers as the program writes them: no sign, no leading zero.
        QTest::newRow("run minus zero") << header + "-0,1,limit,,5,1,1\n" << "runs.csv: line 2: run \"-0\" is not a run number";
        QTest::newRow("run with a leading zero") << header + "01,1,limit,,5,1,1\n"
                                                 << "runs.csv: line 2: run \"01\" is not a run number";
        QTest::newRow("seed with a leading zero") << header + "0,07,limit,,5,1,1\n" << "runs.csv: line 2: seed \"07\" is not a seed";
        // Zero counts make the line a valid extinction but for its sign, which would be lost if
        // the turn were simply converted to a number.
        QTest::newRow("turn minus zero") << header + "0,1,extinct,,-0,0,0\n" << "runs.csv: line 2: turn \"-0\" is not a turn";
        QTest::newRow("count with a leading zero") << header + "0,1,limit,,5,01,1\n"
                                                   << "runs.csv: line 2: count_1 is not a number of cells";
        QTest::newRow("run past the largest batch") << header + "100000000,1,limit,,5,1,1\n"
                                                    << "runs.csv: line 2: run \"100000000\" is not a run number";
    }
    void refusesBadFiles()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            ParseRunsCsv(text.toStdString(), "runs.csv");
            QFAIL("accepted");
        } catch (const ArenaError &e) {
            // Comparing only the start lets a row give as much of the message as it cares about.
            QVERIFY2(QString(e.what()).startsWith(message), e.what());
        }
    }

    // What one line cannot show, the batch's settings do: its seeds and its limit.
    void runsAreCheckedAgainstTheirBatch_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");  // empty: the run could have happened
        // Computed with the same engine, batch seed and run number as the check in the test below
        // uses; change them together.
        const std::string seed0 = std::to_string(RunSeed(Engine::Two, 8, 0));
        QTest::newRow("as played") << QString::fromStdString("0," + seed0 + ",victory,2,9,0,7") << "";
        // Turns count from 0, so a limit of 10 has turn 9 as its last.
        QTest::newRow("limit at the last turn") << QString::fromStdString("0," + seed0 + ",limit,,9,5,7") << "";
        QTest::newRow("another seed") << "0,1,victory,2,9,0,7" << "run 0 has seed 1, but the batch gives it " + QString::fromStdString(seed0);
        QTest::newRow("turn at the limit") << QString::fromStdString("0," + seed0 + ",victory,2,10,0,7")
                                           << "run 0 ends at turn 10, past the limit of 10 turns";
        QTest::newRow("turn far past the limit") << QString::fromStdString("0," + seed0 + ",victory,2,999999,0,7")
                                                 << "run 0 ends at turn 999999";
        // Turn 5 would do for a victory, but a run stopped by the limit must end at exactly 10 - 1
        // = 9.
        QTest::newRow("limit before the last turn") << QString::fromStdString("0," + seed0 + ",limit,,5,5,7")
                                                    << "run 0 reached the limit at turn 5, not at its last turn 9";
    }
    void runsAreCheckedAgainstTheirBatch()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        // Parsed outside the try, so that a line refused by the parser cannot pass for one refused
        // by the check.
        const RunResult r = ParseRunLine(line.toStdString(), 2);
        try {
            CheckRunAgainst(r, Engine::Two, 8, 10);
            QVERIFY2(message.isEmpty(), "accepted");
        } catch (const RunLineError &e) {
            // Every string starts with the empty one, so without the first condition a row that
            // should be accepted would also pass when refused.
            QVERIFY2(!message.isEmpty() && QString(e.what()).startsWith(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(RunsCsvTest)
#include "test_runscsv.moc"
