#!/usr/bin/env bash
# The layers stand one way, each only on the ones before it:
#
#   host <- journal <- engine <- app <- ui <- qt <- main.cpp
#
# host/ the operating system; journal/ the journal, history and logbooks; engine/ the rules,
# plans, runs and restore (asked for with a RunRequest); app/ the batch mode, the settings file,
# the single-instance marker and the command line, none of them a window; ui/ the windows as
# plain data, with the window's start-up and shut-down; qt/ draws them. So neither the engine nor
# the batch mode includes anything of ui/. Fails when a source file includes a header of a higher
# layer, or when a Qt-free layer includes Qt.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

layer() {
    case "$1" in
        host) echo 0 ;;
        journal) echo 1 ;;
        engine) echo 2 ;;
        app) echo 3 ;;
        ui) echo 4 ;;
        qt) echo 5 ;;
        main.cpp) echo 6 ;;
        *) echo -1 ;;
    esac
}

faults=0
for file in $(find host engine journal ui app qt -name '*.hpp' -o -name '*.cpp') main.cpp; do
    own=$(layer "${file%%/*}")
    while IFS= read -r line; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$line")
        [ "$target" = "$line" ] && continue
        theirs=$(layer "$target")
        [ "$theirs" -lt 0 ] && continue
        if [ "$theirs" -gt "$own" ]; then
            echo "$file includes a higher layer: $line"
            faults=$((faults + 1))
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
    if [ "$own" -lt 5 ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
        echo "$file is in a Qt-free layer and includes Qt"
        faults=$((faults + 1))
    fi
done

# The core libraries link only the layers below them, and no Qt.
for lib in ravelin_host ravelin_engine ravelin_app ravelin_ui; do
    links=$(tr '\n' ' ' <CMakeLists.txt | grep -oE "target_link_libraries\($lib [^)]*\)")
    case "$lib" in
        ravelin_host) banned='ravelin_engine|ravelin_ui|ravelin_qt|Qt' ;;
        ravelin_engine) banned='ravelin_app|ravelin_ui|ravelin_qt|Qt' ;;
        ravelin_app) banned='ravelin_ui|ravelin_qt|Qt' ;;
        ravelin_ui) banned='ravelin_qt|Qt' ;;
    esac
    if grep -qE "$banned" <<<"$links"; then
        echo "$lib links a higher layer or Qt: $links"
        faults=$((faults + 1))
    fi
done

# The command line's executable links the batch mode only: the window is a module of its own.
links=$(tr '\n' ' ' <CMakeLists.txt | grep -oE "target_link_libraries\(ravelin [^)]*\)")
if grep -qE 'ravelin_ui|ravelin_qt|Qt' <<<"$links"; then
    echo "ravelin links the window: $links"
    faults=$((faults + 1))
fi

# The engine's tests build their runs without the window.
for file in $(find tests/engine -name '*.cpp' -o -name '*.hpp'); do
    if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ui/|testing/frm2_fixture\.hpp)' "$file"; then
        echo "$file is an engine test and includes the window"
        faults=$((faults + 1))
    fi
done

if [ "$faults" -gt 0 ]; then
    echo "$faults include(s) against the layers"
    exit 1
fi
echo "layers hold"
