#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QProgressBar;

namespace ormic {

// The time a batch or sweep still needs, from the pace of the runs that
// finished since the first report: the first runs arrive late, once every
// thread has started and the slowest of the first few has ended, so the
// time before them says nothing of the pace.
class ArenaPace {
public:
    // A new batch or sweep.
    void Restart() { first_.reset(); }
    // The words for the time left after `done` of `total` runs in `seconds`
    // ("Осталось около 58 с"); until a pace can be told, words that say so.
    // `atMost`: total is the most that will be played (a race).
    QString Left(std::int64_t done, std::int64_t total, double seconds, bool atMost = false);

private:
    struct Mark {
        std::int64_t Done = 0;
        double Seconds = 0;
    };
    std::optional<Mark> first_;
};

// Shows `done` of `total` runs on the bar, in words ("24 из 105") for the
// eye, and in its name after `caption` for a screen reader ("Сделано
// прогонов: 24 из 105"). The bar counts in an int: past what it holds, it
// counts in thousands.
void ShowRunCount(QProgressBar *bar, const QString &caption, std::int64_t done, std::int64_t total);

// A bar's words, shown and heard after its caption.
void ShowBarText(QProgressBar *bar, const QString &caption, const QString &text);

// A span of time in words: "58 с", "3 мин 5 с", "2 ч 10 мин".
QString TimeText(double seconds);

} // namespace ormic
