// Peak resident memory of `ormic-arena run` as a batch grows: the duel with
// a small turn limit at 10^4, 10^5 and 10^6 runs, and `run --plot` of the
// hundred strains at 10^2, 10^3 and 10^4 runs. A stream keeps the figures
// flat in the runs. Each case runs the real program once and reads its peak
// from the kernel (wait4's ru_maxrss).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Runs the program in a scratch folder; its peak resident memory in MiB, or -1.
double PeakMiB(std::vector<std::string> arguments)
{
    char folder[] = "/tmp/ormic-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return -1;
    arguments.insert(arguments.begin(), ORMIC_ARENA);
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t child = -1;
    const int started = posix_spawn(&child, ORMIC_ARENA, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    const bool finished = started == 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
    std::filesystem::remove_all(folder);
    return finished ? static_cast<double>(usage.ru_maxrss) / 1024.0 : -1;
}

void DuelRuns(benchmark::State &state)
{
    const std::string runs = std::to_string(state.range(0));
    double peak = 0;
    for (auto _ : state)
        peak = PeakMiB({"run", ORMIC_SOURCE_DIR "/examples/duel.json", "--runs", runs, "--turns", "2", "--seed", "1",
                        "--threads", "2", "--out", "runs.csv", "--json", "summary.json"});
    if (peak < 0)
        state.SkipWithError("ormic-arena failed");
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(DuelRuns)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void HundredPlot(benchmark::State &state)
{
    const std::string runs = std::to_string(state.range(0));
    double peak = 0;
    for (auto _ : state)
        peak = PeakMiB({"run", ORMIC_SOURCE_DIR "/examples/hundred.json", "--runs", runs, "--turns", "40", "--seed",
                        "1", "--threads", "2", "--out", "runs.csv", "--plot", "runs.png"});
    if (peak < 0)
        state.SkipWithError("ormic-arena failed");
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(HundredPlot)->Arg(100)->Arg(1'000)->Arg(10'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
