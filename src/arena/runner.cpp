#include "arena/runner.h"


namespace ormic {

std::uint64_t RunSeed(std::uint64_t batchSeed, std::int64_t run)
{
    // The first output of SplitMix64 (Steele, Lea and Flood, 2014) started
    // from the sum: one golden-ratio step, then its mixing function.
    std::uint64_t z = batchSeed + static_cast<std::uint64_t>(run) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool PlayRunUnlessStopped(const BatchPlan &plan, std::int64_t run, RunResult &result, const CensusObserver &observe,
                          std::stop_token stop)
{
    result.Run = run;
    result.Seed = RunSeed(plan.Seed, run);
    result.Winner = -1;

    Model model{RandomSource(result.Seed)};
    ApplyScenario(plan.Setup, model, plan.File);
    for (;;) {
        if (stop.stop_requested())
            return false;
        model.ToxicStep();
        model.VitalityStep();
        model.BreedStep();
        const CensusResult census = model.CountViruses();
        if (observe)
            observe(model);
        if (census.Winner >= 0) {
            result.End = Outcome::Victory;
            result.Winner = census.Winner;
            break;
        }
        if (model.AliveCount == 0) {
            result.End = Outcome::Extinct;
            break;
        }
        if (model.Turn + 1 >= plan.TurnLimit) {
            result.End = Outcome::Limit;
            break;
        }
        ++model.Turn;
    }
    result.Turn = model.Turn;
    result.Counts.clear();
    for (const TVirus &v : model.Viruses)
        result.Counts.push_back(v.Count);
    return true;
}

RunResult PlayRun(const BatchPlan &plan, std::int64_t run, const CensusObserver &observe)
{
    RunResult result;
    PlayRunUnlessStopped(plan, run, result, observe, {});
    return result;
}

} // namespace ormic
