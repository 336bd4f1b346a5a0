/*
 * Turns run counts and elapsed seconds into a single line of text and redraws that line on a
 * terminal. Both formatters start with the same bar and work out the pace from the runs of this
 * session only; ProgressBar supplies the seconds from its own steady clock. Update formats a line
 * and passes it to Show, which callers may also use directly with their own text. Finish comes
 * last and ends the line.
 */
#include "arena-cli/progress.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace ormic {

namespace {

std::string Clock(double seconds)
{
    // Rounding to whole seconds comes before the split into fields, so 59.6 reads 1:00 and not
    // 0:60; 3725 reads 1:02:05.
    const auto s = static_cast<long long>(std::llround(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

std::string Bar(std::int64_t done, std::int64_t total)
{
    constexpr int Width = 30;
    // A total of zero or less counts as complete, which also avoids the division. The clamp keeps
    // the fill between 0 and 30, as the replace below needs.
    const double fraction = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1;
    // Truncation keeps the last mark back until the work is complete: 299 of 300 gives 29.9, so 29
    // marks.
    const int filled = static_cast<int>(fraction * Width);
    std::string line(Width + 2, '.');
    line.front() = '[';
    line.back() = ']';
    line.replace(1, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
    return line;
}

} // namespace

std::string FormatRaceProgress(const SweepProgress &p, double seconds, std::int64_t before)
{
    std::string line = Bar(p.Played, p.Budget) + " round " + std::to_string(p.Rounds + 1) + ": "
        + std::to_string(p.Racing) + " of " + std::to_string(p.Splits) + " splits in the race, "
        + std::to_string(p.Played) + " runs played, at most " + std::to_string(p.Budget) + " in all";
    // Callers pass zero seconds for a first draw, which leaves the pace out instead of dividing by
    // zero.
    if (p.Played > before && seconds > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "  %.1f runs/s", static_cast<double>(p.Played - before) / seconds);
        line += text;
    }
    return line;
}

std::string FormatProgress(std::int64_t done, std::int64_t total, double seconds, std::int64_t before)
{
    std::string line = Bar(done, total);
    line.append(" ").append(std::to_string(done)).append("/").append(std::to_string(total)).append(" runs");
    if (done > before && seconds > 0) {
        // Above zero here, so the time left can be divided by it. With 150 of 300 done, 50 of them
        // before, and 20 seconds gone, the rate is 5 runs/s and 0:30 is left.
        const double rate = static_cast<double>(done - before) / seconds;
        char text[64];
        std::snprintf(text, sizeof text, "  %.1f runs/s  ", rate);
        line += text + Clock(static_cast<double>(total - done) / rate) + " left";
    } else {
        line += "  -- runs/s  --:-- left";
    }
    return line;
}

ProgressBar::ProgressBar(std::int64_t total, std::FILE *out, std::int64_t before)
    : total_(total), before_(before), out_(out), shown_(isatty(fileno(out)) == 1)
{
}

double ProgressBar::Seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressBar::Update(std::int64_t done)
{
    if (shown_)
        Show(FormatProgress(done, total_, Seconds(), before_));
}

void ProgressBar::Show(const std::string &line)
{
    if (!shown_)
        return;
    // Carriage return and erase-to-end-of-line redraw the one line in place.
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::Finish()
{
    // Without a drawn line there is nothing to end, so piped output gets no stray newline.
    if (drawn_)
        std::fputc('\n', out_);
    std::fflush(out_);
}

} // namespace ormic
