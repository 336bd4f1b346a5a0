/*
 * Words the progress of a long job and estimates its remaining time from the runs finished after a
 * first mark.
 */
#include "ui/arena/pace.h"

#include "plots/plotstyle.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ormic {

void ShowBarText(QProgressBar *bar, const QString &caption, const QString &text)
{
    bar->setFormat(text);
    bar->setAccessibleName(caption + QStringLiteral(": ") + text);
}

void ShowRunCount(QProgressBar *bar, const QString &caption, std::int64_t done, std::int64_t total)
{
    ShowBarText(bar, caption,
                QCoreApplication::translate("Pace", "%1 из %2")
                    .arg(plotstyle::Number(static_cast<double>(done)), plotstyle::Number(static_cast<double>(total))));
    // 3 000 000 000 runs exceed the limit of 1 073 741 823, so the range becomes 0 to 3 000 000
    // and the value shrinks alike.
    const std::int64_t scale = total > std::numeric_limits<int>::max() / 2 ? 1000 : 1;
    // At least 1, since Qt shows a range of 0 to 0 as a busy bar.
    bar->setRange(0, static_cast<int>(std::max<std::int64_t>(1, total / scale)));
    bar->setValue(static_cast<int>(done / scale));
}

QString TimeText(double seconds)
{
    // Rounded before the unit is picked: 59.6 gives "1 мин 0 с", not "60 с".
    const auto whole = std::llround(seconds);
    if (whole < 60)
        return QCoreApplication::translate("Pace", "%1 с").arg(whole);
    if (whole < 3600)
        return QCoreApplication::translate("Pace", "%1 мин %2 с").arg(whole / 60).arg(whole % 60);
    return QCoreApplication::translate("Pace", "%1 ч %2 мин")
        .arg(plotstyle::Number(static_cast<double>(whole / 3600)))
        .arg(whole % 3600 / 60);
}

QString ArenaPace::Left(std::int64_t done, std::int64_t total, double seconds, bool atMost)
{
    if (done >= total)
        return {};
    if (!first_ && done > 0)
        first_ = Mark{done, seconds};
    // The report that sets the mark stops here, as no run has finished since it.
    if (!first_ || done <= first_->Done || seconds <= first_->Seconds)
        return QCoreApplication::translate("Pace", "Осталось: оценка после первых прогонов");
    // With the mark at 8 runs and 10 s, 24 of 105 runs at 18 s give 0.5 s per run; 81 are left, so
    // 40.5 s, shown as "41 с".
    const double perRun = (seconds - first_->Seconds) / static_cast<double>(done - first_->Done);
    const QString left = TimeText(perRun * static_cast<double>(total - done));
    return (atMost ? QCoreApplication::translate("Pace", "Осталось не больше %1")
                   : QCoreApplication::translate("Pace", "Осталось около %1"))
        .arg(left);
}

} // namespace ormic
