#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game against its floors, each as a ratio taken in the same run, and prints a markdown table:
#   - loading a 5000-question pool against a plain sequential read of the same file, and reading hostile data
#     files (a name line of 512 MB, sparse files of 2 GB) against the half second a window may freeze
#     (bench_question_pool);
#   - ShowLadder against a plain copy of its pixels, and its allocations per call (bench_board_painter);
#   - start-up, from process start to the first painted frame of the main window, against a window with one
#     label (median of several runs, timed from outside by first_frame); again both at QT_SCALE_FACTOR=2, where
#     the board draws its 2x pictures;
#   - idle CPU time over 20 s at the start screen and in a game's pause, against a window that repaints a
#     137 x 390 picture ten times a second; and at the start screen at QT_SCALE_FACTOR=2;
#   - peak resident memory (VmHWM) against the label window, with what the pool and the pictures add;
#   - sound cues on the null sink of a PulseAudio server of its own, heard from the sink's monitor: start
#     latency over 200 cues and the share of 1000 cues cut at random that play to their end (bench_sound);
#     the game's own seven cue files, cue to sink over 200 and the loudness of each as played (bench_sound
#     --game); 50 closes of the game during a cue, each to exit 0 and silent, and a close while the sound
#     server is stopped (SIGSTOP) in the middle of a cue, timed to the exit (media_cue_at_exit).
# Everything on the screen runs under a private Xvfb with a black root, so an unpainted window reads as black.
# It never resets (-noreset), as a desktop's server does not when a program starts: by default Xvfb resets
# whenever its last client leaves, here after every start-up run, reloading its modules and running xkbcomp in
# a child; after that fork each page of its memory it writes again takes a fault, the framebuffer under a
# window among them, so the next run would pay for the server's reset, the more the larger its window.
#
# Usage: bench/run.sh [BUILD-DIR]     (default: build next to this folder's parent)
# Environment: RUNS (start-up runs per program, default 9), IDLE_SECONDS (default 20), SKIP_BUILD=1 to measure
# the programs as they are built without bringing them up to date first, SOUND=0 to leave out the sound cues
# (about five minutes).
set -euo pipefail

here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${RUNS:-9}
idle_seconds=${IDLE_SECONDS:-20}
settle_seconds=2

for tool in Xvfb xdotool python3 pulseaudio pactl parec; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is needed" >&2; exit 2; }
done
[[ "${SKIP_BUILD:-0}" == 1 ]] || cmake --build "$build" --target korvelan gamedata bench_question_pool bench_board_painter \
    startup_minimal_window startup_repaint_window first_frame picture_memory bench_sound media_cue_at_exit >&2

game="$build/app/korvelan"
minimal="$build/bench/startup/startup_minimal_window"
repaint="$build/bench/startup/startup_repaint_window"
first_frame="$build/bench/startup/first_frame"

work=$(mktemp -d)
started=() # every process this script started, ended by its own id on exit
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf -- "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and tells it through the descriptor.
Xvfb -displayfd 3 -screen 0 2400x1600x24 -nolisten tcp -br -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
started+=("$xvfb_pid")
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
done
[[ -s "$work/display" ]] || { echo "run.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# Game folders as the launcher makes them, one per pool: the shipped pool, an empty one, a full bank of 5000.
folder_for() {
    XDG_DATA_HOME="$work/$1" "$build/packaging/korvelan-launcher.sh" --build "$build" --prepare-only
    printf '%s\n' "$work/$1/korvelan"
}
shipped=$(folder_for shipped)
empty=$(folder_for empty)
printf '0 0 0\r\n' >"$empty/question.txt"
full=$(folder_for full)
# Texts of realistic length for GEORGIAN-PS (questions about 60 bytes, answers about 14), as the pool bench.
awk 'BEGIN {
    q = ""; for (i = 0; i < 58; ++i) q = q "\300";
    a = ""; for (i = 0; i < 14; ++i) a = a "\322";
    printf "1700 1700 1600\r\n";
    for (n = 1; n <= 5000; ++n) {
        printf "%s%d?\r\n", q, n;
        for (k = 1; k <= 4; ++k) printf "%s%d\r\n", a, k;
        printf "%d\r\n", n % 4 + 1;
    }
}' >"$full/question.txt"

