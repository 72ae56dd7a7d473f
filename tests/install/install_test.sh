#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built tree to a temporary prefix, as `cmake --install BUILD --prefix P` does for a player, checks
# what lands where, and starts the installed game from its launcher on an X server.
# Usage: install_test.sh BUILD-DIR SOURCE-DIR [CMAKE]
set -euo pipefail
source "$(dirname "$0")/../../tools/xvfb.sh"
build=$(realpath "$1")
source_dir=$(realpath "$2")
cmake=${3:-cmake}

work=$(mktemp -d /tmp/korvelan-install-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"

# The tree, and nothing of the game in bin but its launcher.
[[ "$(ls "$prefix/bin")" == korvelan ]] || fail "bin holds: $(ls "$prefix/bin")"
head -1 "$prefix/bin/korvelan" | grep -q '^#!.*bash' || fail "bin/korvelan is not the launcher"
[[ -x "$prefix/bin/korvelan" ]] || fail "the launcher is not executable"
[[ -x "$prefix/libexec/korvelan/korvelan" ]] || fail "the program is missing"
[[ "$(head -c 4 "$prefix/libexec/korvelan/korvelan" | od -An -c | tr -d ' ')" == 177ELF ]] ||
    fail "libexec/korvelan/korvelan is not a program"
data=$prefix/share/korvelan
cmp -s "$build/data/question.txt" "$data/question.txt" || fail "the installed pool is not the built one"
for name in results.txt number.txt; do
    cmp -s "$source_dir/data/$name" "$data/$name" || fail "$name is not the fresh one"
done
for name in p y y2 g2 g 5050 zali; do
    cmp -s "$source_dir/assets/sound/$name.wav" "$data/sound/$name.wav" || fail "sound/$name.wav is missing"
done

# The desktop's side: a valid entry that starts the launcher by name with the installed icon.
entry=$prefix/share/applications/korvelan.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
for line in 'Exec=korvelan' 'Icon=korvelan' 'Terminal=false' 'Type=Application'; do
    grep -qx "$line" "$entry" || fail "the entry lacks $line"
done
grep -q '^Categories=Game;' "$entry" || fail "the entry is not in the category Game"
grep -q '^Comment=[A-Za-z]' "$entry" || fail "no English comment"
grep -q '^Comment\[ka\]=' "$entry" || fail "no Georgian comment"
for size in 32 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/korvelan.png
    [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
    # PNG signature, then the IHDR chunk: width and height as big-endian 32-bit numbers.
    read -r -a header <<<"$(od -An -tu1 -w24 -N24 "$icon")"
    [[ "${header[1]} ${header[2]} ${header[3]}" == "80 78 71" ]] || fail "the ${size}x${size} icon is not a PNG"
    width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
    height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
    [[ "$width x $height" == "$size x $size" ]] || fail "the ${size}x${size} icon is $width x $height"
done

# The installed launcher, reached through a symlink as a package manager may place it, prepares the player's
# folder from the installed data.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME/bin" && mkdir -m 700 "$XDG_RUNTIME_DIR"
ln -s "$prefix/bin/korvelan" "$HOME/bin/korvelan"
"$HOME/bin/korvelan" --prepare-only || fail "the installed launcher failed"
folder=$XDG_DATA_HOME/korvelan
for name in question.txt results.txt number.txt sound/p.wav sound/zali.wav; do
    cmp -s "$data/$name" "$folder/$name" || fail "the game folder lacks $name"
done

# And it starts the game's window on an X server of our own, which no other test's windows share.
start_display "$work"
export DISPLAY=$private_display
"$HOME/bin/korvelan" >"$work/program.log" 2>&1 &
pids+=($!)
game=$!
window=""
until=$((SECONDS + 60))
while ((SECONDS < until)); do
    window=$(xdotool search --all --onlyvisible --pid "$game" --name '^Korvelan 20\.000' 2>/dev/null | head -1) || true
    [[ -n "$window" ]] && break
    kill -0 "$game" 2>/dev/null || fail "the game ended at start: $(cat "$work/program.log")"
    sleep 0.1
done
[[ -n "$window" ]] || fail "the main window did not appear: $(cat "$work/program.log")"
[[ "$(readlink "/proc/$game/cwd")" == "$folder" ]] || fail "the game runs in $(readlink "/proc/$game/cwd")"
echo "ok: installed to $prefix, window $window"
