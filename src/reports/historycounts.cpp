/*
 * Packs the cell counts of each plotted turn into flat deques and unpacks one turn on request.
 * Record only appends, noting where the turn's run of entries starts before adding them. At reads
 * that run up to the next turn's start, so begin_ needs a slot for every turn up to last_, skipped
 * ones included.
 */
#include "reports/historycounts.h"

namespace ormic {

namespace {

constexpr std::size_t EntryBytes = 3;

} // namespace

void HistoryCounts::Record(int turn, std::span<const TVirus> viruses)
{
    // Both per-turn deques hold last_ + 1 slots, so the resizes below can only grow them; an older
    // turn would cut recorded ones off.
    if (turn <= last_ || viruses.empty())
        return;
    const auto first = static_cast<std::uint32_t>(entries_.size() / EntryBytes);
    // Turns that plotted nothing in between answer with nothing.
    begin_.resize(static_cast<std::size_t>(turn), first);
    strains_.resize(static_cast<std::size_t>(turn), 0);
    begin_.push_back(first);
    strains_.push_back(static_cast<std::uint8_t>(viruses.size()));
    for (std::size_t i = 0; i < viruses.size(); ++i) {
        const auto cells = static_cast<std::uint32_t>(viruses[i].Count);
        if (cells == 0)
            continue;
        entries_.push_back(static_cast<std::uint8_t>(i));
        entries_.push_back(static_cast<std::uint8_t>(cells & 0xFF));
        // 300 cells are stored as 44 and 1, which At joins again as 44 | 1 << 8.
        entries_.push_back(static_cast<std::uint8_t>(cells >> 8));
    }
    last_ = turn;
}

std::optional<HistoryTurn> HistoryCounts::At(int turn) const
{
    if (turn < 0 || turn > last_)
        return std::nullopt;
    const auto t = static_cast<std::size_t>(turn);
    if (strains_[t] == 0)
        return std::nullopt;
    // The newest turn has no successor in begin_, so its run ends with entries_.
    const std::size_t end = t == static_cast<std::size_t>(last_) ? entries_.size() / EntryBytes : begin_[t + 1];
    HistoryTurn counts;
    counts.Strains = strains_[t];
    for (std::size_t e = begin_[t]; e < end; ++e) {
        const std::size_t at = e * EntryBytes;
        counts.Holding.push_back({entries_[at] + 1, entries_[at + 1] | (entries_[at + 2] << 8)});
    }
    return counts;
}

void HistoryCounts::Clear()
{
    *this = HistoryCounts();
}

std::size_t HistoryCounts::Bytes() const
{
    return sizeof(*this) + begin_.size() * sizeof(std::uint32_t) + strains_.size() + entries_.size();
}

} // namespace ormic
