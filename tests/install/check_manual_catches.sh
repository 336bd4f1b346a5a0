#!/usr/bin/env bash
# check_manual.sh must fail, not pass or skip, on a program whose --help is
# broken: one that fails with no output, one that prints the real help and
# then fails, and one whose help names no option.
#   check_manual_catches.sh CHECK_MANUAL PROGRAM PAGE.1
set -uo pipefail
check=$1 program=$2 page=$3
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
status=0
"$program" --help >"$work/help.txt" 2>&1 || { echo "FAIL: $program --help itself fails" >&2; exit 1; }

fake() { # fake NAME BODY: a program whose every call runs BODY
    printf '#!/bin/sh\n%s\n' "$2" >"$work/$1" && chmod +x "$work/$1"
}
fake fails 'exit 1'
fake real-help-then-fails "cat '$work/help.txt'; exit 3"
fake no-options 'echo "A program with no options at all."'
fake hangs 'sleep 30'

for broken in fails real-help-then-fails no-options hangs; do
    # A second is plenty for a fake to show that it hangs.
    HELP_TIMEOUT=1 "$check" "$work/$broken" "$page" >"$work/out" 2>&1
    code=$?
    if [ "$code" -ne 1 ]; then
        echo "FAIL: check_manual.sh exits $code, not 1, for a --help that is broken ($broken):" >&2
        cat "$work/out" >&2
        status=1
    fi
done
# And the real program, whose --help works, passes.
"$check" "$program" "$page" >"$work/out" 2>&1 || { echo "FAIL: the working program fails the check:" >&2; cat "$work/out" >&2; status=1; }
[ $status -eq 0 ] && echo "check_manual.sh fails on every broken --help"
exit $status
