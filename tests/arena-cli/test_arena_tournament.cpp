/*
 * Runs the arena's tournament command, in which splits of 100 points meet in pairs, and checks the
 * pairs, ratings, settings and picture files it writes. Most tests start from one small shared
 * command and change its options, then compare files byte for byte across languages, thread
 * counts, shards and an interrupted run. Each test has its own temporary folder with a copy of the
 * example scenario, so the command lines can use bare file names. The interrupted run goes through
 * a fixed order: wait for kept work, stop, read the printed command, run it, compare with an
 * unbroken tournament.
 */
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "shared/testsize.h"
#include "support/arena.h"

using namespace ormic::testing;

namespace {

// Step 100: the three corners, three pairs; short runs.
const QStringList Small{"tournament", "duel.json", "--step", "100", "--runs", "10", "--turns", "200", "--seed", "3"};

// Puts the scenario in the folder the arena runs in; it must come before the first command, which
// names duel.json without a path.
QTemporaryDir *WithDuel(QTemporaryDir &dir)
{
    QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
    return &dir;
}

} // namespace

class ArenaTournamentTest : public QObject {
    Q_OBJECT

private slots:
    void writesPairsRatingsAndPicture()
    {
        QTemporaryDir dir;
        WithDuel(dir);
        const Finished f = RunArena(Small + QStringList{"--out", "p.csv", "--ratings", "r.csv", "--plot", "m.svg"},
                                    dir.path());
        QVERIFY2(f.Status == 0, f.Err.constData());
        // The exact list shows that each table gets a settings file beside it, the picture gets
        // none, and no working file stays.
        QCOMPARE(FilesIn(dir.path()), (QStringList{"duel.json", "m.svg", "p.csv", "p.csv.json", "r.csv", "r.csv.json"}));
        const QList<QByteArray> pairs = ReadAll(dir.filePath("p.csv")).split('\n');
        QCOMPARE(pairs.size(), 5);  // the header, three pairs, the last line's end
        QCOMPARE(pairs[0], "toxic_a,speed_a,vitality_a,toxic_b,speed_b,vitality_b,runs,wins_a,wins_b,draws");
        // The first pair sets all 100 points in vitality against all 100 in speed, with the full
        // 10 runs played.
        QVERIFY(pairs[1].startsWith("0,0,100,0,100,0,10,"));
        const QList<QByteArray> ratings = ReadAll(dir.filePath("r.csv")).split('\n');
        // Again five pieces, but here they are the header, one row for each of the three splits,
        // and the empty piece after the last line end.
        QCOMPARE(ratings.size(), 5);
        QCOMPARE(ratings[0], "toxic,speed,vitality,rank_best,rank_worst,rating,rating_low,rating_high,identified,nash,nash_rating,alpharank");
        const QJsonObject made = QJsonDocument::fromJson(ReadAll(dir.filePath("r.csv.json"))).object();
        QCOMPARE(made["alpharank_population"].toInt(), 50);
        QVERIFY(made["alpharank_alpha"].toDouble() > 0);
        // The ratings' settings hold those of the pairs they were computed from, so the seed is
        // found one level down.
        QCOMPARE(made["pairs"].toObject()["seed"].toInteger(), 3);
        QVERIFY(ReadAll(dir.filePath("m.svg")).contains("<svg"));
        QVERIFY(f.Out.contains("Cyclic share of the log-odds"));
        QVERIFY(f.Out.contains("Circular triads: "));
        QVERIFY(made.contains("rating_prior_elo") && made["rating_prior_elo"].toDouble() > 0);
        QVERIFY(made.contains("circular_triads") && made.contains("coefficient_of_consistence"));
        QVERIFY(f.Out.contains("Batch seed: 3"));
    }

    // The picture speaks the language asked for, or else the locale's; the
    // tables beside it are the same in either language.
    void pictureLanguage_data()
    {
        // --language outranks the locale: ru asked under en_US must give Russian. With nothing
        // asked, en_US gives English and the plain C locale gives Russian.
        QTest::addColumn<QStringList>("language");
        QTest::addColumn<QString>("locale");  // LANGUAGE and LANG
        QTest::addColumn<bool>("russian");
        QTest::newRow("asked en") << QStringList{"--language", "en"} << "C.UTF-8" << false;
        QTest::newRow("English locale") << QStringList{} << "en_US.UTF-8" << false;
        if (SmallSizes())
            return;  // the same paths again
        QTest::newRow("asked ru over an English locale") << QStringList{"--language", "ru"} << "en_US.UTF-8" << true;
        QTest::newRow("C locale") << QStringList{} << "C" << true;
    }

