#pragma once

#include "arena/bands.h"
#include "arena/standings.h"
#include "arena/sweepcsv.h"
#include "arena/tournamentcsv.h"
#include "arena/tally.h"
#include "language/language.h"
#include "plots/sweepplot.h"

#include <memory>
#include <span>
#include <string>

class QGuiApplication;

namespace ormic {

// The application that drawing a picture needs, started only when one is
// asked for: an empty path starts nothing. A name that does not end in .svg
// or .png is refused (ArenaError) before any work starts. Without a choice
// of QT_QPA_PLATFORM the offscreen platform is taken, so the arena draws on
// a machine without a display. Its texts speak SetPictureLanguage's language.
class PictureApplication {
public:
    explicit PictureApplication(const std::string &path);
    ~PictureApplication();
    PictureApplication(const PictureApplication &) = delete;
    PictureApplication &operator=(const PictureApplication &) = delete;

private:
    int argc_ = 1;
    char name_[12] = "ormic-arena";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

// The language the pictures' texts are written in, from then on; Russian
// unless set.
void SetPictureLanguage(Language language);

// The ternary heat map of a sweep's win rates, as SVG or PNG by the name's
// extension; throws ArenaError when it cannot be written.
void WriteSweepPicture(const std::string &path, const SweepSettings &settings, std::span<const SweepRow> rows);

// A batch's population bands over the histogram of its victory turns.
void WriteBatchPicture(const std::string &path, const std::string &scenario, const Scenario &setup,
                       const BatchTally &tally, const PopulationBands &bands);

// The tournament's picture: the splits' Nash mass and ratings on the
// triangle, its strongest cycles, and the payoffs ordered by rating.
void WriteTournamentPicture(const std::string &path, const TournamentSettings &settings,
                            const TournamentStandings &standings);

} // namespace ormic
