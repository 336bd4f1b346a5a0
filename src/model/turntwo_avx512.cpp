// Engine 2's phases with AVX-512, 64 cells at a time: the same decisions as
// the portable forms in turntwo.cpp, which define them, and the same field
// to the bit. What each computes, in the portable form's terms:
//
// - The field is framed (a copy with one cell on each side, the frame
//   holding Outside), laid out by CellSlot, so the neighbour in direction d
//   of the cells in slots p ... p + 63 are the 64 bytes at p + Step[d].
// - A word is DecisionDraws::Word(slot, 0), eight slots to a register; a
//   draw Random(n) is the high half of word * n, the product taken in two
//   32-bit halves. Where the low half falls below n the draw may have to be
//   redrawn (DecisionDraws::Below decides); those lanes, about three in
//   10^11, are worked out by the portable DecisionDraws instead.
// - Parameters by virus, and the counts of neighbours, are byte lookups and
//   byte sums over the 64 cells; crowding's odds are permuted from a table
//   per vitality where the strains have at most eight, else gathered.
// - Poison's kills are marked a bit per slot and each block written once.
// - Breeding decides whether 64 cells breed and where, then places the
//   children one at a time, in scan order, so the later parent's child
//   stays where two meet, as in the portable form.

#include "model/turntwo.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// GCC 12 warns of an uninitialised value inside its own AVX-512 headers,
// where intrinsics start from _mm512_undefined (its bug 105593).
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "model/decisions.h"

namespace ormic::turntwo {

bool VectorAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")
        && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bitalg");
    return available;
}

// Only what follows is built for AVX-512, and only the three phases leave
// this file: everything else, the headers' inline functions among them, is
// built for any x86-64, so no copy of it that needs AVX-512 can be picked by
// the linker for code that runs without it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512bitalg"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512bitalg")
#endif

namespace {

constexpr std::uint8_t Outside = 254;  // the frame: no virus, and no room to breed into
constexpr int Side = FramedSide;
constexpr int FirstSlot = static_cast<int>(CellSlot(0, 0));
constexpr int Blocks = (static_cast<int>(CellSlot(FieldSize - 1, FieldSize - 1)) + 1 - FirstSlot + 63) / 64;
// Room for every block and the neighbours of its last cell.
constexpr int FrameBytes = (FirstSlot + Blocks * 64 + Side + 1 + 63) / 64 * 64;

constexpr std::array<int, 9> Step{0, -Side - 1, -1, Side - 1, Side, Side + 1, 1, -Side + 1, -Side};

struct alignas(64) Frame {
    std::array<std::uint8_t, FrameBytes> Cells;

    explicit Frame(const TGrid &field)
    {
        Cells.fill(Outside);
        for (int x = 0; x < FieldSize; ++x)
            std::memcpy(&Cells[CellSlot(x, 0)], &field[CellIndex(x, 0)], FieldSize);
    }
    void CopyTo(TGrid &field) const
    {
        for (int x = 0; x < FieldSize; ++x)
            std::memcpy(&field[CellIndex(x, 0)], &Cells[CellSlot(x, 0)], FieldSize);
    }
    __m512i Load(int slot) const { return _mm512_loadu_si512(&Cells[static_cast<std::size_t>(slot)]); }
    void Store(int slot, __m512i v) { _mm512_storeu_si512(&Cells[static_cast<std::size_t>(slot)], v); }
};

// A byte per virus, looked up for 64 cells at once: viruses are numbered
// below 128, so seven bits of the cell pick the byte; what the lookup gives
// for an empty cell or the frame is never used.
struct ByVirus {
    __m512i Low, High;

    using Bytes = std::array<std::uint8_t, 128>;

