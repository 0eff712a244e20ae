#!/usr/bin/env bash
# The real program as a user meets it: copied with its data files into a fresh folder, started
# under a virtual X display, driven with the keyboard.
#   program_test.sh <executable> <assets folder>
set -euo pipefail
exe=$1
assets=$2
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    pkill -9 -f "$work/ravelin" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cp "$exe" "$assets"/* "$work/"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/.display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/.display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/.display")"
export QT_QPA_PLATFORM=xcb

# Waits until a window with this name is shown, and returns its id.
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || true; }
# Sends keys to a window. Without a window manager the keyboard follows the pointer, and a
# click in the middle (a label or the file list, where it changes nothing) makes it active.
keys() {
    local w=$1; shift
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 0.3
    xdotool key "$@"
}
wait_for() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# First start: no settings file yet.
(cd "$work" && exec "$work/ravelin" >/dev/null 2>&1) &
first=$!
message=$(window 'Einstellungsdatei lesen')
[ -n "$message" ] || fail "no first-start message"
keys "$message" Return
wait_for '[ -f "$work/gestartet.ktr" ]' || fail "no marker after the start"
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the main window did not open"
keys "$main" alt+e
wait_for '! kill -0 $first 2>/dev/null' || fail "the End button did not end the program"
[ ! -e "$work/gestartet.ktr" ] || fail "the marker is still there after the end"
lines=$(tr -cd '\n' <"$work/ravelin.ini" | wc -c)
[ "$lines" -eq 10 ] || fail "the settings file has $lines lines, not 10"

# A second start while a first copy runs shows the notice; "&ist ja gut..." ends it.
(cd "$work" && exec "$work/ravelin" >/dev/null 2>&1) &
first=$!
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the first copy did not open"
(cd "$work" && exec "$work/ravelin" >/dev/null 2>&1) &
second=$!
notice=$(timeout 20 xdotool search --sync --onlyvisible --pid "$second" | head -n 1 || true)
[ -n "$notice" ] || fail "the second copy showed no notice"
keys "$notice" Return
wait_for '! kill -0 $second 2>/dev/null' || fail "the second copy did not end"
kill -0 "$first" 2>/dev/null || fail "the first copy ended too"
[ -f "$work/gestartet.ktr" ] || fail "the first copy's marker is gone"
keys "$main" alt+e
wait_for '! kill -0 $first 2>/dev/null' || fail "the first copy did not end"
echo "the real program starts, guards against a second copy and ends"
