// How long a finished row waits before it is in the working file, where a
// killed process leaves it, and before it is on the disk, where a power cut
// leaves it: rows appended one at a time with pauses between them, as long
// runs finish, and the file watched through a descriptor of its own (the
// system's cache, which outlives the process) and through the syncs the job
// makes. Reported as counters: the mean and the worst wait in milliseconds.
#include <benchmark/benchmark.h>

#include "arena/batchjob.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Rows of a batch whose runs finish `pause` apart; the wait of each until
// the file holds it.
void RowsReachTheFile(benchmark::State &state)
{
    const auto pause = std::chrono::milliseconds(state.range(0));
    char folder[] = "/tmp/ormic-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path out = std::filesystem::path(folder) / "r.csv";
    double total = 0, worst = 0;
    std::int64_t rows = 0;
    {
        ormic::BatchJob job({R"({"runs": 1})", "run,seed,outcome", false}, out, {}, false, {});
        job.ReadRows([](std::string_view) { return false; });
        const int fd = ::open(ormic::BatchJob::PartOf(out).c_str(), O_RDONLY | O_CLOEXEC);
        for (auto _ : state) {
            std::this_thread::sleep_for(pause);
            struct stat before{};
            ::fstat(fd, &before);
            const auto appended = Clock::now();
            job.Append("0,123456789,victory,1,57,2500,0");
            struct stat now{};
            do
                ::fstat(fd, &now);
            while (now.st_size == before.st_size && Clock::now() - appended < std::chrono::seconds(5));
            const double waited = Milliseconds(Clock::now() - appended);
            total += waited;
            worst = std::max(worst, waited);
            ++rows;
        }
        ::close(fd);
    }
    std::filesystem::remove_all(folder);
    state.counters["wait_ms_mean"] = total / static_cast<double>(std::max<std::int64_t>(rows, 1));
    state.counters["wait_ms_worst"] = worst;
}
BENCHMARK(RowsReachTheFile)->Arg(0)->Arg(30)->Arg(250)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
