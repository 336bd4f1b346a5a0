#pragma once

#include <cstdint>

namespace ormic {

// How a turn turns the rules into draws. Both play the same rules with the
// same odds; they differ in which draws decide an outcome, so a seed gives
// one game under engine 1 and another under engine 2.
//
// Engine 1 draws as the rules are written: a Random(n) for every die the
// rules roll, the direction bag included. Every run saved before engine 2
// existed was played by it, and replays only under it.
//
// Engine 2 draws once per decision the rules make (does this attack kill,
// does this cell die of crowding, where does this cell breed), each an
// exact draw with the rules' odds, from words that a cell's position names
// (see model/decisions.h): what the dice never decided is not rolled.
enum class Engine : std::uint8_t { One = 1, Two = 2 };

// The engine of new games: batches, sweeps and the window.
inline constexpr Engine NewGames = Engine::Two;

} // namespace ormic
