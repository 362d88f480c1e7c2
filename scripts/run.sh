#!/usr/bin/env bash
# Installs what is missing, builds the programs and their data, and runs them.
# It builds in its own folder (build-run/) and only what it runs: no tests, benchmarks or fuzz
# drivers, so it and scripts/test.sh (build/) never rebuild each other's work.
# It starts the desktop program when a display is there; without one it says so, runs the
# program on a virtual display and saves a screenshot of its main window.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-run
scripts/install-deps.sh --run
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=OFF
cmake --build "$build_dir" --target Tonewright N6SBC drovelsrc mfrecode tw_sample_data
echo "Programs and data in $build_dir/bin:"
ls "$build_dir/bin"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$build_dir/bin/Tonewright"
fi
shot="$build_dir/tonewright.png"
echo "No display: running Tonewright on a virtual display (Xvfb) for a screenshot of its main window."
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1/bin/Tonewright" &
  program=$!
  sleep 5
  import -window root "$2"
  kill "$program"
  wait "$program" 2>/dev/null || true
' run "$build_dir" "$shot"
echo "Screenshot of the main window: $shot"
