/*
 * Writes runs as CSV and reads them back strictly, refusing a line whose fields disagree with each
 * other. The whole-text parser and the file reader both compare the header with the one RunsHeader
 * builds, then give each further line to ParseRunLine and add the file and line number to its
 * errors. Neither calls CheckRunAgainst, which needs the batch's engine, seed and limit, so a
 * caller that knows the batch must call it for each run.
 */
#include "arena/runscsv.h"

#include "arena/csvfields.h"
#include "arena/error.h"
#include "files/files.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace ormic {

namespace {

const char *OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Victory:
        return "victory";
    case Outcome::Extinct:
        return "extinct";
    case Outcome::Limit:
        break;
    }
    return "limit";
}

} // namespace

// Five fixed fields, then one per strain: two strains give seven fields. The readers get the
// strain count back by taking 5 from the number of fields, so a new fixed column must change that
// number everywhere.
std::string RunsHeader(int strains)
{
    std::string header = "run,seed,outcome,winner,turn";
    for (int i = 1; i <= strains; ++i)
        header += ",count_" + std::to_string(i);
    return header;
}

std::string FormatRunLine(const RunResult &r)
{
    std::string line = std::to_string(r.Run) + ',' + std::to_string(r.Seed) + ',' + OutcomeName(r.End) + ',';
    // Without a victory the winner field stays empty but keeps its comma, as in "limit,,99", so
    // the later fields do not shift. Winner 0 is written as 1.
    if (r.End == Outcome::Victory)
        line += std::to_string(r.Winner + 1);
    line += ',' + std::to_string(r.Turn);
    for (const std::int32_t count : r.Counts)
        line += ',' + std::to_string(count);
    return line;
}

std::string FormatRunsCsv(std::span<const RunResult> runs, int strains)
{
    std::string text = RunsHeader(strains) + '\n';
    for (const RunResult &r : runs)
        text += FormatRunLine(r) + '\n';
    return text;
}

RunResult ParseRunLine(std::string_view line, int strains)
{
    const std::vector<std::string_view> fields = CsvFields(line);
    // Checked before any field is read, since the fixed indexes 0 to 4 and the counts from 5 on
    // rely on it.
    if (static_cast<int>(fields.size()) != strains + 5)
        throw RunLineError(std::to_string(fields.size()) + " fields where the header has " + std::to_string(strains + 5));
    RunResult r;
    const auto run = WholeField<std::int64_t>(fields[0], 0, MaxRuns - 1);
    const auto seed = WholeField<std::uint64_t>(fields[1], 0, UINT64_MAX);
    // The last turn of a run is its limit less one, so even a limit of INT32_MAX ends at INT32_MAX
    // - 1.
    const auto turn = WholeField<std::int32_t>(fields[4], 0, INT32_MAX - 1);
    if (!run)
        throw RunLineError("run \"" + std::string(fields[0]) + "\" is not a run number");
    if (!seed)
        throw RunLineError("seed \"" + std::string(fields[1]) + "\" is not a seed");
    if (!turn)
        throw RunLineError("turn \"" + std::string(fields[4]) + "\" is not a turn");
    r.Run = *run;
    r.Seed = *seed;
    r.Turn = *turn;
    if (fields[2] == "victory") {
        const auto winner = WholeField<int>(fields[3], 1, strains);
        if (!winner)
            throw RunLineError("winner \"" + std::string(fields[3]) + "\" is not a strain of the file");
        r.End = Outcome::Victory;
        r.Winner = *winner - 1;
    } else if (fields[2] == "extinct" || fields[2] == "limit") {
        // Winner keeps its default of -1 on this path, as a played run without a victory has it.
        if (!fields[3].empty())
            throw RunLineError("a winner after an outcome other than victory");
        r.End = fields[2] == "extinct" ? Outcome::Extinct : Outcome::Limit;
    } else {
        throw RunLineError("outcome \"" + std::string(fields[2]) + "\" is none of victory, extinct, limit");
    }
    std::int32_t cells = 0;
    int alive = 0;
    for (int i = 0; i < strains; ++i) {
        const auto count = WholeField<std::int32_t>(fields[static_cast<std::size_t>(5 + i)], 0, CellCount);
        if (!count)
            throw RunLineError("count_" + std::to_string(i + 1) + " is not a number of cells 0 ... "
                               + std::to_string(CellCount));
        r.Counts.push_back(*count);
        cells += *count;
        alive += *count > 0 ? 1 : 0;
    }
    // What the census makes of the counts: a victory leaves its winner
    // alone, extinction nobody, and the limit stops two or more.
    if (cells > CellCount)
        throw RunLineError("the counts add up to more than the field's " + std::to_string(CellCount) + " cells");
    // One strain alive and a count above 0 for the winner together mean that they are the same
    // strain. With counts 0,7,0 the winner field 2 gives index 1 and passes, while 1 gives index
    // 0, whose count is 0, and is refused.
    if (r.End == Outcome::Victory && (alive != 1 || r.Counts[static_cast<std::size_t>(r.Winner)] == 0))
        throw RunLineError("a victory where the winner is not the one strain left");
    if (r.End == Outcome::Extinct && alive != 0)
        throw RunLineError("every strain extinct, but a count is not 0");
    if (r.End == Outcome::Limit && alive < 2)
        throw RunLineError("the turn limit reached with fewer than two strains left, which the census calls otherwise");
    return r;
}

