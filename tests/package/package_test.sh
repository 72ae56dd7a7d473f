#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as Debian builds them, out of a copy of the source tree (so that the tree stays
# clean), and checks them: lintian's verdict, the installed layout, the manual pages, the desktop entry, the
# AppStream metadata, and the installed game prepared and started from the Debian layout on an X server.
# Usage: package_test.sh SOURCE-DIR [KEEP-DIR]
#   KEEP-DIR  where the copy's CMake build folder (debian/build) is kept from one run to the next, so that the
#             package build compiles only what changed, as any build folder does; everything else of the copy
#             is made afresh each run. Without it, all is built in a temporary folder.
set -euo pipefail
source "$(dirname "$0")/../../tools/xvfb.sh"
source_dir=$(realpath "$1")
keep=${2:-}

work=$(mktemp -d /tmp/korvelan-package-XXXXXX)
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

# The tree as git sees it, with the changes not yet committed but without what it ignores (build folders).
# Copied with the files' times, so that a kept build folder sees as changed what changed in the sources.
# dpkg-buildpackage puts the packages beside the tree.
if [[ -n "$keep" ]]; then
    mkdir -p "$keep"
    keep=$(realpath "$keep")
    out=$keep
    tree=$keep/korvelan
    rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
    if [[ -d "$tree/debian/build" ]]; then
        mv "$tree/debian/build" "$keep/build"
    fi
    rm -rf "$tree"
else
    out=$work
    tree=$work/korvelan
fi
mkdir "$tree"
(
    cd "$source_dir"
    # As root in CI the checkout may belong to another user, which git otherwise refuses to read.
    git -c safe.directory="$source_dir" ls-files -z --cached --others --exclude-standard >"$work/files" ||
        fail "$source_dir is not a git checkout"
    # A file deleted but not yet committed is still listed: the copy goes on without it.
    while IFS= read -r -d '' file; do
        [[ -e "$file" ]] && printf '%s\0' "$file"
    done <"$work/files" | xargs -0 cp --preserve=timestamps,mode --parents -t "$tree"
)
if [[ -n "$keep" && -d "$keep/build" ]]; then
    mv "$keep/build" "$tree/debian/build"
fi

# The suite runs elsewhere in the test command: the package build runs none of it (nocheck). It compiles with up
# to four jobs, the share CTest reserves for it.
jobs=$(nproc)
((jobs <= 4)) || jobs=4
# With a kept build folder the build starts without the clean (-nc) that would delete it; the rest of the copy
# is fresh anyway.
pre_clean=()
[[ -z "$keep" ]] || pre_clean=(-nc)
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b "${pre_clean[@]}" \
    >"$work/build.log" 2>&1) ||
    fail "dpkg-buildpackage failed: $(tail -40 "$work/build.log")"
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
changes=$out/korvelan_${version}_${arch}.changes
game_deb=$out/korvelan_${version}_${arch}.deb
tools_deb=$out/korvelan-tools_${version}_${arch}.deb
for file in "$changes" "$game_deb" "$tools_deb"; do
    [[ -f "$file" ]] || fail "dpkg-buildpackage made no $(basename "$file")"
done

# Debian's checker: no error and no warning. Its other remarks are printed for the record.
lintian --fail-on error,warning --display-info --pedantic "$changes" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
echo "lintian: no error, no warning"
grep -E '^[IPX]: ' "$work/lintian.log" || true

# Both packages unpacked into one root, as dpkg installs them.
root=$work/root
for deb in "$game_deb" "$tools_deb"; do
    dpkg-deb -x "$deb" "$root"
done
dpkg-deb -f "$game_deb" Section | grep -qx games || fail "the game is not in the section games"
depends=$(dpkg-deb -f "$game_deb" Depends)
for package in fonts-bpg-georgian fonts-dejavu-core libqt6widgets6 libsndfile1 libopenal1; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the game does not depend on $package: $depends"
done
[[ "$depends" != *multimedia* ]] || fail "the game still depends on Qt Multimedia: $depends"
recommends=$(dpkg-deb -f "$game_deb" Recommends)
[[ ", $recommends," == *", libpulse0"[\ ,]* ]] || fail "the game does not recommend libpulse0: $recommends"

# Every file of the two packages, where Debian's policy puts games and their tools; nothing else.
expected=$(sort <<EOF
usr/bin/quiztool
usr/games/korvelan
usr/lib/games/korvelan/korvelan
usr/share/applications/korvelan.desktop
usr/share/doc/korvelan-tools/changelog.gz
usr/share/doc/korvelan-tools/copyright
usr/share/doc/korvelan/changelog.gz
usr/share/doc/korvelan/copyright
usr/share/games/korvelan/number.txt
usr/share/games/korvelan/question.txt
usr/share/games/korvelan/results.txt
usr/share/games/korvelan/sound/5050.wav
usr/share/games/korvelan/sound/g.wav
usr/share/games/korvelan/sound/g2.wav
usr/share/games/korvelan/sound/p.wav
usr/share/games/korvelan/sound/y.wav
usr/share/games/korvelan/sound/y2.wav
usr/share/games/korvelan/sound/zali.wav
usr/share/icons/hicolor/128x128/apps/korvelan.png
usr/share/icons/hicolor/256x256/apps/korvelan.png
usr/share/icons/hicolor/32x32/apps/korvelan.png
usr/share/icons/hicolor/64x64/apps/korvelan.png
usr/share/lintian/overrides/korvelan
usr/share/man/man1/quiztool.1.gz
usr/share/man/man6/korvelan.6.gz
usr/share/metainfo/ge.korvelan.korvelan.metainfo.xml
EOF
)
actual=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[[ "$actual" == "$(LC_ALL=C sort <<<"$expected")" ]] ||
    fail "the packages hold other files than expected: $(diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual"))"
