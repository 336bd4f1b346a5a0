// One whole turn tick as the window runs it: the three phases and the
// census, then the field view, the bar chart and the history chart painted
// off-screen through their widgets' own paint code.
#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace ormic;

namespace {

void FillField(Model &m, std::uint64_t seed)
{
    RandomSource random(seed);
    for (auto &cell : m.Field)
        cell = static_cast<std::uint8_t>(random.Random(static_cast<int>(m.Viruses.size())));
    m.CopyFieldToNext();
}

void BM_WindowTick(benchmark::State &state)
{
    TfmMain window(RandomSource(11));
    window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("100"));
    Model &m = window.model();
    QWidget *field = window.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    QWidget *bars = window.findChild<QWidget *>(QStringLiteral("Image_Graph1"));
    QWidget *history = window.findChild<QWidget *>(QStringLiteral("Image_Graph2"));
    QImage fieldFrame(field->size(), QImage::Format_RGB32);
    QImage barsFrame(bars->size(), QImage::Format_RGB32);
    QImage historyFrame(history->size(), QImage::Format_RGB32);
    FillField(m, 3);
    const TGrid full = m.Field;

    for (auto _ : state) {
        // A full field every time: a field left to run thins out and gets cheaper.
        state.PauseTiming();
        m.Field = full;
        state.ResumeTiming();
        window.Timer1Timer();
        field->render(&fieldFrame);
        bars->render(&barsFrame);
        history->render(&historyFrame);
        benchmark::DoNotOptimize(historyFrame.constBits());
    }
}
BENCHMARK(BM_WindowTick)->Unit(benchmark::kMicrosecond);

} // namespace
