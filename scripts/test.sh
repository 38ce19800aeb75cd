#!/usr/bin/env bash
# Sets up, builds and runs every test, offscreen; then compiles the whole tree once more with
# clang, warnings as errors, so it stays clean under both compilers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The configuration file reader's libFuzzer target (clang, sanitizers) over its seed corpus.
bash scripts/fuzz.sh replay
(
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  # Tests never read or write the operator's own settings.
  export XDG_CONFIG_HOME="$(mktemp -d)"
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --no-tests=error -j"$(nproc)"
)
# Every target with clang-14 and -Werror; only compiled, not run. No optimisation and no
# debug information: this build checks the code, and that keeps it short. Each source is
# compiled on its own, so none leans on another's includes.
BUILD_DIR="${CLANG_BUILD_DIR:-build-clang}" BUILD_TYPE=Debug bash scripts/build.sh \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS=-Werror -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DQM_UNITY_BUILD=OFF
