#!/usr/bin/env bash
# Times mfrecode against ffmpeg decoding the same MP3 files to 16-bit PCM WAVE, whole process:
# ten minutes of 44.1 kHz stereo at 128 kbit/s and of 16 kHz mono at 32 kbit/s. Runs them in
# turn (A B A B ...), 5 rounds after a warm-up, and prints the median wall time and peak memory
# of each with the ratios to ffmpeg. Given a second build folder (an older mfrecode), runs it in
# the same rounds and tells whether both write the same bytes.
# Run by hand after a normal build; needs sox and lame, installs ffmpeg and time when missing.
# Usage: bench/tools/mfrecode-vs-ffmpeg.sh [build-dir] [older-build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/tools/paired-runs.sh

build=${1:-build}
older=${2:-}
mfrecode=$(realpath "$build/bin/mfrecode")
rounds=${ROUNDS:-5}

for tool in sox lame; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
need ffmpeg
need /usr/bin/time time
[[ -x $mfrecode ]] || { echo "build first: cmake --build $build" >&2; exit 1; }
[[ -z $older || -x $older/bin/mfrecode ]] || { echo "no mfrecode in $older/bin" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
job=$XDG_CONFIG_HOME/drovel/mfrecode
mkdir -p "$job"

# Runs the job with the program and gives the SHA-256 of the WAVE it wrote.
wave_hash() {
  local program=$1 out=$work/hash.wav
  printf 'sz\n%s' "$out" > "$job/dstpath"
  "$program" >/dev/null
  sha256sum "$out" | cut -c1-16
}

# compare <label> <rate> <channels> <kbit/s>
compare() {
  local label=$1 rate=$2 channels=$3 kbps=$4
  local wav=$work/in-$label.wav mp3=$work/in-$label.mp3 ours=$work/ours-$label.wav theirs=$work/ffmpeg-$label.wav
  sox -n -r "$rate" -c "$channels" -b 16 "$wav" synth 600 sine 1000 vol 0.5
  lame --quiet -b "$kbps" "$wav" "$mp3"
  rm -f "$wav"
  printf 'sz\n%s' "$mp3" > "$job/srcpath"
  printf 'sz\n%s' "$ours" > "$job/dstpath"

  echo "$label: 600 s, $rate Hz, $channels channel(s), $kbps kbit/s; $rounds rounds, medians"
  local contenders=("mfrecode=$mfrecode" "ffmpeg=ffmpeg -y -loglevel error -i $mp3 -c:a pcm_s16le $theirs")
  [[ -n $older ]] && contenders+=("mfrecode (older)=$(realpath "$older/bin/mfrecode")")
  paired_runs "$rounds" "${contenders[@]}"
  [[ $(tail -n +2 "$job/result") == ok ]] || { echo "mfrecode failed: $(tail -n +2 "$job/result")" >&2; exit 1; }
  echo "  WAVE bytes: mfrecode $(stat -c %s "$ours"), ffmpeg $(stat -c %s "$theirs")"
  if [[ -n $older ]]; then
    echo "  SHA-256 of the WAVE: mfrecode $(wave_hash "$mfrecode"), older $(wave_hash "$older/bin/mfrecode")"
  fi
}

compare 44k-stereo 44100 2 128
compare 16k-mono 16000 1 32
