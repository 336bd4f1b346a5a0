#pragma once

#include <cstdint>

namespace ormic {

// Round(num / den) to the nearest integer, ties to even, on the exact
// quotient; den must be positive. Integer arithmetic, because a floating
// point quotient can land on the wrong side of a half.
constexpr std::int64_t RoundDiv(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {  // floor division, so the rest is in [0, den)
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return q;
}

// Ceil(num / den) on the exact quotient; den must be positive.
constexpr std::int64_t CeilDiv(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    if (num % den > 0)
        ++q;
    return q;
}

} // namespace ormic
