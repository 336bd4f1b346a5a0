// The charts' share of a turn: the bars and the history points of 100
// viruses, and the history's visible window as the view paints it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPalette>

#include <vector>

#include "reports/barchart.h"
#include "reports/historychart.h"

using namespace ormic;

namespace {

constexpr int Viruses = 100;
constexpr int RecordedTurns = 5000;

// 100 viruses in the given number of colours, their counts spread over the
// field and changing from turn to turn.
std::vector<TVirus> Table(int colours, int turn)
{
    std::vector<TVirus> viruses(Viruses);
    for (int i = 0; i < Viruses; ++i) {
        viruses[i].Color = static_cast<TColor>(0x2A1B07 * (i % colours + 1)) & 0xFFFFFF;
        viruses[i].Count = (i * 23 + turn * (i % 7 + 1)) % 60;
    }
    return viruses;
}

HistoryChart RecordedChart(int colours)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    HistoryChart chart(QGuiApplication::palette().color(QPalette::Button),
                       QGuiApplication::palette().color(QPalette::WindowText), font);
    chart.FormShow();
    for (int turn = 0; turn < RecordedTurns; ++turn) {
        if (turn % 500 == 250)
            chart.MarkExtinction(turn, 0x0000FF);
        chart.DrawHistory(turn, Table(colours, turn));
        chart.GrowFor(turn + 1);
    }
    return chart;
}

void BM_DrawBarGraph(benchmark::State &state)
{
    QImage image = NewBarGraph();
    const auto viruses = Table(13, 0);
    int scale = 0;
    for (const TVirus &virus : viruses)
        scale = std::max(scale, virus.Count);
    for (auto _ : state) {
        ClearBarGraph(image);
        DrawBarGraph(image, viruses, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawBarGraph);

// One turn's points on a chart that already holds RecordedTurns columns.
// Argument: the number of distinct virus colours (the colour list offers
// 13; 100 is the worst a table can hold).
void BM_DrawHistory(benchmark::State &state)
{
    const int colours = static_cast<int>(state.range(0));
    HistoryChart chart = RecordedChart(colours);
    const auto viruses = Table(colours, 1);
    int turn = 0;
    for (auto _ : state) {
        chart.DrawHistory(turn, viruses);
        turn = (turn + 1) % RecordedTurns;
    }
    state.counters["bytes_per_turn"] = chart.BytesPerColumn();
    state.counters["count_bytes_per_turn"] = double(chart.Counts().Bytes()) / RecordedTurns;
}
BENCHMARK(BM_DrawHistory)->Arg(13)->Arg(100);

// Keeping one turn's counts for the tooltips, a new turn each time.
// Argument: the strains holding cells.
void BM_RecordCounts(benchmark::State &state)
{
    std::vector<TVirus> viruses(static_cast<std::size_t>(state.range(0)), TVirus{.Count = 1234});
    HistoryCounts counts;
    int turn = 0;
    for (auto _ : state) {
        counts.Record(turn, viruses);
        if (++turn == RecordedTurns * 20) {  // bounded memory, however long it runs
            state.PauseTiming();
            counts.Clear();
            turn = 0;
            state.ResumeTiming();
        }
    }
    state.counters["bytes_per_turn"] = double(counts.Bytes()) / std::max(turn, 1);
}
BENCHMARK(BM_RecordCounts)->Arg(2)->Arg(100);

// What the history view paints: the newest ShownWidth columns.
void BM_RenderHistoryWindow(benchmark::State &state)
{
    const HistoryChart chart = RecordedChart(13);
    const int left = chart.Width() - HistoryChart::ShownWidth;
    for (auto _ : state) {
        QImage image = chart.Render(left, HistoryChart::ShownWidth);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderHistoryWindow);

} // namespace
