#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check-spdx.sh on a small checkout: which files it names, and what --add writes and what it leaves alone.
# Usage: check_spdx_test.sh SCRIPT
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d /tmp/korvelan-spdx-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree=$work/tree
mkdir -p "$tree/src" "$tree/build" "$tree/packaging" "$tree/data/questions" "$tree/debian"
cd "$tree"
git init -q .
id="SPDX-License-Identifier: GPL-3.0-or-later"
# Right: first line, or second after a line that must stay first.
printf '// %s\nint x;\n' "$id" >src/good.cpp
printf '#!/bin/sh\n# %s\necho hi\n' "$id" >src/good.sh
printf '<?xml version="1.0"?>\n<!-- %s -->\n<a/>\n' "$id" >packaging/good.xml.in
printf '.\\" %s\n.TH X 1\n' "$id" >packaging/good.1
# Missing, each kind of comment; the script keeps its mode.
printf '#!/bin/sh\necho hi\n' >src/run.sh
chmod 755 src/run.sh
printf '#pragma once\n' >src/bare.h
printf '<?xml version="1.0"?>\n<a/>\n' >packaging/bare.xml.in
printf '.TH X 6\n' >packaging/bare.6
printf '# Geography\n? q\n= a\n- b\n- c\n- d\n' >data/questions/tier1.txt
printf 'cmake_minimum_required(VERSION 3.25)\n' >CMakeLists.txt
# Named but not for --add to mend: the line in the wrong place, another licence.
printf '// A comment first.\n// %s\n' "$id" >src/late.cpp
printf '# SPDX-License-Identifier: MIT\n' >src/other.cmake
# Not source files, or not the project's: never named.
printf 'notes\n' >README.md
printf 'korvelan (1.0) unstable; urgency=medium\n' >debian/changelog
printf '1\n' >data/results.txt
printf 'int y;\n' >build/ignored.cpp
printf '/build/\n' >.gitignore
git add -A
# Not yet committed, but a file of the tree all the same.
printf 'int z;\n' >src/new.cpp

expect_named() {
    local output=$1
    shift
    local named
    named=$(sed -n 's/^  \([^ ]*\) (line.*/\1/p' <<<"$output" | LC_ALL=C sort)
    [[ "$named" == "$(printf '%s\n' "$@" | LC_ALL=C sort)" ]] ||
        fail "named $(echo $named), not $*: $output"
}

status=0
output=$(bash "$script" "$tree" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "exit $status with files missing the line: $output"
expect_named "$output" CMakeLists.txt data/questions/tier1.txt packaging/bare.6 packaging/bare.xml.in src/bare.h \
    src/late.cpp src/new.cpp src/other.cmake src/run.sh
grep -q 'src/run.sh (line 2: # SPDX' <<<"$output" || fail "the shebang's file is not asked for line 2: $output"

cp -a "$tree" "$work/before"
status=0
output=$(bash "$script" --add "$tree" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "--add exit $status while two files cannot be mended: $output"
expect_named "$output" src/late.cpp src/other.cmake
for file in src/good.cpp src/good.sh packaging/good.xml.in packaging/good.1 src/late.cpp src/other.cmake README.md \
    debian/changelog data/results.txt build/ignored.cpp; do
    cmp -s "$work/before/$file" "$file" || fail "--add changed $file"
done
check_file() {
    [[ "$(cat "$1")" == "$(printf "$2")" ]] || fail "$1 after --add is: $(cat "$1")"
}
check_file src/run.sh "#!/bin/sh\n# $id\necho hi"
check_file src/bare.h "// $id\n#pragma once"
check_file src/new.cpp "// $id\nint z;"
check_file packaging/bare.xml.in "<?xml version=\"1.0\"?>\n<!-- $id -->\n<a/>"
check_file packaging/bare.6 ".\\\\\" $id\n.TH X 6"
check_file data/questions/tier1.txt "# $id\n# Geography\n? q\n= a\n- b\n- c\n- d"
[[ $(stat -c %a src/run.sh) == 755 ]] || fail "--add changed the mode of src/run.sh"

# Once the two are mended by hand, the tree passes, and --add changes nothing more.
printf '// %s\n// A comment first.\n' "$id" >src/late.cpp
printf '# %s\n' "$id" >src/other.cmake
cp -a "$tree" "$work/mended"
bash "$script" --add "$tree" >/dev/null || fail "the mended tree does not pass"
diff -r -x .git "$work/mended" "$tree" >/dev/null || fail "--add changed a tree that passes"
echo "ok"
