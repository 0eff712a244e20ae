# Shared by the end-to-end tests (sourced): a virtual X display and the keys a user presses.
# The sourcing script sets `work` (a temporary folder) and kills $xvfb_pid when it ends.

fail() { echo "FAILED: $*" >&2; exit 1; }
wait_for() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# Starts Xvfb on a free display and points DISPLAY at it.
start_x() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/.display" 2>/dev/null &
    xvfb_pid=$!
    wait_for '[ -s "$work/.display" ]' || fail "no X display"
    export DISPLAY=":$(cat "$work/.display")"
    export QT_QPA_PLATFORM=xcb
}

# Waits until a window with this name is shown, and returns its id.
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || true; }

# Sends keys to a window. Without a window manager the keyboard follows the pointer, and a
# click in the middle (a label or the file list, where it changes nothing) makes it active.
keys() {
    local w=$1
    shift
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 0.3
    xdotool key "$@"
}