cpu_ticks() { # utime + stime of the whole process, in clock ticks
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
cpu_ns() { # run time of all its threads, in nanoseconds (finer than the ticks)
    cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'
}
peak_kib() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}
# idle_window PID KEY: CPU of PID and of the X server over idle_seconds, written as KEY_* figures.
idle_window() {
    local pid=$1 key=$2 t0 n0 x0 t1 n1 x1
    t0=$(cpu_ticks "$pid"); n0=$(cpu_ns "$pid"); x0=$(cpu_ticks "$xvfb_pid")
    sleep "$idle_seconds"
    t1=$(cpu_ticks "$pid"); n1=$(cpu_ns "$pid"); x1=$(cpu_ticks "$xvfb_pid")
    echo "${key}_ticks=$((t1 - t0)) ${key}_ns=$((n1 - n0)) ${key}_xticks=$((x1 - x0))" >>"$figures"
}
# launch FOLDER PROGRAM: starts it in FOLDER, waits for its painted window; sets pid and window.
launch() {
    (cd "$1" && exec "$2") >>"$work/programs.log" 2>&1 &
    pid=$!
    started+=("$pid")
    local line
    line=$("$first_frame" --pid "$pid") || { echo "run.sh: $2 showed no window" >&2; exit 1; }
    window=$(sed 's/.*window=\([^ ]*\).*/\1/' <<<"$line")
}
finish() {
    kill "$1"
    wait "$1" 2>/dev/null || true
}
shot() { # a digest of what the window shows now
    import -window "$1" rgb:- 2>/dev/null | sha256sum | cut -d' ' -f1
}

figures="$work/figures"
: >"$figures"

echo "== benchmarks" >&2
"$build/bench/quizdata/bench_question_pool" --benchmark_repetitions=5 --benchmark_format=json \
    >"$work/pool.json" 2>/dev/null
"$build/bench/ui/bench_board_painter" --benchmark_repetitions=5 --benchmark_format=json \
    >"$work/ladder.json" 2>/dev/null

# The libraries the game loads at start and the label window does not (the sound server's client comes later,
# with the first cue): preloaded into the label window, they show what loading them costs, if anything more, as
# preloaded libraries are searched first for every symbol the others look up.
game_libs=$(comm -23 <(ldd "$game" | awk '$3 ~ /^\// { print $3 }' | sort) \
    <(ldd "$minimal" | awk '$3 ~ /^\// { print $3 }' | sort) | paste -sd: -)
echo "game_extra_libs=$(tr ':' '\n' <<<"$game_libs" | grep -c .)" >>"$figures"

echo "== start-up, $runs runs each after one to warm the caches" >&2
(cd "$shipped" && "$first_frame" "$minimal" >/dev/null && "$first_frame" "$game" >/dev/null)
for _ in $(seq "$runs"); do
    (cd "$shipped" && "$first_frame" "$minimal") | sed 's/^/minimal /' >>"$work/startup"
    (cd "$shipped" && "$first_frame" "$game") | sed 's/^/game /' >>"$work/startup"
    (cd "$shipped" && LD_PRELOAD="$game_libs" "$first_frame" "$minimal") | sed 's/^/minimal_libs /' \
        >>"$work/startup"
    (cd "$empty" && "$first_frame" "$game") | sed 's/^/game_empty /' >>"$work/startup"
    (cd "$shipped" && QT_SCALE_FACTOR=2 "$first_frame" "$minimal") | sed 's/^/minimal_2x /' >>"$work/startup"
    (cd "$shipped" && QT_SCALE_FACTOR=2 "$first_frame" "$game") | sed 's/^/game_2x /' >>"$work/startup"
    (cd "$shipped" && QT_SCALE_FACTOR=2 "$first_frame" "$minimal" --board-size) | sed 's/^/minimal_board_2x /' \
        >>"$work/startup"
done

echo "== idle cost, ${idle_seconds} s each" >&2
launch "$shipped" "$repaint"
sleep "$settle_seconds"
idle_window "$pid" repaint
echo "repaint_peak=$(peak_kib "$pid")" >>"$figures"
finish "$pid"

