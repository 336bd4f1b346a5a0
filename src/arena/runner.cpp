#include "arena/runner.h"

#include "model/decisions.h"


namespace ormic {

std::uint64_t RunSeed(Engine engine, std::uint64_t batchSeed, std::int64_t run)
{
    const auto index = static_cast<std::uint64_t>(run);
    if (engine == Engine::One)  // one golden-ratio step from the sum, then SplitMix64's mix
        return DecisionDraws::Mix(batchSeed + index + DecisionDraws::Gamma);
    // The batch seed and the run index each mixed on their own (with
    // different offsets, so seed s and run s do not meet), joined, and mixed
    // again. For one batch seed each step is a bijection, so no two runs
    // share a seed; for two seeds the joined words differ by a difference
    // of two unrelated mixes, so a shared run seed is a 64-bit accident, not
    // a shift of one sequence along the other.
    const std::uint64_t key = DecisionDraws::Mix(batchSeed ^ 0x6A09E667F3BCC909ull);
    const std::uint64_t counter = DecisionDraws::Mix(index + 0xBB67AE8584CAA73Bull);
    return DecisionDraws::Mix(key ^ counter);
}

bool PlayRunUnlessStopped(const BatchPlan &plan, std::int64_t run, RunResult &result, const CensusObserver &observe,
                          std::stop_token stop)
{
    result.Run = run;
    result.Seed = RunSeed(plan.Rules, plan.Seed, run);
    result.Winner = -1;

    Model model{RandomSource(result.Seed), plan.Rules};
    ApplyScenario(plan.Setup, model, plan.File);
    CensusResult census;
    TGrid before;
    for (;;) {
        if (stop.stop_requested())
            return false;
        before = model.Field;
        census = model.PlayTurn();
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
        if (census.Turn + 1 >= plan.TurnLimit) {
            result.End = Outcome::Limit;
            break;
        }
        // A field that no die can change stays as it is to the limit: the
        // run ends there now, every census to come the same as this one.
        // A field that changed this turn is not such a field, which spares
        // the look at every cell on all but the quiet turns.
        if (model.Field == before && rules::Frozen(model)) {
            if (observe)
                for (std::int32_t turn = census.Turn + 1; turn < plan.TurnLimit; ++turn) {
                    model.Turn = turn + 1;
                    observe(model);
                }
            census.Turn = plan.TurnLimit - 1;
            result.End = Outcome::Limit;
            break;
        }
    }
    result.Turn = census.Turn;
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