    void pictureLanguage()
    {
        QFETCH(QStringList, language);
        QFETCH(QString, locale);
        QFETCH(bool, russian);
        QTemporaryDir dir;
        WithDuel(dir);
        QProcess arena;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_MESSAGES outrank LANG, so values inherited from whoever runs the tests
        // would hide the locale under test. They are removed first and LANG is set last, before
        // the process starts.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"})
            environment.remove(name);
        environment.insert("LANG", locale);
        arena.setProcessEnvironment(environment);
        StartArena(arena, Small + QStringList{"--out", "p.csv", "--ratings", "r.csv", "--plot", "m.svg"} + language,
                   dir.path());
        QVERIFY(arena.waitForFinished(-1));
        QVERIFY2(arena.exitCode() == 0, arena.readAllStandardError().constData());
        const QString svg = QString::fromUtf8(ReadAll(dir.filePath("m.svg")));
        // Each title must be present exactly when the other is absent, so a picture with both or
        // neither fails.
        QCOMPARE(svg.contains(QStringLiteral("Турнир разбиений")), russian);
        QCOMPARE(svg.contains(QStringLiteral("Tournament of splits")), !russian);
        // The title alone could be translated while a label was missed, so an English picture is
        // searched for a single Cyrillic letter.
        if (!russian)
            for (const QChar c : svg)
                QVERIFY2(c.script() != QChar::Script_Cyrillic, qPrintable(QString(c)));

        // The tables of an English run against those of a Russian one.
        if (russian || !language.isEmpty())
            return;
        // Only the row with the English locale gets this far: the others expect Russian or name a
        // language. This second run draws no picture, so the tables must not depend on --plot
        // either.
        QTemporaryDir plain;
        WithDuel(plain);
        const Finished f = RunArena(Small + QStringList{"--out", "p.csv", "--ratings", "r.csv"}, plain.path());
        QVERIFY2(f.Status == 0, f.Err.constData());
        for (const char *file : {"p.csv", "r.csv", "r.csv.json"})
            QCOMPARE(ReadAll(dir.filePath(file)), ReadAll(plain.filePath(file)));
    }

