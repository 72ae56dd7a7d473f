#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's command line, as GNU's conventions ask: --help and --version answer on standard output with status
# 0 and start nothing; any other argument is refused in one line on standard error that names --help, with
# status 2. Run against the program and against the launcher that passes the two options on.
# Usage: command_line_test.sh PROGRAM LAUNCHER VERSION
set -euo pipefail
program=$1
launcher=$2
version=$3

work=$(mktemp -d /tmp/korvelan-command-line-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# No display: an answer that needed one, or a game that started, fails here instead of waiting.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# run NAME COMMAND...: the status, standard output and standard error of COMMAND in $work/NAME.{status,out,err}.
run() {
    local name=$1
    shift
    local status=0
    "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null || status=$?
    echo "$status" >"$work/$name.status"
}

for how in program launcher; do
    if [[ $how == program ]]; then
        command=("$program")
    else
        # The launcher with an install's data that is missing: the two options need none of it.
        command=("$launcher" --data "$work/no-data" --program "$program")
    fi

    run help "${command[@]}" --help
    [[ $(cat "$work/help.status") == 0 && ! -s "$work/help.err" ]] ||
        fail "$how --help: status $(cat "$work/help.status"), stderr: $(cat "$work/help.err")"
    head -1 "$work/help.out" | grep -q '^Usage: korvelan ' || fail "$how --help does not start with its usage"
    for option in --help --version; do
        grep -qE "^  $option " "$work/help.out" || fail "$how --help does not tell $option"
    done
    awk 'length > 79 { exit 1 }' "$work/help.out" || fail "$how --help has lines wider than 79 columns"

    run version "${command[@]}" --version
    [[ $(cat "$work/version.status") == 0 && ! -s "$work/version.err" ]] ||
        fail "$how --version: status $(cat "$work/version.status"), stderr: $(cat "$work/version.err")"
    [[ "$(head -1 "$work/version.out")" == "korvelan (Korvelan 20.000) $version" ]] ||
        fail "$how --version names another release: $(head -1 "$work/version.out")"
    grep -q 'GPL' "$work/version.out" || fail "$how --version does not name the licence"

    # Refused: unknown options, Qt's own, a file name, the two answers together or with more.
    for arguments in --bogus -h --helpful "-platform offscreen" question.txt "--help --version" "--version x" ""; do
        read -ra words <<<"$arguments"
        [[ ${#words[@]} -gt 0 ]] || words=("")
        run refused "${command[@]}" "${words[@]}"
        [[ $(cat "$work/refused.status") == 2 ]] ||
            fail "$how '$arguments': status $(cat "$work/refused.status"), not 2: $(cat "$work/refused.err")"
        [[ ! -s "$work/refused.out" ]] || fail "$how '$arguments' printed on standard output: $(cat "$work/refused.out")"
        [[ $(wc -l <"$work/refused.err") -eq 1 ]] && grep -q -- '--help' "$work/refused.err" ||
            fail "$how '$arguments' is not refused in one line naming --help: $(cat "$work/refused.err")"
    done
done
echo "--help and --version answer, other arguments are refused, by the program and by the launcher"
