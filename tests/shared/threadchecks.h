#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

namespace ormic::testing {

// Checks made on other threads (a batch's sink, a oneTBB stage), reported on
// the test's own: Qt Test's checks are not thread-safe, and one that fails
// on another thread only returns from the lambda it is in.
class ThreadChecks {
public:
    void Expect(bool holds, const QString &what)
    {
        if (holds)
            return;
        const std::lock_guard lock(mutex_);
        failures_ << what;
    }
    // Every failure, for QVERIFY2 on the test's thread; empty when all held.
    QString Failures() const
    {
        const std::lock_guard lock(mutex_);
        return failures_.join(QLatin1String("; "));
    }

private:
    mutable std::mutex mutex_;
    QStringList failures_;
};

} // namespace ormic::testing
