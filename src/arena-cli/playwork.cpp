#include "arena-cli/playwork.h"

#include <iostream>

namespace ormic {

int ReportStop(const SignalWatch &watch, BatchJob &job, const std::string &done, const std::vector<std::string> &words,
               bool seedGiven, std::uint64_t seed)
{
    job.Sync();
    std::string line = "ormic-arena: stopped by " + SignalName(watch.Signal()) + ": " + done;
    if (job.Keeps())
        line += ", kept in " + job.WorkPath().string() + "; resume with: " + ResumeCommand(words, seedGiven, seed);
    else
        line += "; nothing is kept without --out";
    std::cerr << line << std::endl;
    return StoppedStatus(watch.Signal());
}

} // namespace ormic
