#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang-14 (AddressSanitizer and UndefinedBehaviorSanitizer) in a build
# folder of their own and runs each for a bounded time, all four at once. Fails when any target finds a crash, a
# leak, undefined behaviour, a broken invariant or an input that hangs; the input is kept in the build folder.
#   KORVELAN_FUZZ_SECONDS  time per target (default 20)
#   KORVELAN_FUZZ_BUILD    build folder (default build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELAN_FUZZ_BUILD:-$root/build-fuzz}
seconds=${KORVELAN_FUZZ_SECONDS:-20}
targets=(text_file_fuzz integer_syntax_fuzz question_pool_fuzz results_fuzz)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKORVELAN_FUZZ=ON -DKORVELAN_BENCH=OFF -DKORVELAN_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

# Inputs longer than these show nothing new: the text files cross the 4096-byte buffer a few times.
declare -A max_len=([text_file_fuzz]=12000 [integer_syntax_fuzz]=256 [question_pool_fuzz]=16000 [results_fuzz]=2048)

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
out=$build/fuzz-run
mkdir -p "$out"
declare -A pids
for target in "${targets[@]}"; do
    # New inputs go to a scratch corpus; the committed seeds are only read.
    mkdir -p "$out/$target/corpus" "$out/$target/artifacts"
    "$build/fuzz/$target" "$out/$target/corpus" "$root/fuzz/corpus/$target" \
        -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/$target/artifacts/" >"$out/$target/log" 2>&1 &
    pids[$target]=$!
done

status=0
for target in "${targets[@]}"; do
    if wait "${pids[$target]}"; then
        # The last status line: "#runs DONE cov: edges ft: features corp: inputs/bytes ...".
        summary=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$out/$target/log" | tail -1 |
            sed -E 's/^#([0-9]+)[[:space:]]+DONE +cov: ([0-9]+) ft: ([0-9]+) corp: ([^ ]+).*/\1 runs, cov \2, ft \3, corpus \4/' || true)
        rate=$(grep -E 'stat::average_exec_per_sec' "$out/$target/log" | awk '{print $2}' || true)
        echo "fuzz $target: ok ($summary, ${rate:-?} exec/s)"
    else
        status=1
        echo "fuzz $target: FAILED; log and input in $out/$target" >&2
        grep -E 'ERROR|invariant broken|runtime error|Test unit written' "$out/$target/log" | head -5 >&2 || true
    fi
done
exit $status
