#include "model/model.h"

#include <cassert>

namespace ormic {

namespace {

// Up to this many strains are counted one by one; more, with a histogram.
constexpr std::size_t FewStrains = 8;

// Each strain by comparing every cell with it: bytes compared and summed
// many to an instruction, in stretches short enough for a byte's count.
void CountFew(const TGrid &field, std::vector<TVirus> &viruses)
{
    constexpr int Stretch = 250;
    static_assert(CellCount % Stretch == 0 && Stretch <= 255);
    for (std::size_t v = 0; v < viruses.size(); ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        std::int32_t count = 0;
        for (int start = 0; start < CellCount; start += Stretch) {
            std::uint8_t stretch = 0;
            for (int i = start; i < start + Stretch; ++i)
                stretch = static_cast<std::uint8_t>(stretch + (field[static_cast<std::size_t>(i)] == value));
            count += stretch;
        }
        viruses[v].Count = count;
    }
}

// A histogram over every byte value needs no test per cell; the slot of
// EmptyCell simply goes unread. Neighbouring cells mostly hold the same
// virus, and one counter would make each increment wait for the one
// before it: four counters, one per cell in four, do not wait.
void CountMany(const TGrid &field, std::vector<TVirus> &viruses)
{
    std::array<std::array<std::int32_t, 256>, 4> counts{};
    static_assert(CellCount % 4 == 0);
    for (int i = 0; i < CellCount; i += 4)
        for (int k = 0; k < 4; ++k)
            ++counts[k][field[static_cast<std::size_t>(i + k)]];
    for (std::size_t i = 0; i < viruses.size(); ++i)
        viruses[i].Count = counts[0][i] + counts[1][i] + counts[2][i] + counts[3][i];
}

} // namespace

CensusResult Model::CountViruses()
{
    CensusResult result;
    result.Turn = Turn;
    if (Viruses.empty())
        return result;
    assert(Viruses.size() <= MaxViruses);

    if (Viruses.size() <= FewStrains)
        CountFew(Field, Viruses);
    else
        CountMany(Field, Viruses);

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
