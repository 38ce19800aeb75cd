#!/usr/bin/env bash
# Sets up, builds the program, its reference database and the simulated device only, and
# starts the program; arguments go to the program (an operating mode).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_TARGETS="quillomark reference_database sim7380" bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/quillomark" "$@"
