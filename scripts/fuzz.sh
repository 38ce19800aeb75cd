#!/usr/bin/env bash
# Builds the configuration file reader's libFuzzer target with clang-14 (address and
# undefined-behaviour sanitizers) and then:
#   scripts/fuzz.sh replay        runs every corpus file once (quick; what CI runs)
#   scripts/fuzz.sh run <seconds> fuzzes for that long (default 300)
# New inputs go to <build>/corpus-work, crashing inputs to <build>/artifacts; a crash found
# belongs in fuzz/config_file/corpus once the reader is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
mode="${1:-replay}"

cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$BUILD_DIR"

target="$BUILD_DIR/fuzz_config_file"
corpus=fuzz/config_file/corpus
case "$mode" in
  replay)
    "$target" -runs=0 "$corpus"
    ;;
  run)
    seconds="${2:-300}"
    mkdir -p "$BUILD_DIR/corpus-work" "$BUILD_DIR/artifacts"
    "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -dict=fuzz/config_file/config_file.dict -artifact_prefix="$BUILD_DIR/artifacts/" \
      "$BUILD_DIR/corpus-work" "$corpus"
    ;;
  *)
    echo "usage: $0 replay | run [seconds]" >&2
    exit 2
    ;;
esac
