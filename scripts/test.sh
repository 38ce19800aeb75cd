#!/usr/bin/env bash
# Sets up, builds and runs every test, offscreen; then builds the whole tree once more with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and runs
# every test again in that build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The configuration file reader's libFuzzer target (clang, sanitizers) over its seed corpus.
bash scripts/fuzz.sh replay

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
# Tests never read or write the operator's own settings.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j"$(nproc)"
}
run_tests "${BUILD_DIR:-build}"

# Every target with clang-14 and -Werror, each source compiled on its own so that none leans
# on another's includes, with AddressSanitizer and UndefinedBehaviorSanitizer; then every
# test in that build. The first fault ends the program that made it, with its stack, and so
# fails the build step or the test. -O1 keeps the instrumented tests quick; the line tables
# give the stacks their source lines at little cost. The build runs the reference database
# writer and the default file writer, so the options hold for it too. Leaks are reported as
# well: Qt, fontconfig and libmdb leave none behind in these tests, so nothing is suppressed.
# A report ends its program with an exit code of its own, 86, not the 1 by which our programs
# say they refused something: a test that expects a child to refuse must not pass on a fault
# found on the child's error path (such tests also look for a report in its error output).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CLANG_BUILD_DIR="${CLANG_BUILD_DIR:-build-clang}"
BUILD_DIR="$CLANG_BUILD_DIR" BUILD_TYPE=Debug bash scripts/build.sh \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="-Werror $sanitizers" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DQM_UNITY_BUILD=OFF
run_tests "$CLANG_BUILD_DIR"