head -1 "$root/usr/games/korvelan" | grep -q '^#!.*bash' || fail "/usr/games/korvelan is not the launcher"
[[ -x "$root/usr/games/korvelan" && -x "$root/usr/lib/games/korvelan/korvelan" && -x "$root/usr/bin/quiztool" ]] ||
    fail "a program is not executable"
for name in results.txt number.txt; do
    cmp -s "$source_dir/data/$name" "$root/usr/share/games/korvelan/$name" || fail "$name is not the fresh one"
done
for wav in "$source_dir"/assets/sound/*.wav; do
    cmp -s "$wav" "$root/usr/share/games/korvelan/sound/$(basename "$wav")" || fail "$(basename "$wav") differs"
done
cmp -s "$source_dir/debian/copyright" "$root/usr/share/doc/korvelan/copyright" || fail "the copyright file differs"
# The packaged tool makes the packaged pool from the sources (what the sources are worth is the suite's check).
"$root/usr/bin/quiztool" build "$work/question.txt" "$source_dir"/data/questions/tier{1,2,3}.txt \
    >"$work/quiztool.log" 2>&1 || fail "the packaged quiztool cannot build the pool: $(cat "$work/quiztool.log")"
cmp -s "$work/question.txt" "$root/usr/share/games/korvelan/question.txt" ||
    fail "the packaged question.txt is not what the packaged quiztool makes of data/questions"

# The manual pages: found by name in the installed tree, and rendered without a warning from groff.
for page in "6 korvelan" "1 quiztool"; do
    read -r section name <<<"$page"
    file=$root/usr/share/man/man$section/$name.$section.gz
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null) ||
        fail "man -l $name.$section.gz failed: $warnings"
    [[ -z "$warnings" ]] || fail "$name($section) renders with warnings: $warnings"
    # With LANG unset (what `su - player` gives) the output is ASCII: the Georgian words read in Latin letters.
    warnings=$(env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE LANG= MANWIDTH=80 man --warnings -l "$file" \
        2>&1 >"$work/$name.ascii") || fail "LANG= man -l $name.$section.gz failed: $warnings"
    [[ -z "$warnings" ]] || fail "$name($section) renders with warnings when LANG is unset: $warnings"
    MANWIDTH=80 man -M "$root/usr/share/man" "$section" "$name" >"$work/$name.txt" 2>&1 ||
        fail "man $section $name: $(cat "$work/$name.txt")"
    grep -q '^NAME' "$work/$name.txt" && grep -q "$name" "$work/$name.txt" || fail "man $section $name is empty"
done
grep -q -- '--prepare-only' "$work/korvelan.txt" || fail "korvelan(6) does not tell --prepare-only"
for words in "akhali tamashi" "avigheb puls" "sauk'eteso shedegebi" "(a, b,"; do
    tr -s ' \n' ' ' <"$work/korvelan.ascii" | grep -qF "$words" ||
        fail "korvelan(6) without LANG lacks the Latin reading \"$words\""
done

# The menu entry and the software centres' metadata, checked as installed: the metadata against the entry and
# the icons beside it.
entry=$root/usr/share/applications/korvelan.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
for key in 'Name\[ka\]' 'Comment\[ka\]' 'Keywords'; do
    grep -q "^$key=." "$entry" || fail "the entry has no $key"
done
metainfo=$root/usr/share/metainfo/ge.korvelan.korvelan.metainfo.xml
appstreamcli validate --no-net --strict --pedantic "$metainfo" || fail "appstreamcli rejects the metadata"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli rejects the installed tree"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata does not list release $version"

# The installed launcher finds the data and the program in the Debian layout, prepares the player's folder and
# starts the game's window.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$root/usr/games/korvelan" --prepare-only || fail "the installed launcher failed"
folder=$XDG_DATA_HOME/korvelan
for name in question.txt results.txt number.txt sound/p.wav sound/zali.wav; do
    cmp -s "$root/usr/share/games/korvelan/$name" "$folder/$name" || fail "the game folder lacks $name"
done
if [[ -z "${KORVELAN_TEST_DISPLAY:-}" ]]; then
    start_display "$work"
    KORVELAN_TEST_DISPLAY=$private_display
fi
export DISPLAY=$KORVELAN_TEST_DISPLAY
"$root/usr/games/korvelan" >"$work/program.log" 2>&1 &
pids+=($!)
game=$!
window=""
until=$((SECONDS + 60))
while ((SECONDS < until)); do
    window=$(xdotool search --all --onlyvisible --pid "$game" --name '^Korvelan 20\.000' 2>/dev/null | head -1) || true
    [[ -n "$window" ]] && break
    kill -0 "$game" 2>/dev/null || fail "the installed game ended at start: $(cat "$work/program.log")"
    sleep 0.1
done
[[ -n "$window" ]] || fail "the installed game's window did not appear: $(cat "$work/program.log")"
echo "ok: korvelan $version and korvelan-tools built, checked and started from $root"
