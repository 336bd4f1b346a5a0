#include "model/model.h"

#include <cassert>

namespace ormic {

CensusResult Model::CountViruses()
{
    CensusResult result;
    if (Viruses.empty())
        return result;
    assert(Viruses.size() <= MaxViruses);

    // A histogram over every byte value needs no test per cell; the slot of
    // EmptyCell simply goes unread.
    std::array<std::int32_t, 256> counts{};
    for (const std::uint8_t cell : Field)
        ++counts[cell];
    for (std::size_t i = 0; i < Viruses.size(); ++i)
        Viruses[i].Count = counts[i];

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
