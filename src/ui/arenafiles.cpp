// The arena's files from the window: a batch's runs file with its settings,
// its summary and its picture; a sweep's file with its settings and its
// picture. The arena's own writers, all files or none.
#include "ui/mainwindow.h"

#include "ui/arenastate.h"
#include "ui/sweepwindow.h"

#include "arena/report.h"
#include "arena/shards.h"
#include "plots/arenapictures.h"
#include "plots/picturefile.h"
#include "files/files.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"

#include <filesystem>
#include <functional>

namespace ormic {

namespace {

namespace fs = std::filesystem;

// NAME.csv's companions are named after NAME.
fs::path Beside(const fs::path &csv, const char *ending)
{
    fs::path stem = csv;
    if (stem.extension() == ".csv")
        stem.replace_extension();
    stem += ending;
    return stem;
}

BatchJob::Output PictureOutput(const fs::path &target, QSize size, const PictureDrawing &draw)
{
    return {target, [size, draw](const fs::path &staged) {
                QString error;
                if (!WritePicture(QString::fromStdU16String(staged.u16string()), size, draw, error))
                    throw FileError(error.toStdString());
            }};
}

// Checks the paths and writes the files, all or none; reports a failure.
void Save(const std::vector<fs::path> &outputs, const std::function<void()> &write)
{
    try {
        CheckOutputPaths(outputs, {});
        write();
    } catch (const std::exception &e) {
        ReportError(QStringLiteral("Не удалось сохранить.\n%1").arg(QString::fromStdString(e.what())));
    }
}

} // namespace

void TfmMain::ArenaExportClick()
{
    if (!batch_ || ArenaBusy() || batch_->Done == 0 || !batch_->Job)
        return;
    const QString path = AskSaveArenaPath(this, QStringLiteral("Сохранить серию"), QStringLiteral("runs.csv"));
    if (path.isEmpty())
        return;
    const ArenaBatch &b = *batch_;
    // A stopped batch is the batch of the runs it played, from run 0 on.
    BatchSettings settings;
    settings.ScenarioHash = ScenarioHash(b.Setup);
    settings.Strains = static_cast<int>(b.Setup.Viruses.size());
    settings.Runs = b.Done;
    settings.Turns = b.Turns;
    settings.Seed = b.Seed;
    settings.Rules = b.Rules;

    const fs::path runs = FilePathOf(path);
    const fs::path summary = Beside(runs, ".summary.json");
    const fs::path svg = Beside(runs, ".svg");
    const fs::path png = Beside(runs, ".png");
    const BatchPicture picture = BatchPictureOf(runs.stem().string(), b.Setup, b.Tally, b.Bands.Bands());
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawBatch(painter, size, picture); };
    Save({runs, SettingsPathOf(runs), summary, svg, png}, [&] {
        // The runs file comes last, from the job: it says the batch is there.
        b.Job->Export(runs, {BatchJob::TextOutput(SettingsPathOf(runs), FormatSettings(settings)),
                             BatchJob::TextOutput(summary, FormatSummaryJson(b.Tally.Summary(), settings)),
                             PictureOutput(svg, BatchPictureSize, draw), PictureOutput(png, BatchPictureSize, draw)});
    });
}

void TfmMain::SweepExportClick()
{
    if (!sweep_ || ArenaBusy())
        return;
    const std::vector<SweepRow> rows = fmSweep->PlayedRows();
    if (rows.empty())
        return;
    const QString path = AskSaveArenaPath(this, QStringLiteral("Сохранить перебор"), QStringLiteral("sweep.csv"));
    if (path.isEmpty())
        return;
    const SweepSettings settings = fmSweep->Settings();
    const fs::path csv = FilePathOf(path);
    fs::path json = csv;
    json += ".json";
    const fs::path svg = Beside(csv, ".svg");
    const fs::path png = Beside(csv, ".png");
    const SweepPicture picture = SweepPictureOf(settings, rows);
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawSweep(painter, size, picture); };
    Save({csv, json, svg, png}, [&] {
        AtomicFiles files;
        files.Stage(json, FormatSweepSettings(settings));
        for (const BatchJob::Output &p : {PictureOutput(svg, SweepPictureSize, draw), PictureOutput(png, SweepPictureSize, draw)})
            files.Stage(p.Target, p.Write);
        files.Stage(csv, FormatSweepCsv(rows));
        files.CommitSet(csv);
    });
}

} // namespace ormic
