# Shell functions for the end-to-end tests (sourced): a virtual X display with a
# window manager of its own. Needs Xvfb, openbox and xprop (scripts/setup.sh --test).

# wait_for and start_desktop, shared with bench/desktop.sh.
# shellcheck source=../../scripts/x_desktop.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x_desktop.sh"

# Starts Xvfb (1024x768, no GLX, so SDL renders in software) and openbox, logging
# into WORK/xvfb.log and WORK/openbox.log; sets DISPLAY, xvfb_pid and openbox_pid.
# False when either does not come up.
start_x_session() {
    start_desktop "$1" 1024x768 -br -extension GLX
}

# The end of every end-to-end test (trap end_session EXIT): the game, the window
# manager and the display stopped; the test's folder $work removed when the test
# passed (ok=1), else kept and named.
end_session() {
    local pid
    for pid in "${orvel_pid:-}" "${openbox_pid:-}" "${xvfb_pid:-}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    if [ "${ok:-0}" = 1 ]; then rm -rf "$work"; else echo "files kept in $work" >&2; fi
}

# Stops the test with a message and the ends of the game's and the display's logs.
fail() {
    echo "FAIL: $*" >&2
    local log
    for log in orvel.err xvfb.log openbox.log; do
        [ -s "$work/$log" ] && { echo "--- $log" >&2; tail -n 40 "$work/$log" >&2; }
    done
    exit 1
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
