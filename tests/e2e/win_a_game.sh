#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Wins a game of the real program under a real window manager (openbox) on a private X server, as a player
# would: the lifelines' windows, the results and the about window are opened and must stay above the board
# when it is clicked, and the lifelines' windows close with their question; the fifteen answers are given by
# mouse and by keyboard (1..4, a..d, Georgian letters); the win window comes to the front, and then another
# program, activated, must keep the focus; then, with the win window and the other small windows open, the main
# window is closed with the close button of its title bar, and the program must end having saved its register.
set -euo pipefail
source "$(dirname "$0")/../../tools/xvfb.sh"
program=$1
sounds=$2

work=$(mktemp -d /tmp/korvelan-e2e-win-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [[ -n "${KORVELAN_E2E_SHOT:-}" ]] && import -window root "$KORVELAN_E2E_SHOT" 2>/dev/null
    xprop -root _NET_CLIENT_LIST_STACKING >&2 2>/dev/null || true
    cat "$work/program.log" >&2 2>/dev/null || true
    exit 1
}

# A display and a window manager of our own: stacking is what this test watches, so nothing else may share them.
start_display "$work"
export DISPLAY=$private_display
start_window_manager "$work"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The game folder: every question has its right answer at place 1 (top left).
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
game_pid=$!
pids+=("$game_pid")

window=""
until=$((SECONDS + 60))
until window=$(xdotool search --onlyvisible --name 'Korvelan 20.000' 2>/dev/null | head -1) && [[ -n "$window" ]]; do
    ((SECONDS < until)) || fail "the main window did not appear"
    sleep 0.1
done
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Where the main window's client area lies on the screen ("xdotool getwindowgeometry" adds the frame twice).
origin() {
    X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
}
# The colour at a point of the main window's client area, as "r,g,b".
seen() {
    origin
    local hex
    hex=$(import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -1)
    echo "$((16#${hex:1:2})),$((16#${hex:3:2})),$((16#${hex:5:2}))"
}
panel1() { seen 30 343; } # inside answer panel 1, left of its letter
# Every wait is for what the program shows (wait_for, tools/xvfb.sh); the answers' own loop below waits as long.
deadline=${KORVELAN_SERVICE_DEADLINE:-60}
is_plain() { [[ "$(panel1)" == "0,0,0" ]]; }
is_chosen() { [[ "$(panel1)" == "247,133,74" ]]; }
four_small_windows() { [[ $(xdotool search --onlyvisible --name '^(Ansver|Results|About)$' | wc -l) -eq 4 ]]; }
# 0 when window $1 lies above window $2 in the window manager's stacking order (bottom first).
above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    local lower=-1 upper=-1 i=0
    for id in $order; do
        (($(printf '%d' "$id") == $2)) && lower=$i
        (($(printf '%d' "$id") == $1)) && upper=$i
        i=$((i + 1))
    done
    ((lower >= 0 && upper > lower))
}

# Question 1: the small windows, then a click on the board.
click 48 11 # new game
wait_for is_plain || fail "no plain board after the new game"
click 38 135 # phone a friend
click 38 207 # ask the audience
click 256 11 # best results
click 380 11 # about
wait_for visible_window '^About$' >/dev/null || fail "the about window did not appear"
wait_for visible_window '^Results$' >/dev/null || fail "the results window did not appear"
wait_for four_small_windows || true
small=$(xdotool search --onlyvisible --name '^(Ansver|Results|About)$')
[[ $(echo "$small" | wc -l) -eq 4 ]] || fail "expected the phone, audience, results and about windows: $small"
active_is() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }
click 520 380 # the prize ladder, clear of the small windows: the board comes to the front and takes the focus
wait_for active_is "$window" || fail "a click on the board did not activate it"
for w in $small; do
    transient=$(xprop -id "$w" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    (($(printf '%d' "${transient:-0}") == window)) || fail "window $w is not transient for the main window"
    above "$w" "$window" || fail "window $(xdotool getwindowname "$w") went behind the board"
done
# Where the layout put them: on the board, not at the screen's corner or centre.
origin
for w in $small; do
    wx=$(xwininfo -id "$w" | sed -n 's/.*Absolute upper-left X: *//p')
    wy=$(xwininfo -id "$w" | sed -n 's/.*Absolute upper-left Y: *//p')
    ((wx > X && wx < X + 598 && wy > Y - 30 && wy < Y + 404)) ||
        fail "window $(xdotool getwindowname "$w") opened at $wx,$wy, off the board at $X,$Y"
done
click 75 343 # answer 1 by its text
wait_for is_chosen || fail "the click did not choose answer 1"
# The friend's and the audience's windows go with their question, the results and the about window stay.
gone_advice() { [[ -z "$(visible_window '^Ansver$')" ]]; }
wait_for gone_advice || fail "the phone and audience windows stayed open at the next question"
small=$(xdotool search --onlyvisible --name '^(Results|About)$')
[[ $(echo "$small" | wc -l) -eq 2 ]] || fail "the results and about windows did not stay: $small"

# Questions 2..15 by keyboard and mouse in turn; a key or click before the question is shown is refused, so
# each answer is repeated until its panel turns to the chosen look.
keys=(1 a Georgian_an KP_1 click)
for n in $(seq 2 15); do
    wait_for is_plain || fail "question $((n - 1)) did not end its blink"
    how=${keys[$(((n - 2) % ${#keys[@]}))]}
    until=$((SECONDS + deadline))
    while ((SECONDS < until)); do
        if [[ $how == click ]]; then click 75 343; else xdotool key "$how"; fi
        sleep 0.1
        is_chosen && break
    done
    is_chosen || fail "question $n was not answered by $how"
done

win=$(xdotool search --sync --onlyvisible --name '^Win$' | head -1)
[[ -n "$win" ]] || fail "the win window did not appear"
wait_for active_is "$win" || fail "the win window did not come to the front with the focus"
above "$win" "$window" || fail "the win window is behind the board"
for w in $small; do
    [[ -n "$(xdotool search --onlyvisible --name "$(xdotool getwindowname "$w")")" ]] ||
        fail "a small window was closed by the win"
done

# Another program takes the focus and keeps it: the game, won, takes nothing back. A game that took it back
# did so within 40 ms, every 80 ms; two seconds of looking see that many times over.
xmessage -name other -title 'Other program' 'another program' >/dev/null 2>&1 &
pids+=($!)
other=$(xdotool search --sync --onlyvisible --name '^Other program$' | head -1)
xdotool windowactivate "$other" 2>/dev/null || true
wait_for active_is "$other" || fail "the other program could not be activated"
for _ in $(seq 20); do
    active_is "$other" || fail "the game took the focus from another program: $(xdotool getactivewindow)"
    sleep 0.1
done
# Back in the game, the winner types a name: the win window takes the keys.
xdotool windowactivate "$win" 2>/dev/null || true
wait_for active_is "$win" || fail "the win window could not be activated again"

# The close button of the main window's title bar, at the right end of the frame the window manager drew.
read -r left right top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
origin
xdotool mousemove $((X + 598 + right - 10)) $((Y - top / 2)) click 1
ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for ended || fail "the program did not end when its main window was closed after the win"

register=$(tr -d '\r' <"$game/number.txt")
[[ "$(echo "$register" | head -1)" == "15" ]] || fail "the register does not count fifteen questions: $register"
echo "won a game under openbox: the small windows stayed above the board, the program ended with its window"