// The seed is worked out again from the run's own number, so a line with either of the two
// altered, or taken from a batch with other seeds, does not match.
void CheckRunAgainst(const RunResult &r, Engine engine, std::uint64_t batchSeed, std::int32_t turnLimit)
{
    if (r.Seed != RunSeed(engine, batchSeed, r.Run))
        throw RunLineError("run " + std::to_string(r.Run) + " has seed " + std::to_string(r.Seed)
                           + ", but the batch gives it " + std::to_string(RunSeed(engine, batchSeed, r.Run)));
    if (r.Turn >= turnLimit)
        throw RunLineError("run " + std::to_string(r.Run) + " ends at turn " + std::to_string(r.Turn)
                           + ", past the limit of " + std::to_string(turnLimit) + " turns");
    // Holds for a frozen field too, since the runner sets the turn of such a run to the last one.
    // With a limit of 100, a victory may come at turns 0 to 99, but the limit only at 99.
    if (r.End == Outcome::Limit && r.Turn != turnLimit - 1)
        throw RunLineError("run " + std::to_string(r.Run) + " reached the limit at turn " + std::to_string(r.Turn)
                           + ", not at its last turn " + std::to_string(turnLimit - 1));
}

// Binary mode keeps the bytes as they are, so a header ending in a carriage return and a line feed
// does not match.
RunsReader::RunsReader(const std::filesystem::path &path) : in_(path, std::ios::binary), name_(path.string())
{
    std::error_code ec;
    // A directory is asked for by itself because some platforms let a stream open one. The error
    // code keeps that question from throwing.
    if (std::filesystem::is_directory(path, ec) || !in_)
        ReadWholeFile(path);  // says why it cannot be read
    std::string header;
    if (!std::getline(in_, header) && in_.bad())
        throw FileError(name_ + ": cannot read the file", true);
    // Only a file without a byte gets here: one that starts with a line break also gives an empty
    // header, but has not reached its end, and fails the header check.
    if (header.empty() && in_.eof())
        throw ArenaError(name_ + ": the file is empty");
    const int strains = static_cast<int>(CsvFields(header).size()) - 5;
    if (strains < 1 || strains > MaxViruses || header != RunsHeader(strains))
        throw ArenaError(name_ + ": line 1: not the header of a runs file (run,seed,outcome,winner,turn,count_1,...)");
    // getline sets the end-of-file flag only when it runs out of text before finding a line break,
    // so the flag after a successful read means an unfinished line.
    if (in_.eof())
        throw ArenaError(name_ + ": line 1: the last line does not end with a line break; was the file cut short?");
    strains_ = strains;
}

std::optional<RunResult> RunsReader::Next()
{
    std::string line;
    if (!std::getline(in_, line)) {
        if (in_.bad())
            throw FileError(name_ + ": cannot read the file", true);
        return std::nullopt;
    }
    ++line_;
    auto fail = [&](const std::string &what) {
        return ArenaError(name_ + ": line " + std::to_string(line_) + ": " + what);
    };
    // Refused before parsing, because a cut line can still look whole: a last count of 120 cut to
    // 12 is a number too.
    if (in_.eof())
        throw fail("the last line does not end with a line break; was the file cut short?");
    try {
        return ParseRunLine(line, strains_);
    } catch (const RunLineError &e) {
        throw fail(e.what());
    }
}

RunsTable ParseRunsCsv(std::string_view text, const std::string &file)
{
    RunsTable table;
    int lineNumber = 0;
    auto fail = [&](const std::string &what) -> ArenaError {
        return ArenaError(file + ": line " + std::to_string(lineNumber) + ": " + what);
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        // The line is a view into the caller's text. Without a line break, end is npos and the
        // view takes all that is left.
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // The header is compared before the line break is looked for, so text of another kind is
        // reported as such and not as a file cut short.
        if (lineNumber == 1) {
            const int strains = static_cast<int>(CsvFields(line).size()) - 5;
            if (strains < 1 || strains > MaxViruses || line != RunsHeader(strains))
                throw fail("not the header of a runs file (run,seed,outcome,winner,turn,count_1,...)");
            table.Strains = strains;
        }
        if (end == std::string_view::npos)
            throw fail("the last line does not end with a line break; was the file cut short?");
        if (lineNumber == 1)
            continue;
        try {
            table.Runs.push_back(ParseRunLine(line, table.Strains));
        } catch (const RunLineError &e) {
            throw fail(e.what());
        }
    }
    // The loop never ran, which happens only for empty text.
    if (lineNumber == 0)
        throw ArenaError(file + ": the file is empty");
    return table;
}

} // namespace ormic
