#pragma once

#include "scenario/scenario.h"

#include <QString>

#include <cstdint>

namespace ormic {

// The counts and sizes the arena's sessions tell, in the chosen language.
QString CountText(std::int64_t count);                // "1 200"
QString RunsText(std::int64_t count);                 // "1 200 прогонов"
QString PairsText(std::int64_t count);                // "21 пара"
QString BytesText(std::uintmax_t bytes);              // "4,5 ГБ"
QString DurationText(double seconds);                 // "16,2 с"

// What the tab says of the setup it would play: "Поле до первого хода: 2
// вируса, 6 клеток", or the field as it stands after turns were played.
QString SetupText(const Scenario &setup, bool beforeTurns);

// Whether the setup can be played at all; if not, the reason is reported.
bool Playable(const Scenario &setup);

} // namespace ormic
