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
source "$(dirname "$0")/x_session.sh"

cp "$exe" "$(dirname "$exe")/ravelin-window.so" "$assets"/* "$work/"
# The first start opens the home folder: here the program's own.
export HOME=$work
start_x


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
# The settings file, line by line (CR LF), as the first start leaves it: centred, the program's
# folder, no patterns, the start-up question on, the default edges, everything on.
ini_is() {
    local expected actual
    expected=$(printf '%s\r\n' "$@"; echo x)
    actual=$(cat "$work/ravelin.ini"; echo x)
    [ "${actual%x}" = "${expected%x}" ] || {
        echo "settings file:" >&2; cat -A "$work/ravelin.ini" >&2
        fail "the settings file is not what was set"
    }
}
ini_is "zentrieren" "$work/" " 0 " " 1 " " 100 " " 100 " " 1 " " 1 " " 0 " " 1 "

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

# A copy that is killed leaves its marker behind; the next start is a normal start all the same.
(cd "$work" && exec "$work/ravelin" >/dev/null 2>&1) &
first=$!
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the copy to be killed did not open"
kill -9 "$first"
wait_for '! kill -0 $first 2>/dev/null' || fail "the killed copy still runs"
[ -f "$work/gestartet.ktr" ] || fail "the killed copy left no marker"
# It is given a folder (relative to where it starts): it opens there, and keeps it at the end.
mkdir "$work/geöffnet"
(cd "$work" && exec "$work/ravelin" geöffnet >/dev/null 2>&1) &
first=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --pid "$first" --name 'Ravelin .*Kestrow' |
    head -n 1 || true)
[ -n "$main" ] || fail "the start after a kill did not open its window"
# The notice is a narrow window of its own, the main window a wide one.
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" -gt 400 ] || fail "the start after a kill shows a notice ($WIDTH pixels wide)"
[ "$(xdotool search --onlyvisible --pid "$first" | wc -l)" -eq 1 ] ||
    fail "the start after a kill shows more than its window"
[ "$(cat "$work/gestartet.ktr")" = "$(printf 'Programm l\xe4uft\r')" ] ||
    fail "the marker does not say the program runs"
keys "$main" alt+e
wait_for '! kill -0 $first 2>/dev/null' || fail "the start after a kill did not end"
[ ! -e "$work/gestartet.ktr" ] || fail "the marker is still there after the end"
[ "$(sed -n 2p "$work/ravelin.ini" | iconv -f WINDOWS-1252 -t UTF-8)" = "$work/geöffnet/"$'\r' ] ||
    fail "the folder given was not opened: $(sed -n 2p "$work/ravelin.ini")"

# A session that renames and restores, and changes settings on the way: it starts where the
# settings say, in a folder of its own, at a remembered place.
mkdir "$work/data"
touch "$work/data/a.txt" "$work/data/b.txt"
printf '%s\r\n' "alte Position" "$work/data/" " 1 " "*.txt" " 0 " " 200 " " 300 " " 1 " \
    " 0 " " 0 " " 0 " >"$work/ravelin.ini"
(cd "$work" && exec "$work/ravelin" >/dev/null 2>&1) &
first=$!
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the third start did not open"
names() { (cd "$work/data" && ls | tr '\n' ' '); }
# "&Manipulationen", "&Grossbuchstaben", then Return presses Start.
keys "$main" alt+m g
sleep 0.3
xdotool key Return
wait_for '[ "$(names)" = "A.TXT B.TXT " ]' || fail "Return did not rename: $(names)"
[ -f "$work/undo.log" ] || fail "the run left no undo journal"
keys "$main" alt+r
wait_for '[ "$(names)" = "a.txt b.txt " ]' || fail "the undo did not restore: $(names)"
[ ! -e "$work/undo.log" ] || fail "the undo left its journal"
# Sounds on ("Kl&änge aktiv"), warnings off ("keine &Warnmeldungen "), whose notice is closed.
keys "$main" alt+v adiaeresis
keys "$main" alt+v w
notice=$(window 'Nur dieser Hinweis noch')
[ -n "$notice" ] || fail "no notice for the warnings switched off"
keys "$notice" Return
keys "$main" alt+e
wait_for '! kill -0 $first 2>/dev/null' || fail "the third start did not end"
ini_is "alte Position" "$work/data/" " 1 " "*.txt" " 0 " " 200 " " 300 " " 0 " " 0 " " 0 " " 1 "
# A marker that cannot be made (a folder in its place): the window says why and does not start;
# nothing is written.
mkdir "$work/gestartet.ktr"
listing() { (cd "$work" && find . ! -name .display -printf '%p %s %T@\n' | LC_ALL=C sort); }
before=$(listing)
(cd "$work" && exec "$work/ravelin" >/dev/null 2>&1) &
first=$!
message=$(window 'Ravelin startet nicht')
[ -n "$message" ] || fail "no message for a marker that cannot be made"
keys "$message" Return
wait_for '! kill -0 $first 2>/dev/null' || fail "the copy without its marker did not end"
[ "$(listing)" = "$before" ] || fail "the copy without its marker wrote something"
rmdir "$work/gestartet.ktr"
echo "the real program starts, guards against a second copy, renames and restores with the"
echo "keyboard and keeps what was set"
