#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine if needed, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELAN_BUILD:-$root/build}

bash "$root/tools/packages.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvelan gamedata

# The game runs in the player's folder ($XDG_DATA_HOME/korvelan), which the launcher prepares on every start.
exec bash "$build/packaging/korvelan-launcher.sh" --build "$build"
