#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays one game of the real program on an X server with the mouse and the keyboard: a new game, a right
# answer, the 50:50, the money taken under a typed name; then closes the window and checks what it kept.
# With --window-manager it plays on a private display of its own under openbox, as on a desktop.
set -euo pipefail
source "$(dirname "$0")/../../tools/xvfb.sh"
program=$1
close_window=$2
sounds=$3
window_manager=${4:-}

work=$(mktemp -d /tmp/korvelan-e2e-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f "$work/shot.png" ]] || import -window root "$work/shot.png" 2>/dev/null || true; exit 1; }

# A display: the one the test command started, or one of our own; a window manager always on one of our own.
if [[ -z "${KORVELAN_TEST_DISPLAY:-}" || $window_manager == --window-manager ]]; then
    start_display "$work"
    KORVELAN_TEST_DISPLAY=$private_display
fi
export DISPLAY=$KORVELAN_TEST_DISPLAY
if [[ $window_manager == --window-manager ]]; then
    start_window_manager "$work"
fi
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The game folder: every tier-1 question has its right answer at place 1 (top left).
game=$work/game
mkdir -p "$game/sound"
cp "$sounds"/*.wav "$game/sound/"
{
    printf '5 5 5\r\n'
    for n in $(seq 15); do
        printf 'Question %d\r\nRight %d\r\nWrong %d.2\r\nWrong %d.3\r\nWrong %d.4\r\n1\r\n' "$n" "$n" "$n" "$n" "$n"
    done
} >"$game/question.txt"
printf '0\r\n' >"$game/number.txt"
for _ in $(seq 10); do printf '0\r\n\r\n'; done >"$game/results.txt"

(cd "$game" && exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)

window=$(xdotool search --sync --onlyvisible --name 'Korvelan 20.000' | head -1)
[[ -n "$window" ]] || fail "the main window did not appear"
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

click 48 11           # new game
sleep 0.5
click 75 343          # answer 1, right
sleep 2.6             # the suspense and the blink
click 38 63           # 50:50 during the pause is refused; used on question 2 below
sleep 3.5             # the next question
click 38 63           # 50:50 on question 2
sleep 0.5
click 144 11          # take the money
prompt=$(xdotool search --sync --onlyvisible --name '\$Money\$' | head -1)
[[ -n "$prompt" ]] || fail "the name prompt did not appear"
xdotool windowfocus --sync "$prompt"
xdotool type --delay 30 "Nino"
xdotool key Return
sleep 0.5

"$close_window" "$window"
for _ in $(seq 50); do kill -0 "${pids[-1]}" 2>/dev/null || break; sleep 0.1; done
kill -0 "${pids[-1]}" 2>/dev/null && fail "the program did not end when its window was closed"

results=$(head -c 9 "$game/results.txt" | od -An -c | tr -s ' ')
printf '1\r\nNino\r\n' | cmp -s - <(head -c 9 "$game/results.txt") || fail "results.txt starts with:$results"
register=$(tr -d '\r' <"$game/number.txt")
[[ "$(echo "$register" | head -1)" == "2" ]] || fail "the register does not count two questions: $register"
[[ $(echo "$register" | wc -l) -eq 3 ]] || fail "the register does not list two questions: $register"
ls "$game" | grep -qx 'number.txt' || fail "the register was written under another name"
echo "played a game: results.txt and number.txt as expected"
