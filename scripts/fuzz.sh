#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (dir build-fuzz/) and runs one or all of them
# for a bounded time from a copy of their seed corpus, as many at once as there are cores
# (TW_FUZZ_JOBS overrides); fails on any finding.
# Usage: scripts/fuzz.sh [target|all] [seconds]   (default: all, 30 s each)
# TW_FUZZ_SEED=N fixes libFuzzer's seed, so a run repeats the same mutations (CI does this).
# A finding is left as build-fuzz/findings/<target>/crash-*, leak-*, timeout-* or oom-*.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-30}
build_dir=build-fuzz
fuzz_dir=tests/fuzz

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DTW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "${TW_BUILD_JOBS:-4}"

if [[ "$target" == all ]]; then
  targets=()
  for corpus in "$fuzz_dir"/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
else
  targets=("$target")
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seed_args=()
[[ -n "${TW_FUZZ_SEED:-}" ]] && seed_args=(-seed="$TW_FUZZ_SEED")
# Inputs are at most 64 KiB; a reader whose faults need larger files (deep nesting of 8-byte
# chunk headers) gets its own limit.
declare -A max_len=([audiowave]=1048576 [wavefile]=1048576)
# One target's bounded run; its output goes to its own log, printed when it ends.
run_target() {
  local name=$1
  local work="$build_dir/runs/$name"
  local findings="$build_dir/findings/$name"
  rm -rf "$work"
  mkdir -p "$work" "$findings"
  # The committed corpus stays as it is: the run grows a copy.
  cp -r "$fuzz_dir/corpus/$name" "$work/corpus"
  "$build_dir/tests/fuzz/fuzz_$name" "$work/corpus" "${seed_args[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len="${max_len[$name]:-65536}" \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$work/log.txt" 2>&1
}

report_target() {
  local name=$1 status=$2
  local log="$build_dir/runs/$name/log.txt"
  echo "== fuzz_$name for ${seconds}s"
  if (( status != 0 )); then
    tail -n 60 "$log"
    failed+=("$name")
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
}

# Each target is single-threaded, so as many run at once as there are cores.
jobs_max=${TW_FUZZ_JOBS:-$(nproc)}
declare -A running=()
failed=()
wait_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  report_target "${running[$pid]}" "$status"
  unset "running[$pid]"
}
for name in "${targets[@]}"; do
  (( ${#running[@]} >= jobs_max )) && wait_one
  run_target "$name" &
  running[$!]=$name
done
while (( ${#running[@]} > 0 )); do
  wait_one
done

if (( ${#failed[@]} > 0 )); then
  echo "fuzzing found faults in: ${failed[*]} (inputs under $build_dir/findings/)"
  exit 1
fi
