#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <pcg_random.hpp>

namespace ormic {

// The one source of random numbers of the simulation. Production seeds it
// from the clock; tests either seed it or script the exact values that the
// next draws return, so the rules can be checked draw by draw.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) { Seed(seed); }

    static RandomSource FromClock();

    void Seed(std::uint64_t seed);

    // The next draws return these values, in order, instead of generated
    // ones; each must be below the n of its draw. Once the script is used
    // up the generator takes over again.
    void Script(std::vector<int> values);
    std::size_t ScriptedLeft() const { return script_.size() - scriptPos_; }

    // While a recorder is set, the n of every draw is appended to it
    // (benchmarks replay a turn's draws on their own through this).
    void Record(std::vector<int>* recorder)
    {
        recorder_ = recorder;
        UpdateOverridden();
    }

    // A uniform integer 0 ... n - 1; 0 for n <= 0.
    int Random(int n)
    {
        if (overridden_) [[unlikely]]
            return Overridden(n);
        return Generated(n);
    }

    // The generator's next 64-bit word, as it comes: engine 2 keys a phase
    // with it. Scripts and recorders hold Random(n) draws and leave it alone.
    std::uint64_t Word() { return engine_(); }

    template <auto Ranges>
    class Batch;

    // Random(n) made from the 64-bit words that `next` returns, one or, very
    // seldom, more. Lemire's multiply-and-reject: exact uniformity without a
    // division on the common path; a 64-bit word makes the retry all but
    // never happen. Any engine will do, so tests can hand it chosen words.
    template <class Words>
    static int Bounded(Words &next, int n)
    {
        if (n <= 0)
            return 0;
        const auto range = static_cast<std::uint64_t>(n);
        Wide m = Wide{next()} * range;
        if (static_cast<std::uint64_t>(m) < range) {
            const std::uint64_t threshold = (0 - range) % range;
            while (static_cast<std::uint64_t>(m) < threshold)
                m = Wide{next()} * range;
        }
        return static_cast<int>(m >> 64);
    }

private:
    __extension__ using Wide = unsigned __int128;

    int Generated(int n) { return Bounded(engine_, n); }
    int Overridden(int n);
    void UpdateOverridden() { overridden_ = recorder_ != nullptr || scriptPos_ < script_.size(); }

    pcg64 engine_;
    std::vector<int> script_;
    std::size_t scriptPos_ = 0;
    std::vector<int>* recorder_ = nullptr;
    bool overridden_ = false;
};

// Draws whose ranges are all known before the first of them is made, such as
// every draw one cell may need in a phase. One 64-bit output of the generator
// serves them all, exactly and without bias: it is accepted only when it gives
// a uniform integer below the product of the ranges, and that integer's digits
// in the mixed radix of the ranges are the draws (the batched ranged integers
// of Brackett-Rozinsky and Lemire, 2024). Digit i is the high word of the low
// word of output * (n_0 ... n_i-1), times n_i, so the digits do not wait for
// each other.
//
// The rule takes the draws in order, each one made or not as the results
// before it decide. The digits are independent of each other, so the draws
// made are independent and uniform whichever are not, and the rule can work
// out every draw of its batch without a branch. What a draw not made returns
// is unspecified, and the rule must not let it decide anything. While draws
// are scripted or recorded, each draw made is a plain Random(n) of its own,
// in order, so tests see exactly the draws of the rules.
template <auto Ranges>
class RandomSource::Batch {
public:
    explicit Batch(RandomSource &source) : source_(source), single_(source.overridden_)
    {
        if (!single_)
            word_ = Accepted(source.engine_);
    }

    // Whether the draws come from one generated word, where every draw is
    // there whether made or not, and a rule may read them in any order;
    // else each draw made is a Random(n) of its own, in the rule's order.
    bool Generated() const { return !single_; }

    // Draw i of the batch, 0 ... Ranges[i] - 1, when made.
    int Take(std::size_t i, bool made)
    {
        if (single_) [[unlikely]]
            return made ? source_.Random(Ranges[i]) : 0;
        return Digit(word_, i);
    }

    // The first of the words that `next` returns which serves a batch, and
    // draw i that an accepted word gives: tests hand them chosen words.
    template <class Words>
    static std::uint64_t Accepted(Words &next)
    {
        std::uint64_t word;
        do
            word = next();
        while (word * Product < Threshold);
        return word;
    }
    static int Digit(std::uint64_t word, std::size_t i)
    {
        const std::uint64_t rest = word * Prefixes[i];
        return static_cast<int>((Wide{rest} * static_cast<std::uint64_t>(Ranges[i])) >> 64);
    }

private:
    // Prefixes[i] is the product of the ranges before draw i, modulo 2^64;
    // Prefixes[size] is the product of them all, which must not pass 2^64.
    static constexpr auto Prefixes = [] {
        std::array<std::uint64_t, Ranges.size() + 1> prefixes{1};
        Wide product = 1;
        for (std::size_t i = 0; i < Ranges.size(); ++i) {
            if (Ranges[i] < 1)
                throw "each range of a batch is at least 1";
            product *= static_cast<std::uint64_t>(Ranges[i]);
            if (product > Wide{~std::uint64_t{0}})
                throw "the ranges of a batch multiply to more than 64 bits";
            prefixes[i + 1] = static_cast<std::uint64_t>(product);
        }
        return prefixes;
    }();
    static constexpr std::uint64_t Product = Prefixes.back();
    // 2^64 mod Product: outputs whose low word, times Product, falls below
    // it belong to an incomplete last round of the product and are refused.
    static constexpr std::uint64_t Threshold = (0 - Product) % Product;

    RandomSource &source_;
    bool single_;
    std::uint64_t word_ = 0;
};

} // namespace ormic
