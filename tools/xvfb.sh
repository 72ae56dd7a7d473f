# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the game on an X server of their own (tests, screenshots, the test command).
#
# start_display FOLDER [WxHxDEPTH]: starts Xvfb (1024x768x24 unless given) on a free display, adds its pid to the
# caller's array `pids` (to be killed on exit), and sets `private_display` to ":N". Fails with Xvfb's own words
# when it does not come up within five seconds.
start_display() {
    local folder=$1 screen=${2:-1024x768x24}
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [[ -s "$folder/display" ]] && break; sleep 0.1; done
    if [[ ! -s "$folder/display" ]]; then
        echo "Xvfb did not start:" >&2
        cat "$folder/xvfb.log" >&2
        return 1
    fi
    private_display=:$(cat "$folder/display")
}

# start_window_manager FOLDER: starts openbox on $DISPLAY (the caller's private display), with no configuration
# of the user's, adds its pid to `pids`, and waits until it manages the screen. Windows then stack, raise and
# take the focus as on a desktop, which a bare X server never does.
start_window_manager() {
    local folder=$1
    mkdir -p "$folder/wm-config"
    XDG_CONFIG_HOME=$folder/wm-config openbox --sm-disable >"$folder/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start:" >&2
    cat "$folder/openbox.log" >&2
    return 1
}
