#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "model/model.h"

namespace ormic {

// One strain's cells at one turn: its number as the roster shows it (index + 1).
struct StrainCells {
    int Number = 0;
    int Cells = 0;

    bool operator==(const StrainCells &) const = default;
};

// What the history chart plots at one turn, as numbers: how many strains
// the table held and the cells of each one that held any, in index order.
struct HistoryTurn {
    int Strains = 0;
    std::vector<StrainCells> Holding;

    bool operator==(const HistoryTurn &) const = default;
};

// Every strain's cells at each turn the history chart plotted, so that the
// chart can answer in numbers what it shows as points.
//
// A strain without cells costs nothing: three bytes for each strain that
// holds cells (its index and its count), and five a turn (where its strains
// begin, and the size of the table). Deques grow block by block, so there
// is no spare capacity beyond one block each.
class HistoryCounts {
public:
    // The counts of turn, which must come after every turn recorded so far
    // (a turn number never comes back); others are ignored. An empty table
    // records nothing.
    void Record(int turn, std::span<const TVirus> viruses);

    // The counts of a recorded turn, or nothing.
    std::optional<HistoryTurn> At(int turn) const;

    // The highest recorded turn, or -1.
    int Last() const { return last_; }

    void Clear();

    // Memory held, for the accounts of memory per turn.
    std::size_t Bytes() const;

private:
    std::deque<std::uint32_t> begin_;   // per turn: its first entry in entries_
    std::deque<std::uint8_t> strains_;  // per turn: the table's size, 0 where not recorded
    std::deque<std::uint8_t> entries_;  // per holding strain: index, count low byte, count high byte
    int last_ = -1;
};

} // namespace ormic
