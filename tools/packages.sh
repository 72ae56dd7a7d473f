#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game needs to build, run and be tested, when any is missing.
# Idempotent: with everything present it changes nothing and asks apt nothing. Installs as root, or through sudo;
# without either it stops at once and prints the apt-get line for root to run.
# Usage: packages.sh [--with-analysis] [--with-packaging]
#   --with-analysis   also clang and its sanitizer and fuzzer runtimes
#   --with-packaging  also what builds and checks the Debian package: debhelper, lintian, appstream, file, man-db
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

with_analysis=0
with_packaging=0
for option in "$@"; do
    case "$option" in
        --with-analysis) with_analysis=1 ;;
        --with-packaging) with_packaging=1 ;;
        *) echo "packages.sh: unknown option $option" >&2; exit 2 ;;
    esac
done

# What the build needs is the Debian package's Build-Depends, kept in debian/control only: each entry's package
# name, without its version or architecture. debhelper-compat is debhelper's, the package build's own tool.
build_depends() {
    awk '/^[^ #]/ { in_field = /^Build-Depends:/ } in_field' "$root/debian/control" |
        sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/^[[:space:]]*//; s/[[:space:](\[<].*//' | grep -v '^$'
}
packages=()
while read -r package; do
    if [[ "$package" == debhelper-compat ]]; then
        [[ $with_packaging -eq 1 ]] && packages+=(debhelper)
    else
        packages+=("$package")
    fi
done < <(build_depends)
[[ ${#packages[@]} -gt 3 ]] || { echo "packages.sh: no Build-Depends found in debian/control" >&2; exit 1; }

packages+=(
    build-essential
    # The tests and benchmarks.
    libgtest-dev libbenchmark-dev
    # A virtual display, a window manager and real clicks, a sound server with a null sink, the install's checks.
    xvfb xauth xdotool x11-utils imagemagick openbox
    pulseaudio pulseaudio-utils sox
    desktop-file-utils git
    clang-format
)
if [[ $with_analysis -eq 1 ]]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi
if [[ $with_packaging -eq 1 ]]; then
    packages+=(lintian appstream file man-db)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        # Nothing can be installed from here: say what root must run, before anything else happens.
        echo "packages.sh: installing the missing packages needs root, and there is no sudo; as root, run:" \
            "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
