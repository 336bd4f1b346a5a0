#!/usr/bin/env bash
# Fuzzes the scenario reader for a bounded time (default 60 s, or the first
# argument in seconds) in a clang build of its own, starting from the
# examples; any finding fails the run and leaves the input in the build dir.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORMIC_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DORMIC_FUZZ=ON -DORMIC_SANITIZE=address -DORMIC_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_scenario
mkdir -p "$build/fuzz/corpus"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The first corpus directory collects what the fuzzer finds; the examples only seed it.
"$build/fuzz/fuzz_scenario" -max_total_time="$seconds" -print_final_stats=1 \
    -dict="$root/fuzz/scenario.dict" -artifact_prefix="$build/fuzz/" \
    "$build/fuzz/corpus" "$root/examples"
