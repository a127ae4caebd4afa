#!/usr/bin/env bash
# Fuzzes the device reply parser, then the file loaders, for SECONDS each
# (default 60):
#   scripts/fuzz.sh SECONDS
# Installs clang when missing, builds the parser, file, model and platform
# libraries with the fuzzer's coverage and AddressSanitizer/UBSan into
# build-fuzz/ (or $FUZZ_BUILD_DIR; never the plain build), runs each target on
# its corpus (build-fuzz/corpus for the parser, build-fuzz/corpus-files for
# the loaders; kept, so each run goes on from the last) and prints the
# executions and any findings. Findings are saved in build-fuzz/findings/; the
# script exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh SECONDS" >&2; exit 2; }
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}

bash scripts/setup.sh clang libclang-rt-dev
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRVT_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target parser_fuzz files_fuzz

findings="$build_dir/findings"
mkdir -p "$findings"
# The targets' settings and temporary files stay in a folder of this run.
run_tmp=$(mktemp -d "$build_dir/tmp-XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT

failed=0
fuzz() {
  local target=$1 corpus=$2
  local log="$build_dir/$target.log"
  mkdir -p "$corpus"
  local before after status runs
  before=$(find "$findings" -type f | wc -l)
  set +e
  TMPDIR="$run_tmp" "$build_dir/tests/fuzz/$target" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" >"$log" 2>&1
  status=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  echo "$target: fuzzed ${seconds}s: ${runs:-?} executions, $(find "$corpus" -type f | wc -l) inputs in $corpus (log: $log)"
  after=$(find "$findings" -type f | wc -l)
  if [[ $status -ne 0 || $after -gt $before ]]; then
    echo "$target: findings (exit status $status):"
    find "$findings" -type f | sort
    grep -E 'ERROR: |runtime error: |SUMMARY: ' "$log" | head -20
    failed=1
  else
    echo "$target: findings: none"
  fi
}

fuzz parser_fuzz "$build_dir/corpus"
fuzz files_fuzz "$build_dir/corpus-files"
exit $failed
