#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang in build-fuzz/ and
# runs each one in turn for the given time, from the seeds of
# fuzz/corpus/<target>/ where there are any.
# Usage: scripts/fuzz.sh [seconds per target]   (default 60)
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds per target]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORANT_FUZZ=ON -DVELMORANT_GTK=OFF -DVELMORANT_WARNINGS_AS_ERRORS=ON
ninja -C "$build" -j4 "${targets[@]}"

for target in "${targets[@]}"; do
  # New inputs go to a corpus inside the build tree; the seeds stay untouched.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  if [[ -d "$root/fuzz/corpus/$target" ]]; then
    seeds=("$root/fuzz/corpus/$target")
  fi
  echo "== $target: ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="$build/$target-" \
    "$corpus" "${seeds[@]}"
done
