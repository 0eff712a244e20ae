#!/usr/bin/env bash
# The batch mode of the real program, without a display: a run over awkward names, its output
# and exit statuses, the preview that changes nothing, the undo, and the refusal while another
# copy holds the marker.
#   batch_test.sh <ravelin> <assets folder>
set -euo pipefail
exe=$1
assets=$2
work=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A portable copy keeps its files beside it.
mkdir "$work/prog" "$work/d"
cp "$exe" "$assets"/* "$work/prog/"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" "$work/prog/ravelin" "$@"; }
status_of() { set +e; "$@" >"$work/out" 2>"$work/err"; echo $?; set -e; }
names() { (cd "$work/d" && find . -mindepth 1 | LC_ALL=C sort); }
tree() { (cd "$work" && find prog d -printf '%p %s\n' | LC_ALL=C sort); }

for n in "Äpfel und Birnen.txt" "straße.txt" "Datei.txt" "datei.TXT" "a.b.c" ".versteckt" \
         "  zwei Blanks.jpg"; do
    : >"$work/d/$n"
done
original=$(names)

out=$(run --help) || fail "--help ended with $?"
for option in --aktion --vorschau --rueckgaengig --startzahl --kuerzen --suchen --durch --regex \
              --gross-klein --mit-endung --zaehler-start --zaehler-schritt; do
    grep -q -- "$option" <<<"$out" || fail "--help does not name $option"
done

# The preview changes nothing, not even in the program's folder.
before=$(tree)
[ "$(status_of run --aktion vorsetzen --davor "x_" --vorschau "$work/d")" -eq 1 ] ||
    fail "the preview of a run with case twins ended with $(cat "$work/err")"
[ "$(tree)" = "$before" ] || fail "the preview changed something"

# Capitals: the case twins are left and named; the others renamed, one line each.
[ "$(status_of run --aktion grossbuchstaben "$work/d")" -eq 1 ] || fail "grossbuchstaben: $(cat "$work/err")"
grep -qxF "$(printf 'Äpfel und Birnen.txt\tÄPFEL UND BIRNEN.TXT')" "$work/out" ||
    fail "no line for the umlaut name: $(cat "$work/out")"
grep -qxF "$(printf 'straße.txt\tSTRAßE.TXT')" "$work/out" || fail "no line for ß: $(cat "$work/out")"
grep -q "^Datei.txt	" "$work/err" || fail "the case twin is not named: $(cat "$work/err")"
[ -e "$work/d/.versteckt" ] || fail "the hidden file was renamed"
[ ! -e "$work/prog/gestartet.ktr" ] || fail "the marker was left behind"
[ -e "$work/prog/undo.log" ] || fail "no journal"

# A second run; the undo takes back the newest, then the one before.
after_first=$(names)
[ "$(status_of run --aktion anhaengen --dahinter "_1" --muster "*.jpg;*.c" "$work/d")" -eq 0 ] ||
    fail "anhaengen: $(cat "$work/err")"
[ "$(names)" != "$after_first" ] || fail "anhaengen renamed nothing"
[ "$(status_of run --rueckgaengig)" -eq 0 ] || fail "the first undo: $(cat "$work/err")"
[ "$(names)" = "$after_first" ] || fail "the first undo left $(names)"
[ "$(status_of run --rueckgaengig)" -eq 0 ] || fail "the second undo: $(cat "$work/err")"
[ "$(names)" = "$original" ] || fail "the second undo left $(names)"
[ "$(status_of run --rueckgaengig)" -eq 1 ] || fail "an undo with nothing left did not end with 1"

# Find and replace: a preview, the run it shows, a regular expression with groups, the undo.
before=$(tree)
[ "$(status_of run --aktion ersetzen --suchen "birnen" --durch "Nüsse {nr:2}" --vorschau \
    "$work/d")" -eq 0 ] || fail "the preview of ersetzen: $(cat "$work/err")"
[ "$(tree)" = "$before" ] || fail "the preview of ersetzen changed something"
planned=$(cat "$work/out")
grep -qxF "$(printf 'Äpfel und Birnen.txt\tÄpfel und Nüsse 01.txt')" <<<"$planned" ||
    fail "ersetzen's preview: $planned"
[ "$(status_of run --aktion ersetzen --suchen "birnen" --durch "Nüsse {nr:2}" "$work/d")" -eq 0 ] ||
    fail "ersetzen: $(cat "$work/err")"
[ "$(cat "$work/out")" = "$planned" ] || fail "ersetzen did not what its preview showed"
[ -e "$work/d/Äpfel und Nüsse 01.txt" ] || fail "ersetzen renamed nothing: $(names)"
[ -e "$work/prog/ersetzen.log" ] || fail "no logbook ersetzen.log"
[ "$(status_of run --aktion ersetzen --regex --suchen '^(\w+) und (\w+)' --durch '$2 und $1' \
    --muster 'Äpfel*' "$work/d")" -eq 0 ] || fail "ersetzen --regex: $(cat "$work/err")"
[ -e "$work/d/Nüsse und Äpfel 01.txt" ] || fail "the groups were not swapped: $(names)"
[ "$(status_of run --rueckgaengig)" -eq 0 ] || fail "undo of ersetzen: $(cat "$work/err")"
[ "$(status_of run --rueckgaengig)" -eq 0 ] || fail "undo of ersetzen: $(cat "$work/err")"
[ "$(names)" = "$original" ] || fail "the undo of ersetzen left $(names)"
# A rule that cannot be used: status 2 and the dialog's message, nothing written.
before=$(tree)
[ "$(status_of run --aktion ersetzen --regex --suchen '(a' --durch x "$work/d")" -eq 2 ] ||
    fail "an invalid expression did not end with 2"
grep -q 'Ungültiger regulärer Ausdruck an Stelle' "$work/err" || fail "no message: $(cat "$work/err")"
[ "$(status_of run --aktion ersetzen --durch '{gibtsnicht}' "$work/d")" -eq 2 ] ||
    fail "an unknown token did not end with 2"
grep -q 'Unbekannter Platzhalter {gibtsnicht}' "$work/err" || fail "no message: $(cat "$work/err")"
[ "$(tree)" = "$before" ] || fail "a rule that cannot be used wrote something"

# Wrong usage: a message, a pointer to --help, status 2, nothing written.
before=$(tree)
for wrong in "--aktion gross $work/d" "--aktion vorsetzen --davor abcdef $work/d" \
             "--aktion vorsetzen --davor a\"b $work/d" "--aktion kleinbuchstaben $work/fehlt" \
             "--aktion zahlen-vorne --startzahl 1x $work/d"; do
    # shellcheck disable=SC2086
    [ "$(status_of run $wrong)" -eq 2 ] || fail "'$wrong' did not end with 2"
    grep -q -- '--help' "$work/err" || fail "'$wrong' points nowhere: $(cat "$work/err")"
done
[ "$(tree)" = "$before" ] || fail "wrong usage wrote something"

# Another copy holds the marker: refused with the notice's text and 4, nothing renamed.
if command -v flock >/dev/null; then
    printf 'Programm l\xe4uft\r\n' >"$work/prog/gestartet.ktr"
    # The holder is the sleep itself, so that ending it drops the lock.
    (exec 9<"$work/prog/gestartet.ktr"; flock -x 9; exec sleep 60) &
    holder=$!
    for _ in $(seq 50); do
        flock -n -x "$work/prog/gestartet.ktr" true 2>/dev/null || break
        sleep 0.1
    done
    [ "$(status_of run --aktion kleinbuchstaben "$work/d")" -eq 4 ] || fail "a held marker: $(cat "$work/err")"
    grep -q "Programm nur einmal starten!" "$work/err" || fail "no notice: $(cat "$work/err")"
    [ "$(names)" = "$original" ] || fail "renamed while another copy runs"
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    holder=
    # A marker left behind by a copy that no longer runs is no obstacle.
    [ "$(status_of run --aktion kleinbuchstaben --muster '*.jpg' "$work/d")" -eq 0 ] ||
        fail "a left-over marker: $(cat "$work/err")"
    [ ! -e "$work/prog/gestartet.ktr" ] || fail "the left-over marker stays"
fi

# A journal that cannot be written: status 3, nothing renamed. The files may grow to 1 KiB: the
# marker fits, the journal's first record (a path of more than 512 bytes, twice) does not.
long=$(printf 'n%.0s' $(seq 200))
mkdir -p "$work/lang/$long/$long"
: >"$work/lang/$long/$long/$long.jpg"
before=$(cd "$work/lang" && find .)
set +e
(ulimit -f 1; run --aktion grossbuchstaben --muster '*.jpg' "$work/lang/$long/$long" >"$work/out" 2>"$work/err")
status=$?
set -e
[ "$status" -eq 3 ] || fail "a journal that cannot be written ended with $status: $(cat "$work/err")"
[ "$(cd "$work/lang" && find .)" = "$before" ] || fail "renamed without a journal"
rm -r "$work/lang"
# A marker that cannot be made (a folder in its place): the batch does not run, status 4.
mkdir "$work/prog/gestartet.ktr"
before=$(tree)
[ "$(status_of run --aktion grossbuchstaben "$work/d")" -eq 4 ] ||
    fail "a marker that cannot be made: $(cat "$work/err")"
grep -q "gestartet.ktr.*nicht gestartet" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ "$(tree)" = "$before" ] || fail "something was written without a marker"
rmdir "$work/prog/gestartet.ktr"

# Names with a tab, a line end, a backslash and a byte that is no UTF-8: one line per file,
# escaped; with --null the bytes themselves, NUL after each field. The names with a control
# character are left; the one with a byte that is no UTF-8 is renamed, its byte kept.
mkdir "$work/roh"
: >"$work/roh/$(printf 'a\tb')"; : >"$work/roh/$(printf 'zwei\nZeilen')"; : >"$work/roh/x\\y"
: >"$work/roh/$(printf 'e\377x')"
[ "$(status_of run --aktion grossbuchstaben --vorschau "$work/roh")" -eq 1 ] || fail "hostile names: $(cat "$work/err")"
[ "$(sort "$work/out")" = "$(printf 'e\\xFFx\tE\\xFFX\nx\\\\y\tX\\\\Y')" ] ||
    fail "the backslash and the byte: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 2 ] || fail "not one line per file: $(cat "$work/err")"
for shown in 'a\\tb' 'zwei\\nZeilen'; do
    grep -q "^$shown	geht nicht" "$work/err" || fail "no line for $shown: $(cat "$work/err")"
done
[ "$(status_of run --aktion grossbuchstaben --null "$work/roh")" -eq 1 ] || fail "--null: $(cat "$work/err")"
nulls() { tr '\0' '|' <"$work/out" | LC_ALL=C sed 's/\xff/#/g'; }
[ "$(nulls)" = 'e#x|E#X|x\y|X\Y|' ] || fail "--null output: $(nulls)"
tr '\0\n' '|~' <"$work/err" | grep -q 'zwei~Zeilen|geht nicht' || fail "--null errors"
[ "$(status_of run --rueckgaengig --null)" -eq 0 ] || fail "the undo with --null: $(cat "$work/err")"
[ "$(nulls)" = "$work/roh/X\\Y|$work/roh/x\\y|$work/roh/E#X|$work/roh/e#x|" ] ||
    fail "the undo's --null output: $(nulls)"
rm -r "$work/roh"

# On a terminal, how far the run is shows on standard error.
if command -v script >/dev/null; then
    for i in $(seq 30); do : >"$work/d/viele $i"; done
    script -qec "env -u DISPLAY '$work/prog/ravelin' --aktion grossbuchstaben --muster 'viele*' '$work/d' >/dev/null" \
        "$work/typescript" >/dev/null || fail "the run on a terminal failed"
    grep -q "Dateien" "$work/typescript" || fail "no progress on a terminal"
fi
echo "the batch mode renames, previews, undoes and refuses as it should"
