#pragma once

#include "model/model.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ormic {

// The version of the scenario format this program reads and writes.
inline constexpr int ScenarioFormat = 1;

// The largest side of a square of cells, as large as the brush can be.
inline constexpr int MaxSquareSize = 256;

// One strain. The parameters sum to at most 100; the rest is its reserve.
struct ScenarioVirus {
    int Toxic = 0;
    int Speed = 0;
    int Vitality = 0;
    TColor Color = 0;  // always resolved: the file's colour, or the list's colour in order
};

// A square of side Size whose top-left cell is (X, Y), 0-based, clipped to
// the field as the brush clips it. Virus is the 0-based table index.
struct ScenarioSquare {
    int Virus = 0;
    int X = 0;
    int Y = 0;
    int Size = 1;
};

// Count cells of the strain at uniformly random empty cells, drawn from the
// model's random source when the scenario is applied.
struct ScenarioRandom {
    int Virus = 0;
    int Count = 0;
};

using ScenarioCells = std::variant<ScenarioSquare, ScenarioRandom>;

// A starting setup: the strains, then the field as a whole (if given), then
// the cell entries in file order, later ones over earlier ones.
struct Scenario {
    std::vector<ScenarioVirus> Viruses;
    std::optional<TGrid> Field;  // model cell values: EmptyCell or a 0-based index
    std::vector<ScenarioCells> Cells;
};

// What is wrong with a scenario and where. Message() is the one line shown
// to the user, by the arena and the window alike: "file: place: what", the
// place left out where the fault is the file's as a whole.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(std::string file, std::string place, std::string what);

    const std::string &File() const { return file_; }
    const std::string &Place() const { return place_; }  // "line 3, column 14" or "viruses[2].speed"
    const std::string &What() const { return what_; }

private:
    std::string file_;
    std::string place_;
    std::string what_;
};

// Reads and checks a scenario; throws ScenarioError. `file` names the source
// in messages.
Scenario ParseScenario(std::string_view text, const std::string &file);
Scenario ReadScenario(const std::filesystem::path &path);

// The JSON text of a scenario: the strains with their colour names, the
// field when it has one, then the cell entries.
std::string FormatScenario(const Scenario &scenario);

// Writes the file whole or not at all (a temporary file beside it, then a
// rename); throws ScenarioError when it cannot.
void WriteScenario(const std::filesystem::path &path, const Scenario &scenario);

// The model's strains and its field as they stand, as a window saves them.
Scenario ScenarioOf(const Model &model);

// Sets the model up from the scenario: the table becomes the scenario's
// strains (Turn 0, no counts), the field the scenario's; random cells are
// drawn from the model's random source, and nothing else is drawn. Throws
// ScenarioError, the model left untouched (its random source included), when
// a random entry asks for more cells than are empty, or when a scenario built
// in code holds values the reader would have refused.
void ApplyScenario(const Scenario &scenario, Model &model, const std::string &file);

} // namespace ormic
