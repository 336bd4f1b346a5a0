/*
 * Gives each split of a step its mean share over its finished pairs, and ranks the splits by it.
 * Each row credits both of its splits, and the sums become means only after the last row. A split
 * without a pair keeps a mean of 0, which is no result, so the ranking leaves it out by its Pairs.
 */
#include "arena/splitscores.h"

#include "arena/sweep.h"

#include <algorithm>

namespace ormic {

std::vector<SplitScore> SplitScores(int step, std::span<const PairRow> rows)
{
    std::vector<SplitScore> scores;
    for (const Split &s : SweepSplits(step))
        scores.push_back({s, 0, 0});
    std::vector<double> sums(scores.size(), 0);
    const auto add = [&](Split point, double share) {
        const auto at = std::find_if(scores.begin(), scores.end(), [&](const SplitScore &s) { return s.Point == point; });
        if (at == scores.end())
            return;
        ++at->Pairs;
        sums[static_cast<std::size_t>(at - scores.begin())] += share;
    };
    for (const PairRow &row : rows) {
        if (row.Runs <= 0)
            continue;
        // With 10 runs and a score of 7, A is credited 0.7 and B 0.3.
        const double shareA = row.ScoreA() / static_cast<double>(row.Runs);
        add(row.Pair.A, shareA);
        add(row.Pair.B, 1 - shareA);
    }
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].Pairs > 0)
            scores[i].Mean = sums[i] / static_cast<double>(scores[i].Pairs);
    return scores;
}

std::vector<std::size_t> RankScores(std::span<const SplitScore> scores)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].Pairs > 0)
            order.push_back(i);
    // The sort is stable over ascending positions, which settles full ties.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (scores[a].Mean != scores[b].Mean)
            return scores[a].Mean > scores[b].Mean;
        return scores[a].Pairs > scores[b].Pairs;
    });
    return order;
}

} // namespace ormic
