#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher's preparation of the player's game folder, against a small installed tree of our own, in a
# temporary home. Usage: launcher_test.sh LAUNCHER CASE
set -euo pipefail
launcher=$(realpath "$1")
case_name=$2

work=$(mktemp -d /tmp/korvelan-launcher-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}
same() { cmp -s -- "$1" "$2" || fail "$3: $1 differs from $2"; }
differ() { ! cmp -s -- "$1" "$2" || fail "$3: $1 is the same as $2"; }

# An installed tree: PREFIX/bin/korvelan, PREFIX/share/korvelan with the data, PREFIX/libexec/korvelan/korvelan
# a stand-in for the game that notes where it was started and exits.
prefix=$work/prefix
installed=$prefix/share/korvelan
mkdir -p "$prefix/bin" "$installed/sound" "$prefix/libexec/korvelan"
cp "$launcher" "$prefix/bin/korvelan"
cat >"$prefix/libexec/korvelan/korvelan" <<'GAME'
#!/usr/bin/env bash
pwd >"$KORVELAN_TEST_STARTED_IN"
GAME
chmod +x "$prefix/bin/korvelan" "$prefix/libexec/korvelan/korvelan"
pool() { printf '5 5 5\r\n%s\r\n' "$1" >"$installed/question.txt"; }
sound() { printf 'RIFF %s %s' "$1" "$2" >"$installed/sound/$1.wav"; }
pool "pool version 1"
printf '0\r\n' >"$installed/number.txt"
for _ in $(seq 10); do printf '0\r\n\r\n'; done >"$installed/results.txt"
for name in p y y2 g2 g 5050 zali; do sound "$name" "version 1"; done

export HOME=$work/home XDG_DATA_HOME=$work/data KORVELAN_TEST_STARTED_IN=$work/started-in
mkdir -p "$HOME"
folder=$XDG_DATA_HOME/korvelan
prepare() { "$prefix/bin/korvelan" --prepare-only || fail "the launcher failed"; }
recorded_sum() { awk -v f="$1" '$2 == f { print $1 }' "$folder/.placed"; }
check_as_installed() {
    local name
    for name in question.txt sound/p.wav sound/y.wav sound/y2.wav sound/g2.wav sound/g.wav sound/5050.wav \
            sound/zali.wav; do
        same "$installed/$name" "$folder/$name" "$1"
        [[ "$(recorded_sum "$name")" == "$(sha256sum "$installed/$name" | cut -d' ' -f1)" ]] ||
            fail "$1: the record does not hold $name as placed"
    done
}
play_into_results() { printf '7\r\nნინო\r\n' >"$folder/results.txt"; }

case "$case_name" in
first_start_seeds)
    prepare
    check_as_installed "first start"
    same "$installed/results.txt" "$folder/results.txt" "first start"
    same "$installed/number.txt" "$folder/number.txt" "first start"
    [[ ! -e "$prefix/libexec/korvelan/started" && ! -e "$work/started-in" ]] || fail "--prepare-only started the game"
    # Without XDG_DATA_HOME the folder is the XDG default; a relative one is invalid and ignored the same way.
    for value in "" "relative/data"; do
        rm -rf "$HOME/.local"
        (cd "$work" && XDG_DATA_HOME=$value "$prefix/bin/korvelan" --prepare-only) || fail "the launcher failed"
        same "$installed/question.txt" "$HOME/.local/share/korvelan/question.txt" "XDG_DATA_HOME='$value'"
        [[ ! -e "$work/relative" ]] || fail "a relative XDG_DATA_HOME was used"
    done
    # Without XDG_DATA_HOME the folder lies in HOME: unset, empty or relative, the launcher says so in one line
    # and stops before making any folder (an empty HOME once made /.local/share/korvelan).
    mkdir -p "$work/cwd"
    root_had_it=0
    [[ -e /.local/share/korvelan ]] && root_had_it=1
    for home in unset "" "relative/home"; do
        status=0
        if [[ "$home" == unset ]]; then
            (cd "$work/cwd" && env -u HOME -u XDG_DATA_HOME "$prefix/bin/korvelan") 2>"$work/err" || status=$?
        else
            (cd "$work/cwd" && env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/korvelan") 2>"$work/err" ||
                status=$?
        fi
        if [[ $root_had_it -eq 0 && -e /.local/share/korvelan ]]; then
            rm -rf /.local/share/korvelan
            fail "HOME '$home': the folder was made at /.local/share/korvelan"
        fi
        [[ $status -ne 0 ]] || fail "HOME '$home': the launcher went on"
        [[ ! -e "$work/started-in" ]] || fail "HOME '$home': the game was started"
        [[ -z "$(ls -A "$work/cwd")" ]] || fail "HOME '$home': it made $(ls -A "$work/cwd") in the working directory"
        [[ "$(wc -l <"$work/err")" -eq 1 ]] || fail "HOME '$home': not one line: $(cat "$work/err")"
        grep -q '^korvelan: HOME .* set HOME (or XDG_DATA_HOME)' "$work/err" ||
            fail "HOME '$home': the line does not name HOME: $(cat "$work/err")"
    done
    # An absolute XDG_DATA_HOME is the folder whatever HOME is.
    (cd "$work/cwd" && env -u HOME "$prefix/bin/korvelan") || fail "with XDG_DATA_HOME and no HOME"
    [[ "$(cat "$work/started-in")" == "$folder" ]] || fail "without HOME the game started in $(cat "$work/started-in")"
    check_as_installed "without HOME"
    ;;
upgrade_updates_program_data_and_keeps_player_data)
    prepare
    play_into_results
    played=$work/played-results && cp "$folder/results.txt" "$played"
    # The game writes its register back as "Number.txt": that is the player's register under another case.
    rm "$folder/number.txt" && printf '2\r\n3\r\n4\r\n' >"$folder/Number.txt"
    pool "pool version 2"
    sound y "version 2"
    prepare
    check_as_installed "after the upgrade"
    same "$played" "$folder/results.txt" "the played results"
    [[ "$(cat "$folder/Number.txt")" == $'2\r\n3\r\n4\r' ]] || fail "the register Number.txt was changed"
    [[ ! -e "$folder/number.txt" ]] || fail "a fresh number.txt was placed beside Number.txt"
    ;;
