#pragma once

#include "arena/error.h"
#include "arena/runscsv.h"

#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// Reads a whole file of the arena's rows: the header, then one row a line,
// each through `parse`, which throws RunLineError. Every refusal is an
// ArenaError naming `file` and the line; `kind` names what the file should
// have been ("sweep", "pairs").
template <typename Row, typename Parse>
std::vector<Row> ParseCsvRows(std::string_view text, const std::string &file, std::string_view header,
                              const std::string &kind, Parse &&parse)
{
    std::vector<Row> rows;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        auto fail = [&](const std::string &what) {
            return ArenaError(file + ": line " + std::to_string(lineNumber) + ": " + what);
        };
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            throw fail("the line does not end: the file is cut short");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (lineNumber == 1) {
            if (line != header)
                throw fail("not a " + kind + " file: the header must be " + std::string(header));
            continue;
        }
        try {
            rows.push_back(parse(line));
        } catch (const RunLineError &e) {
            throw fail(e.what());
        }
    }
    if (lineNumber == 0)
        throw ArenaError(file + ": empty file, not a " + kind + " file");
    return rows;
}

} // namespace ormic
