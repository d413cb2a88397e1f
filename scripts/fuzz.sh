#!/usr/bin/env bash
# Builds the JSON reader fuzz target with clang in build-fuzz/ and runs it for
# a bounded time. Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORANT_FUZZ=ON -DVELMORANT_GTK=OFF -DVELMORANT_WARNINGS_AS_ERRORS=ON
ninja -C "$build" json_reader_fuzz

# New inputs go to a corpus inside the build tree; the seeds stay untouched.
corpus="$build/json_reader_corpus"
mkdir -p "$corpus"
"$build/fuzz/json_reader_fuzz" -max_total_time="$seconds" -artifact_prefix="$build/" \
  "$corpus" "$root/fuzz/corpus"
