#!/usr/bin/env bash
# Sets the machine up, builds the program alone (no tests, no benchmarks) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh rvt48250c
exec "${BUILD_DIR:-build}/app/rvt48250c" "$@"
