#pragma once

#include <cstdint>

#include <QPainter>
#include <QRectF>
#include <QSize>

#include <string>
#include <vector>

#include "model/model.h"

namespace ormic {

// One strain's population over a batch, at each turn of BatchPicture::Turns.
struct StrainSeries {
    int Number = 0; // numbered from 1
    TColor Color = 0;
    std::vector<double> Mean; // the mean number of cells over the runs
    std::vector<double> P10;  // their 10th percentile
    std::vector<double> P90;  // and their 90th
};

// Runs that ended in a victory: when, which strain won, and how many runs
// did so, so that a batch of any size is a few entries per turn.
struct BatchVictory {
    int Turn = 0;
    int Winner = 0;          // the strain's number
    std::int64_t Count = 1;  // runs won by it at that turn
};

// Everything the batch picture shows.
struct BatchPicture {
    std::string Scenario; // its name, for the title
    int Runs = 0;
    std::vector<int> Turns; // ascending; every turn, or a sample of them
    std::vector<StrainSeries> Strains;
    std::vector<BatchVictory> Victories;
};

inline constexpr QSize BatchPictureSize{1100, 800};

// Where a batch picture of the given size puts its two charts, and what
// their edges stand for.
struct BatchLayout {
    QRectF Population; // the population chart's plotting area
    QRectF Victories;  // the histogram's, below it
    double LastTurn = 1;      // at the right edge of both; turn 0 is at the left
    double MostCells = 1;     // at the top of the population chart
    double MostVictories = 1; // at the top of the histogram
    int BinTurns = 1;         // turns per bar of the histogram
};
BatchLayout LayOutBatch(QSizeF size, const BatchPicture &batch);

// Each strain's mean population per turn in its colour, over a band from its
// 10th to its 90th percentile, and below it a histogram of victory turns
// stacked by winner, on the same turn axis.
void DrawBatch(QPainter &painter, QSizeF size, const BatchPicture &batch);

} // namespace ormic
