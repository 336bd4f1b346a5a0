#include "model/model.h"

#include <cassert>
#include <cmath>

namespace ormic {

namespace {

// Round(k * x) to the nearest integer, ties to even, on the exact value of
// the product. x is a double m * 2^e with a 53-bit m, so k * m fits in 64
// bits for k < 2^11 and the rounding is done in integers: no dependence on
// how wide the compiler's long double is.
int RoundProduct(int k, double x)
{
    int exp = 0;
    const double f = std::frexp(x, &exp);  // x = f * 2^exp, 0.5 <= f < 1
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int shift = 53 - exp;  // x = m / 2^shift
    const std::uint64_t product = static_cast<std::uint64_t>(k) * m;
    assert(shift > 0 && shift < 64);
    std::uint64_t quotient = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (quotient & 1) != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

} // namespace

Split SplitPoints(int a, int b, int c)
{
    // Three zero draws have no proportion; split evenly, as equal draws do.
    if (a + b + c == 0)
        a = b = c = 1;
    const double x = 70.0 / (a + b + c);
    const int toxic = RoundProduct(a, x);
    const int speed = RoundProduct(b, x) + 10;
    return {toxic, speed, 100 - toxic - speed};
}

void Model::ClearField()
{
    Field.fill(EmptyCell);
    NextField = Field;
}

int Model::AddVirus(std::span<const TColor> palette)
{
    assert(!palette.empty() && VirusCount < Viruses.size());
    const int a = Random(100);
    const int b = Random(100);
    const int c = Random(100);
    const Split split = SplitPoints(a, b, c);
    const int k = Random(static_cast<int>(palette.size()));

    TVirus &v = Viruses[VirusCount];
    v = TVirus{};
    v.Color = palette[k];
    v.Toxic = static_cast<std::uint8_t>(split.Toxic);
    v.Speed = static_cast<std::uint8_t>(split.Speed);
    v.Vitality = static_cast<std::uint8_t>(split.Vitality);
    v.BornTurn = Turn;
    ++VirusCount;
    return VirusCount;
}

CensusResult Model::PlayTurn()
{
    form_->Turn(*this);
    const CensusResult census = CountViruses();
    ++Turn;
    return census;
}

void Model::EraseVirusCells(std::uint8_t v)
{
    for (auto &cell : Field)
        if (cell == v)
            cell = EmptyCell;
}

} // namespace ormic
