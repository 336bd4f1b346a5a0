#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "shared/testsize.h"
#include "support/arena.h"

#include <csignal>

using namespace ormic::testing;

namespace {

// Waits until the batch has made its working file, so a signal finds it at work.
bool WaitForWork(const QString &part)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(part) && timer.elapsed() < 20000)
        QTest::qWait(5);
    return QFile::exists(part);
}

// A folder with the example the arena's command line names.
void CopyScenario(const QStringList &arguments, const QTemporaryDir &dir)
{
    QFile::copy(Example(arguments[1]), dir.filePath(arguments[1]));
}

// The finished files of an uninterrupted batch, by name; `took` its time in ms.
QMap<QString, QByteArray> Reference(const QStringList &arguments, const QStringList &outputs, qint64 *took = nullptr)
{
    QTemporaryDir dir;
    CopyScenario(arguments, dir);
    QElapsedTimer timer;
    timer.start();
    const Finished f = RunArena(arguments, dir.path());
    if (took)
        *took = timer.elapsed();
    QMap<QString, QByteArray> files;
    if (f.Status != 0)
        return files;
    for (const QString &name : outputs)
        files[name] = ReadAll(dir.filePath(name));
    return files;
}

// Small sizes (the sanitized stages) play fewer runs and a coarser race: the same paths.
// Each batch lasts long enough, a second or so, that a kill can land in it.
const QStringList Runs{"run", "duel.json", "--runs", SmallSizes() ? "80" : "200", "--turns", "600", "--seed", "5", "--threads", "2",
                       "--out", "r.csv", "--json", "s.json"};
const QStringList RunOutputs{"duel.json", "r.csv", "r.csv.json", "s.json"};
const QStringList Sweep{"sweep", "duel.json", "--strain", "1", "--step", "25", "--runs", "60", "--turns", "300",
                        "--seed", "3", "--threads", "2", "--out", "w.csv", "--plot", "w.svg"};
const QStringList SweepOutputs{"duel.json", "w.csv", "w.csv.json", "w.svg"};
// The README's race: five rounds (11, 6, 9, 13 and 1 runs) in a couple of
// seconds, so kills land in any round. Small: three rounds (10, 5, 1).
const QStringList Race{"sweep", "three-way.json", "--strain", "3", "--step", SmallSizes() ? "20" : "10", "--runs",
                       SmallSizes() ? "16" : "40", "--turns", "220", "--seed", "1", "--threads", "2", "--race", "--out",
                       "w.csv", "--plot", "w.svg"};
const QStringList RaceOutputs{"three-way.json", "w.csv", "w.csv.json", "w.svg"};
// A tournament's pairs finish in order; a racing one's as they are decided.
const QStringList Tournament{"tournament", "duel.json", "--step", SmallSizes() ? "50" : "25", "--runs", SmallSizes() ? "6" : "12", "--turns",
                             "300", "--seed", "4", "--threads", "2", "--out", "p.csv", "--ratings", "q.csv", "--plot", "p.svg"};
const QStringList TournamentOutputs{"duel.json", "p.csv", "p.csv.json", "p.svg", "q.csv", "q.csv.json"};
const QStringList RacingTournament = QStringList(Tournament).replaceInStrings(QRegularExpression("^(6|12)$"), "40")
    + QStringList{"--race"};

} // namespace

