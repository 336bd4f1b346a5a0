#pragma once

// Engine 2's phases, each in two forms that give the same field to the bit:
// the portable one (turntwo.cpp), which is the definition, and one that
// works on 64 cells at a time with AVX-512 (turntwo_avx512.cpp), used when
// the processor has it. Each reads the model's Field and writes the phase's
// result into `next`, which starts as a copy of Field; `key` is the word the
// phase took from the generator.

#include <cstdint>

#include "model/model.h"

namespace ormic::turntwo {

void PortableToxic(const Model &m, std::uint64_t key, TGrid &next);
void PortableCrowding(const Model &m, std::uint64_t key, TGrid &next);
void PortableBreeding(const Model &m, std::uint64_t key, TGrid &next);

// Whether this build and this processor have the vector forms.
bool VectorAvailable();
void VectorToxic(const Model &m, std::uint64_t key, TGrid &next);
void VectorCrowding(const Model &m, std::uint64_t key, TGrid &next);
void VectorBreeding(const Model &m, std::uint64_t key, TGrid &next);

// A whole turn's phases on the model, each with its own key, as the three
// above one after another would play them: the vector form keeps the field
// framed from the first phase to the last.
void PortableTurn(Model &m);
void VectorTurn(Model &m);

} // namespace ormic::turntwo
