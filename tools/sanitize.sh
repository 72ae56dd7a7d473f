#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of its own and
# runs every test there. Any sanitizer report (a bad access, a leak, undefined behaviour) aborts the process and so
# fails its test. Run it from tools/test.sh, which provides the display and the sound server the tests expect;
# run alone, the tests that need them find their own or say what is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELAN_SANITIZE_BUILD:-$root/build-asan}

# The same settings hold while building, since test discovery runs the test programs at build time.
# Full stacks (the slow unwinder) so that a leak is traced through libraries built without frame pointers and
# the suppressions below can tell theirs from ours.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Leaks inside third-party libraries only (see the file); ours are never suppressed.
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    runtime=$(mktemp -d /tmp/korvelan-asan-XXXXXX)
    chmod 700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime
    trap 'rm -rf "$runtime"' EXIT
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELAN_SANITIZE=ON \
    -DKORVELAN_BENCH=OFF -DKORVELAN_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# Instrumented code runs a few times slower: allow the longer tests their time. The Debian package is built
# from the source tree, not from this build, and the main run has checked it already.
# Twice as many tests as cores, as in tools/test.sh: the games on real timers mostly wait.
ctest --test-dir "$build" --output-on-failure -j "$(($(nproc) * 2))" --timeout 1800 --label-exclude '^package$'
