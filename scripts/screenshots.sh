#!/usr/bin/env bash
# Shows each window of the desktop program's kit, the option pages and the system options dialog
# under a virtual display and writes PNGs to
# build/screenshots, in English, Traditional and Simplified Chinese.
# Usage: scripts/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

scripts/install-deps.sh --run
cmake --build "$build_dir" --target ui_screenshots tw_sample_data N6SBC drovelsrc mfrecode
out="$build_dir/screenshots"
mkdir -p "$out"
for locale in en_US.UTF-8 zh_TW.UTF-8 zh_CN.UTF-8; do
  registry=$(mktemp -d)
  LANG=$locale XDG_CONFIG_HOME=$registry TONEWRIGHT_HOME="$(realpath "$build_dir")/bin" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$build_dir/tests/ui/ui_screenshots" "$out"
  rm -rf "$registry"
done
