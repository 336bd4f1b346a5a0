#!/bin/bash
# Runs the real window on a private session bus with the accessibility bus a
# screen reader's session starts, on a private X server, and reads every
# control's name over AT-SPI with pyatspi (names.py beside this script).
# Usage: check_names.sh ORMIC SCENARIO
# Exit 77 (skipped) when the tools are missing, saying which.
set -u
program=$1
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

# Under CI (CI=true) the install step installed every tool: a skip would hide a fault.
skip() {
    [ "${CI:-}" = true ] && { echo "FAILED: $* (under CI every tool is installed)" >&2; exit 1; }
    echo "SKIP: $* (Debian: dbus at-spi2-core python3-pyatspi xvfb)"; exit 77
}
command -v dbus-run-session >/dev/null || skip "no dbus-run-session"
command -v Xvfb >/dev/null || skip "no Xvfb"
[ -x "$launcher" ] || skip "no $launcher"
"$python" -c 'import pyatspi' 2>/dev/null || skip "no pyatspi for $python"

if [ -z "${ORMIC_PRIVATE_BUS:-}" ]; then
    exec dbus-run-session -- env ORMIC_PRIVATE_BUS=1 bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of the server's own choosing, written when it is ready;
# then the accessibility bus and the window on it. Returns 1 when the window
# found no display there: an X client started beside some other checks has
# done so now and then, with the server running (cause not yet found), and
# a fresh server is tried then.
start() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    "$launcher" --launch-immediately 2>"$work/bus.log" &
    pids+=($!)
    # The names checked are the Russian ones, whatever the locale.
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work" \
        "$program" "$scenario" --language ru >"$work/program.log" 2>&1 &
    pids+=($!)
    local window=$!
    for _ in $(seq 30); do
        kill -0 "$window" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$window" 2>/dev/null && grep -q "could not connect to display" "$work/program.log"; then
        echo "the window found no display on $DISPLAY (Xvfb $(kill -0 "${pids[-3]}" 2>/dev/null && echo running || echo gone)); a fresh one is tried"
        for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
        for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
        pids=()
        rm -f "$work/display"
        return 1
    fi
}
for attempt in 1 2 3; do
    start && break
    [ "$attempt" -lt 3 ] || { cat "$work/program.log"; exit 1; }
done

"$python" "$here/names.py" 60
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- the program said:"; cat "$work/program.log"
    echo "--- Xvfb on $DISPLAY ($(kill -0 "${pids[0]}" 2>/dev/null && echo running || echo gone)) said:"
    cat "$work/xvfb.log"
fi
exit "$status"
