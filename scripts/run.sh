#!/usr/bin/env bash
# Sets the machine up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/app/rvt48250c" "$@"
