#!/usr/bin/env bash
# --help and --version answer on standard output and end with status 0, without a display and
# without writing anything: no marker, no settings file, no logbook. A wrong option ends with 2.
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

[ "$(listing)" = "$before" ] || fail "something was written"
[ ! -e "$work/home" ] || fail "the home folder was touched"
echo "--help and --version need no display and write nothing"