    explicit ByVirus(const Bytes &bytes) : Low(_mm512_loadu_si512(bytes.data())), High(_mm512_loadu_si512(bytes.data() + 64)) {}
    template <class Value>
    ByVirus(const std::vector<TVirus> &viruses, Value value) : ByVirus(BytesOf(viruses, value))
    {
    }
    template <class Value>
    static Bytes BytesOf(const std::vector<TVirus> &viruses, Value value)
    {
        Bytes bytes{};
        for (std::size_t i = 0; i < viruses.size() && i < bytes.size(); ++i)
            bytes[i] = value(viruses[i]);
        return bytes;
    }
    __m512i Of(__m512i cells) const { return _mm512_permutex2var_epi8(Low, cells, High); }
};

// The cells of 64 that hold a virus: neither empty nor the frame.
__mmask64 Held(__m512i cells) { return _mm512_cmplt_epu8_mask(cells, _mm512_set1_epi8(static_cast<char>(Outside))); }

// Words of eight slots, first, first + stride, ...: Mix(key + slot * gamma).
__m512i Words(std::uint64_t key, std::uint64_t first, std::uint64_t stride)
{
    const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    __m512i z = _mm512_add_epi64(_mm512_set1_epi64(static_cast<long long>(key + first * DecisionDraws::Gamma)),
                                 _mm512_mullo_epi64(lanes, _mm512_set1_epi64(static_cast<long long>(stride * DecisionDraws::Gamma))));
    z = _mm512_xor_si512(z, _mm512_srli_epi64(z, 30));
    z = _mm512_mullo_epi64(z, _mm512_set1_epi64(static_cast<long long>(0xBF58476D1CE4E5B9ull)));
    z = _mm512_xor_si512(z, _mm512_srli_epi64(z, 27));
    z = _mm512_mullo_epi64(z, _mm512_set1_epi64(static_cast<long long>(0x94D049BB133111EBull)));
    return _mm512_xor_si512(z, _mm512_srli_epi64(z, 31));
}

// The high half of word * n for n below 2^32, and the lanes whose low half
// falls below n, where a redraw may be due.
struct Drawn {
    __m512i Value;
    __mmask8 Doubtful;
};
Drawn Below(__m512i words, __m512i n)
{
    const __m512i low = _mm512_mul_epu32(words, n);
    const __m512i high = _mm512_mul_epu32(_mm512_srli_epi64(words, 32), n);
    const __m512i value = _mm512_srli_epi64(_mm512_add_epi64(high, _mm512_srli_epi64(low, 32)), 32);
    const __m512i rest = _mm512_add_epi64(_mm512_slli_epi64(high, 32), low);
    return {value, _mm512_cmplt_epu64_mask(rest, n)};
}

// Eight bytes from `bytes` + at, widened to 64-bit lanes.
__m512i Widen(const std::uint8_t *bytes) { return _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes))); }

__m512i Set1(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }

// The 64 cells' neighbours, as a mask of directions per cell, that `keep`
// accepts.
template <class Keep>
__m512i NeighbourMasks(const Frame &frame, int p, Keep keep)
{
    __m512i masks = _mm512_setzero_si512();
    for (int d = 1; d <= 8; ++d)
        masks = _mm512_or_si512(masks, _mm512_maskz_mov_epi8(keep(frame.Load(p + Step[d])),
                                                             _mm512_set1_epi8(static_cast<char>(1 << (d - 1)))));
    return masks;
}

// Eight 32-bit lanes of a 16-lane register, half 0 or 1, widened to 64 bits.
__m512i WidenHalf(__m512i dwords, int half)
{
    return _mm512_cvtepu32_epi64(half == 0 ? _mm512_castsi512_si256(dwords) : _mm512_extracti64x4_epi64(dwords, 1));
}

// Sixteen bytes of 64, quarter 0 ... 3, widened to 32-bit lanes.
__m512i WidenQuarter(__m512i bytes, int quarter)
{
    switch (quarter) {
    case 0: return _mm512_cvtepu8_epi32(_mm512_castsi512_si128(bytes));
    case 1: return _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(bytes, 1));
    case 2: return _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(bytes, 2));
    default: return _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(bytes, 3));
    }
}

