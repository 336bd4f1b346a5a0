#!/usr/bin/env bash
# The manual page and the program's --help name the same options: for each
# command (the program alone, or each subcommand) the options its --help
# prints are those its SYNOPSIS line shows, and the OPTIONS section describes
# every option of the program and no other. Skipped (77) only while the
# program is not built: a --help that fails, hangs or names no option fails.
#   check_manual.sh PROGRAM PAGE.1
set -uo pipefail
program=$1 page=$2
name=$(basename "$page" .1)
[ -n "$program" ] && [ -x "$program" ] || { echo "SKIP: $name is not built"; exit 77; }
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Every option word: -x or --long-name, standing alone or after , [ | or =.
options() { grep -oE '(^|[][[:space:],|=])--?[A-Za-z][A-Za-z0-9-]*' | sed 's/^[^-]*//' | sort -u; }
# The help of one command; a window that has no --help would open instead, so it is given a few seconds.
# A --help that hangs fails after HELP_TIMEOUT seconds (10 unless the caller says).
help() { timeout "${HELP_TIMEOUT:-10}" "$program" "$@" --help </dev/null 2>&1; }
# Subcommands as CLI11 lists them: the lines of a "Subcommands:" block.
subcommands() { sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p; s/^  \([a-z][a-z-]*\)$/\1/p' | sort -u; }
section() { sed -n "/^$1\$/,/^[A-Z]/p" "$work/page" | sed '1d;$d'; }
same() { # same LABEL HELP_FILE PAGE_FILE
    if ! cmp -s "$2" "$3"; then
        fail "$1: --help and $name(1) differ (< only in --help, > only in the page):"
        diff "$2" "$3" | grep '^[<>]' >&2
    fi
}

help >"$work/help" || { fail "$name --help fails or never returns:"; head -5 "$work/help" >&2; exit 1; }
options <"$work/help" >"$work/help.options"
[ -s "$work/help.options" ] || { fail "$name --help names no options"; exit 1; }

MANWIDTH=1000 man -E ascii -l "$page" >"$work/page" 2>/dev/null || { fail "man cannot render $page"; exit 1; }
# One SYNOPSIS line per command, each beginning with the program's name.
section SYNOPSIS | sed 's/^ *//' | grep "^$name\( \|$\)" >"$work/synopsis"
[ -s "$work/synopsis" ] || fail "$name(1) has no SYNOPSIS line starting with $name"

subcommands <"$work/help" >"$work/help.subs"
sed -n "s/^$name \([a-z][a-z-]*\)\( .*\)\?\$/\1/p" "$work/synopsis" | sort -u >"$work/page.subs"
same "subcommands" "$work/help.subs" "$work/page.subs"

cp "$work/help.options" "$work/all.help"
# The program alone: its --help against the SYNOPSIS lines without a subcommand.
grep -v "^$name [a-z]" "$work/synopsis" | options >"$work/main.page"
same "$name" "$work/help.options" "$work/main.page"
while read -r sub; do
    if ! help "$sub" >"$work/sub.help"; then fail "$name $sub --help fails"; continue; fi
    options <"$work/sub.help" | tee -a "$work/all.help" | grep -vxE -- '-h|--help' >"$work/sub.options"
    grep "^$name $sub\( \|$\)" "$work/synopsis" | options | grep -vxE -- '-h|--help' >"$work/sub.page"
    same "$name $sub" "$work/sub.options" "$work/sub.page"
done <"$work/page.subs"

sort -u "$work/all.help" -o "$work/all.help"
section OPTIONS | grep -E '^ {7}-' | options >"$work/options.page"
same "OPTIONS section" "$work/all.help" "$work/options.page"

[ $status -eq 0 ] && echo "$name: --help and $name(1) name the same options: $(tr '\n' ' ' <"$work/all.help")"
exit $status
