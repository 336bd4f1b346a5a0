#include "arena/runscsv.h"

#include "arena/csvfields.h"
#include "arena/error.h"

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

std::string Header(int strains)
{
    std::string header = "run,seed,outcome,winner,turn";
    for (int i = 1; i <= strains; ++i)
        header += ",count_" + std::to_string(i);
    return header;
}

} // namespace

std::string FormatRunsCsv(std::span<const RunResult> runs, int strains)
{
    std::string text = Header(strains) + '\n';
    for (const RunResult &r : runs) {
        text += std::to_string(r.Run) + ',' + std::to_string(r.Seed) + ',' + OutcomeName(r.End) + ',';
        if (r.End == Outcome::Victory)
            text += std::to_string(r.Winner + 1);
        text += ',' + std::to_string(r.Turn);
        for (const std::int32_t count : r.Counts)
            text += ',' + std::to_string(count);
        text += '\n';
    }
    return text;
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
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        const std::vector<std::string_view> fields = CsvFields(line);
        if (lineNumber == 1) {
            const int strains = static_cast<int>(fields.size()) - 5;
            if (strains < 1 || strains > MaxViruses || line != Header(strains))
                throw fail("not the header of a runs file (run,seed,outcome,winner,turn,count_1,...)");
            table.Strains = strains;
        }
        if (end == std::string_view::npos)
            throw fail("the last line does not end with a line break; was the file cut short?");
        if (lineNumber == 1)
            continue;
        if (static_cast<int>(fields.size()) != table.Strains + 5)
            throw fail(std::to_string(fields.size()) + " fields where the header has "
                       + std::to_string(table.Strains + 5));
        RunResult r;
        const auto run = WholeField<std::int64_t>(fields[0], 0, INT64_MAX);
        const auto seed = WholeField<std::uint64_t>(fields[1], 0, UINT64_MAX);
        const auto turn = WholeField<std::int32_t>(fields[4], 0, INT32_MAX);
        if (!run)
            throw fail("run \"" + std::string(fields[0]) + "\" is not a run number");
        if (!seed)
            throw fail("seed \"" + std::string(fields[1]) + "\" is not a seed");
        if (!turn)
            throw fail("turn \"" + std::string(fields[4]) + "\" is not a turn");
        r.Run = *run;
        r.Seed = *seed;
        r.Turn = *turn;
        if (fields[2] == "victory") {
            const auto winner = WholeField<int>(fields[3], 1, table.Strains);
            if (!winner)
                throw fail("winner \"" + std::string(fields[3]) + "\" is not a strain of the file");
            r.End = Outcome::Victory;
            r.Winner = *winner - 1;
        } else if (fields[2] == "extinct" || fields[2] == "limit") {
            if (!fields[3].empty())
                throw fail("a winner after an outcome other than victory");
            r.End = fields[2] == "extinct" ? Outcome::Extinct : Outcome::Limit;
        } else {
            throw fail("outcome \"" + std::string(fields[2]) + "\" is none of victory, extinct, limit");
        }
        for (int i = 0; i < table.Strains; ++i) {
            const auto count = WholeField<std::int32_t>(fields[static_cast<std::size_t>(5 + i)], 0, CellCount);
            if (!count)
                throw fail("count_" + std::to_string(i + 1) + " is not a number of cells 0 ... "
                           + std::to_string(CellCount));
            r.Counts.push_back(*count);
        }
        table.Runs.push_back(std::move(r));
    }
    if (lineNumber == 0)
        throw ArenaError(file + ": the file is empty");
    return table;
}

} // namespace ormic
