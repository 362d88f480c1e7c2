#!/usr/bin/env bash
# Runs N6SBC whole (read, encode, write, decode back, write the check file) on 60 s of generated
# audio in each codec mode, side by side with the codec benchmark's encode plus decode of the
# same length and with sox copying the same file (the floor of any program that reads and
# writes it). Prints the median wall time of each over a few runs and the ratios.
# Run by hand after a normal build; needs sox.
# Usage: bench/sbcenc/n6sbc-vs-codec.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
n6sbc=$build/bin/N6SBC
codec=$build/bench/sbcenc/sbcenc_bench
runs=5

command -v sox >/dev/null || { echo "sox is not installed (apt-get install sox)" >&2; exit 1; }
[[ -x $n6sbc && -x $codec ]] || { echo "build first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
job=$XDG_CONFIG_HOME/drovel/n6sbc
mkdir -p "$job"

# Median wall time and median processor time (user plus system) in milliseconds of the
# command over $runs runs, after one warm-up run. The processor time shows what the wall
# time means on a busy machine.
median_ms() {
  "$@" > /dev/null
  local walls=() cpus=()
  local TIMEFORMAT='%R %U %S'
  for ((i = 0; i < runs; i++)); do
    local wall user sys
    read -r wall user sys < <({ time "$@" > /dev/null 2>&1; } 2>&1)
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')")
  done
  local middle=$(( (runs + 1) / 2 ))
  echo "$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "${middle}p" | awk '{ printf "%.0f", $1 * 1000 }')" \
       "$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n "${middle}p" | awk '{ printf "%.0f", $1 * 1000 }')"
}

# The main program resets the job before each run.
n6sbc_run() {
  printf 'dword\n1' > "$job/total"
  printf 'dword\n0' > "$job/position"
  printf 'sz\n' > "$job/cancel"
  "$n6sbc" N6SBC "$1" "$work/in.wav" "$work/out.sbc"
}

# Median real and processor time in milliseconds of the codec benchmark for one mode, coding
# the same file.
codec_ms() {
  SBCENC_BENCH_INPUT=$work/in.wav "$codec" --benchmark_filter="BM_CodecEncodeDecode/$1/" --benchmark_repetitions=$runs \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ { printf "%.0f %.0f\n", $3, $4 }'
}

echo "60 s of 16-bit mono audio, median of $runs runs, wall (processor) time in ms"
printf '%-6s %-6s %13s %13s %11s %12s %10s\n' rate index N6SBC codec sox N6SBC/codec N6SBC/sox
for mode in "8000 4 7/16000" "16000 3 14/24000" "32000 3 28/48000"; do
  read -r rate index args <<< "$mode"
  sox -n -r "$rate" -c 1 -b 16 "$work/in.wav" synth 60 sine 440 sine 1250 whitenoise remix 1-3 vol 0.4
  read -r ours oursCpu < <(median_ms n6sbc_run "$index")
  [[ -s $work/out.sbc ]] || { echo "N6SBC failed at $rate Hz" >&2; exit 1; }
  read -r kernel kernelCpu < <(codec_ms "$args")
  read -r floor floorCpu < <(median_ms sox "$work/in.wav" "$work/sox.wav")
  awk -v r="$rate" -v i="$index" -v a="$ours" -v ac="$oursCpu" -v c="$kernel" -v cc="$kernelCpu" \
      -v s="$floor" -v sc="$floorCpu" 'BEGIN {
    printf "%-6s %-6s %6d (%4d) %6d (%4d) %4d (%4d) %5.2f (%4.2f) %10.2f\n",
      r, i, a, ac, c, cc, s, sc, (c > 0 ? a / c : 0), (cc > 0 ? ac / cc : 0), (s > 0 ? a / s : 0) }'
done
