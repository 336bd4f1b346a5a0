// Reading a scenario by the length of its "cells" list: the time per entry
// must stay the same from 25,000 entries to 200,000, and a file whose last
// entry is wrong must be refused in about the time a good one is read.
#include <benchmark/benchmark.h>

#include "scenario/scenario.h"

#include <string>

namespace {

using namespace ormic;

// Two strains and `entries` cells entries, squares and random draws in turn,
// laid out as a person or a script would write them, one entry a line.
std::string ScenarioText(std::int64_t entries, bool lastWrong)
{
    std::string text = "{\n  \"ormic\": 1,\n  \"viruses\": [\n"
                       "    {\"toxic\": 40, \"speed\": 30, \"vitality\": 30, \"color\": \"Red\"},\n"
                       "    {\"toxic\": 10, \"speed\": 20, \"vitality\": 70}\n  ],\n  \"cells\": [\n";
    for (std::int64_t i = 0; i < entries; ++i) {
        const int virus = lastWrong && i + 1 == entries ? 3 : 1 + static_cast<int>(i % 2);
        if (i % 4 == 3)
            text += "    {\"virus\": " + std::to_string(virus) + ", \"random\": " + std::to_string(1 + i % 25) + "}";
        else
            text += "    {\"virus\": " + std::to_string(virus) + ", \"x\": " + std::to_string(1 + i % 50)
                    + ", \"y\": " + std::to_string(1 + i / 50 % 50) + ", \"size\": " + std::to_string(1 + i % 8) + "}";
        text += i + 1 < entries ? ",\n" : "\n";
    }
    return text + "  ]\n}\n";
}

void ReadCells(benchmark::State &state)
{
    const std::string text = ScenarioText(state.range(0), false);
    for (auto _ : state) {
        const Scenario scenario = ParseScenario(text, "cells.json");
        benchmark::DoNotOptimize(scenario.Cells.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(ReadCells)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void RefuseLastEntry(benchmark::State &state)
{
    const std::string text = ScenarioText(state.range(0), true);
    for (auto _ : state) {
        try {
            ParseScenario(text, "cells.json");
            state.SkipWithError("the wrong last entry was accepted");
            break;
        } catch (const ScenarioError &e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(RefuseLastEntry)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
