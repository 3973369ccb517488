#!/bin/sh
# The processor time a program of `glyforge basic` takes while it waits for a key, under QB64,
# beside two programs of QB64's own for comparison: one that does nothing but SLEEP (what
# any QB64 program's window costs) and one that waits in a loop on INKEY$.
#
#   bench/forge/basic_wait.sh QB64DIR [SECONDS]
#
# QB64DIR holds a built qb64pe (see the clients' README); Xvfb is started on a free display
# and stopped at the end. Run from the top of the tree after a build (build/glyforge).
set -eu
qb64=$(cd "$1" && pwd)
seconds=${2:-30}
glyforge=$(pwd)/build/glyforge
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

cd "$work"
"$glyforge" make QB9V30G0.AGI
"$glyforge" basic QB9V30G0.AGI -o PROGRAM.BAS
printf 'SCREEN 9\r\nSLEEP\r\nSYSTEM\r\n' > SLEEPING.BAS
printf 'SCREEN 9\r\nDO: LOOP WHILE INKEY$ = ""\r\nSYSTEM\r\n' > SPINNING.BAS
for name in PROGRAM SLEEPING SPINNING; do
  (cd "$qb64" && ./qb64pe -x "$work/$name.BAS" -o "$work/$name" > "$work/$name.log" 2>&1)
done

# The CPU time of every thread of a process, in nanoseconds.
cpu() {
  total=0
  for stat in /proc/"$1"/task/*/schedstat; do
    total=$((total + $(cut -d' ' -f1 "$stat")))
  done
  echo "$total"
}

for name in PROGRAM SLEEPING SPINNING; do
  ./"$name" > /dev/null 2>&1 &
  pid=$!
  sleep 4  # started, and waiting at its first key
  before=$(cpu "$pid")
  sleep "$seconds"
  after=$(cpu "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$name: $(echo "scale=2; 100 * ($after - $before) / ($seconds * 1000000000)" | bc) % of a core while waiting ($seconds s)"
done
