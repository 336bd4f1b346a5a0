// Writing a scenario as readable JSON, and taking one from a model.
#include "scenario/scenario.h"

#include "model/colors.h"

#include <sstream>

namespace ormic {

namespace {

// Turns a Scenario into JSON text and takes a Scenario from a Model's strains and field.
// FormatScenario writes the strains, the field and the cell entries in that order; List supplies
// the brackets and commas while a callback makes the text of each item. Indexes and coordinates
// are 0-based in memory and go out 1-based, the form ParseScenario expects back.
std::string VirusLine(const ScenarioVirus &v, std::size_t i)
{
    const char *color = VirusColorName(v.Color);
    // The file name is left empty because it is not known here; WriteScenario catches the error
    // and puts the name in.
    if (!color)
        throw ScenarioError("", "viruses[" + std::to_string(i) + "].color",
                            "the colour " + std::to_string(v.Color) + " is none of the virus colours");
    std::ostringstream out;
    out << "{\"toxic\": " << v.Toxic << ", \"speed\": " << v.Speed << ", \"vitality\": " << v.Vitality
        << ", \"color\": \"" << color << "\"}";
    return out.str();
}

// A cell entry with the file's 1-based coordinates and strain numbers.
std::string CellsLine(const ScenarioCells &entry)
{
    std::ostringstream out;
    if (const auto *square = std::get_if<ScenarioSquare>(&entry)) {
        out << "{\"virus\": " << square->Virus + 1 << ", \"x\": " << square->X + 1 << ", \"y\": " << square->Y + 1;
        // A side of 1 is left out, as the reader takes 1 when the key is missing.
        if (square->Size != 1)
            out << ", \"size\": " << square->Size;
    } else {
        const auto &random = std::get<ScenarioRandom>(entry);
        out << "{\"virus\": " << random.Virus + 1 << ", \"random\": " << random.Count;
    }
    out << "}";
    return out.str();
}

// Writes the lines of a list, one per item, separated by commas.
template <typename Items, typename Line>
void List(std::ostringstream &out, const char *key, const Items &items, Line line, bool more)
{
    out << "  \"" << key << "\": [\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        out << "    " << line(i) << (i + 1 < items.size() ? ",\n" : "\n");
    // JSON allows no comma after the last member, so the caller tells whether another list
    // follows.
    out << "  ]" << (more ? ",\n" : "\n");
}

} // namespace

std::string FormatScenario(const Scenario &scenario)
{
    std::ostringstream out;
    out << "{\n  \"ormic\": " << ScenarioFormat << ",\n";
    const bool cells = !scenario.Cells.empty();
    List(out, "viruses", scenario.Viruses, [&](std::size_t i) { return VirusLine(scenario.Viruses[i], i); },
         scenario.Field || cells);
    if (scenario.Field) {
        const TGrid &field = *scenario.Field;
        // Just the length of this array counts: List passes row numbers and the callback reads the
        // field itself.
        const std::array<int, FieldSize> rows{};
        List(out, "field", rows, [&](std::size_t y) {
            std::string row = "[";
            for (int x = 0; x < FieldSize; ++x) {
                const std::uint8_t c = field[CellIndex(x, static_cast<int>(y))];
                // 0 is taken by the empty cell, so index 0 goes out as 1 and index 2 as 3.
                row += (x ? ", " : "") + std::to_string(c == EmptyCell ? 0 : c + 1);
            }
            return row + "]";
        }, cells);
    }
    if (cells)
        List(out, "cells", scenario.Cells, [&](std::size_t i) { return CellsLine(scenario.Cells[i]); }, false);
    out << "}\n";
    return out.str();
}

Scenario ScenarioOf(const Model &model)
{
    Scenario scenario;
    for (int i = 0; i < model.VirusCount; ++i) {
        const TVirus &v = model.Viruses[i];
        scenario.Viruses.push_back({v.Toxic, v.Speed, v.Vitality, v.Color});
    }
    // Cells stays empty, since the field already holds what stands on it.
    scenario.Field = model.Field;
    return scenario;
}

} // namespace ormic
