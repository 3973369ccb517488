#!/bin/sh
# Prints one table of GLYFORGE's figures:
#   bench/report.sh [BUILD_FOLDER]        (default build-bench, configured and built here)
# - idle CPU while a program waits for a key, in the window host (under Xvfb) and in the
#   terminal host (in a tmux pane), from /proc over a few seconds of waiting at the menu;
# - key-to-screen latency, creation time of the largest files, the drawing time of each
#   demonstration screen and the terminal's work for one sweep of a waiting exit prompt, from
#   the Google Benchmark runs in bench/;
# - start-up time to the menu on the headless host (its simulated clock skips every pause);
# - peak memory of each program, from /usr/bin/time -v, on the heaviest headless path and
#   while waiting in the window host.
# Needs Xvfb (package xvfb), tmux and python3; a figure whose tool is missing shows "n/a".
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
idle_seconds=${IDLE_SECONDS:-5}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYFORGE_TESTS=OFF \
  -DGLYFORGE_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target glyforge_bench glystart glyviewr demo_files disk >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/glyforge-report-XXXXXX")
xvfb_pid=""
tmux_socket="glyforge-report-$$"
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A fresh copy of the demonstration folder for each run: the programs may write there.
fresh_folder() {
  folder="$work/$1"
  rm -rf "$folder"
  mkdir -p "$folder"
  for f in "$root"/disk/LOGO.BDL "$root"/disk/*.COM "$build"/disk/*.AGI; do
    [ -f "$f" ] && cp "$f" "$folder/"
  done
  echo "$folder"
}

# ---- a display for the window host ----
if command -v Xvfb >/dev/null 2>&1; then
  display_number=$((90 + $$ % 100))
  Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -S "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.3
  done
  export DISPLAY=":$display_number"
else
  unset DISPLAY
fi

# CPU seconds (user + system) a process has used so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# idle_share PID: percent of one core the process uses over idle_seconds of waiting.
idle_share() {
  before=$(cpu_seconds "$1")
  sleep "$idle_seconds"
  after=$(cpu_seconds "$1")
  awk -v a="$before" -v b="$after" -v s="$idle_seconds" 'BEGIN { printf "%.2f", 100 * (b - a) / s }'
}

peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }

# The window host: the program leaves its first document with Esc and waits at its menu.
window_idle() {  # window_idle PROGRAM -> "percent peak_kb"
  [ -n "$xvfb_pid" ] || { echo "n/a n/a"; return; }
  folder=$(fresh_folder "window-$1")
  (cd "$folder" && exec "$build/$1" --window --keys "Esc") >/dev/null 2>&1 &
  pid=$!
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then echo "n/a n/a"; return; fi
  share=$(idle_share "$pid")
  peak=$(peak_kb "$pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$share $peak"
}

# The terminal host in a tmux pane of 80 x 25.
terminal_idle() {  # terminal_idle PROGRAM -> percent
  command -v tmux >/dev/null 2>&1 || { echo "n/a"; return; }
  folder=$(fresh_folder "terminal-$1")
  tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s "$1" \
    "cd '$folder' && TERM=xterm-256color exec '$build/$1' --terminal --keys Esc"
  sleep 3
  pid=$(tmux -L "$tmux_socket" list-panes -t "$1" -F '#{pane_pid}')
  share=$(idle_share "$pid")
  tmux -L "$tmux_socket" kill-session -t "$1" 2>/dev/null || true
  echo "$share"
}

# A headless run: "seconds peak_kb" (exit status 3, the keys spent at a key wait, is normal).
headless_run() {  # headless_run PROGRAM KEYS
  folder=$(fresh_folder "headless-$1")
  start=$(date +%s%N)
  (cd "$folder" && /usr/bin/time -f "%M" -o "$work/time" "$build/$1" --headless --keys "$2" \
    >/dev/null 2>&1) || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 ))e-6 $(tail -n 1 "$work/time")"
}

# Start-up to the menu: the first document left with Esc; best of five.
startup() {
  best=""
  for _ in 1 2 3 4 5; do
    t=$(headless_run "$1" "Esc" | cut -d' ' -f1)
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  echo "$best"
}

maker_heavy='Esc "c" Down Down Left Space Right Right Space Right Space Right Space Right Space Right Space Right Space Enter Down Down Space Up Up Enter "y" "y" Space Space Space'
viewer_heavy='Esc "a" Space "b" Space Space "c" Space Space "d" Space Space "e" Space Space "f" Space Space'

set -- $(window_idle glystart); maker_window_idle=$1; maker_window_peak=$2
set -- $(window_idle glyviewr); viewer_window_idle=$1; viewer_window_peak=$2
maker_terminal_idle=$(terminal_idle glystart)
viewer_terminal_idle=$(terminal_idle glyviewr)
maker_startup=$(startup glystart)
viewer_startup=$(startup glyviewr)
maker_heavy_peak=$(headless_run glystart "$maker_heavy" | cut -d' ' -f2)
viewer_heavy_peak=$(headless_run glyviewr "$viewer_heavy" | cut -d' ' -f2)

"$build/glyforge_bench" \
  --benchmark_filter='BM_KeyLatency|BM_TerminalKeyLatency|BM_WindowKeyLatency|BM_Create|BM_DrawDemoScreen|BM_RealClockIdleWait|BM_TerminalWaitForKey|BM_WindowWaitForKey|BM_Forge|BM_TerminalExitPromptSweep' \
  --benchmark_format=json --benchmark_out="$work/bench.json" --benchmark_out_format=json \
  >/dev/null 2>&1 || true

python3 - "$work/bench.json" <<PYTHON
import json, sys
try:
    runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
            if b.get("run_type", "iteration") == "iteration" and "error_message" not in b}
except (OSError, ValueError):
    runs = {}

def time_of(name, unit="ms"):
    b = runs.get(name)
    if not b: return "n/a"
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    seconds = b["real_time"] * scale[b.get("time_unit", "ns")]
    return f"{seconds / scale[unit]:.3f} {unit}"

def counter(name, key, unit):
    b = runs.get(name)
    return f"{b[key]:.2f} {unit}" if b and key in b else "n/a"

def pct(v): return "n/a" if v == "n/a" else f"{v} %"
def mb(v): return "n/a" if v in ("n/a", "") else f"{int(v) / 1024:.1f} MB"
def sec(v): return "n/a" if v == "" else f"{float(v) * 1000:.1f} ms"

demo = ["SCREEN 2", "SCREEN 3", "SCREEN 9 (25 rows)", "SCREEN 9 (43 rows)",
        "SCREEN 12 (30 rows)", "SCREEN 12 (60 rows)"]
rows = [
    ("Idle CPU waiting at the menu, window (Xvfb), glystart", pct("$maker_window_idle")),
    ("Idle CPU waiting at the menu, window (Xvfb), glyviewr", pct("$viewer_window_idle")),
    ("Idle CPU waiting at the menu, terminal (tmux), glystart", pct("$maker_terminal_idle")),
    ("Idle CPU waiting at the menu, terminal (tmux), glyviewr", pct("$viewer_terminal_idle")),
    ("Idle CPU waiting for a key, machine on a real clock", counter("BM_RealClockIdleWait/iterations:3/real_time", "core_percent", "%")),
    ("Key to program, machine (host to WaitKey)", time_of("BM_KeyLatency/iterations:20/manual_time", "us")),
    ("Key to program, terminal host (pty)", time_of("BM_TerminalKeyLatency/real_time", "us")),
    ("Key to program, window host (SDL event), mean", counter("BM_WindowKeyLatency/iterations:20/real_time", "latency_ms", "ms")),
    ("Key to program, window host (SDL event), worst", counter("BM_WindowKeyLatency/iterations:20/real_time", "worst_ms", "ms")),
    ("Create the largest mode C file (256 chars, 2 colours)", time_of("BM_CreateModeC256Chars2Colours")),
    ("Create the largest mode P file (96 chars, 15 colours)", time_of("BM_CreateModeP96Chars15Colours")),
    ("Sixel terminal, one sweep of a waiting exit prompt, whole pictures", counter("BM_TerminalExitPromptSweep/0", "cpu_ms_per_sweep", "ms CPU")),
    ("Sixel terminal, the same sweep, changed cells only (as drawn)", counter("BM_TerminalExitPromptSweep/1", "cpu_ms_per_sweep", "ms CPU")),
    ("Block symbols with printed text, the same sweep", counter("BM_TerminalExitPromptSweep/2", "cpu_ms_per_sweep", "ms CPU")),
    ("glyforge make of the ten demonstration files (target < 50 ms)", time_of("BM_ForgeMakeTenDemonstrationFiles/real_time")),
    ("glyforge info of 1,000 files (target < 1 s)", time_of("BM_ForgeInfoThousandFiles/real_time")),
    ("glyforge sheet of one file (target < 20 ms)", time_of("BM_ForgeSheetOfOneFile/real_time")),
] + [(f"Draw the demonstration screen, {d}", time_of(f"BM_DrawDemoScreen/{i}")) for i, d in enumerate(demo)] + [
    ("Start-up to the menu, glystart (headless, pauses skipped)", sec("$maker_startup")),
    ("Start-up to the menu, glyviewr (headless, pauses skipped)", sec("$viewer_startup")),
    ("Peak memory, glystart creating and reviewing a mode 12 file", mb("$maker_heavy_peak")),
    ("Peak memory, glyviewr drawing all six demonstrations", mb("$viewer_heavy_peak")),
    ("Peak memory, glystart waiting in the window", mb("$maker_window_peak")),
    ("Peak memory, glyviewr waiting in the window", mb("$viewer_window_peak")),
]
width = max(len(r[0]) for r in rows)
print(f"{'Figure':<{width}}  Value")
print(f"{'-' * width}  {'-' * 12}")
for name, value in rows:
    print(f"{name:<{width}}  {value}")
PYTHON
