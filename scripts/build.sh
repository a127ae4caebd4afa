#!/usr/bin/env bash
# Configures into build/ (or $BUILD_DIR) and builds the targets given, or
# everything when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
targets=()
if [[ $# -gt 0 ]]; then
  targets=(--target "$@")
fi
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
