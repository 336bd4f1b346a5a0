// A restless user drives the whole main window at random, from a seed; after
// every action the rules that hold the window together are checked.
//
// Replay a failure with the seed and action count it prints:
//   ORMIC_E2E_SEED=<seed> ORMIC_E2E_ACTIONS=<n> ./test_restless
#include "support/user.h"

#include "reports/journalview.h"
#include "ui/controls/filedialogs.h"

#include <QDialog>
#include <QTemporaryDir>

#include <deque>

using namespace ormic;

namespace {

std::uint64_t EnvNumber(const char *name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class RestlessTest : public QObject {
    Q_OBJECT

private slots:
    void restlessUserBreaksNothing()
    {
        const std::uint64_t seed = EnvNumber("ORMIC_E2E_SEED", 20261215);
        const std::uint64_t actions = EnvNumber("ORMIC_E2E_ACTIONS", 20000);
        // The arena's batches are saved where the session's own folder is.
        QTemporaryDir saved;
        SetArenaDialog([&saved](QWidget *, const QString &) { return saved.filePath(QStringLiteral("runs.csv")); });
        test::Window w(seed);
        test::Invariants invariants(w);
        test::User user(w, invariants, seed);
        auto *about = w.find<QDialog>("fmAbout");
        std::deque<QString> recent;  // the story that led to a failure

        for (std::uint64_t i = 0; i < actions; ++i) {
            const qsizetype errors = w.errors.size();
            QString broken;
            recent.push_back(user.Act(broken));
            if (recent.size() > 8)
                recent.pop_front();
            if (broken.isEmpty() && recent.back().startsWith(QStringLiteral("drag: ")))
                broken = recent.back();
            // Every edit keeps out what it cannot take: no input is reported.
            if (broken.isEmpty() && w.errors.size() != errors)
                broken = QStringLiteral("unexpected error report: ") + w.errors.last();
            if (broken.isEmpty() && about->isVisible())
                broken = QStringLiteral("the About window stayed open");
            if (broken.isEmpty())
                broken = invariants.Check(i % 64 == 0);
            if (!broken.isEmpty()) {
                QStringList story(recent.begin(), recent.end());
                QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\n  after: %4")
                                     .arg(seed).arg(i).arg(broken, story.join(QStringLiteral("\n         ")))));
            }
        }
        QCOMPARE(invariants.Check(true), QString());
        SetArenaDialog({});
        qInfo("seed %llu: %llu actions, turn %d, %lld journal entries", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(actions), w.model().Turn, static_cast<long long>(w->Journal().Entries().size()));
    }
};

QTEST_MAIN(RestlessTest)
#include "test_restless.moc"
