#!/bin/sh
# Builds the libFuzzer targets with clang and runs each one for a while (60 s unless given):
#   fuzz/ci.sh [SECONDS] [TARGET...]
# The run starts from the committed seeds in fuzz/corpus/<target> plus the demonstration
# files the build makes; what it finds new stays in the work folder, and any input that
# crashes a target is kept there as crash-* and makes the script fail.
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_WORK (work folder, default
# FUZZ_BUILD/fuzz-work), FUZZ_JOBS (targets run at once, default 4).
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
work=${FUZZ_WORK:-$build/fuzz-work}
jobs=${FUZZ_JOBS:-4}
targets=${*:-"bload review_load viewer_load maker_logo viewer_logo listing keyscript play document terminal_keys program_keys forge_files sheet_import"}

# clang with the libFuzzer and sanitizer runtimes.
if ! command -v clang++ >/dev/null 2>&1 || ! [ -n "$(find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer*.a' 2>/dev/null | head -n 1)" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq clang libclang-rt-14-dev >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DGLYFORGE_FUZZ=ON \
  -DGLYFORGE_TESTS=OFF -DGLYFORGE_BENCH=OFF -DGLYFORGE_WEB=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets demo_files

# The work corpora: the seeds, and the demonstration files whole (too big to commit) behind
# the byte that picks their demonstration or their name.
mkdir -p "$work"
for t in $targets; do
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  cp "$root/fuzz/corpus/$t/"* "$work/$t/corpus/" 2>/dev/null || true
done
disk=$build/disk
with_prefix() {  # with_prefix TARGET BYTE FILE: the file behind one selector byte
  [ -f "$disk/$3" ] || return 0
  { printf "\\$(printf '%03o' "$2")"; cat "$disk/$3"; } >"$work/$1/corpus/disk-$2-$3"
}
case " $targets " in *" viewer_load "*)
  with_prefix viewer_load 2 QB9V300G.AGI; with_prefix viewer_load 8 QB9V30G0.AGI
  with_prefix viewer_load 4 QBCV300G.AGI; with_prefix viewer_load 10 QBCV3001.AGI
  with_prefix viewer_load 5 QBSV300G.AGI; with_prefix viewer_load 11 QBSV3004.AGI ;;
esac
case " $targets " in *" review_load "*)
  i=12
  for f in QB2V3CGA QB3V3HRC QB9V300G QB9V30G0 QBPV300G QBPV3080 QBCV300G QBCV3001 QBSV300G QBSV3004; do
    with_prefix review_load $i $f.AGI; i=$((i + 1))
  done ;;
esac

case " $targets " in *" forge_files "*)
  with_prefix forge_files 128 QB9V30G0.AGI ;;
esac

# Longest input: the largest demonstration file and its selector byte.
max_len=33000
status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} sh -c '
  t={}; out="$0/$t"
  "$1/fuzz/${t}_fuzz" -max_total_time="$2" -max_len="$3" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" >"$out/log" 2>&1
  rc=$?
  runs=$(grep -o "stat::number_of_executed_units: [0-9]*" "$out/log" | grep -o "[0-9]*$")
  echo "$t: ${runs:-0} executions in $2 s, exit $rc"
  exit $rc
' "$work" "$build" "$seconds" "$max_len" || status=1

for t in $targets; do
  if ls "$work/$t/artifacts/"* >/dev/null 2>&1; then
    echo "$t found inputs that fail it:" >&2
    ls "$work/$t/artifacts/" >&2
    grep -E "FAULT|ERROR|runtime error" "$work/$t/log" | head -n 5 >&2
    status=1
  fi
done
exit $status
