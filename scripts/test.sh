#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# Usage: scripts/test.sh [--sanitize | --tsan]
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build of everything (build-sanitize)
#   --tsan      ThreadSanitizer build of the tests labelled "threads" only (build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DTW_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
build_target=all
ctest_args=()
case "${1:-}" in
  --sanitize)
    build_dir=build-sanitize
    cmake_args=(-DTW_SANITIZE=ON -DTW_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --tsan)
    build_dir=build-tsan
    cmake_args=(-DTW_TSAN=ON -DTW_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    build_target=tw_thread_tests
    ctest_args=(-L threads)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
esac

scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" --target "$build_target"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "${ctest_args[@]}"
