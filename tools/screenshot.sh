#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a real screenshot of the board: starts the built game on a private X server in a scratch game folder,
# starts a new game, uses the 50:50 and chooses an answer, and saves the main window as a PNG.
# Usage: tools/screenshot.sh [BUILD-DIR] [OUT.png]
# With QT_SCALE_FACTOR set (1.5, 2, 3...) the board is drawn at that density on a screen of 2400x1600 and the
# shot is of the window's own size in screen pixels.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs/board.png}")

work=$(mktemp -d /tmp/korvelan-shot-XXXXXX)
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

scale=${QT_SCALE_FACTOR:-1}
if [[ "$scale" == 1 ]]; then start_display "$work"; else start_display "$work" 2400x1600x24; fi
export DISPLAY=$private_display XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
bash "$build/packaging/korvelan-launcher.sh" --build "$build" >/dev/null 2>&1 &
pids+=($!)

window=$(xdotool search --sync --onlyvisible --name 'Korvelan 20.000' | head -1)
# Positions in the board's layout, clicked at the screen's density.
at() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
click() { xdotool mousemove --window "$window" "$(at "$1")" "$(at "$2")" click 1; sleep "$3"; }
click 48 11 0.5      # new game
click 38 63 0.4      # 50:50
click 75 343 0.3     # choose answer 1
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$out")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "saved $out"
