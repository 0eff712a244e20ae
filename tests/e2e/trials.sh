#!/usr/bin/env bash
# Trials of the whole program from outside, on a portable copy: runs killed at random moments
# and undone, the preview against the run, another program racing the run. Every entry of the
# data tree and of the program's folder is compared before and after (trials.py).
#   trials.sh <ravelin> <assets folder> [trials.py options, e.g. --kind kill --code länge8]
# Quick by default (a few trials per code, a few hundred files); RAVELIN_TRIALS=N for N kill
# trials per code and mode over thousands of files (RAVELIN_TRIALS_FILES), the trials of
# faults still being mended included. RAVELIN_TRIALS_DIRS: the folders to work in (default
# /dev/shm and /var/tmp, tmpfs and disk), each used as TMPDIR.
set -euo pipefail
exe=$1
assets=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAILED: $*" >&2; exit 1; }
command -v python3 >/dev/null || fail "python3 is needed"

if [ -n "${RAVELIN_TRIALS:-}" ]; then
    size=(--files "${RAVELIN_TRIALS_FILES:-3000}" --kills "$RAVELIN_TRIALS"
          --races "$(( (RAVELIN_TRIALS + 2) / 3 ))" --heavy)
else
    size=(--files "${RAVELIN_TRIALS_FILES:-300}" --kills 3 --races 1)
fi

dirs=()
for d in ${RAVELIN_TRIALS_DIRS:-/dev/shm /var/tmp}; do
    [ -d "$d" ] && [ -w "$d" ] && dirs+=("$d")
done
[ ${#dirs[@]} -gt 0 ] || fail "no folder to work in"

works=()
trap 'rm -rf "${works[@]}"' EXIT
status=0
for d in "${dirs[@]}"; do
    work=$(TMPDIR=$d mktemp -d)
    works+=("$work")
    # A portable copy keeps its files beside it.
    mkdir "$work/prog"
    cp "$exe" "$assets"/* "$work/prog/"
    module="$(dirname "$exe")/ravelin-window.so"
    [ -e "$module" ] && cp "$module" "$work/prog/"
    python3 "$here/trials.py" --prog "$work/prog" --work "$work" "${size[@]}" "$@" || status=1
done
[ "$status" -eq 0 ] || fail "some trials failed (above)"
echo "every trial came back exact"
