#!/usr/bin/env bash
# The README's Slurm job array on a single-node Slurm of this machine: the job
# script and the merge as the README writes them, shrunk to a few hundred short
# runs, submitted with sbatch --wait; the merge must be the whole batch.
# Usage: check_slurm_array.sh ORMIC_ARENA SOURCE_DIR
set -euo pipefail
ARENA="$1"
SOURCE="$2"
source "$(dirname "$0")/common.sh"

readme_job_array "--runs 200 --turns 100" "--array=0-3"
if ! timeout 600 sbatch --wait arena.sh; then
    squeue --all -o '%i %T %r' || true
    tail -n 5 slurm-*.out || true
    fail "the job array did not end well"
fi
bash -e -c "$MERGE" >/dev/null || fail "the README's merge failed"
same_as_whole_batch "$PWD" examples/duel.json 200 100 42
