#!/usr/bin/env bash
# The README's Slurm job array with one task requeued while it runs, as a
# preemption or a drained node would: the task is stopped by SIGTERM, saves
# the runs it completed in its working file, and when it starts again it
# continues from them (its working file never falls back below what was
# saved); the merge is still the whole batch.
# Usage: check_slurm_requeue.sh ORMIC_ARENA SOURCE_DIR
set -euo pipefail
ARENA="$1"
SOURCE="$2"
source "$(dirname "$0")/common.sh"

readme_job_array "--runs 400 --turns 1500" "--array=0-1"
job="$(sbatch --parsable arena.sh)"
task="${job}_0"
part="runs-0.csv.part"

state() { squeue -h -j "$task" -o %T 2>/dev/null || true; }
# Completed runs in the working file: its lines that start with a run number.
rows() {
    local count
    count="$(grep -sc '^[0-9]' "$part" || true)"
    echo "${count:-0}"
}
# The task's program, found by its output among all processes (the bracket
# keeps the search from finding itself).
playing() { grep -qs -- 'runs-0[.]csv' /proc/[0-9]*/cmdline; }
# Waits up to $1 seconds for the command after it to succeed.
within() {
    local seconds="$1"; shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
show() {
    squeue --all -o '%i %T %r' || true
    tail -n 5 slurm-*.out || true
}
# Requeued once its first runs reached the working file, the task is well
# under way and far from done.
running_with_rows() {
    local now
    now="$(state)"
    [ -n "$now" ] || { show; fail "task 0 ended before it could be requeued"; }
    [ "$now" = RUNNING ] && [ "$(rows)" -gt 0 ]
}
within 120 running_with_rows || { show; fail "task 0 never ran with runs in its working file"; }
scontrol requeue "$task"
pending() { [ "$(state)" = PENDING ] && ! playing; }
within 60 pending || { show; fail "the requeued task did not stop"; }
saved="$(rows)"
[ "$saved" -gt 0 ] || fail "the requeued task left no runs in its working file"
[ ! -f runs-0.csv ] || fail "the requeued task wrote its final file before it was done"
echo "${SECONDS}s: task 0 requeued with $saved runs saved in its working file"

# A requeued task waits a while before it may start again; it may start now.
scontrol update JobId="$task" StartTime=now
# Until it ends, the task's working file may only grow from what was saved.
resumed_to_the_end() {
    local now
    now="$(rows)"
    [ -f runs-0.csv ] || [ "$now" -ge "$saved" ] ||
        fail "task 0 started over: its working file fell from $saved runs to $now"
    [ -z "$(state)" ]
}
within 300 resumed_to_the_end || { show; fail "task 0 did not end after its requeue"; }
echo "${SECONDS}s: task 0 ended"
within 120 bash -c "[ -z \"\$(squeue -h -j $job)\" ]" || { show; fail "the job array did not end"; }
for k in 0 1; do
    [ -f "runs-$k.csv" ] || { show; fail "task $k left no runs file"; }
    [ ! -e "runs-$k.csv.part" ] || fail "task $k left its working file behind"
done
bash -e -c "$MERGE" >/dev/null || fail "the README's merge failed"
echo "${SECONDS}s: merged"
same_as_whole_batch "$PWD" examples/duel.json 400 1500 42
