#include "arena-cli/pictures.h"

#include "arena/error.h"
#include "model/colors.h"
#include "plots/batchplot.h"
#include "plots/picturefile.h"
#include "plots/sweepplot.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

namespace ormic {

namespace {

void Write(const std::string &path, QSize size, const PictureDrawing &draw)
{
    QString error;
    if (!WritePicture(QString::fromStdString(path), size, draw, error))
        throw ArenaError(error.toStdString());
}

} // namespace

namespace {

// The program's stderr carries its progress and its one-line refusals;
// Qt's remarks about the desktop a command line lacks (no runtime folder,
// no display) would only confuse, so only its serious messages pass.
void SeriousOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "ormic-arena: %s\n", qPrintable(message));
}

} // namespace

PictureApplication::PictureApplication(const std::string &path)
{
    if (path.empty())
        return;
    const QString format = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (format != QLatin1String("svg") && format != QLatin1String("png"))
        throw ArenaError(path + ": unknown picture format, the name must end in .svg or .png");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(SeriousOnly);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

PictureApplication::~PictureApplication() = default;

void WriteSweepPicture(const std::string &path, const SweepSettings &settings, std::span<const SweepRow> rows)
{
    SweepPicture sweep;
    sweep.Scenario = settings.Scenario;
    sweep.Strain = settings.Strain;
    sweep.Color = settings.Color;
    const char *name = VirusColorName(settings.Color);
    sweep.ColorName = name ? name : "";
    sweep.Step = settings.Step;
    for (const SweepRow &r : rows) {
        const Interval ci = r.WinInterval();
        sweep.Splits.push_back({r.Point.Toxic, r.Point.Speed, r.Point.Vitality, static_cast<int>(r.Runs),
                                static_cast<int>(r.Wins), r.WinRate(), ci.Low, ci.High});
    }
    Write(path, SweepPictureSize, [&](QPainter &painter, QSizeF size) { DrawSweep(painter, size, sweep); });
}

void WriteBatchPicture(const std::string &path, const std::string &scenario, const Scenario &setup,
                       const BatchTally &tally, const PopulationBands &bands)
{
    BatchPicture batch;
    batch.Scenario = std::filesystem::path(scenario).filename().string();
    batch.Runs = static_cast<int>(tally.Runs());
    batch.Turns.assign(bands.Turns.begin(), bands.Turns.end());
    for (std::size_t i = 0; i < bands.Strains.size(); ++i) {
        const PopulationBands::Band &band = bands.Strains[i];
        batch.Strains.push_back({static_cast<int>(i) + 1, setup.Viruses[i].Color, band.Mean, band.P10, band.P90});
    }
    // The picture lists victories one by one; the tally has them by turn.
    for (std::size_t i = 0; i < setup.Viruses.size(); ++i)
        for (const auto &[turn, count] : tally.Victories(static_cast<int>(i)).Counts())
            batch.Victories.insert(batch.Victories.end(), static_cast<std::size_t>(count),
                                   BatchVictory{turn, static_cast<int>(i) + 1});
    Write(path, BatchPictureSize, [&](QPainter &painter, QSizeF size) { DrawBatch(painter, size, batch); });
}

} // namespace ormic
