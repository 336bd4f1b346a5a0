#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace ormic {

// SIGINT and SIGTERM, taken out of the program's threads and watched by one
// thread of their own. While the watch is armed, a signal asks the work to
// stop (its token), which then writes what is done; unarmed, or a second
// time once the stop was asked, the signal acts as it would without the
// watch and ends the program at once. Made first thing in main, before any
// other thread exists, so that every thread inherits the blocked signals.
class SignalWatch {
public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch &) = delete;
    SignalWatch &operator=(const SignalWatch &) = delete;

    // From now on a signal stops the work instead of the program.
    void Arm() { armed_ = true; }
    std::stop_token Token() const { return stop_.get_token(); }
    // The signal that asked to stop, or 0.
    int Signal() const { return signal_; }

private:
    void Watch();

    std::stop_source stop_;
    std::atomic<bool> armed_{false};
    std::atomic<bool> quit_{false};
    std::atomic<int> signal_{0};
    std::jthread watcher_;
};

// The exit status of a program stopped by the signal: 128 + its number.
int StoppedStatus(int signal);
// "SIGINT" or "SIGTERM".
std::string SignalName(int signal);

// The command line that continues a stopped batch: the words it was started
// with, the seed added when it came from the clock, and --resume.
std::string ResumeCommand(const std::vector<std::string> &words, bool seedGiven, std::uint64_t seed);

} // namespace ormic
