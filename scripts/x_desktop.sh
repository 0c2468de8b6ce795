# Shell functions for running the game in a virtual X display of its own with a
# window manager. Sourced by tests/e2e/window_test.sh and bench/desktop.sh.

# Polls COMMAND every 0.1 s for up to SECONDS seconds; true once it succeeds.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# start_desktop WORK_DIR WIDTHxHEIGHT [XVFB_OPTION...]
# Starts Xvfb on a display number it picks itself, then openbox, which dragging
# and full screen go through. Sets DISPLAY, xvfb_pid and openbox_pid; logs go to
# WORK_DIR/xvfb.log and openbox.log. False, with the reason on standard error,
# when either does not start.
start_desktop() {
    local work=$1 size=$2 try
    shift 2
    # Two servers started at once may both take the same free display number, and
    # the one that loses it cannot be reached: such a start is tried again.
    for try in 1 2 3; do
        [ "$try" = 1 ] || sleep "0.$((RANDOM % 9 + 1))"
        try_desktop "$work" "$size" "$@" && return 0
        stop_desktop
    done
    return 1
}

# One attempt of start_desktop.
try_desktop() {
    local work=$1 size=$2
    shift 2
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 15 test -s "$work/display" || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    wait_for 15 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { echo "openbox did not start" >&2; return 1; }
}

# Ends the window manager and the display of start_desktop.
stop_desktop() {
    local pid
    for pid in "${openbox_pid:-}" "${xvfb_pid:-}"; do
        [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    done
    openbox_pid="" xvfb_pid=""
}
