#!/usr/bin/env bash
# Installs what is missing, builds, and runs the programs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
echo "Built programs:"
find build -maxdepth 2 -type f -executable -name 'N6SBC' -o -maxdepth 2 -type f -executable -name 'drovelsrc'
