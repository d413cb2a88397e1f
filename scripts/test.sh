#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: in a normal
# (Release) build, in the Windows build (under Wine) and in an
# AddressSanitizer + UndefinedBehaviorSanitizer build. Warnings are errors.
# Every benchmark also runs once, briefly, in the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVELMORANT_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build/release -DCMAKE_BUILD_TYPE=Release
# Each must run through, so that none breaks unseen; their figures are
# printed, not judged.
cmake --build build/release -j "$jobs" --target bench_smoke
# The Windows build, cross-compiled with mingw-w64; its tests run under Wine.
run_suite build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DVELMORANT_SANITIZE=ON
