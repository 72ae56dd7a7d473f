#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a real screenshot of the board: starts the built game on a private X server in a scratch game folder,
# starts a new game, uses the 50:50 and chooses an answer, and saves the main window as a PNG.
# Usage: tools/screenshot.sh [BUILD-DIR] [OUT.png]
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs/board.png}")

work=$(mktemp -d /tmp/korvelan-shot-XXXXXX)
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

start_display "$work"
export DISPLAY=$private_display XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
bash "$build/packaging/korvelan-launcher.sh" --build "$build" >/dev/null 2>&1 &
pids+=($!)

window=$(xdotool search --sync --onlyvisible --name 'Korvelan 20.000' | head -1)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "$3"; }
click 48 11 0.5      # new game
click 38 63 0.4      # 50:50
click 75 343 0.3     # choose answer 1
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$out")"
import -window root -crop "598x404+${X}+${Y}" +repage "$out"
echo "saved $out"
