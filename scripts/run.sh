#!/usr/bin/env bash
# Sets up, builds and starts the program; arguments go to the program (an operating mode).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/quillomark" "$@"
