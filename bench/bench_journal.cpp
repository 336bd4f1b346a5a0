// The journal box at its real size, 489 x 155, in the window's 11-pixel
// font, shown and exposed on the offscreen platform (QT_QPA_PLATFORM=
// offscreen unless set otherwise). Every figure includes the layout of the
// whole document (documentSize() finishes any layout still pending) and one
// paint of the box.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "reports/journalview.h"

using namespace ormic;

namespace {

constexpr int JournalSize = 10'000;

// A long run's mix: mostly seedings and additions, some removals,
// extinctions and victories, with growing turn numbers.
JournalEntry MixedEntry(int i)
{
    const int turn = i / 7;
    const int n = 1 + i % 100;
    switch (i % 10) {
    case 0: case 1: return AdditionEntry(turn, n);
    case 2: return RemovalEntry(turn, n);
    case 3: case 4: return SeedingEntry(turn, n, 1 + i % 50, 1 + i / 50 % 50);
    case 5: case 6: case 7: return SeedingRangeEntry(turn, n, 1 + i % 50, 1 + i / 50 % 50, 4 + i % 50, 4 + i / 50 % 50);
    case 8: return ExtinctionEntry(turn, n);
    default: return VictoryEntry(turn, n);
    }
}

struct JournalBox {
    QPlainTextEdit View;
    EventJournal Journal{&View};

    JournalBox()
    {
        SetupJournalView(&View);
        View.setFixedSize(489, 155);
        View.show();
        // Paints only reach an exposed window.
        while (!View.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Stored while hidden, so that building the fixture is no live append.
        Journal.SetFilters(false, false, false, false, false);
        for (int i = 0; i < JournalSize; ++i)
            Journal.AddJournalEntry(MixedEntry(i));
        Journal.SetFilters(true, true, true, true, true);
        Settle();
    }

    void Settle()
    {
        benchmark::DoNotOptimize(View.document()->documentLayout()->documentSize());
        View.viewport()->repaint();
    }
};

void BM_RebuildJournal(benchmark::State &state)
{
    JournalBox box;
    for (auto _ : state) {
        box.Journal.RebuildJournal();
        box.Settle();
    }
    state.counters["lines"] = box.View.document()->blockCount();
}
BENCHMARK(BM_RebuildJournal)->Unit(benchmark::kMillisecond);

void BM_LiveAppendToBigJournal(benchmark::State &state)
{
    JournalBox box;
    int i = JournalSize;
    for (auto _ : state) {
        box.Journal.AddJournalEntry(MixedEntry(i++));
        box.Settle();
    }
    state.counters["lines"] = box.View.document()->blockCount();
}
BENCHMARK(BM_LiveAppendToBigJournal)->Unit(benchmark::kMicrosecond);

} // namespace
