#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ormic {

// One line of the progress bar: the bar, runs done of all, runs per second
// and the time left at that pace.
std::string FormatProgress(std::int64_t done, std::int64_t total, double seconds);

// Redraws the progress line in place on `out`, but only when `out` is a
// terminal: piped or redirected output stays free of it.
class ProgressBar {
public:
    ProgressBar(std::int64_t total, std::FILE *out);

    void Update(std::int64_t done);
    // Leaves the last state standing on its own line.
    void Finish();

private:
    std::int64_t total_;
    std::FILE *out_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace ormic
