#pragma once

#include <QPainter>
#include <QSize>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/model.h"

namespace ormic {

// One split of the 100 points among toxicity, speed and vitality, and how
// the swept strain fared with it.
struct SweepSplit {
    int Toxic = 0;
    int Speed = 0;
    int Vitality = 0;
    int Runs = 0; // 0 when the split was never played: its cell is grey
    int Wins = 0;
    double WinRate = 0; // Wins / Runs
    double CiLow = 0;   // the 95 % interval of WinRate
    double CiHigh = 0;
};

// Everything the sweep picture shows.
struct SweepPicture {
    std::string Scenario; // its name, for the title
    int Strain = 0;       // the swept strain, numbered from 1
    TColor Color = 0;
    std::string ColorName; // "Red"
    int Step = 5;          // every value is a multiple of it
    std::vector<SweepSplit> Splits;
    // The split the table ranks first, which the picture stars and describes;
    // none when no split was played. The ranking is the caller's, so the
    // picture and the table never disagree.
    std::optional<std::size_t> Best{};
};

inline constexpr QSize SweepPictureSize{1100, 900};

// The centre of a split's cell in a sweep picture of the given size and step.
// The triangle has all-toxicity on top, all-speed at the bottom left and
// all-vitality at the bottom right.
QPointF SweepCellCentre(QSizeF size, int step, double toxic, double speed, double vitality);

// A ternary heat map of the win rate over all splits, with its colour
// legend, the best split starred and described, and the three axes.
void DrawSweep(QPainter &painter, QSizeF size, const SweepPicture &sweep);

} // namespace ormic
