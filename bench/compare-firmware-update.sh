#!/usr/bin/env bash
# Runs the firmware update benchmark (firmware_update_bench) for this tree and
# for a starting commit, side by side, and prints both results.
#
#   bash bench/compare-firmware-update.sh [COMMIT]     (default e77bfed)
#
# The commit is checked out in a temporary worktree of its own, outside this
# tree, and built there with this tree's benchmark and the emulator helpers it
# includes; the worktree goes when the script ends. Both run on a private X
# server when Xvfb is installed (as on a desktop, where painting costs X
# round trips), else offscreen; RUN_OFFSCREEN=1 chooses offscreen. The
# temporary worktree goes under $TMPDIR: one beside this tree lets a shared
# compiler cache serve both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
base=${1:-e77bfed}
base_sha=$(git rev-parse --verify "$base^{commit}")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/firmware-bench-XXXXXX")
cleanup() {
  git -C "$here" worktree remove --force "$scratch/base" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

git worktree add --detach --quiet "$scratch/base" "$base_sha"
cp bench/FirmwareUpdateBench.cpp bench/CpuTime.h bench/CMakeLists.txt "$scratch/base/bench/"
cp tests/devsim/UpdateFile.h tests/devsim/EmulatorProcess.h "$scratch/base/tests/devsim/"
cp tests/FirstPaint.h "$scratch/base/tests/"

echo "building this tree and $base (${base_sha:0:7})..."
bash scripts/build.sh firmware_update_bench >"$scratch/build-here.log" 2>&1 ||
  { tail -20 "$scratch/build-here.log"; exit 1; }
(cd "$scratch/base" && bash scripts/build.sh firmware_update_bench) >"$scratch/build-base.log" 2>&1 ||
  { tail -20 "$scratch/build-base.log"; exit 1; }

run() {
  if [[ "${RUN_OFFSCREEN:-0}" != 1 ]] && command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$1"
  else
    QT_QPA_PLATFORM=offscreen "$1"
  fi 2>&1 | grep -v -e propagateSizeHints || true
}

echo
echo "== starting commit $base (${base_sha:0:7}) =="
run "$scratch/base/build/bench/firmware_update_bench"
echo
echo "== this tree ($(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ', with changes')) =="
run build/bench/firmware_update_bench
