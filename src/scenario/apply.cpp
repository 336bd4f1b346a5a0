// Setting a model up from a scenario.
#include "scenario/scenario.h"

#include <algorithm>

namespace ormic {

namespace {

// Scenarios built in code skip the reader's checks; these keep such a
// scenario from breaking the model's invariants.
void Check(const Scenario &scenario, const std::string &file)
{
    const int count = static_cast<int>(scenario.Viruses.size());
    if (count < 1 || count > MaxViruses)
        throw ScenarioError(file, "viruses", "must hold 1 to " + std::to_string(MaxViruses) + " strains");
    for (int i = 0; i < count; ++i) {
        const ScenarioVirus &v = scenario.Viruses[i];
        const bool valid = v.Toxic >= 0 && v.Speed >= 0 && v.Vitality >= 0 && v.Toxic + v.Speed + v.Vitality <= 100;
        if (!valid)
            throw ScenarioError(file, "viruses[" + std::to_string(i) + "]",
                                "the parameters must be 0 to 100 and sum to at most 100");
    }
    if (scenario.Field)
        for (const std::uint8_t c : *scenario.Field)
            if (c != EmptyCell && c >= count)
                throw ScenarioError(file, "field", "a cell holds a virus that does not exist");
    for (std::size_t i = 0; i < scenario.Cells.size(); ++i) {
        const int virus = std::visit([](const auto &entry) { return entry.Virus; }, scenario.Cells[i]);
        const auto *random = std::get_if<ScenarioRandom>(&scenario.Cells[i]);
        if (virus < 0 || virus >= count || (random && random->Count < 0))
            throw ScenarioError(file, "cells[" + std::to_string(i) + "]", "an entry out of range");
    }
}

// The square's cells inside the field, as the brush seeds them.
void PlaceSquare(TGrid &field, const ScenarioSquare &square)
{
    const int x2 = std::min(square.X + square.Size, FieldSize);
    const int y2 = std::min(square.Y + square.Size, FieldSize);
    for (int x = std::max(square.X, 0); x < x2; ++x)
        for (int y = std::max(square.Y, 0); y < y2; ++y)
            field[CellIndex(x, y)] = static_cast<std::uint8_t>(square.Virus);
}

// The draw, which the window must replay exactly: list the empty cells in
// scan order (x outer, y inner); then Count times, k = Random(remaining)
// picks the k-th listed cell for the strain, and the last listed cell takes
// its place in the list, which shrinks by one. So each entry draws exactly
// Count numbers and nothing else is ever drawn. Returns the number of empty
// cells found; when that is fewer than Count, nothing is placed or drawn.
int PlaceRandom(TGrid &field, const ScenarioRandom &random, RandomSource &rng)
{
    std::array<std::uint16_t, CellCount> empty;
    int remaining = 0;
    for (int i = 0; i < CellCount; ++i)
        if (field[i] == EmptyCell)
            empty[remaining++] = static_cast<std::uint16_t>(i);
    const int found = remaining;
    if (random.Count > found)
        return found;
    for (int n = 0; n < random.Count; ++n) {
        const int k = rng.Random(remaining);
        field[empty[k]] = static_cast<std::uint8_t>(random.Virus);
        empty[k] = empty[--remaining];
    }
    return found;
}

} // namespace

void ApplyScenario(const Scenario &scenario, Model &model, const std::string &file)
{
    Check(scenario, file);
    TGrid field;
    if (scenario.Field)
        field = *scenario.Field;
    else
        field.fill(EmptyCell);
    RandomSource rng = model.Rng;  // committed only when every entry fits
    for (std::size_t i = 0; i < scenario.Cells.size(); ++i) {
        if (const auto *square = std::get_if<ScenarioSquare>(&scenario.Cells[i])) {
            PlaceSquare(field, *square);
            continue;
        }
        const auto &random = std::get<ScenarioRandom>(scenario.Cells[i]);
        const int empty = PlaceRandom(field, random, rng);
        if (empty < random.Count)
            throw ScenarioError(file, "cells[" + std::to_string(i) + "].random",
                                "asks for " + std::to_string(random.Count) + " random cells, but only "
                                    + std::to_string(empty) + " cells are empty");
    }

    model.Viruses.clear();
    for (const ScenarioVirus &v : scenario.Viruses) {
        TVirus virus;
        virus.Color = v.Color;
        virus.Toxic = static_cast<std::uint8_t>(v.Toxic);
        virus.Speed = static_cast<std::uint8_t>(v.Speed);
        virus.Vitality = static_cast<std::uint8_t>(v.Vitality);
        virus.PointsLeft = 100 - v.Toxic - v.Speed - v.Vitality;
        model.Viruses.push_back(virus);
    }
    model.VirusCount = static_cast<std::uint8_t>(scenario.Viruses.size());
    model.Turn = 0;
    model.AliveCount = 0;
    model.Field = field;
    model.CopyFieldToNext();
    model.Rng = std::move(rng);
}

} // namespace ormic
