#!/usr/bin/env bash
# Times drovelsrc against sox on the same 60 s inputs, whole process, median of 5 runs after
# one warm-up run: 44.1 kHz stereo to 16 kHz and 8 kHz mono to 32 kHz, both to 16-bit mono.
# Prints each time, the ratio drovelsrc/sox, and the SNR of drovelsrc's output against sox's.
# Run by hand after a normal build; needs sox.
# Usage: bench/resampler/drovelsrc-vs-sox.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
drovelsrc=$build/bin/drovelsrc
snr=$build/bench/resampler/resampler_snr
runs=5

command -v sox >/dev/null || { echo "sox is not installed (apt-get install sox)" >&2; exit 1; }
[[ -x $drovelsrc && -x $snr ]] || { echo "build first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
job=$XDG_CONFIG_HOME/drovel/src
mkdir -p "$job"

# Median wall time in milliseconds of the command over $runs runs, after one warm-up run.
median_ms() {
  "$@" > /dev/null
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

# compare <label> <source rate> <channels> <output rate>
compare() {
  local label=$1 in_rate=$2 channels=$3 out_rate=$4
  local in=$work/in-$label.wav out=$work/out-$label.rs ref=$work/sox-$label.wav
  sox -n -r "$in_rate" -c "$channels" -b 16 "$in" synth 60 sine 1000 vol 0.5
  printf 'sz\n%s' "$in" > "$job/ssrcpath"
  printf 'sz\n%s' "$out" > "$job/sdstpath"
  printf 'dword\n%s' "$out_rate" > "$job/samplerate"

  local ours theirs
  ours=$(median_ms "$drovelsrc")
  [[ $(tail -n 1 "$job/errcnt") == 0 ]] || { echo "drovelsrc failed: $(tail -n +2 "$job/result")" >&2; exit 1; }
  theirs=$(median_ms sox "$in" -r "$out_rate" -c 1 -b 16 "$ref")

  echo "$label: 60 s, $in_rate Hz, $channels channel(s) -> $out_rate Hz mono 16-bit, median of $runs runs"
  echo "  drovelsrc: ${ours} ms"
  echo "  sox:       ${theirs} ms"
  awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "  ratio drovelsrc/sox: %.2f\n", (b > 0 ? a / b : 0) }'
  "$snr" "$out" "$ref" | sed 's/^/  /'
}

compare 44k-to-16k 44100 2 16000
compare 8k-to-32k 8000 1 32000