// The crowding deaths of a cell, rules::CrowdingDeaths[k][vitality], for
// 16 cells at once. Where the strains have at most eight vitalities among
// them, each vitality's deaths by k are a table of 16 dwords, two tables to
// a permute; otherwise the table of every vitality is gathered from.
class CrowdingOdds {
public:
    explicit CrowdingOdds(const std::vector<TVirus> &viruses) : group_(Grouped(viruses))
    {
        alignas(64) std::array<std::uint32_t, 16> table{};
        for (int t = 0; t < tables_; ++t) {
            for (int k = 0; k <= rules::MostNeighbours; ++k)
                table[static_cast<std::size_t>(k)] = rules::CrowdingDeaths[static_cast<std::size_t>(k)][vitalities_[static_cast<std::size_t>(t)]];
            deaths_[static_cast<std::size_t>(t)] = _mm512_load_si512(table.data());
        }
    }

    // The 64 cells' bytes that Of() takes, sixteen at a time widened to
    // dwords, as `group32`.
    __m512i Groups(__m512i cells) const { return group_.Of(cells); }

    __m512i Of(__m512i k32, __m512i group32) const
    {
        if (tables_ == 0) {
            const __m512i index = _mm512_add_epi32(_mm512_slli_epi32(k32, 8), group32);
            return _mm512_i32gather_epi32(index, reinterpret_cast<const int *>(rules::CrowdingDeaths.data()), 4);
        }
        const __m512i index = _mm512_add_epi32(group32, k32);
        __m512i deaths = _mm512_permutex2var_epi32(deaths_[0], index, deaths_[1]);
        const __m512i pair = _mm512_srli_epi32(index, 5);
        for (int t = 2; t < tables_; t += 2)
            deaths = _mm512_mask_mov_epi32(deaths, _mm512_cmpeq_epi32_mask(pair, _mm512_set1_epi32(t / 2)),
                                           _mm512_permutex2var_epi32(deaths_[static_cast<std::size_t>(t)], index,
                                                                     deaths_[static_cast<std::size_t>(t) + 1]));
        return deaths;
    }

private:
    static constexpr int MostTables = 8;

    // Each strain's byte: 16 times its vitality's table, or, with more
    // vitalities than tables, the vitality itself (and no tables).
    ByVirus Grouped(const std::vector<TVirus> &viruses)
    {
        ByVirus::Bytes group{};
        for (std::size_t i = 0; i < viruses.size() && i < group.size(); ++i) {
            const std::uint8_t v = viruses[i].Vitality;
            int t = 0;
            while (t < tables_ && vitalities_[static_cast<std::size_t>(t)] != v)
                ++t;
            if (t == tables_) {
                if (tables_ == MostTables) {
                    tables_ = 0;
                    return ByVirus(viruses, [](const TVirus &virus) { return virus.Vitality; });
                }
                vitalities_[static_cast<std::size_t>(tables_++)] = v;
            }
            group[i] = static_cast<std::uint8_t>(16 * t);
        }
        return ByVirus(group);
    }

    int tables_ = 0;
    std::array<std::uint8_t, MostTables> vitalities_{};
    alignas(64) __m512i deaths_[MostTables]{};
    ByVirus group_;
};

