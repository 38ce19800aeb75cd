#!/usr/bin/env bash
# Sets up, builds the program and its reference database only, and starts the program;
# arguments go to the program (an operating mode).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_TARGETS="quillomark reference_database" bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/quillomark" "$@"
