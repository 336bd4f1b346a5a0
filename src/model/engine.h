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

class Model;

// One engine in one form: its three phases, each of which turns the model's
// Field into the next one and draws from its generator. A model picks its
// form once, when it is made.
struct EngineForm {
    Engine Id;
    const char *Name;
    void (*Poison)(Model &);
    void (*Crowding)(Model &);
    void (*Breeding)(Model &);
    void (*Turn)(Model &);  // the three phases, one after another
};

extern const EngineForm EngineOne;
// Engine 2's two forms give the same field to the bit: the portable one is
// the definition, the vector one (AVX-512) works on 64 cells at a time and
// may only be played where VectorFormAvailable().
extern const EngineForm EngineTwoPortable;
extern const EngineForm EngineTwoVector;
bool VectorFormAvailable();

// The form that plays `engine` here: engine 2's vector form where the
// processor has it.
const EngineForm &FormOf(Engine engine);

} // namespace ormic
