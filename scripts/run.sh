#!/usr/bin/env bash
# Installs what is missing, builds, and runs the programs.
# Until the desktop program exists this runs N6SBC, which prints its banner.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
echo "Programs and data in build/bin:"
ls build/bin
build/bin/N6SBC || true
