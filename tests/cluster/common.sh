# Shared by the cluster checks: skipping, the README's recipes, the comparison
# with the batch played in one piece. Source it; ARENA and SOURCE must be set.

# CTest reports exit 77 as skipped, with the reason printed here. Under CI
# (CI=true) the install step installed every tool, so a skip hides a fault:
# it fails instead.
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAILED: $* (under CI every tool is installed: this is a fault, not a reason to skip)" >&2
        exit 1
    fi
    echo "SKIPPED: $*"
    exit 77
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The shell block of the README's "Beyond one machine" section (or the
# section README_SECTION names) whose first line matches the regular
# expression $1; with $2 = next, the block after it.
readme_block() {
    awk -v first="$1" -v which="${2:-this}" -v section="### ${README_SECTION:-Beyond one machine}" '
        /^### / { inside = ($0 == section) }
        !inside { next }
        /^```sh$/ { block = ""; lines = 0; open = 1; next }
        /^```$/ && open {
            open = 0
            if (taken) { printf "%s", block; exit }
            if (firstline ~ first) { if (which == "this") { printf "%s", block; exit } taken = 1 }
            next
        }
        open { if (lines++ == 0) firstline = $0; block = block $0 "\n" }
    ' "$SOURCE/README.md"
}

# The scenario a recipe plays, copied so that nothing reaches back into the
# source tree (a real remote host could not follow a link there).
copy_examples() {
    mkdir -p "$1/examples"
    cp "$SOURCE"/examples/*.json "$1/examples/"
}

# The merged files must be the very files one process writes for the batch.
same_as_whole_batch() {
    local dir="$1" scenario="$2" runs="$3" turns="$4" seed="$5"
    (cd "$dir" && "$ARENA" run "$scenario" --runs "$runs" --turns "$turns" --seed "$seed" \
                           --out whole.csv --json whole.json >/dev/null) || fail "the whole batch did not run"
    cmp "$dir/runs.csv" "$dir/whole.csv" || fail "merged runs.csv differs from the whole batch's"
    cmp "$dir/summary.json" "$dir/whole.json" || fail "merged summary.json differs from the whole batch's"
    [ "$(wc -l <"$dir/runs.csv")" -eq $((runs + 1)) ] || fail "runs.csv does not hold $runs runs"
    echo "merged runs.csv and summary.json are byte-identical to the whole batch's ($runs runs)"
}

# A scratch folder removed at the end, and every daemon started into it
# stopped by its process id, however the check ends.
SCRATCH="$(mktemp -d)"
chmod 755 "$SCRATCH"
STOPS=()
finish() {
    local stop
    for stop in "${STOPS[@]}"; do eval "$stop" || true; done
    rm -rf "$SCRATCH"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# A single-node Slurm in $SCRATCH/slurm; SLURM_CONF points the clients at it.
start_slurm() {
    [ "$(id -u)" -eq 0 ] || skip "a local Slurm needs root"
    STOPS+=("'$SOURCE/tools/local-slurm.sh' stop '$SCRATCH/slurm'")
    "$SOURCE/tools/local-slurm.sh" start "$SCRATCH/slurm" >/dev/null || skip "Slurm could not be started here (above)"
    export SLURM_CONF="$SCRATCH/slurm/slurm.conf"
}

# The recipe's own numbers replaced by small ones; each replacement must find
# its text, so a changed README cannot send the test off on a million runs.
shrink() {
    local text="$1"; shift
    while [ $# -gt 0 ]; do
        case "$text" in
            *"$1"*) text="${text//"$1"/"$2"}" ;;
            *) fail "the README's recipe no longer holds \"$1\"" ;;
        esac
        shift 2
    done
    printf '%s' "$text"
}

# The README's Slurm job script, its runs and array replaced by $1 and $2,
# written as arena.sh in a folder with the examples, on a local Slurm; the
# shell is left in that folder, the program on the PATH, and MERGE holds the
# README's merge lines.
readme_job_array() {
    local script
    script="$(readme_block '^#!/bin/bash$')"
    MERGE="$(readme_block '^#!/bin/bash$' next)"
    [ -n "$script" ] || fail "no Slurm job script in the README's \"Beyond one machine\""
    [ -n "$MERGE" ] || fail "no merge after the README's Slurm job script"
    script="$(shrink "$script" "--runs 1000000" "$1" "--array=0-99" "$2")"
    start_slurm
    local work="$SCRATCH/work"
    copy_examples "$work"
    printf '%s\n' "$script" >"$work/arena.sh"
    export PATH="$(dirname "$ARENA"):$PATH"
    cd "$work"
}
