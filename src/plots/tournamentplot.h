#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "plots/ternary.h"

namespace ormic {

// One split of a tournament and how it stands among the others.
struct TournamentSplit {
    int Toxic = 0, Speed = 0, Vitality = 0;
    double Nash = 0; // its mass in the equilibrium of greatest entropy, 0 ... 1
    double Rating = 0, RatingLow = 0, RatingHigh = 0; // Bradley–Terry, Elo points, and its 95 % interval
    // 0: the games rate it; +1 or -1: it won or lost every run against every
    // rated split, so its rating is the prior's and is not shown.
    int Bound = 0;
    // The places its rating leaves it, from 1; 0 for its place in the list.
    std::size_t RankBest = 0, RankWorst = 0;
};

// Everything the tournament picture shows.
struct TournamentPicture {
    std::string Scenario; // its file name, for the title
    int Step = 10;        // every value is a multiple of it
    // Best first by rating: the matrix's rows and columns follow this order,
    // so the picture and the table never disagree.
    std::vector<TournamentSplit> Splits;
    // Splits.size()² values, row after row in the order of Splits: (wins of
    // the row − wins of the column) / runs, in -1 ... 1.
    std::vector<double> Payoff;
    // Indices into Splits: a beats b beats c beats a; strongest first.
    std::vector<std::array<std::size_t, 3>> Cycles;
    double CyclicShare = 0; // of the log-odds, 0 ... 1
    double Triads = 0, MostTriads = 0; // circular triads, and the most there can be
    double PriorElo = 0;    // the ratings' normal prior's width, Elo points; 0 unknown
};

inline constexpr QSize TournamentPictureSize{2000, 840};

// Where a tournament picture of the given size puts its title and panels,
// which never touch: nothing one of them draws reaches another.
struct TournamentLayout {
    double Scale = 1;
    QRectF Title;
    QRectF NashPanel, RatingPanel, PayoffPanel; // each with its heading, legend and words
    // The two triangles of splits, coloured by Nash mass and by rating, with
    // all-toxicity on top, all-speed at the bottom left and all-vitality at
    // the bottom right, and the circumradius of a split's cell.
    ternary::Triangle Nash, Rating;
    double Radius = 0;
    QRectF Payoff; // the matrix's n × n cells, on whole pixels
};

TournamentLayout LayOutTournament(QSizeF size, int step);

// Three panels: the triangle of splits coloured by Nash mass with the
// strongest cycles as arrows, the triangle coloured by rating, and the
// payoff matrix in the order of the ratings; a title with the cyclic share.
void DrawTournament(QPainter &painter, QSizeF size, const TournamentPicture &picture);

} // namespace ormic
