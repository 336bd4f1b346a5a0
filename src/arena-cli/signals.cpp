/*
 * Receives SIGINT and SIGTERM in a waiting thread instead of a signal handler, and builds the
 * texts that tell how a stopped program ended and can go on. The constructor blocks both signals
 * and starts the watcher, which polls until the destructor sets the quit flag and joins it. The
 * threads share their state through atomics and the stop source.
 */
#include "arena-cli/signals.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace ormic {

namespace {

sigset_t StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// A word the shell reads back as it is.
std::string Quoted(const std::string &word)
{
    // An empty word needs quotes, or it would vanish from the command line. The unsigned char
    // parameter matters because isalnum is undefined for negative values.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view("-_./=:,+%@").find(static_cast<char>(c)) != std::string_view::npos;
    });
    if (plain)
        return word;
    // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
    // escaped quote and opens them again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

SignalWatch::SignalWatch()
{
    const sigset_t set = StopSignals();
    // Blocking comes before the thread starts, because the watcher inherits the mask and
    // sigtimedwait needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::jthread([this] { Watch(); });
}

SignalWatch::~SignalWatch()
{
    // Watch looks at this flag and not at the jthread's own stop token, so the join would wait
    // forever without it.
    quit_ = true;
    watcher_.join();
}

void SignalWatch::Watch()
{
    const sigset_t set = StopSignals();
    // The 100 ms timeout bounds how long an idle watcher takes to notice quit_.
    const timespec wait{0, 100'000'000};
    while (!quit_) {
        const int signal = sigtimedwait(&set, nullptr, &wait);
        if (signal <= 0)
            continue;
        if (armed_ && signal_ == 0) {
            // Stored before the stop is requested, so whoever sees the stop also finds the
            // signal's number.
            signal_ = signal;
            stop_.request_stop();
            continue;
        }
        // Unarmed, or a second signal while the work stops (a write may be
        // stuck): the signal's own action, which ends the program.
        std::signal(signal, SIG_DFL);
        // The raised signal goes to this thread, where it would stay pending if it were still
        // blocked.
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        std::raise(signal);
    }
}

int StoppedStatus(int signal)
{
    // SIGINT, number 2, gives 130.
    return 128 + signal;
}

std::string SignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(signal);
}

std::string ResumeCommand(const std::vector<std::string> &words, bool seedGiven, std::uint64_t seed)
{
    std::string line;
    for (const std::string &word : words)
        line.append(line.empty() ? "" : " ").append(Quoted(word));
    if (!seedGiven)
        line += " --seed " + std::to_string(seed);
    if (std::find(words.begin(), words.end(), "--resume") == words.end())
        line += " --resume";
    return line;
}

} // namespace ormic
