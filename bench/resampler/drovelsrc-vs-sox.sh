#!/usr/bin/env bash
# Times drovelsrc against sox converting the same WAVE files to 16-bit mono, whole process:
# 8 kHz mono to 32 kHz for 15 minutes and for 2 seconds (start-up), and a minute of 44.1 kHz
# stereo to 16 kHz. sox runs with -D, as drovelsrc does not dither. Runs them in turn
# (A B A B ...), 5 rounds after a warm-up (15 for the short file), and prints the median wall
# time and peak memory of each with the ratios to sox, and the SNR of drovelsrc's output against
# sox's. Given a second build folder (an older drovelsrc), runs it in the same rounds and tells
# whether both write the same WAVE (the scrambling lead is random, so the WAVE inside is compared).
# Run by hand after a normal build; needs sox, installs time when missing.
# Usage: bench/resampler/drovelsrc-vs-sox.sh [build-dir] [older-build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/tools/paired-runs.sh

build=${1:-build}
older=${2:-}
drovelsrc=$(realpath "$build/bin/drovelsrc")
snr=$build/bench/resampler/resampler_snr
rounds=${ROUNDS:-5}

command -v sox >/dev/null || { echo "sox is not installed (apt-get install sox)" >&2; exit 1; }
need /usr/bin/time time
[[ -x $drovelsrc && -x $snr ]] || { echo "build first: cmake --build $build" >&2; exit 1; }
[[ -z $older || -x $older/bin/drovelsrc ]] || { echo "no drovelsrc in $older/bin" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
job=$XDG_CONFIG_HOME/drovel/src
mkdir -p "$job"

# Runs the job with the program and gives the SHA-256 of the WAVE inside its output.
wave_hash() {
  local program=$1 out=$work/hash.rs
  printf 'sz\n%s' "$out" > "$job/sdstpath"
  "$program" >/dev/null
  "$snr" "$out" "$2" >/dev/null
  sha256sum "$out.wav" | cut -c1-16
}

# compare <label> <seconds> <source rate> <channels> <output rate> <rounds>
compare() {
  local label=$1 seconds=$2 in_rate=$3 channels=$4 out_rate=$5 runs=$6
  local in=$work/in-$label.wav out=$work/out-$label.rs ref=$work/sox-$label.wav
  sox -n -r "$in_rate" -c "$channels" -b 16 "$in" synth "$seconds" sine 1000 vol 0.5
  printf 'sz\n%s' "$in" > "$job/ssrcpath"
  printf 'sz\n%s' "$out" > "$job/sdstpath"
  printf 'dword\n%s' "$out_rate" > "$job/samplerate"

  echo "$label: $seconds s, $in_rate Hz, $channels channel(s) -> $out_rate Hz mono 16-bit; $runs rounds, medians"
  local contenders=("drovelsrc=$drovelsrc" "sox -D=sox -D $in -r $out_rate -c 1 -b 16 $ref")
  [[ -n $older ]] && contenders+=("drovelsrc (older)=$(realpath "$older/bin/drovelsrc")")
  paired_runs "$runs" "${contenders[@]}"
  [[ $(tail -n 1 "$job/errcnt") == 0 ]] || { echo "drovelsrc failed: $(tail -n +2 "$job/result")" >&2; exit 1; }
  "$snr" "$out" "$ref" | sed 's/^/  /'
  if [[ -n $older ]]; then
    echo "  SHA-256 of the WAVE: drovelsrc $(wave_hash "$drovelsrc" "$ref"), older $(wave_hash "$older/bin/drovelsrc" "$ref")"
  fi
}

compare 8k-to-32k-15min 900 8000 1 32000 "$rounds"
compare 8k-to-32k-2s 2 8000 1 32000 $((rounds * 3))
compare 44k-to-16k 60 44100 2 16000 "$rounds"
