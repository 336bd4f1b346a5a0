#include <QTest>

#include "arena-cli/signals.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace ormic;

namespace {

// What a child makes of `count` signals sent to it one after the other, each once
// the watch has taken the one before: its wait status. A child that outlives
// them for a second exits with 0, as a program whose stop hangs would not.
int ChildStatus(bool armed, int count, int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        SignalWatch watch;
        if (armed)
            watch.Arm();
        for (int sent = 0; sent < count; ++sent) {
            kill(getpid(), signal);
            for (int wait = 0; wait < 100 && !watch.Token().stop_requested(); ++wait)
                usleep(10'000);
        }
        usleep(1'000'000);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

class SignalsTest : public QObject {
    Q_OBJECT

private slots:
    // Armed, the first signal asks the work to stop; the second ends the
    // program at once, as unarmed the first does, so a stop stuck in a write
    // can still be interrupted. The status is the signal's own: 128 + its
    // number in the shell.
    void aSecondSignalEndsTheProgram_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("killedBy");  // 0: the child lived on
        QTest::newRow("unarmed, SIGINT") << false << 1 << SIGINT << SIGINT;
        QTest::newRow("armed, one SIGINT") << true << 1 << SIGINT << 0;
        QTest::newRow("armed, a second SIGINT") << true << 2 << SIGINT << SIGINT;
        QTest::newRow("armed, a second SIGTERM") << true << 2 << SIGTERM << SIGTERM;
    }
    void aSecondSignalEndsTheProgram()
    {
        QFETCH(bool, armed);
        QFETCH(int, count);
        QFETCH(int, signal);
        QFETCH(int, killedBy);

        const int status = ChildStatus(armed, count, signal);
        if (killedBy == 0) {
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
            return;
        }
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
        QCOMPARE(WTERMSIG(status), killedBy);
    }
};

QTEST_GUILESS_MAIN(SignalsTest)
#include "test_signals.moc"
