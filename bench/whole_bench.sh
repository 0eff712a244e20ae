#!/usr/bin/env bash
# The program as a user measures it: `ravelin --aktion ...` started from the shell, side by side
# with the tools a user would pick instead (mmv, perl's rename) and a bare renameat2 loop, on the
# same files, alternating, medians. The program folder (journal, history, settings) lies on the
# same file system as the files, as a portable copy there.
#
#   bench/whole_bench.sh [BUILD_DIR]      sizes from RAVELIN_WHOLE_SIZES (default "10000 100000"),
#                                         rounds from RAVELIN_WHOLE_ROUNDS (default 5), the files
#                                         in TMPDIR (default /tmp; tmpfs: TMPDIR=/dev/shm, a disk: TMPDIR=/var/tmp)
#
# One line per case and size:
#   case=whole_grossbuchstaben files=N fs=F ravelin_s=.. mmv_s=.. rename_s=.. bare_s=..
#        ratio_to_fastest_peer=R ratio_to_bare=R peak_bytes_per_file=B
# and likewise whole_vorsetzen (put before) and whole_rueckgaengig (the undo against perl rename's
# rename back; mmv has no undo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
sizes=${RAVELIN_WHOLE_SIZES:-10000 100000}
rounds=${RAVELIN_WHOLE_ROUNDS:-5}
tmp=${TMPDIR:-/tmp}

