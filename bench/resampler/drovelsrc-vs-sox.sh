#!/usr/bin/env bash
# Converts a 60 s 44.1 kHz stereo 16-bit WAVE (a 1 kHz sine) to 16 kHz mono with drovelsrc and
# with sox, prints the best time of each over a few runs and their ratio, and the SNR of
# drovelsrc's output against sox's. Run by hand after a normal build; needs sox.
# Usage: bench/resampler/drovelsrc-vs-sox.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
drovelsrc=$build/resampler/drovelsrc
snr=$build/bench/resampler/resampler_snr
runs=5

command -v sox >/dev/null || { echo "sox is not installed (apt-get install sox)" >&2; exit 1; }
[[ -x $drovelsrc && -x $snr ]] || { echo "build first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
job=$XDG_CONFIG_HOME/drovel/src
mkdir -p "$job"

sox -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 60 sine 1000 vol 0.5
printf 'sz\n%s' "$work/in.wav" > "$job/ssrcpath"
printf 'sz\n%s' "$work/out.rs" > "$job/sdstpath"
printf 'dword\n16000' > "$job/samplerate"

# Best wall time in milliseconds of the command over $runs runs, after one warm-up run.
best_ms() {
  "$@" > /dev/null
  local best=""
  for ((i = 0; i < runs; i++)); do
    local start end ms
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [[ -z $best || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}

ours=$(best_ms "$drovelsrc")
errors=$(tail -n 1 "$job/errcnt")
[[ $errors == 0 ]] || { echo "drovelsrc failed: $(tail -n +2 "$job/result")" >&2; exit 1; }
theirs=$(best_ms sox "$work/in.wav" -r 16000 -c 1 -b 16 "$work/sox.wav")

echo "60 s 44.1 kHz stereo 16-bit -> 16 kHz mono 16-bit, best of $runs runs"
echo "drovelsrc: ${ours} ms"
echo "sox:       ${theirs} ms"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio drovelsrc/sox: %.2f\n", (b > 0 ? a / b : 0) }'
"$snr" "$work/out.rs" "$work/sox.wav"
