#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested, when any is missing.
# Idempotent: with everything present it changes nothing and asks apt nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libsndfile1-dev libopenal-dev libxkbcommon-dev
    libgtest-dev libbenchmark-dev
    fonts-bpg-georgian fonts-dejavu-core
    xvfb xauth xdotool x11-utils imagemagick
    pulseaudio pulseaudio-utils sox
    desktop-file-utils
    clang-format
)
if [[ "${1:-}" == "--with-analysis" ]]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
