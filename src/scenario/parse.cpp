// Reading a scenario: JSON syntax first, then every key, type and range,
// each fault reported with the path of the value at fault.
#include "scenario/scenario.h"

#include "model/colors.h"
#include "scenario/document.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace ormic {

namespace {

using nlohmann::json;
using scenariojson::Path;

// Turns JSON text into a checked Scenario, or throws a ScenarioError at the first fault found.
// ParseScenario has the text read into a JSON tree, settles the format version, then lets a Reader
// check the strains, the field and the cell entries. The strains must come first, because their
// number bounds the strain numbers in the other two. Each check is handed the Path of its value,
// so that Fail can say where the fault lies, and strain numbers and coordinates leave here
// 0-based.
std::string Described(const json &value)
{
    if (value.is_number_float())
        return value.dump();
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.dump();
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return value.dump();
    }
}

// Holds the checks and the file name their errors carry. Its methods either return a good value or
// leave through Fail, so callers go on without testing for failure.
class Reader {
public:
    explicit Reader(const std::string &file) : file_(file) {}

    [[noreturn]] void Fail(const Path &where, const std::string &what) const
    {
        throw ScenarioError(file_, where.Text(), what);
    }

    // The object at `where`, with every key one of `known`.
    const json &Object(const json &value, const Path &where, std::initializer_list<const char *> known) const
    {
        if (!value.is_object())
            Fail(where, "must be an object, not " + Described(value));
        // A misspelt optional key, such as a wrong form of "size", would otherwise be passed over
        // and its default used unnoticed.
        for (const auto &item : value.items()) {
            bool found = false;
            for (const char *k : known)
                found = found || item.key() == k;
            if (!found)
                Fail(where.Key(item.key()), "unknown key");
        }
        return value;
    }

    // The error carries the path of the object, as a missing value has no place of its own. Call
    // it after Object, so that the value searched is known to be an object.
    const json &Member(const json &object, const Path &where, const char *key) const
    {
        const auto it = object.find(key);
        if (it == object.end())
            Fail(where, std::string("the key \"") + key + "\" is missing");
        return *it;
    }

    // Both bounds are included. They must fit an int for the last cast to keep the value, and high
    // must not be negative, since it is also compared as unsigned.
    int Whole(const json &value, const Path &where, std::int64_t low, std::int64_t high) const
    {
        const std::string range = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        // This holds for signed and unsigned integers but not for floats, so 5.0 is refused
        // although its value is whole.
        if (!value.is_number_integer())
            Fail(where, "must be " + range + ", not " + Described(value));
        // Unsigned values can lie beyond the signed range, so they are compared apart.
        const bool inside = value.is_number_unsigned()
                                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                      && static_cast<std::int64_t>(value.get<std::uint64_t>()) >= low
                                : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
        if (!inside)
            Fail(where, value.dump() + " is out of range: must be " + range);
        return static_cast<int>(value.get<std::int64_t>());
    }

    const json &Array(const json &value, const Path &where) const
    {
        if (!value.is_array())
            Fail(where, "must be an array, not " + Described(value));
        return value;
    }

    // A strain's number as the file writes it (1 ... count), as a 0-based index.
    int VirusNumber(const json &value, const Path &where, int count) const
    {
        if (!value.is_number_integer())
            Fail(where, "must be a virus number, not " + Described(value));
        // The JSON parser stores integers without a minus sign as unsigned, so a negative number
        // fails the first test. With 3 strains, 1 to 3 pass and become 0 to 2, while 0 and 4 are
        // refused.
        const bool exists = value.is_number_unsigned() && value.get<std::uint64_t>() >= 1
                            && value.get<std::uint64_t>() <= std::uint64_t(count);
        if (!exists)
            Fail(where, "virus " + value.dump() + " does not exist: the strains are numbered 1 to "
                            + std::to_string(count));
        return value.get<int>() - 1;
    }

