#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of ours differs from what .clang-format makes of it, naming each file that drifted.
# Run `clang-format -i FILE` to mend one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t sources < <(find app game platform quizdata ui tools tests bench fuzz packaging \
    -name '*.cpp' -o -name '*.h' | sort)
drifted=()
for file in "${sources[@]}"; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        drifted+=("$file")
    fi
done
if [[ ${#drifted[@]} -gt 0 ]]; then
    echo "not formatted as .clang-format says (clang-format -i FILE mends it):" >&2
    printf '  %s\n' "${drifted[@]}" >&2
    exit 1
fi
echo "${#sources[@]} sources formatted"
