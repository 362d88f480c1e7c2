#!/usr/bin/env bash
# Installs what is missing, builds the programs and their data, and runs them.
# It builds in its own folder (build-run/) and only what it runs: no tests, benchmarks or fuzz
# drivers, so it and scripts/test.sh (build/) never rebuild each other's work.
# It starts the desktop program when a display is there; without one it says so and shows
# N6SBC's banner instead.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-run
scripts/install-deps.sh --run
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=OFF
cmake --build "$build_dir" --target Tonewright N6SBC drovelsrc tw_sample_data
echo "Programs and data in $build_dir/bin:"
ls "$build_dir/bin"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$build_dir/bin/Tonewright"
fi
echo "No display: Tonewright needs one (or run it under xvfb-run). N6SBC says:"
"$build_dir/bin/N6SBC" || true