launch "$shipped" "$game"
sleep "$settle_seconds"
idle_window "$pid" start
before=$(shot "$window")
xdotool mousemove --window "$window" 48 11 click 1
sleep "$settle_seconds"
[[ "$(shot "$window")" != "$before" ]] || { echo "run.sh: the new-game click changed nothing" >&2; exit 1; }
idle_window "$pid" ingame
echo "game_peak=$(peak_kib "$pid")" >>"$figures"
finish "$pid"

QT_SCALE_FACTOR=2 launch "$shipped" "$game"
sleep "$settle_seconds"
idle_window "$pid" start2x
echo "game2x_peak=$(peak_kib "$pid")" >>"$figures"
finish "$pid"

echo "== peak memory" >&2
for variant in minimal:"$shipped":"$minimal" empty:"$empty":"$game" full:"$full":"$game"; do
    IFS=: read -r key folder program <<<"$variant"
    launch "$folder" "$program"
    sleep 1
    echo "${key}_peak=$(peak_kib "$pid")" >>"$figures"
    finish "$pid"
done
(cd "$shipped" && LD_PRELOAD="$game_libs" exec "$minimal") >>"$work/programs.log" 2>&1 &
pid=$!
started+=("$pid")
"$first_frame" --pid "$pid" >/dev/null
sleep 1
echo "minimal_libs_peak=$(peak_kib "$pid")" >>"$figures"
finish "$pid"
QT_QPA_PLATFORM=offscreen "$build/bench/startup/picture_memory" | tr ' ' '\n' >>"$figures"
QT_QPA_PLATFORM=offscreen "$build/bench/startup/picture_memory" 2 | tr ' ' '\n' | sed 's/^/x2_/' >>"$figures"

if [[ "${SOUND:-1}" != 0 ]]; then
    echo "== sound cues on a null sink" >&2
    mkdir -p "$work/pulse"
    PULSE_RUNTIME_PATH="$work/pulse" pulseaudio -D --exit-idle-time=-1 --system=false --disallow-exit \
        >"$work/pulse.log" 2>&1 || { echo "run.sh: no sound server" >&2; cat "$work/pulse.log" >&2; exit 1; }
    started+=("$(cat "$work/pulse/pid")")
    export PULSE_SERVER="unix:$work/pulse/native"
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    "$build/bench/sound/bench_sound" | tee "$work/sound" >&2
    # A process of its own, as OpenAL opens only once per process what the first cue waits for.
    "$build/bench/sound/bench_sound" --ready --latency-cues 0 --cues 0 | tee -a "$work/sound" >&2
    "$build/bench/sound/bench_sound" --game "$shipped" | tee -a "$work/sound" >&2
    # The game closed while its cues play, and closed while the server is stopped in the middle of a cue.
    probe="$build/tests/media/media_cue_at_exit"
    pulse_pid=$(cat "$work/pulse/pid")
    PROBE="$probe" FOLDER="$shipped" PULSE_PID="$pulse_pid" python3 - <<'PYEOF' | tee -a "$work/sound" >&2
import os, random, signal, subprocess, time

probe, folder, pulse = os.environ["PROBE"], os.environ["FOLDER"], int(os.environ["PULSE_PID"])
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
random.seed(14)
clean = during = 0
for _ in range(50):
    run = subprocess.run([probe, str(random.randint(0, 150))], cwd=folder, env=env, capture_output=True, text=True)
    clean += run.returncode == 0 and run.stdout in ("", "closed while playing\n") and run.stderr == ""
    during += run.stdout == "closed while playing\n"
