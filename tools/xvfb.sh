# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the game on an X server of their own (tests, screenshots, the test command).
# Each service is waited for until it answers, within a deadline generous enough for a busy machine
# (KORVELAN_SERVICE_DEADLINE seconds, default 60); a service that died or never answered is named.

# wait_for COMMAND...: polls until the command succeeds; fails when the deadline passes, which only a hung program
# misses.
wait_for() {
    local until=$((SECONDS + ${KORVELAN_SERVICE_DEADLINE:-60}))
    until "$@"; do
        ((SECONDS < until)) || return 1
        sleep 0.1
    done
}

# await_service NAME PID LOG COMMAND...: waits until COMMAND succeeds, the service's answer; when the process PID
# ends first, or the deadline passes, names the service, shows its log and fails.
await_service() {
    local name=$1 pid=$2 log=$3 until=$((SECONDS + ${KORVELAN_SERVICE_DEADLINE:-60}))
    shift 3
    until "$@" >/dev/null 2>&1; do
        if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then
            echo "$name did not start: it ended." >&2
        elif ((SECONDS >= until)); then
            echo "$name did not start within ${KORVELAN_SERVICE_DEADLINE:-60} s:" >&2
        else
            sleep 0.1
            continue
        fi
        cat "$log" >&2
        return 1
    done
}

# visible_window NAME: prints the first visible window of that name; fails when there is none.
visible_window() {
    local found
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [[ -n "$found" ]] && echo "$found"
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_display FOLDER [WxHxDEPTH]: starts Xvfb (1024x768x24 unless given) on a free display, adds its pid to the
# caller's array `pids` (to be killed on exit), and sets `private_display` to ":N". Fails with Xvfb's own words
# when it does not come up.
start_display() {
    local folder=$1 screen=${2:-1024x768x24} xvfb
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    # Xvfb writes the display's number once it accepts clients.
    await_service Xvfb "$xvfb" "$folder/xvfb.log" test -s "$folder/display" || return 1
    private_display=:$(cat "$folder/display")
}

# start_window_manager FOLDER: starts openbox on $DISPLAY (the caller's private display), with no configuration
# of the user's, adds its pid to `pids`, and waits until it manages the screen. Windows then stack, raise and
# take the focus as on a desktop, which a bare X server never does.
start_window_manager() {
    local folder=$1 openbox
    mkdir -p "$folder/wm-config"
    XDG_CONFIG_HOME=$folder/wm-config openbox --sm-disable >"$folder/openbox.log" 2>&1 &
    openbox=$!
    pids+=("$openbox")
    await_service "openbox on $DISPLAY" "$openbox" "$folder/openbox.log" window_manager_runs
}

# start_sound_server FOLDER: starts a PulseAudio server whose only output is a null sink, its runtime files in
# FOLDER (apart from any server of the user's desktop), and waits until it answers. Sets PULSE_SERVER for the
# clients. Fails, naming the server and with its log, when it does not start or answer.
start_sound_server() {
    local folder=$1
    mkdir -p "$folder/pulse"
    if ! PULSE_RUNTIME_PATH=$folder/pulse pulseaudio -D --exit-idle-time=-1 --system=false --disallow-exit \
            >"$folder/pulse.log" 2>&1; then
        echo "the sound server (pulseaudio) did not start:" >&2
        cat "$folder/pulse.log" >&2
        return 1
    fi
    export PULSE_SERVER=unix:$folder/pulse/native
    await_service "the sound server (pulseaudio)" "$(cat "$folder/pulse/pid" 2>/dev/null)" "$folder/pulse.log" \
        pactl info
}
