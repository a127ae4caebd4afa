#!/usr/bin/env bash
# Runs the tests that need an X server (x11_tests, and x11_wm_tests under a
# window manager) N times each (default 20) on a loaded machine: two busy
# processes per core, as a busy build machine has them. Prints the passes
# of each program and keeps the output of every failed run.
# usage: scripts/steady-x11.sh [N]   (after scripts/build.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build_dir=${BUILD_DIR:-build}

busy=()
stop_busy() { [[ ${#busy[@]} -gt 0 ]] && kill "${busy[@]}" 2>/dev/null; }
trap stop_busy EXIT
for ((i = 0; i < 2 * $(nproc); i++)); do
  (while :; do :; done) &
  busy+=($!)
done
echo "${#busy[@]} busy processes on $(nproc) cores"

# One run on a private X server. Another xvfb-run starting at the same
# moment may take the same display; such a run is started again.
run_once() {
  local log=$2
  for attempt in 1 2 3; do
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$build_dir/tests/$1" >"$log" 2>&1 && return 0
    grep -q 'Xvfb failed to start' "$log" || return 1
  done
  return 1
}

status=0
for program in x11_tests x11_wm_tests; do
  passed=0
  for ((r = 1; r <= runs; r++)); do
    log=$(mktemp "/tmp/$program-run$r-XXXX.log")
    if run_once "$program" "$log"; then
      passed=$((passed + 1))
      rm -f "$log"
    else
      echo "$program run $r failed (output kept in $log):"
      grep -E '^\[  FAILED  \]|Failure' "$log" | head -5
    fi
  done
  echo "$program: $passed of $runs runs passed"
  [[ $passed -eq $runs ]] || status=1
done
exit $status