for tool in mmv rename /usr/bin/time cc; do
    command -v "$tool" >/dev/null || { echo "whole_bench: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done
[ -x "$build/ravelin" ] || { echo "whole_bench: $build/ravelin is not built" >&2; exit 1; }

work=$(mktemp -d "$tmp/ravelin-whole-XXXXXX")
trap 'rm -rf "$work"' EXIT
fs=$(stat -f -c %T "$work")

# A portable copy of the program beside the files: its folder holds its data files, so it keeps
# its journal and settings there.
prog=$work/prog
mkdir -p "$prog"
cp "$build/ravelin" "$build"/*.wav "$build"/*.wmf "$build/ravelin.hlp" "$prog/"

# The bare loop: every name to its capitals (or with a prefix), renameat2 without replacing.
cat >"$work/bare.c" <<'EOF'
#define _GNU_SOURCE
#include <ctype.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char** argv) {
    const char* prefix = argc > 2 ? argv[2] : NULL;
    int dfd = open(argv[1], O_RDONLY | O_DIRECTORY);
    DIR* d = fdopendir(dup(dfd));
    size_t n = 0, cap = 1024;
    char** names = malloc(cap * sizeof *names);
    for (struct dirent* e; (e = readdir(d));) {
        if (e->d_name[0] == '.') continue;
        if (n == cap) names = realloc(names, (cap *= 2) * sizeof *names);
        names[n++] = strdup(e->d_name);
    }
    char to[4096];
    for (size_t i = 0; i < n; ++i) {
        if (prefix) snprintf(to, sizeof to, "%s%s", prefix, names[i]);
        else {
            size_t k = 0;
            for (; names[i][k]; ++k) to[k] = (char)toupper((unsigned char)names[i][k]);
            to[k] = 0;
        }
        if (strcmp(to, names[i]) && renameat2(dfd, names[i], dfd, to, RENAME_NOREPLACE)) {
            perror("renameat2");
            return 1;
        }
    }
    return 0;
}
EOF
cc -O2 -o "$work/bare" "$work/bare.c"

# N fresh files named like a camera's, in a new folder.
make_files() {
    local dir=$1 n=$2
    rm -rf "$dir"
    mkdir -p "$dir"
    python3 - "$dir" "$n" <<'EOF'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
fd = os.open(d, os.O_RDONLY | os.O_DIRECTORY)
for i in range(n):
    os.close(os.open(f"urlaub_bild_{i:07d}.jpg", os.O_CREAT | os.O_WRONLY, 0o644, dir_fd=fd))
os.close(fd)
EOF
}

# Runs a command in a folder; prints "seconds peak_kib".
measure() {
    local dir=$1
    shift
    local out=$work/time.out t0 t1
    t0=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f '%M' -o "$out" "$@" >/dev/null 2>"$work/cmd.err") ||
        { echo "whole_bench: failed: $*" >&2; cat "$work/cmd.err" >&2; exit 1; }
    t1=$(date +%s%N)
    echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", (b - a) / 1e9}') $(tail -1 "$out")"
}

# Forgets the program's journal and history between rounds, so that each round starts alike.
reset_prog() { rm -rf "$prog/undo.log" "$prog/verlauf" "$prog/gestartet.ktr"; }

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

run_case() {
    local name=$1 n=$2
    local -a rv=() mv=() pv=() bv=() peaks=()
    local d=$work/files t
    for ((r = 0; r < rounds; ++r)); do
        case $name in
        whole_grossbuchstaben)
            make_files "$d" "$n"; reset_prog
            read -r t m < <(measure "$d" "$prog/ravelin" --aktion grossbuchstaben "$d"); rv+=("$t"); peaks+=("$m")
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" mmv -r '*' '#u1'); mv+=("$t")
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" sh -c "printf '%s\0' * | rename -0 'y/a-z/A-Z/'"); pv+=("$t")
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" "$work/bare" "$d"); bv+=("$t")
            ;;
        whole_vorsetzen)
            make_files "$d" "$n"; reset_prog
            read -r t m < <(measure "$d" "$prog/ravelin" --aktion vorsetzen --davor X_ "$d"); rv+=("$t"); peaks+=("$m")
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" mmv -r '*' 'X_#1'); mv+=("$t")
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" sh -c "printf '%s\0' * | rename -0 's/^/X_/'"); pv+=("$t")
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" "$work/bare" "$d" X_); bv+=("$t")
            ;;
        whole_rueckgaengig)
            make_files "$d" "$n"; reset_prog
            measure "$d" "$prog/ravelin" --aktion grossbuchstaben "$d" >/dev/null
            read -r t m < <(measure "$d" "$prog/ravelin" --rueckgaengig); rv+=("$t"); peaks+=("$m")
            make_files "$d" "$n"
            (cd "$d" && printf '%s\0' * | rename -0 'y/a-z/A-Z/')
            read -r t _ < <(measure "$d" sh -c "printf '%s\0' * | rename -0 'y/A-Z/a-z/'"); pv+=("$t")
            mv+=(0)
            make_files "$d" "$n"
            read -r t _ < <(measure "$d" "$work/bare" "$d"); bv+=("$t")
            ;;
        esac
    done
    local rs ms ps bs pk fastest
    rs=$(printf '%s\n' "${rv[@]}" | median)
    ms=$(printf '%s\n' "${mv[@]}" | median)
    ps=$(printf '%s\n' "${pv[@]}" | median)
    bs=$(printf '%s\n' "${bv[@]}" | median)
    pk=$(printf '%s\n' "${peaks[@]}" | median)
    fastest=$ps
    if [ "$name" != whole_rueckgaengig ] && awk -v a="$ms" -v b="$ps" 'BEGIN {exit !(a < b)}'; then
        fastest=$ms
    fi
    echo "case=$name files=$n fs=$fs ravelin_s=$rs mmv_s=$ms rename_s=$ps bare_s=$bs" \
        "ratio_to_fastest_peer=$(ratio "$rs" "$fastest") ratio_to_bare=$(ratio "$rs" "$bs")" \
        "peak_bytes_per_file=$(awk -v k="$pk" -v n="$n" 'BEGIN {printf "%d", k * 1024 / n}')"
}

for n in $sizes; do
    for c in whole_grossbuchstaben whole_vorsetzen whole_rueckgaengig; do
        run_case "$c" "$n"
    done
done
