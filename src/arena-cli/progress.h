#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "arena/sweep.h"

namespace ormic {

// One line of the progress bar: the bar, runs done of all, runs per second
// and the time left at that pace. `done` counts the `before` a stopped batch
// had kept, but the pace only this session's runs, played in `seconds`.
std::string FormatProgress(std::int64_t done, std::int64_t total, double seconds, std::int64_t before = 0);

// The line of a racing sweep: what racing knows as it goes, the splits
// still in the race and the runs played, with the budget as an upper bound;
// the pace counts the runs after the `before` a stopped race had played.
std::string FormatRaceProgress(const SweepProgress &progress, double seconds, std::int64_t before = 0);

// Redraws the progress line in place on `out`, but only when `out` is a
// terminal: piped or redirected output stays free of it. `before` runs were
// done before the bar was made, by a stopped batch now resumed.
class ProgressBar {
public:
    ProgressBar(std::int64_t total, std::FILE *out, std::int64_t before = 0);

    void Update(std::int64_t done);
    // Draws a line of the caller's own.
    void Show(const std::string &line);
    // Since the bar was made.
    double Seconds() const;
    // Leaves the last state standing on its own line.
    void Finish();

private:
    std::int64_t total_;
    std::int64_t before_;
    std::FILE *out_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace ormic