worst = 0.0
for _ in range(5):
    child = subprocess.Popen([probe, "--stall", str(pulse)], cwd=folder, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    line = child.stdout.readline()
    stuck = time.monotonic()
    status = child.wait(timeout=30)
    worst = max(worst, (time.monotonic() - stuck) * 1000)
    os.kill(pulse, signal.SIGCONT)
    clean += status == 0 and line == "stuck\n" and child.stderr.read() == "" and child.stdout.read() == ""
print(f"exits clean={clean} during={during} stalled_close_ms={worst:.0f}")
PYEOF
fi

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
WORK="$work" RUNS="$runs" IDLE="$idle_seconds" NPROC="$(nproc)" CPU="$cpu_model" \
    LOAD="$(cut -d' ' -f1-3 /proc/loadavg)" TICK="$(getconf CLK_TCK)" SHIPPED="$shipped" python3 - <<'EOF'
import json, os, re, statistics

work = os.environ["WORK"]
fig = {}
for word in open(f"{work}/figures").read().split():
    key, value = word.split("=")
    fig[key] = float(value)
tick_ms = 1000.0 / float(os.environ["TICK"])
idle_s = float(os.environ["IDLE"])


def bench(path, name, field):
    runs = json.load(open(path))["benchmarks"]
    # The median aggregate when repetitions were made, else the single run.
    for run in runs:
        if run["run_name"] == name and run.get("aggregate_name") == "median":
            return run[field]
    return next(run[field] for run in runs if run["run_name"] == name)


def median_of(program, field):
    values = []
    for line in open(f"{work}/startup"):
        words = line.split()
        if words[0] == program:
            values.append(float(re.search(field + r"=([0-9.]+)", line).group(1)))
    return statistics.median(values), len(values)


def verdict(ok):
    return "yes" if ok else "**no**"


rows = []
load_us = bench(f"{work}/pool.json", "BM_LoadQuestionPool", "real_time")
plain_us = bench(f"{work}/pool.json", "BM_PlainSequentialRead", "real_time")
ratio = bench(f"{work}/pool.json", "BM_LoadQuestionPool", "ratio_to_plain_read")
rows.append(("Load of a 5000-question pool (µs)", f"{load_us:.0f}", f"{plain_us:.0f} (plain read)",
             f"{ratio:.2f}x", "≤ 3x", verdict(ratio <= 3)))
for name, label in (("BM_ResultsWithANameOf512Megabytes", "Results window, a name line of 512 MB (ms)"),
                    ("BM_ResultsSparseOf2Gigabytes", "Results window, a sparse results.txt of 2 GB (ms)"),
                    ("BM_StartWithAQuestionFileSparseOf2Gigabytes", "Start, a sparse question.txt of 2 GB (ms)"),
                    ("BM_StartWithARegisterSparseOf2Gigabytes", "Start, a sparse number.txt of 2 GB (ms)")):
    ms = bench(f"{work}/pool.json", name, "real_time")
    rows.append((label, f"{ms:.1f}", "", "", "≤ 500 ms", verdict(ms <= 500)))

ladder_ns = bench(f"{work}/ladder.json", "BM_ShowLadder", "real_time")
copy_ns = bench(f"{work}/ladder.json", "BM_PlainCopyOfLadderPixels", "real_time")
allocs = bench(f"{work}/ladder.json", "BM_ShowLadder", "allocs_per_call")
rows.append(("`ShowLadder` (ns per call)", f"{ladder_ns:.0f}", f"{copy_ns:.0f} (memcpy)",
             f"{ladder_ns / copy_ns:.2f}x", "≤ 2x", verdict(ladder_ns / copy_ns <= 2)))
rows.append(("`ShowLadder` allocations per call", f"{allocs:g}", "", "", "0", verdict(allocs == 0)))

game_ms, n = median_of("game", "painted_ms")
floor_ms, _ = median_of("minimal", "painted_ms")
game_map, _ = median_of("game", "mapped_ms")
floor_map, _ = median_of("minimal", "mapped_ms")
rows.append((f"Start-up to first painted frame (ms, median of {n})", f"{game_ms:.1f}",
             f"{floor_ms:.1f} (label window)", f"{game_ms / floor_ms:.2f}x", "≤ 1.3x",
             verdict(game_ms / floor_ms <= 1.3)))
rows.append(("  of which until the window is mapped (ms)", f"{game_map:.1f}", f"{floor_map:.1f}",
             f"{game_map / floor_map:.2f}x", "≤ 1.2x", verdict(game_map / floor_map <= 1.2)))
libs_ms, _ = median_of("minimal_libs", "painted_ms")
rows.append((f"  the label window loading the game's {fig['game_extra_libs']:g} extra libraries (ms)",
             f"{libs_ms:.1f}", f"{floor_ms:.1f}", f"{libs_ms / floor_ms:.2f}x", "", ""))
empty_ms, _ = median_of("game_empty", "painted_ms")
rows.append(("  the game with an empty pool (ms)", f"{empty_ms:.1f}", f"{floor_ms:.1f}",
             f"{empty_ms / floor_ms:.2f}x", "", ""))
rows.append(("  building the pictures, measured alone (ms)", f"{fig['painter_ms']:.1f}", "", "", "", ""))
game2_ms, n2 = median_of("game_2x", "painted_ms")
floor2_ms, _ = median_of("minimal_2x", "painted_ms")
rows.append((f"Start-up to first painted frame at QT_SCALE_FACTOR=2 (ms, median of {n2})", f"{game2_ms:.1f}",
             f"{floor2_ms:.1f} (label window at 2x)", f"{game2_ms / floor2_ms:.2f}x", "≤ 1.3x",
             verdict(game2_ms / floor2_ms <= 1.3)))
game2_map, _ = median_of("game_2x", "mapped_ms")
floor2_map, _ = median_of("minimal_2x", "mapped_ms")
rows.append(("  of which until the window is mapped (ms)", f"{game2_map:.1f}", f"{floor2_map:.1f}",
             f"{game2_map / floor2_map:.2f}x", "", ""))
board2_ms, _ = median_of("minimal_board_2x", "painted_ms")
rows.append(("  the label window at the board's size (598 x 404) at 2x (ms)", f"{board2_ms:.1f}", f"{floor2_ms:.1f}",
             f"{board2_ms / floor2_ms:.2f}x; the game {game2_ms / board2_ms:.2f}x of it", "", ""))
rows.append(("  building the 2x pictures, measured alone (ms)", f"{fig['x2_painter_ms']:.1f}", "", "", "", ""))

floor_cpu = fig["repaint_ticks"] * tick_ms
floor_ns = fig["repaint_ns"] / 1e6
for key, label in (("start", "start screen"), ("ingame", "game's pause, question 1 shown")):
    cpu = fig[f"{key}_ticks"] * tick_ms
    cpu_ns_ms = fig[f"{key}_ns"] / 1e6
    share = cpu / (idle_s * 1000) * 100
    r = cpu_ns_ms / floor_ns if floor_ns else float("inf")
    rows.append((f"Idle CPU over {idle_s:g} s, {label} (ms; % of a core)",
                 f"{cpu:.0f} ({cpu_ns_ms:.1f}); {share:.2f} %",
                 f"{floor_cpu:.0f} ({floor_ns:.1f}); {floor_cpu / (idle_s * 10):.2f} % (10 Hz repaint)",
                 f"{r:.2f}x", "≤ 1.5x, < 1 %", verdict(r <= 1.5 and share < 1)))
    rows.append((f"  X server CPU meanwhile (ms)", f"{fig[key + '_xticks'] * tick_ms:.0f}",
                 f"{fig['repaint_xticks'] * tick_ms:.0f}", "", "", ""))
cpu2 = fig["start2x_ticks"] * tick_ms
share2 = cpu2 / (idle_s * 1000) * 100
rows.append((f"Idle CPU over {idle_s:g} s, start screen at QT_SCALE_FACTOR=2 (ms; % of a core)",
             f"{cpu2:.0f} ({fig['start2x_ns'] / 1e6:.1f}); {share2:.2f} %", "", "", "< 1 %", verdict(share2 < 1)))

if os.path.exists(f"{work}/sound"):
    sound = {line.split()[0]: dict(w.split("=") for w in line.split()[1:]) for line in open(f"{work}/sound")}
    words = sound["openal"]
    played, cues = (int(x) for x in words["played"].split("/"))
    median, worst = float(words["median_ms"]), float(words["worst_ms"])
    rows.append(("Cue start to the first sound on the sink (ms, median; worst of 200)",
                 f"{median:.1f}; {worst:.1f}", "", "", "≤ 30 median", verdict(median <= 30)))
    rows.append(("  a cue cutting off the player's cue, as the reveal does the suspense (ms, median of 50)",
                 f"{float(words['cut_in_ms']):.1f}", "", "", "", ""))
    rows.append(("  the first cue, its player readied 1.58 s ahead as a choice does (ms)",
                 f"{float(sound['readied']['first_ms']):.1f}", "", "", "", ""))
    rows.append(("  the first cue, unreadied: it opens the output (ms)", f"{float(words['first_ms']):.1f}", "", "",
                 "", ""))
    rows.append((f"Cues cut at random that play to their end or cut", f"{played} of {cues}", "", "",
                 "all", verdict(played == cues)))
    game_cues = sound["cues"]
    median, worst = float(game_cues["median_ms"]), float(game_cues["worst_ms"])
    rows.append(("The game's seven cue files, cue to sink (ms, median; worst of 200)", f"{median:.2f}; {worst:.2f}",
                 "", "", "≤ 2.5 median", verdict(median <= 2.5 and game_cues["unheard"] == "0")))
    names = ("p", "y", "y2", "g2", "g", "5050", "zali")
    rows.append(("  their loudness as played (LUFS, BS.1770 on the monitor): " + ", ".join(names),
                 ", ".join(game_cues[n] for n in names), "", "", "", ""))
    spread = float(game_cues["spread_lu"])
    rows.append(("  the loudest less the quietest (LU)", f"{spread:.2f}", "", "", "≤ 1", verdict(spread <= 1)))
    exits = sound["exits"]
    rows.append(("Closes during a cue that exit 0 and silent (of 50, and 5 with the server stopped)",
                 f"{exits['clean']} of 55 ({exits['during']} during the cue)", "", "", "all",
                 verdict(exits["clean"] == "55")))
    rows.append(("  a close with the sound server stopped in the middle of a cue, to the exit (ms, worst of 5)",
                 exits["stalled_close_ms"], "", "", "≤ 1000", verdict(float(exits["stalled_close_ms"]) <= 1000)))

mib = lambda kib: kib / 1024
floor_peak = fig["minimal_peak"]
rows.append(("Peak memory, VmHWM (MiB), shipped pool", f"{mib(fig['game_peak']):.1f}",
             f"{mib(floor_peak):.1f} (label window)", f"{fig['game_peak'] / floor_peak:.2f}x", "report", ""))
rows.append(("  empty pool / full bank of 5000", f"{mib(fig['empty_peak']):.1f} / {mib(fig['full_peak']):.1f}",
             f"{mib(floor_peak):.1f}", f"{fig['empty_peak'] / floor_peak:.2f}x / "
             f"{fig['full_peak'] / floor_peak:.2f}x", "", ""))
rows.append(("  the pool adds (shipped, 5000) over empty (MiB)",
             f"{mib(fig['game_peak'] - fig['empty_peak']):.2f}, {mib(fig['full_peak'] - fig['empty_peak']):.2f}",
             "", "", "", ""))
rows.append((f"  the label window loading the game's {fig['game_extra_libs']:g} extra libraries (MiB)",
             f"{mib(fig['minimal_libs_peak']):.1f}", f"{mib(floor_peak):.1f}",
             f"{fig['minimal_libs_peak'] / floor_peak:.2f}x", "", ""))
rows.append(("  the pictures add (resident; pixels shown) (MiB)",
             f"{mib(fig['painter_rss_kib']):.2f}; {mib(fig['shown_pixels_kib']):.2f}", "", "", "", ""))
rows.append(("  at QT_SCALE_FACTOR=2, shipped pool (MiB)", f"{mib(fig['game2x_peak']):.1f}", f"{mib(floor_peak):.1f}",
             f"{fig['game2x_peak'] / floor_peak:.2f}x", "report", ""))
rows.append(("  the 2x pictures add (resident; pixels shown) (MiB)",
             f"{mib(fig['x2_painter_rss_kib']):.2f}; {mib(fig['x2_shown_pixels_kib']):.2f}", "", "", "", ""))
rows.append(("  the 10 Hz repaint window (MiB)", f"{mib(fig['repaint_peak']):.1f}", f"{mib(floor_peak):.1f}",
             f"{fig['repaint_peak'] / floor_peak:.2f}x", "", ""))

print(f"Machine: {os.environ['NPROC']} cores, {os.environ['CPU']}; load average at the end "
      f"{os.environ['LOAD']}; Xvfb 2400x1600x24.")
print()
print("| Measure | Game | Floor | Ratio | Goal | Met |")
print("|---|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()
print("Idle CPU: utime + stime from /proc/PID/stat; in brackets the run time of all threads from schedstat "
      "(ms), from which the ratio is taken, as the ticks are 10 ms coarse. Peak memory varies by about "
      "0.2 MiB from run to run; the bank's 5000 slots exist whatever the file holds, so a pool adds only "
      "its texts.")
EOF
