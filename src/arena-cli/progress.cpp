#include "arena-cli/progress.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace ormic {

namespace {

std::string Clock(double seconds)
{
    const auto s = static_cast<long long>(std::llround(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

} // namespace

std::string FormatProgress(std::int64_t done, std::int64_t total, double seconds)
{
    constexpr int Width = 30;
    const double fraction = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1;
    const int filled = static_cast<int>(fraction * Width);
    std::string line(Width + 2, '.');
    line.front() = '[';
    line.back() = ']';
    line.replace(1, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
    line.append(" ").append(std::to_string(done)).append("/").append(std::to_string(total)).append(" runs");
    if (done > 0 && seconds > 0) {
        const double rate = static_cast<double>(done) / seconds;
        char text[64];
        std::snprintf(text, sizeof text, "  %.1f runs/s  ", rate);
        line += text + Clock(static_cast<double>(total - done) / rate) + " left";
    } else {
        line += "  -- runs/s  --:-- left";
    }
    return line;
}

ProgressBar::ProgressBar(std::int64_t total, std::FILE *out)
    : total_(total), out_(out), shown_(isatty(fileno(out)) == 1)
{
}

void ProgressBar::Update(std::int64_t done)
{
    if (!shown_)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Carriage return and erase-to-end-of-line redraw the one line in place.
    std::fprintf(out_, "\r%s\033[K", FormatProgress(done, total_, seconds).c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::Finish()
{
    if (drawn_)
        std::fputc('\n', out_);
    std::fflush(out_);
}

} // namespace ormic
