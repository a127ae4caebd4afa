#!/usr/bin/env bash
# The drawing benchmarks (the output page's and the graph's, at pixel ratios
# 1 and 2) of this checkout and of another commit, run side by side: in
# turns, so that a machine's changing load falls on both alike. Prints the
# median CPU and real time of each benchmark for both, and what ratio 2 costs
# against ratio 1 in the same run.
#
#   bench/compare-drawing.sh [--these-benchmarks] BASE [FILTER] [ROUNDS]
#
# BASE is the commit to hold this checkout against; FILTER a benchmark
# filter (a regular expression; all of them by default); ROUNDS how many
# turns of each program (7 by default). A benchmark of a commit that had no
# ratio argument counts as ratio 1. The base is built in a git worktree of
# its own, in a temporary folder that is removed at the end; this checkout
# in build/ (or $BUILD_DIR).
#
# --these-benchmarks builds the base with this checkout's benchmark sources
# for the two programs, so that cases the base did not have yet (the
# "InWindow" ones) measure the base's code too. The base's code must still
# offer what they call.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: bench/compare-drawing.sh [--these-benchmarks] BASE [FILTER] [ROUNDS]"
these_benchmarks=false
if [[ ${1:-} == --these-benchmarks ]]; then
  these_benchmarks=true
  shift
fi
base=${1:?$usage}
filter=${2:-.}
rounds=${3:-7}
programs=(output_page_bench graph_bench)
base_name=$(git rev-parse --short "$base^{commit}")

source bench/side-by-side.sh
start_side_by_side compare-drawing "$base"
echo "Building this checkout and $base_name ..." >&2
build_this "${programs[@]}"
here_build=$(cd "${BUILD_DIR:-build}" && pwd)
if $these_benchmarks; then
  cp bench/GraphBench.cpp bench/OutputPageBench.cpp bench/WidgetBenchMain.cpp bench/BenchScreens.h "$scratch/src/bench/"
  base_name="$base_name (with this checkout's benchmarks)"
fi
build_base "${programs[@]}"

# One line per benchmark run: side, name (with its ratio), CPU ms, real ms.
run() {
  local side=$1 dir=$2 program
  for program in "${programs[@]}"; do
    "$dir/bench/$program" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
      awk -F, -v side="$side" '
        $1 ~ /^"BM_/ {
          name = $1; gsub(/"/, "", name)
          if (name !~ /ratio:/) name = name "/ratio:1"
          scale = ($5 == "ns") ? 1e-6 : ($5 == "us") ? 1e-3 : ($5 == "s") ? 1e3 : 1
          printf "%s %s %.4f %.4f\n", side, name, $4 * scale, $3 * scale
        }'
  done
}

results="$scratch/results"
: >"$results"
for ((round = 1; round <= rounds; ++round)); do
  echo "Round $round of $rounds ..." >&2
  # Each goes first in turn.
  if ((round % 2)); then
    run base "$scratch/src/build" >>"$results"
    run this "$here_build" >>"$results"
  else
    run this "$here_build" >>"$results"
    run base "$scratch/src/build" >>"$results"
  fi
done

# Medians per side and benchmark, CPU and real time.
median() {
  sort -k1,1 -k2,2 -k"$1","$1"n "$results" |
    awk -v col="$1" '
      function flush() { if (n) print key, (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2) }
      { k = $1 " " $2; if (k != key) { flush(); key = k; n = 0 } v[++n] = $col }
      END { flush() }'
}
median 3 >"$scratch/cpu"
median 4 >"$scratch/real"

echo
echo "Medians of $rounds runs, milliseconds: $base_name (base) and this checkout ($(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ', with changes'))"
join <(awk '{print $1 "|" $2, $3}' "$scratch/cpu" | sort) <(awk '{print $1 "|" $2, $3}' "$scratch/real" | sort) |
  awk '{ split($1, k, "|"); cpu[k[2], k[1]] = $2; real[k[2], k[1]] = $3; names[k[2]] = 1 }
    END {
      printf "%-44s %10s %10s   %10s %10s\n", "benchmark", "base CPU", "base real", "this CPU", "this real"
      for (name in names) order[++n] = name
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (order[j] < order[i]) { t = order[i]; order[i] = order[j]; order[j] = t }
      for (i = 1; i <= n; ++i) {
        name = order[i]
        printf "%-44s %10s %10s   %10s %10s\n", name, cpu[name, "base"], real[name, "base"], cpu[name, "this"], real[name, "this"]
      }
      print ""
      print "Ratio 2 against ratio 1 (CPU time)"
      printf "%-44s %10s   %10s\n", "benchmark", "base", "this"
      for (i = 1; i <= n; ++i) {
        name = order[i]
        if (name !~ /ratio:2$/) continue
        one = name; sub(/ratio:2$/, "ratio:1", one)
        stem = name; sub(/\/ratio:2$/, "", stem)
        b = (cpu[one, "base"] > 0 && cpu[name, "base"] != "") ? sprintf("%.2f", cpu[name, "base"] / cpu[one, "base"]) : "-"
        t = (cpu[one, "this"] > 0 && cpu[name, "this"] != "") ? sprintf("%.2f", cpu[name, "this"] / cpu[one, "this"]) : "-"
        printf "%-44s %10s   %10s\n", stem, b, t
      }
    }'
