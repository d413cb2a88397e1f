#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in build/release and runs
# them: the shell against a bare GTK + WebKitGTK program, both under Xvfb
# (bench/bench.py); raw TCP printing against socat and the decoding of a
# receipt (bench/print_tcp_bench.cpp); a receipt's road from the page to a
# printer stand-in (bench/print_road.py); one update check against curl
# fetching the same manifest (bench/update_check_bench.py); the update's
# download and check against curl and openssl (bench/install_bench.py). Not a
# test: it prints figures and judges nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORANT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target bench
