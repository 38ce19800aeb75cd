#!/usr/bin/env bash
# Sets up, builds and runs every test, offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The configuration file reader's libFuzzer target (clang, sanitizers) over its seed corpus.
bash scripts/fuzz.sh replay
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
# Tests never read or write the operator's own settings.
export XDG_CONFIG_HOME="$(mktemp -d)"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --no-tests=error -j"$(nproc)"
