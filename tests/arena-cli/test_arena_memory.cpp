#include <QTemporaryDir>
#include <QTest>

#include "arena-cli/commands.h"
#include "support/arena.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

using namespace ormic::testing;

namespace {

// The program's allocations of at least Large bytes are counted; the one
// numbered FailAt, if any, fails as it would on a machine that ran short.
// Smaller ones are left alone: a machine refuses a large request first,
// and a small one fails inside libraries' destructors and unwinding (the
// JSON library's among them), which no program survives.
constexpr std::size_t Large = 1024;
std::atomic<long long> Allocations{0};
std::atomic<long long> FailAt{-1};

} // namespace

void *operator new(std::size_t size)
{
    if (size >= Large && Allocations.fetch_add(1) == FailAt.load())
        throw std::bad_alloc();
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Standard output that takes everything and allocates nothing, as a
// terminal would: what fails is the program's own allocation.
struct Discard : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
};

struct Ended {
    int Status = -1;
    std::string Err;
    long long Allocations = 0;
};

// The arena in this process, its allocation number `failAt` failing.
Ended Arena(const std::vector<std::string> &words, long long failAt)
{
    std::vector<std::string> arguments{"ormic-arena"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char *> argv;
    for (std::string &word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    Discard out;
    std::ostringstream err;
    std::streambuf *const coutBuffer = std::cout.rdbuf(&out);
    std::streambuf *const cerrBuffer = std::cerr.rdbuf(err.rdbuf());
    Allocations = 0;
    FailAt = failAt;
    const int status = ormic::ArenaMain(static_cast<int>(arguments.size()), argv.data());
    FailAt = -1;
    const long long made = Allocations.load();
    std::cout.rdbuf(coutBuffer);
    std::cerr.rdbuf(cerrBuffer);
    return {status, err.str(), made};
}

} // namespace

class ArenaMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // An allocation that fails anywhere, from reading the command line to
    // the report, is the machine's fault: one line saying so, exit 1, a
    // runs file only if it is the whole one; the runs done stay in the
    // working file and the same command with --resume ends with the files
    // of a batch that never failed.
    void runningShortOfMemoryIsNoFaultOfTheInput()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's allocator takes the place of this test's operator new");
#endif
        QTemporaryDir reference;
        const std::string scenario = Example("duel.json").toStdString();
        const auto words = [&](const QTemporaryDir &dir) {
            return std::vector<std::string>{"run", scenario, "--runs", "60", "--turns", "80", "--seed", "9",
                                            "--threads", "2", "--out", dir.filePath("r.csv").toStdString(),
                                            "--json", dir.filePath("s.json").toStdString()};
        };
        const Ended whole = Arena(words(reference), -1);
        QCOMPARE(whole.Status, 0);
        QVERIFY(whole.Allocations >= 5);

        int failed = 0;
        // Reading the scenario, setting up the pipeline, the working file's
        // buffer half-way, writing the files at the end: each in turn.
        for (long long failAt = 0; failAt < whole.Allocations; ++failAt) {
            QTemporaryDir dir;
            const Ended short_ = Arena(words(dir), failAt);
            if (short_.Status == 0)
                continue;  // threads made fewer allocations this time
            ++failed;
            QCOMPARE(short_.Status, 1);
            QVERIFY2(short_.Err == "ormic-arena: out of memory; nothing was wrong with the input, the machine ran short\n",
                     qPrintable(QString("failing allocation %1 of %2: %3")
                                    .arg(failAt)
                                    .arg(whole.Allocations)
                                    .arg(QString::fromStdString(short_.Err))));
            QVERIFY(!QFile::exists(dir.filePath("r.csv"))
                    || ReadAll(dir.filePath("r.csv")) == ReadAll(reference.filePath("r.csv")));

            std::vector<std::string> again = words(dir);
            again.push_back("--resume");
            const Ended resumed = Arena(again, -1);
            QVERIFY2(resumed.Status == 0, qPrintable(QString("failing allocation %1 of %2: %3")
                                                         .arg(failAt)
                                                         .arg(whole.Allocations)
                                                         .arg(QString::fromStdString(resumed.Err))));
            for (const char *name : {"r.csv", "r.csv.json", "s.json"})
                QVERIFY2(ReadAll(dir.filePath(name)) == ReadAll(reference.filePath(name)), name);
            QCOMPARE(FilesIn(dir.path()), FilesIn(reference.path()));
        }
        QVERIFY(failed >= 4);
    }
};

QTEST_GUILESS_MAIN(ArenaMemoryTest)
#include "test_arena_memory.moc"