    // The same seed gives the same files on any threads and through shards
    // merged, racing or not.
    void sameFilesEveryWay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("every pair's runs") << Small;
        // The anchors make the pattern match a whole argument: the 10 of --runs becomes 30, while
        // the 100 of --step stays. The copy is needed because the replacement works in place and
        // Small is constant.
        QTest::newRow("racing") << (QStringList(Small).replaceInStrings(QRegularExpression("^10$"), "30")
                                    << "--race");
    }
    // The single-threaded run comes first and is the reference; the two-threaded run and the
    // merged shards write under other names in the same folder, so nothing is overwritten before
    // it is compared.
    void sameFilesEveryWay()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        WithDuel(dir);
        const QStringList files{"--out", "p.csv", "--ratings", "r.csv", "--plot", "p.svg"};
        QCOMPARE(RunArena(arguments + files + QStringList{"--threads", "1"}, dir.path()).Status, 0);
        const QByteArray pairs = ReadAll(dir.filePath("p.csv"));
        const QByteArray ratings = ReadAll(dir.filePath("r.csv"));
        QCOMPARE(RunArena(arguments + QStringList{"--out", "t.csv", "--ratings", "u.csv", "--threads", "2"}, dir.path())
                     .Status,
                 0);
        QCOMPARE(ReadAll(dir.filePath("t.csv")), pairs);
        QCOMPARE(ReadAll(dir.filePath("u.csv")), ratings);
        // The shards are written without --ratings, which a shard refuses; the merge below
        // computes the ratings from all the pairs.
        for (const QString shard : {"0", "1"}) {
            const Finished f = RunArena(arguments + QStringList{"--shard", shard + "/2", "--out", "s" + shard + ".csv"},
                                        dir.path());
            QVERIFY2(f.Status == 0, f.Err.constData());
        }
        // The folder has to exist beforehand, as the arena does not make one for a picture.
        QVERIFY(QDir(dir.path()).mkdir("merged"));
        const Finished merged =
            // The picture under the same name elsewhere: an SVG's title is its file's name.
            RunArena({"merge", "s0.csv", "s1.csv", "--out", "m.csv", "--ratings", "n.csv", "--plot", "merged/p.svg"},
                     dir.path());
        QVERIFY2(merged.Status == 0, merged.Err.constData());
        QCOMPARE(ReadAll(dir.filePath("m.csv")), pairs);
        QCOMPARE(ReadAll(dir.filePath("n.csv")), ratings);
        // The pairs' settings are equal although the file names differ and one side came from
        // shards, so none of that may be recorded in them.
        QCOMPARE(ReadAll(dir.filePath("m.csv.json")), ReadAll(dir.filePath("p.csv.json")));
        QCOMPARE(ReadAll(dir.filePath("merged/p.svg")), ReadAll(dir.filePath("p.svg")));
    }

    void refusedBeforeAnyWork_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("words");
        QTest::newRow("three strains") << QStringList{"tournament", "three-way.json", "--out", "p.csv"}
                                       << "exactly two strains";
        // The expected words are kept short, just enough to tell that the right rule refused the
        // command.
        QTest::newRow("odd runs") << QStringList{"tournament", "duel.json", "--runs", "11", "--out", "p.csv"} << "even";
        // Step 4 cuts 100 into 25 parts, which three properties share in 27 * 26 / 2 = 351 ways.
        // Step 5 gives 22 * 21 / 2 = 231, exactly the limit.
        QTest::newRow("step too fine to rate") << QStringList{"tournament", "duel.json", "--step", "4", "--out", "p.csv"}
                                               << "at most 231";
        QTest::newRow("a shard rated") << QStringList{"tournament", "duel.json", "--shard", "0/2", "--out", "p.csv",
                                                      "--ratings", "r.csv"}
                                       << "rate them once merge";
        QTest::newRow("resume without a file") << QStringList{"tournament", "duel.json", "--resume"} << "--resume needs --out";
        QTest::newRow("empty ratings name") << QStringList{"tournament", "duel.json", "--ratings", ""} << "--ratings";
        // As the window refuses them: the outcome is known before the first turn.
        for (const QString command : {"tournament", "sweep"}) {
            // A sweep without --strain is refused for that alone, so it is added here to let the
            // check of the cells be reached.
            const QStringList strain = command == "sweep" ? QStringList{"--strain", "1"} : QStringList{};
            QTest::newRow(qPrintable(command + ", one strain's cells"))
                << QStringList{command, "lonely.json", "--out", "p.csv"} + strain
                << "lonely.json: only one strain has cells on the field: it wins at the first census";
            QTest::newRow(qPrintable(command + ", no cells"))
                << QStringList{command, "empty.json", "--out", "p.csv"} + strain
                << "empty.json: no strain has a cell on the field: the outcome is known before the first turn";
            QTest::newRow(qPrintable(command + ", cells covered"))
                << QStringList{command, "covered.json", "--out", "p.csv"} + strain << "only one strain has cells";
        }
    }
    void refusedBeforeAnyWork()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, words);
        QTemporaryDir dir;
        WithDuel(dir);
        QFile::copy(Example("three-way.json"), dir.filePath("three-way.json"));
        // Both strains add up to 100 (30 + 30 + 40 and 50 + 20 + 30), and the three scenarios
        // share them, so they differ only in their cells.
        const QByteArray strains = R"("ormic": 1, "viruses": [{"toxic": 30, "speed": 30, "vitality": 40}, {"toxic": 50, "speed": 20, "vitality": 30}])";
        WriteAll(dir.filePath("lonely.json"), "{" + strains + R"(, "cells": [{"virus": 1, "random": 5}]})");
        WriteAll(dir.filePath("empty.json"), "{" + strains + "}");
        // Strain 2's random cells all lie under the square of strain 1 that follows.
        WriteAll(dir.filePath("covered.json"),
                  "{" + strains + R"(, "cells": [{"virus": 2, "random": 3}, {"virus": 1, "x": 1, "y": 1, "size": 50}]})");
        // The folder already holds the scenarios, so a refusal is checked by an unchanged list,
        // not by an empty one.
        const QStringList before = FilesIn(dir.path());
        const Finished f = RunArena(arguments, dir.path());
        QCOMPARE(f.Status, 2);
        QVERIFY2(f.Err.contains(words.toUtf8()), f.Err.constData());
        QCOMPARE(FilesIn(dir.path()), before);
    }

    // SIGTERM keeps the pairs decided, out of order as racing decides them,
    // and where the others stood at their last look; the command it prints
    // (with the clock's seed) plays only the rest and ends with the files of
    // a tournament never stopped.
    void stoppedAndResumed()
    {
        // Step 25 gives 15 splits and so 15 * 14 / 2 = 105 pairs, the total expected in the
        // message below. No --seed is given, so the resumed run depends on the one the arena
        // prints.
        const QStringList arguments{"tournament", "duel.json", "--step", "25", "--runs", "40", "--turns", "300",
                                    "--race", "--threads", "2", "--out", "p.csv", "--ratings", "r.csv"};
        QTemporaryDir dir;
        WithDuel(dir);
        QProcess process;
        StartArena(process, arguments, dir.path());
        // Until a pair is kept (the batch's line, the header, a pair), however slow the build.
        QElapsedTimer kept;
        // The wait ends after a minute even if nothing was kept; the checks on the working file
        // below then decide.
        kept.start();
        while (ReadAll(dir.filePath("p.csv.part")).count('\n') < 3 && kept.elapsed() < 60000)
            QTest::qWait(10);
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        // 143 is 128 plus 15, the number of SIGTERM: the usual status for a program ended by that
        // signal.
        QCOMPARE(process.exitCode(), 143);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The three captures are the pairs done, the command and the seed. The anchors at both
        // ends mean that nothing else may be written to standard error.
        const QRegularExpression line("^ormic-arena: stopped by SIGTERM: (\\d+) of 105 pairs done, kept in p.csv.part; "
                                      "resume with: (.*) --seed (\\d+) --resume\n$");
        const QRegularExpressionMatch match = line.match(err);
        QVERIFY2(match.hasMatch(), qPrintable(err));
        const int done = match.captured(1).toInt();
        // With all 105 pairs done there would be nothing left to resume. The working file holds
        // two lines before its rows, so 7 pairs done need at least 9 lines; with none done, 3 are
        // still required, the third being an open pair's row.
        QVERIFY(done < 105);
        // Something kept: the pairs decided, and the open pairs' rows at their looks.
        QVERIFY(ReadAll(dir.filePath("p.csv.part")).count('\n') >= std::max(done + 2, 3));

        // Splitting at spaces works because no argument here contains one. The seed and --resume
        // were matched outside the command's capture and are put back; the first word, the
        // program's name, is dropped when the command is run.
        const QStringList words = match.captured(2).split(' ') + QStringList{"--seed", match.captured(3), "--resume"};
        const Finished resumed = RunArena(words.mid(1), dir.path());
        QVERIFY2(resumed.Status == 0, resumed.Err.constData());
        QTemporaryDir whole;
        WithDuel(whole);
        // The unbroken tournament can only be played now, since its seed is known from the message
        // alone.
        QCOMPARE(RunArena(arguments + QStringList{"--seed", match.captured(3)}, whole.path()).Status, 0);
        // Equal lists also mean that the working file is gone once the resumed run has finished.
        QCOMPARE(FilesIn(dir.path()), FilesIn(whole.path()));
        for (const char *name : {"p.csv", "p.csv.json", "r.csv", "r.csv.json"})
            QVERIFY2(ReadAll(dir.filePath(name)) == ReadAll(whole.filePath(name)), name);
    }

    // merge tells a tournament's pairs files by their header, and refuses
    // the batch's summary for them.
    void mergeOfPairsRefusesASummary()
    {
        QTemporaryDir dir;
        WithDuel(dir);
        // The file must be a valid one from a finished tournament, so that --json is the only
        // thing left to refuse.
        QCOMPARE(RunArena(Small + QStringList{"--out", "p.csv"}, dir.path()).Status, 0);
        const Finished f = RunArena({"merge", "p.csv", "--json", "s.json"}, dir.path());
        QCOMPARE(f.Status, 2);
        QVERIFY2(f.Err.contains("a tournament has no summary file"), f.Err.constData());
    }
};

// No GUI application is needed, as the pictures are only read as text here.
QTEST_GUILESS_MAIN(ArenaTournamentTest)
#include "test_arena_tournament.moc"
