#pragma once

// Small helpers for checking the turn's rules draw by draw.

#include <QList>

#include <functional>
#include <initializer_list>
#include <vector>

#include "model/model.h"

namespace ormic::test {

inline std::uint8_t AddTestVirus(Model &m, int toxic, int speed, int vitality)
{
    TVirus v;
    v.Toxic = static_cast<std::uint8_t>(toxic);
    v.Speed = static_cast<std::uint8_t>(speed);
    v.Vitality = static_cast<std::uint8_t>(vitality);
    v.PointsLeft = 100 - toxic - speed - vitality;
    m.Viruses.push_back(v);
    return m.VirusCount++;
}

// The phases of a turn one at a time, as the model's engine plays them.
inline void ToxicStep(Model &m) { m.Form().Poison(m); }
inline void VitalityStep(Model &m) { m.Form().Crowding(m); }
inline void BreedStep(Model &m) { m.Form().Breeding(m); }

inline void FillField(Model &m, std::uint8_t v)
{
    m.Field.fill(v);
    m.CopyFieldToNext();
}

// Runs `step` on scripted draws and returns the n of every draw it made, so
// a test can compare the count and the ranges with the script.
inline std::vector<int> RunScripted(Model &m, const std::vector<int> &script, const std::function<void()> &step)
{
    std::vector<int> drawn;
    m.Rng.Script(script);
    m.Rng.Record(&drawn);
    step();
    m.Rng.Record(nullptr);
    return drawn;
}

inline std::vector<int> ToVector(const QList<int> &list) { return {list.begin(), list.end()}; }

inline std::vector<int> Repeated(int value, int times) { return std::vector<int>(times, value); }

inline std::vector<int> Joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Draws of a bag emptied by always taking slot 1, with no neighbour counted.
inline const std::vector<int> FirstSlotEightTimes = Repeated(0, 8);
inline const std::vector<int> BagSizes{8, 7, 6, 5, 4, 3, 2, 1};

} // namespace ormic::test
