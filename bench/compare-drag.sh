#!/usr/bin/env bash
# A drag of a band's marker on the output page's graph, as a user makes it:
# the whole program on a private X server at scale 1 and 2, forty moves of the
# pressed mouse made with xdotool, 25 ms apart. Prints the CPU time the
# program (all its threads) spends per move, its idle time over as long taken
# off, for this checkout and another commit side by side, in turns: the
# medians of the rounds and what scale 2 costs against scale 1.
#
#   bash bench/compare-drag.sh [BASE] [ROUNDS]     (default e77bfed, 3)
#
# Two states: "bypassed", every band bypassed as in a fresh program, so the
# graph shows its "All Bypass" banner, and band 12 dragged along 0 dB, where
# it stays bypassed; "raised", band 12 first dragged to +3 dB. The base is
# built in a temporary git worktree, removed at the end. Installs Xvfb and
# xdotool with apt-get when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-e77bfed}
rounds=${2:-3}
base_name=$(git rev-parse --short "$base^{commit}")

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xwininfo >/dev/null || need+=(x11-utils)
if ((${#need[@]})); then
  apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi

source bench/side-by-side.sh
start_side_by_side compare-drag "$base"
echo "Building this checkout and $base_name ..." >&2
build_this rvt48250c
here_program=$(cd "${BUILD_DIR:-build}" && pwd)/app/rvt48250c
build_base rvt48250c
base_program=$scratch/src/build/app/rvt48250c

# Where the main window shows band 12's marker at its start (250 Hz, 0 dB),
# and where the raised state leaves it, in the window's logical pixels.
marker=(537 162)
raised=(566 146)
steps=40

# The CPU time of the process, all its threads, in nanoseconds.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d", t }'; }

# Prints the CPU milliseconds per move of one drag: program, scale, state.
measure() {
  local program=$1 scale=$2 state=$3 display
  for display in $(seq 150 199); do [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] || break; done
  local screen
  screen=$(awk -v f="$scale" 'BEGIN { printf "%dx%d", 1600 * f + 0.5, 1000 * f + 0.5 }')
  Xvfb ":$display" -screen 0 "${screen}x24" >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  local config
  config=$(mktemp -d "$scratch/config.XXXXXX")
  DISPLAY=":$display" QT_SCALE_FACTOR=$scale XDG_CONFIG_HOME=$config "$program" >/dev/null 2>&1 &
  local pid=$!
  local left="" top=""
  for _ in $(seq 1 60); do
    read -r left top < <(DISPLAY=":$display" xwininfo -root -tree 2>/dev/null |
      sed -n 's/.*"RVT 48250 C": ("rvt48250c" "rvt48250c").* +\([0-9]*\)+\([0-9]*\)$/\1 \2/p' | head -1) || true
    [[ -n $left ]] && break
    sleep 0.5
  done
  sleep 2
  at() { awk -v f="$scale" -v x="$1" -v y="$2" -v l="$left" -v t="$top" 'BEGIN { printf "%d %d", l + x * f + 0.5, t + y * f + 0.5 }'; }
  local x=${marker[0]} y=${marker[1]}
  if [[ $state == raised ]]; then
    DISPLAY=":$display" xdotool mousemove $(at "$x" "$y") mousedown 1 mousemove $(at "${raised[@]}") mouseup 1
    sleep 1
    x=${raised[0]} y=${raised[1]}
  fi
  DISPLAY=":$display" xdotool mousemove $(at "$x" "$y")
  sleep 0.5
  DISPLAY=":$display" xdotool mousedown 1
  sleep 0.5
  local idle0 idle1 t0 t1 used0 used1 d0 d1 k
  idle0=$(cpu "$pid"); t0=$(date +%s%N)
  for ((k = 1; k <= steps; ++k)); do sleep 0.025; done
  t1=$(date +%s%N); idle1=$(cpu "$pid")
  used0=$(cpu "$pid"); d0=$(date +%s%N)
  for ((k = 1; k <= steps; ++k)); do
    DISPLAY=":$display" xdotool mousemove $(at $((x + k % 20 * 3)) "$y")
    sleep 0.025
  done
  d1=$(date +%s%N); used1=$(cpu "$pid")
  DISPLAY=":$display" xdotool mouseup 1
  kill "$pid" "$xvfb" 2>/dev/null || true
  wait "$pid" "$xvfb" 2>/dev/null || true
  awk -v u=$((used1 - used0)) -v i=$((idle1 - idle0)) -v d=$((d1 - d0)) -v t=$((t1 - t0)) -v n=$steps \
    'BEGIN { printf "%.3f", (u - i * d / t) / n / 1e6 }'
}

results=$scratch/results
: >"$results"
for ((round = 1; round <= rounds; ++round)); do
  echo "Round $round of $rounds ..." >&2
  for side in base this; do
    program=$base_program
    [[ $side == this ]] && program=$here_program
    for state in bypassed raised; do
      for scale in 1 2; do
        echo "$side $state $scale $(measure "$program" $scale $state)" >>"$results"
      done
    done
  done
done

echo
echo "CPU ms per move, medians of $rounds rounds: $base_name (base) and this checkout ($(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ', with changes'))"
sort -k1,1 -k2,2 -k3,3n -k4,4n "$results" |
  awk '
    function flush() { if (n) { m[key] = (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2) } }
    { k = $1 " " $2 " " $3; if (k != key) { flush(); key = k; n = 0 } v[++n] = $4 }
    END {
      flush()
      printf "%-10s %10s %10s %8s   %10s %10s %8s\n", "state", "base 1", "base 2", "ratio", "this 1", "this 2", "ratio"
      split("bypassed raised", states, " ")
      for (i = 1; i <= 2; ++i) {
        s = states[i]
        printf "%-10s %10.3f %10.3f %8.2f   %10.3f %10.3f %8.2f\n", s, m["base " s " 1"], m["base " s " 2"],
          m["base " s " 2"] / m["base " s " 1"], m["this " s " 1"], m["this " s " 2"], m["this " s " 2"] / m["this " s " 1"]
      }
    }'
