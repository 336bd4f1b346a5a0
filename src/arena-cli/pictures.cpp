/*
 * Starts Qt for drawing without a display and writes the sweep, batch and tournament pictures. A
 * PictureApplication must exist before a picture is drawn, and the language must be set before
 * that, since the constructor reads it once. Each writer turns its results into a picture's data,
 * then passes Write a function that paints it.
 */
#include "arena-cli/pictures.h"

#include "arena/error.h"
#include "files/files.h"
#include "plots/arenapictures.h"
#include "plots/picturefile.h"
#include "plots/tournamentplot.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace ormic {

namespace {

// Shared by the whole program and read when a PictureApplication starts; setting it later does not
// change one already running.
Language PictureLanguage = Language::Russian;

void Write(const std::string &path, QSize size, const PictureDrawing &draw)
{
    QString error;
    // The format was checked before any work: what fails here is the disk.
    if (!WritePicture(QString::fromStdString(path), size, draw, error))
        throw FileError(error.toStdString());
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
    // Only the last suffix counts, in any case: "a.b.SVG" gives "svg" and passes, while a name
    // without a suffix is refused.
    const QString format = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (format != QLatin1String("svg") && format != QLatin1String("png"))
        throw ArenaError(path + ": unknown picture format, the name must end in .svg or .png");
    // A variable that is set but empty counts as no choice. Both this and the message handler must
    // come before the application, which picks its platform and makes its remarks while it starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(SeriousOnly);
    // Qt keeps references to argc and argv for as long as the application lives. They are members
    // declared before application_, so they are destroyed after it.
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    UseLanguage(PictureLanguage);
}

void SetPictureLanguage(Language language)
{
    PictureLanguage = language;
}

// Defined here because the header only declares QGuiApplication, and unique_ptr needs the full
// type to delete it.
PictureApplication::~PictureApplication() = default;

void WriteSweepPicture(const std::string &path, const SweepSettings &settings, std::span<const SweepRow> rows)
{
    const SweepPicture sweep = SweepPictureOf(settings, rows);
    Write(path, SweepPictureSize, [&](QPainter &painter, QSizeF size) { DrawSweep(painter, size, sweep); });
}

void WriteBatchPicture(const std::string &path, const std::string &scenario, const Scenario &setup,
                       const BatchTally &tally, const PopulationBands &bands)
{
    const BatchPicture batch = BatchPictureOf(scenario, setup, tally, bands);
    Write(path, BatchPictureSize, [&](QPainter &painter, QSizeF size) { DrawBatch(painter, size, batch); });
}

void WriteTournamentPicture(const std::string &path, const TournamentSettings &settings,
                            const TournamentStandings &standings)
{
    const TournamentPicture picture = TournamentPictureOf(settings, standings);
    Write(path, TournamentPictureSize, [&](QPainter &painter, QSizeF size) { DrawTournament(painter, size, picture); });
}

} // namespace ormic
