#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in build/release and runs
# them, each against its baseline in the same run: the shell against a bare
# GTK + WebKitGTK program, both under Xvfb (bench/bench.py); raw TCP printing
# against a minimal sender and socat (bench/print_tcp_bench.cpp); the false
# failures of raw TCP printing against printers that reset once they have
# read a whole job (bench/reset_printer_bench.cpp); the decoding
# of a receipt against a plain hand-written loop (bench/decode_bench.cpp); a
# receipt's road from the page to a printer stand-in against the bare program
# (bench/print_road.py); one update check against curl fetching the same
# manifest (bench/update_check_bench.py); the update's download, check and
# file write against a single pass (bench/install_bench.py). Not a test: it
# prints figures and judges nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORANT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target bench
