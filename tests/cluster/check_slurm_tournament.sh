#!/usr/bin/env bash
# The README's tournament as a Slurm job array on a single-node Slurm of this
# machine: its job script and merge as the README writes them, shrunk to a
# grid of three splits, submitted with sbatch --wait; the merged pairs and
# ratings must be those of the tournament played by one process.
# Usage: check_slurm_tournament.sh ORMIC_ARENA SOURCE_DIR
set -euo pipefail
ARENA="$1"
SOURCE="$2"
README_SECTION="Tournaments"
source "$(dirname "$0")/common.sh"

script="$(readme_block '^#!/bin/bash$')"
merge="$(readme_block '^#!/bin/bash$' next)"
[ -n "$script" ] || fail "no Slurm job script in the README's \"Tournaments\""
[ -n "$merge" ] || fail "no merge after the README's tournament job script"
script="$(shrink "$script" "--step 5 --runs 100" "--step 100 --runs 10 --turns 150" "--array=0-99" "--array=0-2")"
start_slurm
work="$SCRATCH/work"
copy_examples "$work"
printf '%s\n' "$script" >"$work/tournament.sh"
export PATH="$(dirname "$ARENA"):$PATH"
cd "$work"
if ! timeout 600 sbatch --wait tournament.sh; then
    squeue --all -o '%i %T %r' || true
    tail -n 5 slurm-*.out || true
    fail "the job array did not end well"
fi
bash -e -c "$merge" >/dev/null || fail "the README's merge failed"
"$ARENA" tournament examples/duel.json --step 100 --runs 10 --turns 150 --seed 42 --out whole.csv \
    --ratings whole-ratings.csv >/dev/null || fail "the whole tournament did not run"
cmp pairs.csv whole.csv || fail "merged pairs.csv differs from the whole tournament's"
cmp ratings.csv whole-ratings.csv || fail "merged ratings.csv differs from the whole tournament's"
[ -s tournament.svg ] || fail "the merge drew no picture"
echo "merged pairs.csv and ratings.csv are byte-identical to the whole tournament's ($(($(wc -l <pairs.csv) - 1)) pairs)"
