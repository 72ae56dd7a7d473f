#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays one game of the real program on an X server with the mouse and the keyboard: a new game, a right
# answer, the 50:50, the money taken under a typed name; then closes the window and checks what it kept.
# With --window-manager it plays under openbox, as on a desktop.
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

# A display of our own, so that no other test's windows or clicks meet ours; with --window-manager, openbox on it.
start_display "$work"
export DISPLAY=$private_display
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

# Every wait below is for what the program shows (wait_for, tools/xvfb.sh).
wait_for visible_window 'Korvelan 20.000' >/dev/null || fail "the main window did not appear"
window=$(visible_window 'Korvelan 20.000')
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The question box, as the number of colours in it: one while it is empty, many while a question shows.
question_colours() {
    local x y
    x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    import -window root -crop "361x37+$((x + 47))+$((y + 267))" -format '%k' info: 2>/dev/null || echo 0
}
question_shown() { (($(question_colours) > 1)); }
question_cleared() { (($(question_colours) == 1)); }
results_start_with_nino() { printf '1\r\nNino\r\n' | cmp -s - <(head -c 9 "$game/results.txt"); }

click 48 11 # new game
wait_for question_shown || fail "the first question did not appear"
click 75 343 # answer 1, right: the suspense, the blink, then the question is cleared for the pause
wait_for question_cleared || fail "the question was not cleared after the right answer"
click 38 63 # 50:50 in the pause is refused; used on question 2 below
wait_for question_shown || fail "the second question did not appear"
click 38 63  # 50:50 on question 2
click 144 11 # take the money
wait_for visible_window '\$Money\$' >/dev/null || fail "the name prompt did not appear"
prompt=$(visible_window '\$Money\$')
xdotool windowfocus --sync "$prompt"
xdotool type --delay 30 "Nino"
xdotool key Return
wait_for results_start_with_nino || fail "the result was not recorded: results.txt starts with:$(head -c 9 "$game/results.txt" | od -An -c | tr -s ' ')"

"$close_window" "$window"
ended() { ! kill -0 "${pids[-1]}" 2>/dev/null; }
wait_for ended || fail "the program did not end when its window was closed"

results=$(head -c 9 "$game/results.txt" | od -An -c | tr -s ' ')
printf '1\r\nNino\r\n' | cmp -s - <(head -c 9 "$game/results.txt") || fail "results.txt starts with:$results"
register=$(tr -d '\r' <"$game/number.txt")
[[ "$(echo "$register" | head -1)" == "2" ]] || fail "the register does not count two questions: $register"
[[ $(echo "$register" | wc -l) -eq 3 ]] || fail "the register does not list two questions: $register"
ls "$game" | grep -qx 'number.txt' || fail "the register was written under another name"
echo "played a game: results.txt and number.txt as expected"
