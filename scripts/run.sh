#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. With a display
# it opens the window there. Without one it starts its own Xvfb, runs the
# program until the window is shown, saves a screenshot of the window to
# out/velmorant-screenshot.png, prints that path and closes the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORANT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target velmorant
program=build/release/velmorant

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$program"
fi

screenshot=out/velmorant-screenshot.png
mkdir -p out
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
  [[ -s $scratch/display ]] && break
  sleep 0.1
done
[[ -s $scratch/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

"$program" &
pids=("$!" "${pids[@]}")
window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name '^Velmorant$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "velmorant ended before showing its window" >&2; exit 1; }
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not appear" >&2; exit 1; }

# Shown is not yet painted: give the page a moment to draw.
sleep 2
import -window "$window" "$screenshot"
echo "$screenshot"
