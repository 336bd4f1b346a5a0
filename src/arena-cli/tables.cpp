/*
 * Builds the reports of a batch, a sweep and a tournament as strings and leaves the printing to
 * the caller. Small helpers turn numbers, intervals and splits into text and pad them to a column
 * width, so a header and its rows must use the same widths. Rates and shares come in as fractions
 * and are multiplied by 100 for display. The sweep report ranks its rows itself, while the
 * tournament report keeps the order of the standings it is given.
 */
#include "arena-cli/tables.h"

#include "arena/csvfields.h"
#include "model/colors.h"

#include <cmath>
#include <cstdio>

namespace ormic {

namespace {

std::string Printed(const char *format, double value)
{
    char text[64];
    // The format must take exactly one double. Text beyond 63 characters would be cut off, not
    // written past the buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string TurnText(std::optional<double> turn)
{
    // A turn that has no value is shown as a dash, which keeps the column filled.
    return turn ? Printed("%.1f", *turn) : "-";
}

std::string Padded(std::string text, std::size_t width, bool right = true)
{
    // The sizes are unsigned, so the comparison keeps the subtraction from wrapping. Text that is
    // already too wide is returned whole and pushes the row out of line; three characters in a
    // width of 10 get seven spaces.
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    return right ? std::string(pad, ' ') + text : text + std::string(pad, ' ');
}

std::string IntervalText(Interval ci)
{
    // Low 0.25 and High 0.5 read 25.0% - 50.0%.
    return Printed("%.1f%%", 100 * ci.Low) + " - " + Printed("%.1f%%", 100 * ci.High);
}

// The turns simulated, with their pace when timed here.
std::string TurnsText(std::int64_t turns, std::optional<double> seconds)
{
    std::string text = "Turns simulated: " + std::to_string(turns);
    // Missing or zero seconds leave only the count. 3000 turns in 1.5 seconds read as 2000 turns
    // per second.
    if (seconds && *seconds > 0)
        text += Printed(" in %.2f s", *seconds) + Printed(", %.0f turns per second", static_cast<double>(turns) / *seconds);
    return text + "\n";
}

std::string SplitText(Split s)
{
    return std::to_string(s.Toxic) + "/" + std::to_string(s.Speed) + "/" + std::to_string(s.Vitality);
}

} // namespace

std::string FormatSummaryTable(const BatchSummary &summary, const BatchSettings &settings,
                               std::optional<double> seconds)
{
    // The widths 10, 10, 10, 20, 13 and 11 are repeated in the rows below; change them in both
    // places.
    std::string text = Padded("Strain", 10, false) + Padded("Wins", 10, true) + Padded("Win rate", 10, true)
        + Padded("95% interval", 20, true) + Padded("Median turn", 13, true) + Padded("Mean turn", 11, true) + "\n";
    for (std::size_t i = 0; i < summary.Strains.size(); ++i) {
        const StrainSummary &s = summary.Strains[i];
        text += Padded("Virus #" + std::to_string(i + 1), 10, false) + Padded(std::to_string(s.Wins), 10, true)
            + Padded(Printed("%.1f%%", 100 * s.WinRate), 10, true)
            + Padded(IntervalText(s.WinInterval), 20, true)
            + Padded(TurnText(s.MedianTurn), 13, true) + Padded(TurnText(s.MeanTurn), 11, true) + "\n";
    }
    text += "Every strain extinct: " + std::to_string(summary.Extinct) + " of " + std::to_string(summary.Runs)
        + " runs\n";
    text += "Turn limit reached:   " + std::to_string(summary.Limit) + " of " + std::to_string(summary.Runs)
        + " runs (limit " + std::to_string(settings.Turns) + " turns)\n";
    text += "Batch seed: " + std::to_string(settings.Seed) + " (engine " + std::to_string(int(settings.Rules)) + ")\n";
    return text + TurnsText(summary.TurnsSimulated, seconds);
}

std::string FormatSweepReport(std::span<const SweepRow> rows, const SweepSettings &settings,
                              std::optional<double> seconds, std::int64_t turns)
{
    // The name may be null, and then the parentheses are left out as well.
    const char *color = VirusColorName(settings.Color);
    std::string text = "Sweep of strain " + std::to_string(settings.Strain) + (color ? std::string(" (") + color + ")" : "")
        + " on " + settings.Scenario + ": " + std::to_string(rows.size()) + " splits of step "
        + std::to_string(settings.Step) + ", up to " + std::to_string(settings.Runs) + " runs each\n";
    text += "Rank   Toxic  Speed  Vitality      Runs      Wins  Win rate        95% interval  Median turn\n";
    // Holds indexes into rows, best first, so the rows themselves stay in the order they came in.
    const std::vector<std::size_t> ranks = RankRows(rows);
    for (std::size_t r = 0; r < ranks.size() && r < 10; ++r) {
        const SweepRow &row = rows[ranks[r]];
        // The widths 4, 8, 7, 10, 10, 10, 10, 20 and 13 match the columns of the header text
        // above.
        text += Padded(std::to_string(r + 1), 4) + Padded(std::to_string(row.Point.Toxic), 8)
            + Padded(std::to_string(row.Point.Speed), 7) + Padded(std::to_string(row.Point.Vitality), 10)
            + Padded(std::to_string(row.Runs), 10) + Padded(std::to_string(row.Wins), 10)
            + Padded(Printed("%.1f%%", 100 * row.WinRate()), 10) + Padded(IntervalText(row.WinInterval()), 20)
            + Padded(TurnText(row.MedianTurn), 13) + "\n";
    }
    // A verdict needs two splits to compare, so a report with fewer has none.
    if (ranks.size() >= 2) {
        const SweepRow &best = rows[ranks[0]];
        const SweepRow &second = rows[ranks[1]];
        // A race is judged as it judged its splits, and says so: its
        // intervals are wider than the table's, which hold at one look.
        const Interval ahead = settings.Race ? best.RaceInterval(settings.Runs) : best.WinInterval();
        const Interval behind = settings.Race ? second.RaceInterval(settings.Runs) : second.WinInterval();
        const std::string intervals = settings.Race
            ? "the race's intervals, 95% over all its rounds at once (" + IntervalText(ahead) + " against "
                + IntervalText(behind) + ")"
            : "their intervals";
        // With the best at 50% to 58%, a second at 40% to 48% is clearly behind, while one at 44%
        // to 52% overlaps.
        text += WhollyBelow(behind, ahead)
            ? "The best split " + SplitText(best.Point) + " is ahead of the second, " + SplitText(second.Point)
                + ", beyond " + intervals + ".\n"
            : "The best split " + SplitText(best.Point) + " is not clearly ahead of the second, "
                + SplitText(second.Point) + ": " + intervals + " overlap.\n";
    }
    // Summed from the rows and not taken as rows times runs, because racing can leave splits with
    // different counts.
    std::int64_t played = 0;
    for (const SweepRow &row : rows)
        played += row.Runs;
    // The cast comes first, so the product is computed in 64 bits. 231 rows of 200 runs make
    // 46200; with 15400 played, the race line says 3.0 times fewer.
    const std::int64_t full = static_cast<std::int64_t>(rows.size()) * settings.Runs;
    text += "Runs played: " + std::to_string(played);
    if (settings.Race)
        text += " of the " + std::to_string(full) + " a full sweep plays"
            + (played > 0 ? Printed(" (%.1f times fewer), racing", static_cast<double>(full) / static_cast<double>(played))
                          : std::string());
    text += "\nBatch seed: " + std::to_string(settings.Seed) + " (engine " + std::to_string(int(settings.Rules)) + ")\n";
    // The turns line hangs on the timing alone: without seconds the turns argument is ignored.
    return seconds ? text + TurnsText(turns, seconds) : text;
}

std::string FormatTournamentReport(const TournamentSettings &settings, const TournamentStandings &standings,
                                   std::int64_t runs, std::int64_t turns)
{
    const std::size_t splits = standings.Splits.size();
    // Each pair is counted once: 4 splits make 6 pairs. With no splits the unsigned splits - 1
    // wraps, but multiplying by zero still gives 0.
    const std::int64_t pairs = static_cast<std::int64_t>(splits * (splits - 1) / 2);
    std::string text = "Tournament on " + settings.Scenario + ": " + std::to_string(splits) + " splits of step "
        + std::to_string(settings.Step) + ", " + std::to_string(pairs) + " pairs, up to "
        + std::to_string(settings.Runs) + " runs each\n";
    text += "Place   Toxic  Speed  Vitality    Rating         95% interval   Nash mass  alpha-Rank\n";
    // The first ten are taken as they stand, so the standings must come sorted best first.
    for (std::size_t r = 0; r < splits && r < 10; ++r) {
        const SplitStanding &s = standings.Splits[r];
        // A split whose best and worst rank differ gets a range: 2 and 4 read 2-4.
        const std::string place = s.RankBest == s.RankWorst ? std::to_string(s.RankBest)
                                                            : std::to_string(s.RankBest) + "-" + std::to_string(s.RankWorst);
        text += Padded(place, 5) + Padded(std::to_string(s.Point.Toxic), 8) + Padded(std::to_string(s.Point.Speed), 7)
            + Padded(std::to_string(s.Point.Vitality), 10);
        // A split without an identified rating gets words in place of numbers. They fill 31
        // characters, the 10 of the rating plus the 21 of the interval, so the last two columns
        // stay aligned.
        if (s.Status == Identified::Yes)
            text += Padded(Decimals(s.Rating, 1), 10)
                + Padded(Decimals(s.RatingLow, 1) + " ... " + Decimals(s.RatingHigh, 1), 21);
        else
            text += Padded(s.Status == Identified::Above ? "won every run against the rated"
                                                         : "lost every run to the rated", 31);
        text += Padded(Printed("%.4f", s.Nash), 12) + Padded(Printed("%.4f", s.AlphaRank), 12) + "\n";
    }
    text += "Ratings: Bradley-Terry, normal prior of " + Decimals(standings.PriorElo, 0)
        + " Elo, 95% intervals; places whose intervals overlap are given as a range\n";
    // The first string goes through snprintf and has to double its percent sign; the second is
    // appended as it is.
    text += Printed("Cyclic share of the log-odds: %.1f%% ", 100 * standings.CyclicShare)
        + "(0% a ranking, 100% a ring such as rock-paper-scissors)\n";
    const CircularTriads &t = standings.Triads;
    // A whole count is shown without decimals and a fractional one with two, 12 against 12.50. The
    // coefficient is one minus the share, so a share of 0.2 gives 0.800.
    text += "Circular triads: " + Decimals(t.Count, t.Count == std::floor(t.Count) ? 0 : 2) + " of at most "
        + Decimals(t.Most, 0) + Printed(" (coefficient of consistence %.3f", 1 - t.Share)
        + Printed("; as few by coin tosses: %.2g)\n", t.Chance);
    if (standings.Cycles.empty())
        text += "No cycle of three splits whose every edge is clear of 50% (racing's confidence sequence, 95% at every "
                "look).\n";
    else
        text += "Strongest cycles (each beats the next, every edge clear of 50% by racing's confidence sequence, 95% at "
                "every look):\n";
    // At most five cycles are listed, in the order the standings hold them.
    for (std::size_t c = 0; c < standings.Cycles.size() && c < 5; ++c) {
        const SplitCycle &cycle = standings.Cycles[c];
        // The first split is repeated at the end to close the ring. Strength is the margin above
        // one half, so 0.08 reads 58.0%.
        text += "  " + SplitText(cycle.Points[0]) + " > " + SplitText(cycle.Points[1]) + " > "
            + SplitText(cycle.Points[2]) + " > " + SplitText(cycle.Points[0])
            + Printed("  (weakest edge %.1f%%)", 100 * (0.5 + cycle.Strength)) + "\n";
    }
    const std::int64_t full = pairs * settings.Runs;
    text += "Runs played: " + std::to_string(runs);
    // A race without runs drops the whole comparison, since the ratio would divide by zero. Six
    // pairs of 200 runs make 1200, so 400 played are 3.0 times fewer.
    if (settings.Race && runs > 0)
        text += " of the " + std::to_string(full) + " a full tournament plays"
            + Printed(" (%.1f times fewer), racing", static_cast<double>(full) / static_cast<double>(runs));
    text += "\nBatch seed: " + std::to_string(settings.Seed) + " (engine " + std::to_string(int(settings.Rules)) + ")\n";
    // Callers that played nothing pass zero, as a merge does, and the line is left out.
    if (turns > 0)
        text += "Turns simulated: " + std::to_string(turns) + "\n";
    return text;
}

} // namespace ormic
