# Shell functions for the end-to-end tests (sourced): a virtual X display with a
# window manager of its own. Needs Xvfb, openbox and xprop (scripts/setup.sh --test).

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

# Starts Xvfb (1024x768, no GLX, so SDL renders in software) and openbox, logging
# into WORK/xvfb.log and WORK/openbox.log; sets DISPLAY, xvfb_pid and openbox_pid.
# False when either does not come up.
start_x_session() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br -extension GLX \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 15 test -s "$work/display" || return 1
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    wait_for 15 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Escape on the title screen, Escape on the main menu: the game PID closes. Sets
# exit_status to its exit status; false when it still runs after 20 s.
close_with_escape() {
    local pid=$1
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    wait_for 20 sh -c "! kill -0 $pid" || return 1
    exit_status=0
    wait "$pid" || exit_status=$?
}