upgrade_keeps_files_the_player_replaced)
    prepare
    printf '5 5 5\r\nmy own questions\r\n' >"$folder/question.txt"
    printf 'RIFF my own sound' >"$folder/sound/g.wav"
    cp "$folder/question.txt" "$work/own-pool" && cp "$folder/sound/g.wav" "$work/own-sound"
    pool "pool version 2"
    sound g "version 2"
    sound p "version 2"
    prepare
    same "$work/own-pool" "$folder/question.txt" "the replaced pool"
    same "$work/own-sound" "$folder/sound/g.wav" "the replaced sound"
    same "$installed/sound/p.wav" "$folder/sound/p.wav" "a sound still as placed"
    # A pool of the player's own under another letter case is the file the game opens: it stays the only one.
    rm "$folder/question.txt"
    cp "$work/own-pool" "$folder/Question.TXT"
    pool "pool version 3"
    prepare
    [[ ! -e "$folder/question.txt" ]] || fail "question.txt was placed beside the player's Question.TXT"
    same "$work/own-pool" "$folder/Question.TXT" "the player's Question.TXT"
    # And once the player deletes their own pool, the installed one comes back and is followed again.
    rm "$folder/Question.TXT"
    prepare
    same "$installed/question.txt" "$folder/question.txt" "the pool after the player's was deleted"
    ;;
deleted_files_come_back_fresh)
    prepare
    play_into_results
    rm "$folder/results.txt" "$folder/sound/zali.wav"
    prepare
    same "$installed/results.txt" "$folder/results.txt" "the deleted results"
    check_as_installed "after deleting a sound"
    ;;
stale_record_heals)
    # A start stopped between placing a file and recording it leaves the file as installed and the record
    # behind; the next start catches the record up, so the upgrade after it still follows the installed pool.
    prepare
    pool "pool version 2"
    cp "$installed/question.txt" "$folder/question.txt"
    touch "$folder/.question.txt.placing"
    prepare
    check_as_installed "after a stopped start"
    pool "pool version 3"
    prepare
    check_as_installed "the upgrade after a stopped start"
    # Without any record every file is taken as the player's, except those equal to the installed ones.
    rm "$folder/.placed"
    printf '5 5 5\r\nmy own questions\r\n' >"$folder/question.txt"
    cp "$folder/question.txt" "$work/own-pool"
    sound y "version 4"
    prepare
    same "$work/own-pool" "$folder/question.txt" "an unrecorded pool"
    differ "$installed/sound/y.wav" "$folder/sound/y.wav" "an unrecorded sound"
    same "$installed/sound/p.wav" "$folder/sound/p.wav" "an unrecorded sound as installed"
    [[ -n "$(recorded_sum sound/p.wav)" && -z "$(recorded_sum question.txt)" ]] ||
        fail "the record after its loss: $(cat "$folder/.placed")"
    ;;
starts_the_game_in_its_folder)
    # Started through a symlink elsewhere, it still finds the program and the data beside its own install.
    mkdir -p "$work/elsewhere"
    ln -s "$prefix/bin/korvelan" "$work/elsewhere/korvelan"
    (cd / && "$work/elsewhere/korvelan") || fail "the launcher failed"
    [[ "$(cat "$work/started-in")" == "$folder" ]] || fail "the game started in $(cat "$work/started-in")"
    check_as_installed "started through a symlink"
    ;;
refuses_a_broken_install)
    rm "$prefix/libexec/korvelan/korvelan"
    if "$prefix/bin/korvelan" 2>"$work/err"; then fail "started without a program"; fi
    grep -q 'program is missing' "$work/err" || fail "no reason given: $(cat "$work/err")"
    rm "$installed/question.txt"
    if "$prefix/bin/korvelan" --prepare-only 2>"$work/err"; then fail "prepared without a pool"; fi
    grep -q 'question.txt is missing' "$work/err" || fail "no reason given: $(cat "$work/err")"
    [[ ! -e "$folder" ]] || fail "a broken install still made the folder"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok: $case_name"
