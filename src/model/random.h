#pragma once

#include <cstdint>
#include <random>
#include <vector>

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

private:
    int Generated(int n)
    {
        if (n <= 0)
            return 0;
        // Lemire's multiply-and-reject: exact uniformity without a division
        // on the common path.
        const auto range = static_cast<std::uint32_t>(n);
        std::uint64_t m = std::uint64_t{engine_()} * range;
        auto low = static_cast<std::uint32_t>(m);
        if (low < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                m = std::uint64_t{engine_()} * range;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<int>(m >> 32);
    }
    int Overridden(int n);
    void UpdateOverridden() { overridden_ = recorder_ != nullptr || scriptPos_ < script_.size(); }

    std::mt19937 engine_;
    std::vector<int> script_;
    std::size_t scriptPos_ = 0;
    std::vector<int>* recorder_ = nullptr;
    bool overridden_ = false;
};

} // namespace ormic
