#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up script (tools/packages.sh) as root, as a user with sudo and as a user without: it installs what is
# missing through apt-get, through sudo when not root, and without root or sudo stops before anything else with
# one line that gives root's apt-get command. Runs on a PATH of its own: stand-ins for id, dpkg-query, apt-get
# and sudo record what was asked, so nothing is installed and the result is the same as root or not.
# Usage: packages_test.sh PACKAGES-SCRIPT
set -euo pipefail
script=$(realpath "$1")

work=$(mktemp -d /tmp/korvelan-packages-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}

# The commands the script needs, and nothing else of the system's (above all, no sudo).
tools=$work/tools
mkdir "$tools"
for tool in bash env awk sed tr grep dirname cat; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
# id -u says $FAKE_UID; dpkg-query says every package is installed but those in $FAKE_MISSING.
cat >"$tools/id" <<'TOOL'
#!/bin/bash
[[ "$*" == "-u" ]] && { echo "$FAKE_UID"; exit 0; }
exit 1
TOOL
cat >"$tools/dpkg-query" <<'TOOL'
#!/bin/bash
package=${!#}
[[ " $FAKE_MISSING " == *" $package "* ]] && exit 1
printf 'install ok installed'
TOOL
# apt-get and sudo note each call, one line each, in $work/calls.
cat >"$tools/apt-get" <<'TOOL'
#!/bin/bash
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$CALLS"
TOOL
cat >"$work/sudo" <<'TOOL'
#!/bin/bash
echo "sudo $1" >>"$CALLS"
exec "$@"
TOOL
chmod +x "$tools/id" "$tools/dpkg-query" "$tools/apt-get" "$work/sudo"
export CALLS=$work/calls
unset DEBIAN_FRONTEND

# run UID MISSING WITH-SUDO: the script with that user id, those packages missing, and sudo on the PATH or not;
# its status, output and error output in $status, $out and $err, the calls made in $calls.
run() {
    export FAKE_UID=$1 FAKE_MISSING=$2
    local path=$tools
    [[ $3 == with-sudo ]] && path=$path:$work/sudo-dir
    mkdir -p "$work/sudo-dir"
    rm -f "$work/sudo-dir/sudo" "$CALLS"
    [[ $3 == with-sudo ]] && ln -s "$work/sudo" "$work/sudo-dir/sudo"
    touch "$CALLS"
    status=0
    PATH=$path "$tools/bash" "$script" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    calls=$(cat "$CALLS")
}

case_name="user without sudo"
run 1000 "xdotool openbox" without-sudo
[[ $status -ne 0 ]] || fail "status 0"
[[ -z "$calls" ]] || fail "it went on: $calls"
[[ -z "$out" ]] || fail "it printed: $out"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "not one line: $err"
[[ "$err" == *"apt-get update && apt-get install -y --no-install-recommends xdotool openbox"* ]] ||
    fail "root's apt-get line is not given: $err"
[[ "$err" == *root* ]] || fail "it does not say root is needed: $err"

case_name="user with sudo"
run 1000 "xdotool" with-sudo
[[ $status -eq 0 ]] || fail "status $status: $err"
expected="sudo apt-get
apt-get update -qq (DEBIAN_FRONTEND=)
sudo env
apt-get install -y -qq --no-install-recommends xdotool (DEBIAN_FRONTEND=noninteractive)"
[[ "$calls" == "$expected" ]] || fail "the calls were: $calls"

case_name="root"
run 0 "xdotool" without-sudo
[[ $status -eq 0 ]] || fail "status $status: $err"
expected="apt-get update -qq (DEBIAN_FRONTEND=)
apt-get install -y -qq --no-install-recommends xdotool (DEBIAN_FRONTEND=noninteractive)"
[[ "$calls" == "$expected" ]] || fail "the calls were: $calls"

case_name="user without sudo, nothing missing"
run 1000 "" without-sudo
[[ $status -eq 0 && -z "$calls" && -z "$err" ]] || fail "status $status, calls: $calls, error output: $err"

echo "packages.sh: installs as root and through sudo, and without either names root's apt-get line"
