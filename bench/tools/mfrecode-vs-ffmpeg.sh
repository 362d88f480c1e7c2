#!/usr/bin/env bash
# Times mfrecode against ffmpeg decoding the same MP3 files to 16-bit PCM WAVE, whole process,
# median of 5 runs after one warm-up run: ten minutes of 44.1 kHz stereo at 128 kbit/s and of
# 16 kHz mono at 32 kbit/s. Prints each time, the ratio mfrecode/ffmpeg and both output sizes.
# Run by hand after a normal build; needs sox, lame and ffmpeg.
# Usage: bench/tools/mfrecode-vs-ffmpeg.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
mfrecode=$build/bin/mfrecode
runs=5

for tool in sox lame ffmpeg; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[[ -x $mfrecode ]] || { echo "build first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
job=$XDG_CONFIG_HOME/drovel/mfrecode
mkdir -p "$job"

# Median wall time in milliseconds of the command over $runs runs, after one warm-up run.
median_ms() {
  "$@" > /dev/null 2>&1
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

# compare <label> <rate> <channels> <kbit/s>
compare() {
  local label=$1 rate=$2 channels=$3 kbps=$4
  local wav=$work/in-$label.wav mp3=$work/in-$label.mp3 ours=$work/ours-$label.wav theirs=$work/ffmpeg-$label.wav
  sox -n -r "$rate" -c "$channels" -b 16 "$wav" synth 600 sine 1000 vol 0.5
  lame --quiet -b "$kbps" "$wav" "$mp3"
  printf 'sz\n%s' "$mp3" > "$job/srcpath"
  printf 'sz\n%s' "$ours" > "$job/dstpath"

  local a b
  a=$(median_ms "$mfrecode")
  [[ $(tail -n +2 "$job/result") == ok ]] || { echo "mfrecode failed: $(tail -n +2 "$job/result")" >&2; exit 1; }
  b=$(median_ms ffmpeg -y -loglevel error -i "$mp3" -c:a pcm_s16le "$theirs")

  echo "$label: 600 s, $rate Hz, $channels channel(s), $kbps kbit/s, median of $runs runs"
  echo "  mfrecode: ${a} ms, $(stat -c %s "$ours") bytes"
  echo "  ffmpeg:   ${b} ms, $(stat -c %s "$theirs") bytes"
  awk -v a="$a" -v b="$b" 'BEGIN { printf "  ratio mfrecode/ffmpeg: %.2f\n", (b > 0 ? a / b : 0) }'
}

compare 44k-stereo 44100 2 128
compare 16k-mono 16000 1 32