class ArenaResumeTest : public QObject {
    Q_OBJECT

private slots:
    // One command line, given again after every kill, finishes the batch
    // with the very files of a batch never stopped, and leaves nothing else.
    void killedAtRandomMomentsAndResumed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QString>("part");
        QTest::newRow("runs") << Runs << RunOutputs << "r.csv.part";
        QTest::newRow("sweep") << Sweep << SweepOutputs << "w.csv.part";
        QTest::newRow("racing sweep") << Race << RaceOutputs << "w.csv.part";
        QTest::newRow("tournament") << Tournament << TournamentOutputs << "p.csv.part";
        QTest::newRow("racing tournament") << RacingTournament << TournamentOutputs << "p.csv.part";
    }
    void killedAtRandomMomentsAndResumed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, outputs);
        QFETCH(QString, part);
        qint64 took = 0;
        const QMap<QString, QByteArray> reference = Reference(arguments, outputs, &took);
        QVERIFY(!reference.isEmpty());

        QTemporaryDir dir;
        CopyScenario(arguments, dir);
        const QStringList again = arguments + QStringList{"--resume"};
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int kills = 0;
        // Small sizes: one kill per row, which takes every path of a resume.
        const int wanted = SmallSizes() ? 1 : 4;
        // Anywhere in the first two thirds of what the whole batch takes.
        qint64 longest = std::max<qint64>(10, took * 2 / 3);
        for (int attempt = 0; attempt < 12 && kills < wanted; ++attempt) {
            QProcess process;
            StartArena(process, again, dir.path());
            QVERIFY(WaitForWork(dir.filePath(part)));
            const int wait = static_cast<int>(random.bounded(qint64{5}, longest));
            if (process.waitForFinished(wait)) {
                if (kills > 0)
                    break;  // done before the kill, after a resume
                // A short batch on a loaded machine can finish before its
                // first kill: start it again from nothing, killed sooner.
                for (const QString &name : FilesIn(dir.path()))
                    if (name != arguments[1])
                        QFile::remove(dir.filePath(name));
                longest = std::max<qint64>(10, longest / 2);
                continue;
            }
            process.kill();
            process.waitForFinished(-1);
            ++kills;
            qInfo("killed after %d ms (random seed %u), %lld lines kept", wait, seed,
                  static_cast<long long>(ReadAll(dir.filePath(part)).count('\n')));
        }
        QVERIFY2(kills > 0, "every batch finished before its kill; nothing was tested");
        const Finished last = RunArena(again, dir.path());
        QCOMPARE(last.Status, 0);
        QCOMPARE(FilesIn(dir.path()).join(' '), QStringList(reference.keys()).join(' '));
        for (auto it = reference.begin(); it != reference.end(); ++it)
            QVERIFY2(ReadAll(dir.filePath(it.key())) == it.value(), qPrintable(it.key()));
    }

    // SIGTERM and SIGINT stop the batch: the status of the signal, one line
    // saying what is done and how to go on, the runs done in the working
    // file; the command it gives finishes the batch as if never stopped.
    void aSignalStopsWithTheWayOn_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << SIGTERM << 143 << "SIGTERM";
        QTest::newRow("SIGINT") << SIGINT << 130 << "SIGINT";
    }
    void aSignalStopsWithTheWayOn()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        QFETCH(QString, name);
        // Without --seed: the line must give the clock's seed, and --plot's
        // populations must go on from where they stopped.
        const QString runs = SmallSizes() ? "150" : "400";
        QStringList arguments{"run", "duel.json", "--runs", runs, "--turns", "100", "--threads", "2",
                              "--out", "r.csv", "--plot", "p.svg"};
        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        QProcess process;
        StartArena(process, arguments, dir.path());
        QVERIFY(WaitForWork(dir.filePath("r.csv.part")));
        QTest::qWait(100);
        ::kill(static_cast<pid_t>(process.processId()), signal);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);

        const QString err = QString::fromUtf8(process.readAllStandardError());
        const QRegularExpression line("^ormic-arena: stopped by " + name
                                      + ": (\\d+) of " + runs + " runs done, kept in r.csv.part; resume with: (.*) --seed (\\d+) --resume\\n$");
        const QRegularExpressionMatch match = line.match(err);
        QVERIFY2(match.hasMatch(), qPrintable(err));
        const int done = match.captured(1).toInt();
        QVERIFY(done < runs.toInt());
        QCOMPARE(ReadAll(dir.filePath("r.csv.part")).count('\n'), done + 2);  // the batch's line, the header, the runs
        QVERIFY(!QFile::exists(dir.filePath("r.csv")));

        const QStringList words = match.captured(2).split(' ') + QStringList{"--seed", match.captured(3), "--resume"};
        QCOMPARE(words.mid(1, arguments.size()), arguments);
        const Finished resumed = RunArena(words.mid(1), dir.path());
        QCOMPARE(resumed.Status, 0);

        const QStringList whole = arguments.mid(0, arguments.size()) + QStringList{"--seed", match.captured(3)};
        const QMap<QString, QByteArray> reference = Reference(whole, {"duel.json", "p.svg", "r.csv", "r.csv.json"});
        QCOMPARE(FilesIn(dir.path()), QStringList(reference.keys()));
        for (auto it = reference.begin(); it != reference.end(); ++it)
            QVERIFY2(ReadAll(dir.filePath(it.key())) == it.value(), qPrintable(it.key()));
    }

    // A race stopped by a signal keeps the steps it finished, round under
    // way included, and goes on from them to the very files of a race
    // never stopped.
    void aStoppedRaceGoesOnFromItsSteps()
    {
        QTemporaryDir dir;
        CopyScenario(Race, dir);
        QProcess process;
        StartArena(process, Race, dir.path());
        // Until a step is kept (the batch's line, the header, a step), however slow the build.
        QElapsedTimer kept;
        kept.start();
        while (ReadAll(dir.filePath("w.csv.part")).count('\n') < 3 && kept.elapsed() < 60000)
            QTest::qWait(10);
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 143);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        const QRegularExpression line("ormic-arena: stopped by SIGTERM: (\\d+) runs of the race done, in round (\\d+) "
                                      "with (\\d+) of (\\d+) splits in the race, kept in w.csv.part; resume with: .* --resume\\n$");
        const QRegularExpressionMatch match = line.match(err);
        QVERIFY2(match.hasMatch(), qPrintable(err));
        QVERIFY(match.captured(1).toInt() > 0);
        const QList<QByteArray> steps = ReadAll(dir.filePath("w.csv.part")).split('\n');
        QCOMPARE(steps[1], QByteArray("round,toxic,speed,vitality,runs,victories"));
        // The first round: the fewest runs after which a split can be dropped.
        QVERIFY(steps[2].startsWith(SmallSizes() ? "1,0,0,100,10," : "1,0,0,100,11,"));

        const Finished resumed = RunArena(Race + QStringList{"--resume"}, dir.path());
        QCOMPARE(resumed.Status, 0);
        // Timed only when nothing was kept: this one went on.
        QVERIFY2(!resumed.Out.contains("Turns simulated"), qPrintable(resumed.Out));
        const QMap<QString, QByteArray> reference = Reference(Race, RaceOutputs);
        QCOMPARE(FilesIn(dir.path()), QStringList(reference.keys()));
        for (auto it = reference.begin(); it != reference.end(); ++it)
            QVERIFY2(ReadAll(dir.filePath(it.key())) == it.value(), qPrintable(it.key()));
    }

    // A torn last line, as a kill or a power cut leaves it, is cut off.
    void aTornTailIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("torn line") << QByteArray("17,1234");
        QTest::newRow("zeros of a lost block") << QByteArray(40, '\0') + "\n";
    }
    void aTornTailIsCutOff()
    {
        QFETCH(QByteArray, tail);
        const QMap<QString, QByteArray> reference = Reference(Runs, RunOutputs);
        QTemporaryDir dir;
        QFile::copy(Example("duel.json"), dir.filePath("duel.json"));
        QProcess process;
        StartArena(process, Runs, dir.path());
        QVERIFY(WaitForWork(dir.filePath("r.csv.part")));
        QTest::qWait(50);
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 143);

        QFile part(dir.filePath("r.csv.part"));
        QVERIFY(part.open(QIODevice::Append));
        part.write(tail);
        part.close();
        QCOMPARE(RunArena(Runs + QStringList{"--resume"}, dir.path()).Status, 0);
        QCOMPARE(ReadAll(dir.filePath("r.csv")), reference["r.csv"]);
        QCOMPARE(ReadAll(dir.filePath("s.json")), reference["s.json"]);
    }
};

QTEST_GUILESS_MAIN(ArenaResumeTest)
#include "test_arena_resume.moc"