// Each phase reads `frame` and writes every block of `out`, whose bytes
// outside the blocks (the frame's first and last) must hold Outside: one
// phase's output is the next one's input, with no copy between.
void CrowdingFramed(const std::vector<TVirus> &viruses, std::uint64_t key, const Frame &frame, Frame &out)
{
    const DecisionDraws draws(key);
    const CrowdingOdds odds(viruses);
    std::array<std::uint32_t, 16> rangeTable{};
    std::copy(rules::CrowdingRolls.begin(), rules::CrowdingRolls.end(), rangeTable.begin());
    const __m512i ranges = _mm512_loadu_si512(rangeTable.data());
    for (int b = 0; b < Blocks; ++b) {
        const int p = FirstSlot + 64 * b;
        const __m512i cells = frame.Load(p);
        const __mmask64 held = Held(cells);
        if (held == 0) {
            out.Store(p, cells);
            continue;
        }
        const __m512i k = _mm512_popcnt_epi8(NeighbourMasks(frame, p, Held));
        const __m512i groups = odds.Groups(cells);
        // The odds of all four quarters first: a gather's latency is long,
        // and the four overlap.
        __m512i k32s[4], deathsOf[4];
        for (int q = 0; q < 4; ++q) {
            k32s[q] = WidenQuarter(k, q);
            deathsOf[q] = odds.Of(k32s[q], WidenQuarter(groups, q));
        }
        // Each quarter's deaths as a mask, and its draws that may need a
        // redraw, kept in mask registers until the block's 64 are joined.
        std::array<__mmask16, 4> quarters{}, doubts{};
        for (int q = 0; q < 4; ++q) {
            const auto heldHere = static_cast<__mmask16>(held >> (16 * q));
            const __m512i k32 = k32s[q];
            const __m512i deaths = deathsOf[q];
            // A cell decides only where it can die; eight cells of which
            // none decides make no words.
            const __mmask16 deciding = _mm512_mask_test_epi32_mask(heldHere, deaths, deaths);
            if (deciding == 0)
                continue;
            const __m512i range = _mm512_permutexvar_epi32(k32, ranges);
            std::array<__mmask8, 2> died{}, doubtful{};
            for (int h = 0; h < 2; ++h) {
                const auto lanes = static_cast<__mmask8>(h == 0 ? deciding : _kshiftri_mask16(deciding, 8));
                if (lanes == 0)
                    continue;
                const Drawn u = Below(Words(key, static_cast<std::uint64_t>(p + 16 * q + 8 * h), 1), WidenHalf(range, h));
                died[h] = _mm512_mask_cmplt_epu64_mask(lanes, u.Value, WidenHalf(deaths, h));
                doubtful[h] = u.Doubtful & lanes;
            }
            quarters[q] = _mm512_kunpackb(died[1], died[0]);
            doubts[q] = _mm512_kunpackb(doubtful[1], doubtful[0]);
        }
        __mmask64 dies = _mm512_kunpackd(_mm512_kunpackw(quarters[3], quarters[2]), _mm512_kunpackw(quarters[1], quarters[0]));
        const __mmask64 doubtful = _mm512_kunpackd(_mm512_kunpackw(doubts[3], doubts[2]), _mm512_kunpackw(doubts[1], doubts[0]));
        if (doubtful != 0) [[unlikely]]
            for (__mmask64 doubt = doubtful; doubt != 0; doubt &= doubt - 1) {
                const int i = __builtin_ctzll(doubt), slot = p + i;
                int neighbours = 0;
                for (int d = 1; d <= 8; ++d)
                    neighbours += frame.Cells[static_cast<std::size_t>(slot + Step[d])] < Outside ? 1 : 0;
                const int vitality = viruses[frame.Cells[static_cast<std::size_t>(slot)]].Vitality;
                const bool died = draws.Below(static_cast<std::uint32_t>(slot), rules::CrowdingRolls[neighbours])
                    < rules::CrowdingDeaths[neighbours][vitality];
                dies = (dies & ~(__mmask64{1} << i)) | (__mmask64{died} << i);
            }
        out.Store(p, _mm512_mask_mov_epi8(cells, dies, _mm512_set1_epi8(static_cast<char>(EmptyCell))));
    }
}

