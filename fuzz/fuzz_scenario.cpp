// Any bytes given to the scenario reader are either refused with a
// ScenarioError or read into a scenario that writes back to the same
// scenario and sets a model up. Any other exception, crash or sanitizer
// finding is a fault.
#include "scenario/scenario.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    ormic::Scenario scenario;
    try {
        scenario = ormic::ParseScenario(text, "fuzz.json");
    } catch (const ormic::ScenarioError &) {
        return 0;
    }
    const std::string written = ormic::FormatScenario(scenario);
    if (ormic::FormatScenario(ormic::ParseScenario(written, "written.json")) != written)
        std::abort();  // what was read does not survive writing and reading again
    ormic::Model model{ormic::RandomSource(1)};
    try {
        ormic::ApplyScenario(scenario, model, "fuzz.json");
    } catch (const ormic::ScenarioError &) {
        // Too few empty cells for a random entry: the model stays as it was.
    }
    return 0;
}
