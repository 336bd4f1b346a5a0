#!/usr/bin/env bash
# The packaged ormic-arena, unpacked from the .deb that check_package.sh made,
# plays a short batch of the duel example and writes its CSV: the package's
# program runs on its own, with the libraries its Depends name. Skipped (77)
# while there is no ormic-arena or no duel example yet.
#   check_package_arena.sh PACKAGE_DIR EXAMPLES_DIR
set -uo pipefail
work=$1 examples=$2
root=$work/root
rm -rf "$root" && mkdir -p "$root" || exit 1
deb=$(ls "$work"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package in $work" >&2; exit 1; }
dpkg-deb -x "$deb" "$root" || exit 1

arena=$root/usr/bin/ormic-arena
[ -x "$arena" ] || { echo "SKIP: the package has no ormic-arena"; exit 77; }
scenario=$root/usr/share/doc/ormic/examples/duel.json
[ -f "$scenario" ] || scenario=$examples/duel.json
[ -f "$scenario" ] || { echo "SKIP: no duel example"; exit 77; }

runs=10
"$arena" run "$scenario" --runs $runs --turns 500 --seed 1 --threads 2 --out "$work/runs.csv" </dev/null
status=$?
[ $status -eq 0 ] || { echo "FAIL: the packaged ormic-arena exited with $status" >&2; exit 1; }
head -1 "$work/runs.csv" | grep -qx 'run,seed,outcome,winner,turn,count_1,count_2' \
    || { echo "FAIL: unexpected CSV header: $(head -1 "$work/runs.csv")" >&2; exit 1; }
lines=$(wc -l <"$work/runs.csv")
[ "$lines" -eq $((runs + 1)) ] || { echo "FAIL: $lines CSV lines for $runs runs" >&2; exit 1; }
echo "the packaged ormic-arena played $runs runs of $(basename "$scenario")"
