#include "model/random.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace ormic {

RandomSource RandomSource::FromClock()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return RandomSource(static_cast<std::uint64_t>(now));
}

void RandomSource::Seed(std::uint64_t seed)
{
    engine_.seed(seed);
}

void RandomSource::Script(std::vector<int> values)
{
    script_ = std::move(values);
    scriptPos_ = 0;
    UpdateOverridden();
}

int RandomSource::Overridden(int n)
{
    if (recorder_)
        recorder_->push_back(n);
    if (scriptPos_ >= script_.size())
        return Generated(n);
    const int value = script_[scriptPos_++];
    UpdateOverridden();
    // A scripted value the draw could never produce means the script and
    // the rule under test disagree; fail loudly instead of going on.
    if (value < 0 || value >= (n > 0 ? n : 1))
        throw std::logic_error("scripted draw " + std::to_string(value) + " out of range for Random("
                               + std::to_string(n) + ")");
    return value;
}

} // namespace ormic
