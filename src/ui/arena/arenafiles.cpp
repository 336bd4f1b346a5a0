// The arena's files from the window: a batch's runs file with its settings,
// its summary and its picture; a sweep's file with its settings and its
// picture; a tournament's pairs and ratings with their settings and its
// picture. The arena's own writers, all files or none.
#include "ui/arena/arenacontroller.h"

#include "ui/arena/sweepwindow.h"
#include "ui/arena/tournamentwindow.h"

#include "arena/error.h"
#include "arena/report.h"
#include "arena/settingsfile.h"
#include "arena/shards.h"
#include "arena/standings.h"
#include "arena/tournamentcsv.h"
#include "plots/arenapictures.h"
#include "plots/picturefile.h"
#include "plots/tournamentplot.h"
#include "files/files.h"
#include "ui/controls/errorreport.h"
#include "ui/controls/filedialogs.h"
#include "ui/controls/savefault.h"

#include <QDir>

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

// Checks the paths and writes the files, all or none; reports a failure and
// says whether the files are there.
bool Save(const std::vector<fs::path> &outputs, const std::function<void()> &write)
{
    for (const fs::path &target : outputs)
        if (const QString fault = SaveFault(QString::fromStdU16String(target.u16string())); !fault.isEmpty()) {
            ReportError(QStringLiteral("Не удалось сохранить: %1.").arg(fault));
            return false;
        }
    try {
        CheckOutputPaths(outputs, {});
        write();
        return true;
    } catch (const ArenaError &) {
        // The only refusals a save meets: ormic-arena works on one of the
        // files, or left a stopped batch's working file beside it.
        ReportError(QStringLiteral("Не удалось сохранить: «%1» — файл серии, которую играет или оставила остановленной "
                                   "ormic-arena (рядом лежит её рабочий файл «%2»). Ни один файл не изменён.")
                        .arg(QDir::toNativeSeparators(QString::fromStdU16String(outputs.front().u16string())),
                             QDir::toNativeSeparators(QString::fromStdU16String(BatchJob::PartOf(outputs.front()).u16string()))));
        return false;
    } catch (const std::exception &) {
        ReportError(QStringLiteral("Не удалось сохранить в папку «%1»: запись не удалась (нет места на диске или "
                                   "нет доступа). Ни один файл не изменён.")
                        .arg(QDir::toNativeSeparators(QString::fromStdU16String(outputs.front().parent_path().u16string()))));
        return false;
    }
}

} // namespace

void ArenaController::ExportBatch()
{
    if (!batch_ || Busy() || batch_->Done == 0 || !batch_->Job)
        return;
    const QString path = AskSaveArenaPath(window_, QStringLiteral("Сохранить серию"), QStringLiteral("runs.csv"));
    if (path.isEmpty())
        return;
    const Batch &b = *batch_;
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
    const BatchPicture picture = BatchPictureOf(b.Name, b.Setup, b.Tally, b.Bands.Bands());
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawBatch(painter, size, picture); };
    const bool saved = Save({runs, SettingsPathOf(runs), summary, svg, png}, [&] {
        // The runs file comes last, from the job: it says the batch is there.
        b.Job->Export(runs, FormatSettings(settings),
                      {BatchJob::TextOutput(summary, FormatSummaryJson(b.Tally.Summary(), settings)),
                       PictureOutput(svg, BatchPictureSize, draw), PictureOutput(png, BatchPictureSize, draw)});
    });
    if (saved)
        RememberFolder(path);
}

void ArenaController::ExportSweep()
{
    // Nothing is saved while a sweep plays: its rows are not all in.
    if (!sweep_ || Busy())
        return;
    const std::vector<SweepRow> rows = fmSweep->PlayedRows();
    if (rows.empty())
        return;
    const QString path = AskSaveArenaPath(window_, QStringLiteral("Сохранить перебор"), QStringLiteral("sweep.csv"));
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
    const bool saved = Save({csv, json, svg, png}, [&] {
        // The rows are all here; the job gives the files their locks, the set
        // and the recovery of a set a killed save left half in place.
        BatchJob job(BatchJob::WriteOnly{}, FormatSweepSettings(settings), csv, {json, svg, png});
        job.Finish({PictureOutput(svg, SweepPictureSize, draw),
                    PictureOutput(png, SweepPictureSize, draw)},
                   FormatSweepCsv(rows));
    });
    if (saved)
        RememberFolder(path);
}

void ArenaController::ExportTournament()
{
    // Only a tournament played whole is rated, and only its files are whole.
    const std::optional<TournamentStandings> &standings = fmTournament->Standings();
    if (!standings)
        return;
    const QString path = AskSaveArenaPath(window_, QStringLiteral("Сохранить турнир"), QStringLiteral("pairs.csv"));
    if (path.isEmpty())
        return;
    const TournamentSettings &settings = fmTournament->Settings();
    const std::string pairsSettings = FormatTournamentSettings(settings);
    const fs::path pairs = FilePathOf(path);
    const fs::path ratings = Beside(pairs, ".ratings.csv");
    const fs::path svg = Beside(pairs, ".svg");
    const fs::path png = Beside(pairs, ".png");
    const TournamentPicture picture = TournamentPictureOf(settings, *standings);
    const PictureDrawing draw = [&](QPainter &painter, QSizeF size) { DrawTournament(painter, size, picture); };
    const bool saved = Save({pairs, SettingsPathOf(pairs), ratings, SettingsPathOf(ratings), svg, png}, [&] {
        // As the sweep's: the job gives the files their locks and the set.
        BatchJob job(BatchJob::WriteOnly{}, pairsSettings, pairs,
                     {SettingsPathOf(pairs), ratings, SettingsPathOf(ratings), svg, png});
        job.Finish({BatchJob::TextOutput(ratings, FormatRatingsCsv(*standings)),
                    BatchJob::TextOutput(SettingsPathOf(ratings), FormatRatingsSettings(*standings, pairsSettings)),
                    PictureOutput(svg, TournamentPictureSize, draw), PictureOutput(png, TournamentPictureSize, draw)},
                   FormatPairsCsv(fmTournament->Rows()));
    });
    if (saved)
        RememberFolder(path);
}

} // namespace ormic
