#!/usr/bin/env bash
# --help and --version answer on standard output and end with status 0, without a display and
# without writing anything: no marker, no settings file, no logbook. A wrong option ends with 2,
# and so does the window without a display.
#   command_line_test.sh <ravelin> <assets folder>
set -euo pipefail
exe=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A portable copy: the program's own files would go beside it.
cp "$exe" "$assets"/* "$work/"
listing() { (cd "$work" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" "$work/ravelin" "$@"; }

# The command line maps no toolkit library: the window is a module of its own, and this copy
# has none, yet every answer below comes.
! ldd "$work/ravelin" | grep -q 'libQt' || fail "the executable links Qt"
out=$(run --version) || fail "--version ended with $?"
[ "$out" = "Ravelin 4.1" ] || fail "--version printed: $out"
out=$(run --help) || fail "--help ended with $?"
grep -q '^Aufruf: ravelin' <<<"$out" || fail "--help printed no usage: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not name --version"
out=$(run -h) || fail "-h ended with $?"
grep -q '^Aufruf: ravelin' <<<"$out" || fail "-h printed no usage"

set +e
err=$(run --gibtsnicht 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || fail "a wrong option ended with $status"
grep -q -- '--help' <<<"$err" || fail "a wrong option points nowhere: $err"

# Without its window module the window does not start, says so in German and writes nothing.
set +e
err=$(DISPLAY=:99 HOME="$work/home" "$work/ravelin" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || fail "a start without the window module ended with $status"
grep -q 'Das Fenster des Programms lässt sich nicht laden' <<<"$err" || fail "no message: $err"

# (a copy with its window module, elsewhere, for a display named that does not answer)
win=$(mktemp -d)
trap 'rm -rf "$work" "$win"' EXIT
cp "$exe" "$(dirname "$exe")/ravelin-window.so" "$assets"/* "$win/"
# The window without a display: a German message that points to the batch mode, status 2, no
# abort. Neither a display named nor one that answers: the same.
for display in "" ":97"; do
    set +e
    if [ -z "$display" ]; then
        err=$(run 2>&1 >/dev/null)
    else
        err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$work/home" \
            "$win/ravelin" 2>&1 >/dev/null)
    fi
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "without a display ('$display') the window ended with $status: $err"
    grep -q "Anzeige" <<<"$err" || fail "without a display ('$display'): $err"
    grep -q -- "--aktion" <<<"$err" || fail "no pointer to the batch mode: $err"
    grep -q -- "--help" <<<"$err" || fail "no pointer to --help: $err"
    ! grep -qi "qt\|abort\|plugin" <<<"$err" || fail "the toolkit's own words: $err"
done

[ "$(listing)" = "$before" ] || fail "something was written"
[ ! -e "$work/home" ] || fail "the home folder was touched"
echo "--help and --version need no display and write nothing"
