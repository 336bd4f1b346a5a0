// The window while the arena's tab plays a batch: the longest gap between
// two ticks of the window's timer, at its fastest 50 ms interval, while a
// batch of 200 duel runs plays on the other cores. The goal is under 60 ms:
// the window's thread only paints and answers.
#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace ormic;

namespace {

const QString Duel = QStringLiteral(ORMIC_SOURCE_DIR "/examples/duel.json");

template <typename T>
T *Find(TfmMain &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// The window opened on the duel, ticking every 50 ms.
struct TickingWindow {
    TfmMain window{RandomSource(5)};
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 gap = 0;
    qint64 gapAt = 0;  // when the longest gap ended
    qint64 steadyGap = 0;  // the longest after the first second, once the batch is under way
    int count = 0;

    bool Start()
    {
        window.show();
        if (!window.OpenScenario(Duel))
            return false;
        Find<QSlider>(window, "TrackBar_ProgressSpeed")->setValue(50);
        QObject::connect(Find<QTimer>(window, "Timer1"), &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0 && now - last > gap) {
                gap = now - last;
                gapAt = now;
            }
            if (last >= 1'000'000'000)
                steadyGap = std::max(steadyGap, now - last);
            last = now;
            ++count;
        });
        clock.start();
        window.Button_StartClick();
        return true;
    }
};

// The same window without a batch, for comparison on a busy machine.
void BM_TicksAlone(benchmark::State &state)
{
    double longest = 0;
    for (auto _ : state) {
        TickingWindow w;
        if (!w.Start()) {
            state.SkipWithError("the duel example cannot be opened");
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
        loop.exec();
        w.window.Button_StartClick();
        longest = std::max(longest, static_cast<double>(w.gap) / 1e6);
    }
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_TicksAlone)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TicksDuringABatch(benchmark::State &state)
{
    double longest = 0;
    double ticks = 0;
    double seconds = 0;
    for (auto _ : state) {
        TickingWindow w;
        if (!w.Start()) {
            state.SkipWithError("the duel example cannot be opened");
            return;
        }
        Find<QLineEdit>(w.window, "Edit_Runs")->setText(QStringLiteral("200"));
        Find<QLineEdit>(w.window, "Edit_Turns")->setText(QStringLiteral("10000"));
        Find<QLineEdit>(w.window, "Edit_Seed")->setText(QStringLiteral("2024"));
        Find<QPushButton>(w.window, "Button_Play")->click();
        if (!w.window.ArenaBusy()) {
            state.SkipWithError("the batch did not start");
            return;
        }
        // The window's own event loop, idle between its events as a user's is.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!w.window.ArenaBusy())
                loop.quit();
        });
        poll.start(100);
        loop.exec();
        w.window.Button_StartClick();
        longest = std::max(longest, static_cast<double>(w.gap) / 1e6);
        state.counters["longest_gap_at_s"] = static_cast<double>(w.gapAt) / 1e9;
        state.counters["after_1s_longest_gap_ms"] = static_cast<double>(w.steadyGap) / 1e6;
        ticks += w.count;
        seconds += static_cast<double>(w.clock.nsecsElapsed()) / 1e9;
    }
    state.counters["longest_gap_ms"] = longest;
    state.counters["ticks"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
    state.counters["batch_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TicksDuringABatch)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