void BreedingFramed(const std::vector<TVirus> &viruses, std::uint64_t key, const Frame &frame, Frame &out)
{
    const DecisionDraws draws(key);
    const ByVirus speed(viruses, [](const TVirus &v) { return static_cast<std::uint8_t>(BreedingCount(v.Speed)); });
    const __m512i reciprocal = _mm512_loadu_si512(
        std::array<std::uint64_t, 8>{BreedingReciprocal[1], BreedingReciprocal[2], BreedingReciprocal[3],
                                     BreedingReciprocal[4], BreedingReciprocal[5], BreedingReciprocal[6],
                                     BreedingReciprocal[7], BreedingReciprocal[8]}
            .data());
    // Children land in the block of their parent or a block beside it, so
    // the output is copied a block ahead of the parents.
    out.Store(FirstSlot, frame.Load(FirstSlot));
    for (int b = 0; b < Blocks; ++b) {
        const int p = FirstSlot + 64 * b;
        if (b + 1 < Blocks)
            out.Store(p + 64, frame.Load(p + 64));
        const __m512i cells = frame.Load(p);
        const __mmask64 held = Held(cells);
        if (held == 0)
            continue;
        const __m512i empty = NeighbourMasks(frame, p, [](__m512i n) {
            return _mm512_cmpeq_epi8_mask(n, _mm512_set1_epi8(static_cast<char>(EmptyCell)));
        });
        // A cell decides only with room and a chance to breed; eight cells
        // of which none decides make no words.
        const __m512i odds = speed.Of(cells);
        const __mmask64 active = held & _mm512_test_epi8_mask(empty, empty) & _mm512_test_epi8_mask(odds, odds);
        if (active == 0)
            continue;
        alignas(64) std::array<std::uint8_t, 64> e, s, choice;
        _mm512_store_si512(e.data(), _mm512_popcnt_epi8(empty));
        _mm512_store_si512(s.data(), odds);
        std::uint64_t breeding = 0, doubtful = 0;
        for (int c = 0; c < 8; ++c) {
            const auto lanes = static_cast<__mmask8>(active >> (8 * c));
            if (lanes == 0)
                continue;
            const __m512i ec = Widen(&e[8 * c]);
            const Drawn u = Below(Words(key, static_cast<std::uint64_t>(p + 8 * c), 1), _mm512_mul_epu32(ec, Set1(BreedingRange(1))));
            const __mmask8 breeds = _mm512_mask_cmplt_epu64_mask(lanes, u.Value, _mm512_mul_epu32(Widen(&s[8 * c]), ec));
            // u mod e = u - e * ((u * reciprocal[e]) >> 16), e from 1 (lanes with no room are not active).
            const __m512i r = _mm512_permutexvar_epi64(_mm512_sub_epi64(ec, Set1(1)), reciprocal);
            const __m512i quotient = _mm512_srli_epi64(_mm512_mul_epu32(u.Value, r), 16);
            _mm512_mask_cvtepi64_storeu_epi8(&choice[static_cast<std::size_t>(8 * c)], 0xFF,
                                              _mm512_sub_epi64(u.Value, _mm512_mul_epu32(ec, quotient)));
            breeding |= static_cast<std::uint64_t>(breeds) << (8 * c);
            doubtful |= static_cast<std::uint64_t>(u.Doubtful & lanes) << (8 * c);
        }
        // The draws that may need a redraw, in one pass after the block.
        if (doubtful != 0) [[unlikely]]
            for (std::uint64_t doubt = doubtful; doubt != 0; doubt &= doubt - 1) {
                const int i = __builtin_ctzll(doubt);
                const std::uint32_t exact = draws.Below(static_cast<std::uint32_t>(p + i), BreedingRange(e[static_cast<std::size_t>(i)]));
                const bool breeds = exact < static_cast<std::uint32_t>(s[static_cast<std::size_t>(i)]) * e[static_cast<std::size_t>(i)];
                breeding = (breeding & ~(std::uint64_t{1} << i)) | (std::uint64_t{breeds} << i);
                choice[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(BreedingChoice(exact, e[static_cast<std::size_t>(i)]));
            }
        if (breeding == 0)
            continue;
        // Each cell's choice-th empty neighbour, counting in the order of
        // the directions, for the 64 cells at once.
        const __m512i wanted = _mm512_load_si512(choice.data());
        __m512i seen = _mm512_setzero_si512(), direction = _mm512_setzero_si512();
        for (int d = 1; d <= 8; ++d) {
            const __mmask64 room = _mm512_test_epi8_mask(empty, _mm512_set1_epi8(static_cast<char>(1 << (d - 1))));
            direction = _mm512_mask_mov_epi8(direction, room & _mm512_cmpeq_epi8_mask(seen, wanted),
                                             _mm512_set1_epi8(static_cast<char>(d)));
            seen = _mm512_mask_add_epi8(seen, room, seen, _mm512_set1_epi8(1));
        }
        alignas(64) std::array<std::uint8_t, 64> child;
        _mm512_store_si512(child.data(), direction);
        // The children, in scan order: the later parent's stays where two
        // meet. A parent that places none leaves its cell as it is.
        for (; breeding != 0; breeding &= breeding - 1) {
            const int i = __builtin_ctzll(breeding);
            out.Cells[static_cast<std::size_t>(p + i + Step[child[static_cast<std::size_t>(i)]])] =
                frame.Cells[static_cast<std::size_t>(p + i)];
        }
    }
}

// A bit per slot of the frame.
class SlotMarks {
public:
    // Marks the slots first ... first + 63 that `mask` names.
    void Mark(int first, std::uint64_t mask)
    {
        const auto word = static_cast<std::size_t>(first / 64);
        const int shift = first % 64;
        words_[word] |= mask << shift;
        if (shift != 0)
            words_[word + 1] |= mask >> (64 - shift);
    }
    // The marks of the slots first ... first + 63.
    std::uint64_t At(int first) const
    {
        const auto word = static_cast<std::size_t>(first / 64);
        const int shift = first % 64;
        return shift == 0 ? words_[word] : (words_[word] >> shift) | (words_[word + 1] << (64 - shift));
    }

private:
    std::array<std::uint64_t, FrameBytes / 64 + 1> words_{};
};

void ToxicFramed(const std::vector<TVirus> &viruses, std::uint64_t key, const Frame &frame, Frame &out)
{
    using Digits = RandomSource::Batch<PoisonWord>;
    // Digit j of a word is the high half of (word * PoisonRange^j) * PoisonRange;
    // a word is refused while word * PoisonRange^4 falls below Threshold.
    constexpr std::uint64_t Range = PoisonRange;
    constexpr std::array<std::uint64_t, 4> Prefix{1, Range, Range * Range, Range * Range * Range};
    constexpr std::uint64_t Product = Range * Range * Range * Range;
    constexpr std::uint64_t Threshold = (0 - Product) % Product;

    const DecisionDraws draws(key);
    SlotMarks killed;
    const ByVirus hits(viruses, [](const TVirus &v) { return static_cast<std::uint8_t>(rules::HitCounts[v.Toxic]); });
    const ByVirus wounds(viruses, [](const TVirus &v) { return static_cast<std::uint8_t>(rules::KillCounts[v.Vitality]); });
    for (int b = 0; b < Blocks; ++b) {
        const int p = FirstSlot + 64 * b;
        const __m512i cells = frame.Load(p);
        const __mmask64 held = Held(cells);
        if (held == 0)
            continue;
        std::array<__mmask64, 9> made{};
        std::array<__mmask64, 2> halves{};  // cells that attack in directions 1 ... 4, and 5 ... 8
        for (int d = 1; d <= 8; ++d) {
            const __m512i n = frame.Load(p + Step[d]);
            made[d] = held & Held(n) & _mm512_cmpneq_epi8_mask(n, cells);
            halves[(d - 1) / 4] |= made[d];
        }
        if ((halves[0] | halves[1]) == 0)
            continue;
        alignas(64) std::array<std::array<std::uint8_t, 64>, 9> wound;
        for (int d = 1; d <= 8; ++d)
            _mm512_store_si512(wound[d].data(), wounds.Of(frame.Load(p + Step[d])));
        alignas(64) std::array<std::uint8_t, 64> hit;
        _mm512_store_si512(hit.data(), hits.Of(cells));
        std::array<__mmask64, 9> kills{};
        std::array<std::uint64_t, 2> refused{};
        for (int c = 0; c < 8; ++c)
            for (int half = 0; half < 2; ++half) {
                const auto lanes = static_cast<unsigned>(halves[static_cast<std::size_t>(half)] >> (8 * c)) & 0xFFu;
                if (lanes == 0)
                    continue;
                const auto first = static_cast<std::uint64_t>(2 * (p + 8 * c) + half);
                const __m512i words = Words(key, first, 2);
                const __mmask8 refusedHere =
                    _mm512_mask_cmplt_epu64_mask(static_cast<__mmask8>(lanes), _mm512_mullo_epi64(words, Set1(Product)),
                                                 Set1(Threshold));
                const __m512i strength = Widen(&hit[8 * c]);
                for (int j = 0; j < 4; ++j) {
                    const int d = 4 * half + j + 1;
                    const __m512i rest = j == 0 ? words : _mm512_mullo_epi64(words, Set1(Prefix[j]));
                    const __m512i digit = Below(rest, Set1(Range)).Value;
                    const __m512i odds = _mm512_mul_epu32(strength, Widen(&wound[d][8 * c]));
                    const auto k = static_cast<__mmask8>(made[d] >> (8 * c))
                        & _mm512_cmplt_epu64_mask(digit, odds);
                    kills[d] |= static_cast<__mmask64>(k) << (8 * c);
                }
                refused[static_cast<std::size_t>(half)] |= static_cast<std::uint64_t>(refusedHere) << (8 * c);
            }
        // Refused words, in one pass after the block: the portable batch
        // word and its digits.
        if ((refused[0] | refused[1]) != 0) [[unlikely]]
            for (int half = 0; half < 2; ++half)
                for (std::uint64_t doubt = refused[static_cast<std::size_t>(half)]; doubt != 0; doubt &= doubt - 1) {
                    const int i = __builtin_ctzll(doubt);
                    const std::uint64_t word = draws.BatchWord<PoisonWord>(static_cast<std::uint32_t>(2 * (p + i) + half));
                    for (int j = 0; j < 4; ++j) {
                        const int d = 4 * half + j + 1;
                        const bool kill = ((made[d] >> i) & 1u)
                            && static_cast<std::uint32_t>(Digits::Digit(word, j))
                                < static_cast<std::uint32_t>(hit[static_cast<std::size_t>(i)]) * wound[d][static_cast<std::size_t>(i)];
                        kills[d] = (kills[d] & ~(__mmask64{1} << i)) | (__mmask64{kill} << i);
                    }
                }
        for (int d = 1; d <= 8; ++d)
            killed.Mark(p + Step[d], kills[d]);
    }
    // Each block of the output once, from the marks: a kill written into
    // the output block by block would load bytes that the stores of the
    // block before still hold, which the processor cannot hand over.
    for (int b = 0; b < Blocks; ++b) {
        const int p = FirstSlot + 64 * b;
        const __mmask64 dead = killed.At(p);
        out.Store(p, _mm512_mask_mov_epi8(frame.Load(p), dead, _mm512_set1_epi8(static_cast<char>(EmptyCell))));
    }
}

} // namespace