    std::vector<ScenarioVirus> Viruses(const json &list, const Path &where) const
    {
        Array(list, where);
        if (list.empty())
            Fail(where, "there must be at least one strain");
        if (list.size() > std::size_t(MaxViruses))
            Fail(where, std::to_string(list.size()) + " strains: at most " + std::to_string(MaxViruses)
                            + " can take part");
        std::vector<ScenarioVirus> viruses;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Path at = where.Index(i);
            const json &v = Object(list[i], at, {"toxic", "speed", "vitality", "color"});
            ScenarioVirus virus;
            virus.Toxic = Whole(Member(v, at, "toxic"), at.Key("toxic"), 0, 100);
            virus.Speed = Whole(Member(v, at, "speed"), at.Key("speed"), 0, 100);
            virus.Vitality = Whole(Member(v, at, "vitality"), at.Key("vitality"), 0, 100);
            // Each part is already at most 100, so the sum cannot overflow. 40, 30 and 30 make 100
            // and pass; 40, 40 and 30 make 110, and the error names the strain as a whole because
            // no single key is at fault.
            const int sum = virus.Toxic + virus.Speed + virus.Vitality;
            if (sum > 100)
                Fail(at, "toxic + speed + vitality is " + std::to_string(sum) + ", more than 100");
            // Without a colour of its own, strain i takes colour i of the list, round and round.
            virus.Color = VirusColors[i % VirusColors.size()].Value;
            if (const auto c = v.find("color"); c != v.end()) {
                if (!c->is_string())
                    Fail(at.Key("color"), "must be a colour name, not " + Described(*c));
                const auto color = VirusColorNamed(c->get<std::string>());
                if (!color) {
                    std::string names;
                    for (const NamedColor &n : VirusColors)
                        names += std::string(names.empty() ? "" : ", ") + n.Name;
                    // The last argument of dump escapes non-ASCII characters, so a strange name in
                    // the file cannot put them into the message.
                    Fail(at.Key("color"), "unknown colour " + c->dump(-1, ' ', true) + ": must be one of " + names);
                }
                virus.Color = *color;
            }
            viruses.push_back(virus);
        }
        return viruses;
    }

    // 50 rows (y) of 50 numbers (x): 0 for an empty cell, else a strain's number.
    TGrid Field(const json &rows, const Path &where, int count) const
    {
        Array(rows, where);
        if (rows.size() != std::size_t(FieldSize))
            Fail(where, "must have " + std::to_string(FieldSize) + " rows, not " + std::to_string(rows.size()));
        TGrid grid;
        for (int y = 0; y < FieldSize; ++y) {
            const Path row = where.Index(y);
            Array(rows[y], row);
            if (rows[y].size() != std::size_t(FieldSize))
                Fail(row, "must have " + std::to_string(FieldSize) + " numbers, not " + std::to_string(rows[y].size()));
            for (int x = 0; x < FieldSize; ++x) {
                const json &cell = rows[y][x];
                // The type is tested first because a JSON 0.0 also compares equal to 0; it goes to
                // VirusNumber instead and is refused there.
                const bool empty = cell.is_number_integer() && cell == 0;
                grid[CellIndex(x, y)] = empty ? EmptyCell
                                              : static_cast<std::uint8_t>(VirusNumber(cell, row.Index(x), count));
            }
        }
        return grid;
    }

    // The list may be empty, and entries keep their order, which matters because later ones go
    // over earlier ones. Strain numbers are checked against count, the number of strains just
    // read.
    std::vector<ScenarioCells> Cells(const json &list, const Path &where, int count) const
    {
        Array(list, where);
        std::vector<ScenarioCells> cells;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Path at = where.Index(i);
            const json &c = Object(list[i], at, {"virus", "x", "y", "size", "random"});
            const int virus = VirusNumber(Member(c, at, "virus"), at.Key("virus"), count);
            // The key "random" alone decides the kind of entry. A square's keys beside it are
            // refused rather than ignored, as the entry could be meant either way.
            if (c.contains("random")) {
                for (const char *square : {"x", "y", "size"})
                    if (c.contains(square))
                        Fail(at, std::string("\"random\" and \"") + square + "\" do not go together");
                // The limit is the size of the whole field; whether enough cells are empty is
                // found out when the scenario is applied.
                cells.push_back(ScenarioRandom{virus, Whole(c["random"], at.Key("random"), 1, CellCount)});
                continue;
            }
            // With both coordinates missing the message offers both kinds of entry. With one
            // missing, Member below names that one.
            if (!c.contains("x") && !c.contains("y"))
                Fail(at, "needs \"x\" and \"y\", or \"random\"");
            ScenarioSquare square{virus, 0, 0, 1};
            // The file counts from 1, so 1 becomes 0 and FieldSize becomes FieldSize - 1. Only the
            // corner has to lie on the field; the square may reach past the edge.
            square.X = Whole(Member(c, at, "x"), at.Key("x"), 1, FieldSize) - 1;
            square.Y = Whole(Member(c, at, "y"), at.Key("y"), 1, FieldSize) - 1;
            if (c.contains("size"))
                square.Size = Whole(c["size"], at.Key("size"), 1, MaxSquareSize);
            cells.push_back(square);
        }
        return cells;
    }

private:
    // A reference, not a copy: the string must outlive the Reader, as it does within
    // ParseScenario.
    const std::string &file_;
};

} // namespace

Scenario ParseScenario(std::string_view text, const std::string &file)
{
    const json root = scenariojson::ReadDocument(text, file);
    const Reader read(file);
    const Path top;
    if (!root.is_object())
        read.Fail(top, "not a scenario: the file must hold a JSON object, not " + Described(root));
    // The version comes first: a later version may well have keys this one does not know.
    const auto version = root.find("ormic");
    if (version == root.end())
        read.Fail(top, "not an Ormic scenario: the key \"ormic\" (the format version) is missing");
    if (version->is_number_integer() && *version > ScenarioFormat)
        read.Fail(top.Key("ormic"), "format version " + version->dump() + " is later than this program reads ("
                                        + std::to_string(ScenarioFormat) + ")");
    // With equal bounds one version alone passes. A later whole number has its own message above;
    // 0 or a string such as "1" is refused here.
    read.Whole(*version, top.Key("ormic"), ScenarioFormat, ScenarioFormat);
    // Member does not test that it has an object; for the root this was done at the start, so this
    // call is for the unknown keys.
    read.Object(root, top, {"ormic", "viruses", "field", "cells"});

    Scenario scenario;
    scenario.Viruses = read.Viruses(read.Member(root, top, "viruses"), top.Key("viruses"));
    const int count = static_cast<int>(scenario.Viruses.size());
    // Without the key Field stays unset, which is not the same as a field given with zeros
    // throughout.
    if (const auto field = root.find("field"); field != root.end())
        scenario.Field = read.Field(*field, top.Key("field"), count);
    if (const auto cells = root.find("cells"); cells != root.end())
        scenario.Cells = read.Cells(*cells, top.Key("cells"), count);
    return scenario;
}

} // namespace ormic
