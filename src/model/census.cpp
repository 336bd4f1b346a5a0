#include "model/model.h"

#include <cassert>

namespace ormic {

CensusResult Model::CountViruses()
{
    CensusResult result;
    result.Turn = Turn;
    if (Viruses.empty())
        return result;
    assert(Viruses.size() <= MaxViruses);

    // A histogram over every byte value needs no test per cell; the slot of
    // EmptyCell simply goes unread. Neighbouring cells mostly hold the same
    // virus, and one counter would make each increment wait for the one
    // before it: four counters, one per cell in four, do not wait.
    std::array<std::array<std::int32_t, 256>, 4> counts{};
    static_assert(CellCount % 4 == 0);
    for (int i = 0; i < CellCount; i += 4)
        for (int k = 0; k < 4; ++k)
            ++counts[k][Field[i + k]];
    for (std::size_t i = 0; i < Viruses.size(); ++i)
        Viruses[i].Count = counts[0][i] + counts[1][i] + counts[2][i] + counts[3][i];

    int largest = Viruses[0].Count;
    int winner = 0;
    AliveCount = 0;
    for (std::size_t i = 0; i < Viruses.size(); ++i) {
        TVirus &v = Viruses[i];
        if (v.Count > 0) {
            winner = static_cast<int>(i);
            ++AliveCount;
        }
        if (v.Count > largest)
            largest = v.Count;
        if (v.MaxCount < v.Count)
            v.MaxCount = v.Count;
        if (v.Count == 0 && v.MaxCount != 0 && v.DeathTurn == -1) {
            v.DeathTurn = Turn;
            result.Extinct[result.ExtinctCount++] = static_cast<std::uint8_t>(i);
        }
    }

    result.Counted = true;
    result.BarScale = largest;
    result.HistoryScale = CellCount;
    if (AliveCount == 1 && Viruses[winner].WinTurn == -1) {
        Viruses[winner].WinTurn = Turn;
        result.Winner = winner;
    }
    return result;
}

} // namespace ormic