void VectorToxic(const Model &m, std::uint64_t key, TGrid &next)
{
    const Frame frame(m.Field);
    Frame out = frame;
    ToxicFramed(m.Viruses, key, frame, out);
    out.CopyTo(next);
}

void VectorCrowding(const Model &m, std::uint64_t key, TGrid &next)
{
    const Frame frame(m.Field);
    Frame out = frame;
    CrowdingFramed(m.Viruses, key, frame, out);
    out.CopyTo(next);
}

void VectorBreeding(const Model &m, std::uint64_t key, TGrid &next)
{
    const Frame frame(m.Field);
    Frame out = frame;
    BreedingFramed(m.Viruses, key, frame, out);
    out.CopyTo(next);
}

// The three phases on two frames that take turns as input and output: the
// field framed once and unframed once for the turn, not for each phase.
void VectorTurn(Model &m)
{
    const std::uint64_t poison = m.Rng.Word();
    const std::uint64_t crowding = m.Rng.Word();
    const std::uint64_t breeding = m.Rng.Word();
    Frame a(m.Field);
    Frame b = a;
    ToxicFramed(m.Viruses, poison, a, b);
    CrowdingFramed(m.Viruses, crowding, b, a);
    BreedingFramed(m.Viruses, breeding, a, b);
    b.CopyTo(m.Field);
    m.NextField = m.Field;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace ormic::turntwo

#else

namespace ormic::turntwo {

// Other processors play the portable forms.
bool VectorAvailable() { return false; }
void VectorToxic(const Model &m, std::uint64_t key, TGrid &next) { PortableToxic(m, key, next); }
void VectorCrowding(const Model &m, std::uint64_t key, TGrid &next) { PortableCrowding(m, key, next); }
void VectorBreeding(const Model &m, std::uint64_t key, TGrid &next) { PortableBreeding(m, key, next); }
void VectorTurn(Model &m) { PortableTurn(m); }

} // namespace ormic::turntwo

#endif
