#!/usr/bin/env bash
# The real program as the desktop hands it files and ends it: files given through the desktop's
# own launcher (`gio launch` on the desktop entry, as a file manager's "Öffnen mit" does) are
# the manual selection and exactly they are renamed; the end of the session (SIGTERM at log-out)
# ends the program as "Ende" does.
#   desktop_test.sh <executable> <assets folder> <desktop entry>
set -euo pipefail
exe=$1
assets=$2
entry=$3
work=$(mktemp -d)
xvfb_pid=
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/x_session.sh"
command -v gio >/dev/null || fail "gio is missing (Debian package libglib2.0-bin)"

mkdir -p "$work/bin" "$work/home" "$work/files" "$work/other"
cp "$exe" "$(dirname "$exe")/ravelin-window.so" "$assets"/* "$work/bin/"
export HOME=$work/home PATH="$work/bin:$PATH"
touch "$work/files/a.txt" "$work/files/b.txt" "$work/files/c.txt" "$work/other/d.txt"
ini() { printf '%s\r\n' "zentrieren" "$1" " 0 " " 0 " " 100 " " 100 " " 1 " " 0 " " 0 " " 0 " \
    >"$work/bin/ravelin.ini"; }
ini "$work/home/"
start_x
# As keys(), but the click that makes the window take the keys lands on the example line (a
# label): a click in the file list would change the manual selection.
keys_on_label() {
    local w=$1
    shift
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 90)) click 1
    sleep 0.3
    xdotool key "$@"
}

# Two files of one folder and one of another, through the desktop entry.
gio launch "$entry" "$work/files/a.txt" "$work/files/c.txt" "$work/other/d.txt" \
    >/dev/null 2>&1 &
notice=$(window 'Übergebene Dateien')
[ -n "$notice" ] || fail "no notice of the file that takes no part"
pids+=("$(xdotool getwindowpid "$notice")")
keys "$notice" Return
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the main window did not open"
# "&Manipulationen", "&Grossbuchstaben", then Return presses Start.
keys_on_label "$main" alt+m g
sleep 0.3
xdotool key Return
names() { (cd "$work/$1" && ls | tr '\n' ' '); }
wait_for '[ "$(names files)" = "A.TXT C.TXT b.txt " ]' || fail "renamed: $(names files)"
[ "$(names other)" = "d.txt " ] || fail "the file of the other folder changed: $(names other)"
keys "$main" alt+e
wait_for '! kill -0 ${pids[0]} 2>/dev/null' || fail "the End button did not end the program"
# It ended in the files' folder.
[ "$(sed -n 2p "$work/bin/ravelin.ini")" = "$work/files/"$'\r' ] ||
    fail "the window did not show the files' folder: $(sed -n 2p "$work/bin/ravelin.ini")"

# The session ends: the program ends as "Ende" ends it, even with the joke box's way closed.
ini "$work/other/"
ravelin >/dev/null 2>&1 &
pids+=($!)
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the second start did not open"
[ -f "$work/bin/gestartet.ktr" ] || fail "no marker"
rm "$work/bin/ravelin.ini"
kill -TERM "${pids[1]}"
wait_for '! kill -0 ${pids[1]} 2>/dev/null' || fail "SIGTERM did not end the program"
[ ! -e "$work/bin/gestartet.ktr" ] || fail "the marker is still there after the session's end"
[ "$(sed -n 2p "$work/bin/ravelin.ini")" = "$work/other/"$'\r' ] ||
    fail "the settings were not written at the session's end"
echo "files handed over by the desktop's launcher are exactly the ones renamed; the session's end"
echo "ends the program as Ende does"
