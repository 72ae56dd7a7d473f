#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine if needed, builds everything and runs every test with CTest.
# Starts what the tests need and stops it afterwards: a virtual X display and a sound server with a null sink.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELAN_BUILD:-$root/build}

bash "$root/tools/packages.sh" --with-analysis --with-packaging

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELAN_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

runtime=$(mktemp -d /tmp/korvelan-run-XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
pids=()
cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [[ -s "$runtime/pulse/pid" ]]; then
        local pulse
        pulse=$(cat "$runtime/pulse/pid")
        kill "$pulse" 2>/dev/null || true
        # The server removes its files on the way out: let it finish before the folder goes.
        for _ in $(seq 50); do kill -0 "$pulse" 2>/dev/null || break; sleep 0.1; done
    fi
    wait 2>/dev/null || true
    rm -rf "$runtime" 2>/dev/null || true
    exit "$status"
}
trap cleanup EXIT

# A display of our own, for the tests that start the real program.
start_display "$runtime"
export KORVELAN_TEST_DISPLAY=$private_display

# A sound server whose only output is a null sink, so that playback is real but silent.
# Its own runtime folder keeps it apart from any server of the user's desktop; clients find it by PULSE_SERVER.
if ! start_sound_server "$runtime"; then
    unset PULSE_SERVER
    echo "note: no sound server could be started; playback tests will say so" >&2
fi

# Twice as many tests as cores: the games played on real timers mostly wait, and their slots would idle.
ctest --test-dir "$build" --output-on-failure -j "$(($(nproc) * 2))" --timeout 600

# Bad input and memory faults: each fuzz target for a bounded time, then the whole suite under ASan and UBSan.
bash "$root/tools/fuzz.sh"
bash "$root/tools/sanitize.sh"
