#pragma once

#include "arena/tournament.h"

#include <cstddef>
#include <span>
#include <vector>

namespace ormic {

// How a split has fared in the pairs of a tournament finished so far.
struct SplitScore {
    Split Point{0, 0, 0};
    std::size_t Pairs = 0;  // its pairs finished
    // Its mean score over them: each pair's share of wins, a draw counting
    // half, every opponent weighing alike however many runs its pair had.
    double Mean = 0;

    bool operator==(const SplitScore &) const = default;
};

// Every split of `step`, in SweepSplits' order, with its mean score over
// the rows given (pairs of that step, in any order).
std::vector<SplitScore> SplitScores(int step, std::span<const PairRow> rows);

// The positions of the splits that have finished a pair, best first: the
// higher mean score, then more pairs, then the earlier split.
std::vector<std::size_t> RankScores(std::span<const SplitScore> scores);

} // namespace ormic
