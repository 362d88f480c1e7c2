#!/usr/bin/env bash
# Times the audio library's whole jobs beside the programs a user would pick instead, on the
# same one-hour files, and prints the best wall time of each over a few runs:
#   WAVE load + conversion to 16-bit mono (written out) of 44.1 kHz stereo, 16-bit and 32-bit
#   float, against "sox in.wav -c 1 -b 16 out.wav";
#   AD4 encoding of 16 kHz mono against ffmpeg's adpcm_ima_wav encoder (skipped without ffmpeg);
#   the MP3 frame scan of a 128 kbit/s file made by lame, in MB/s.
# Run by hand after a normal build; needs sox and lame, about 5 GB of temporary space and a few
# minutes. Usage: bench/audio/audio-vs-peers.sh [build-dir] [seconds of audio, default 3600]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
seconds=${2:-3600}
tool=$(realpath "$build/bench/audio/audio_speed")
runs=3

command -v sox >/dev/null || { echo "sox is not installed (scripts/install-deps.sh)" >&2; exit 1; }
command -v lame >/dev/null || { echo "lame is not installed (scripts/install-deps.sh)" >&2; exit 1; }
[[ -x $tool ]] || { echo "build first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The large files' temporary copies go below this program folder.
export TONEWRIGHT_HOME=$work/home
mkdir -p "$TONEWRIGHT_HOME"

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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "== making ${seconds} s test files"
sox -n -r 44100 -c 2 -b 16 "$work/s16.wav" synth "$seconds" sine 440 sine 660 vol 0.5
sox -n -r 44100 -c 2 -e floating-point -b 32 "$work/f32.wav" synth "$seconds" sine 440 sine 660 vol 0.5
sox -n -r 16000 -c 1 -b 16 "$work/m16k.wav" synth "$seconds" sine 440 vol 0.5
lame --quiet --cbr -b 128 "$work/s16.wav" "$work/cbr.mp3"

for kind in s16 f32; do
  ours=$(best_ms "$tool" wave "$work/$kind.wav" "$work/ours-$kind.wav")
  theirs=$(best_ms sox "$work/$kind.wav" -c 1 -b 16 "$work/sox-$kind.wav")
  mb=$(( $(stat -c %s "$work/$kind.wav") / 1000000 ))
  echo "WAVE $kind stereo 44.1 kHz (${mb} MB) -> 16-bit mono file: ours ${ours} ms, sox ${theirs} ms, ours/sox $(ratio "$ours" "$theirs")"
done

ours=$(best_ms "$tool" ad4 "$work/m16k.wav")
if command -v ffmpeg >/dev/null; then
  theirs=$(best_ms ffmpeg -v error -y -i "$work/m16k.wav" -c:a adpcm_ima_wav "$work/ffmpeg-ima.wav")
  echo "AD4 of 16 kHz mono: ours ${ours} ms, ffmpeg adpcm_ima_wav ${theirs} ms, ours/ffmpeg $(ratio "$ours" "$theirs")"
else
  echo "AD4 of 16 kHz mono: ours ${ours} ms (ffmpeg is not installed: no comparison)"
fi

bytes=$(stat -c %s "$work/cbr.mp3")
ours=$(best_ms "$tool" mp3 "$work/cbr.mp3")
echo "MP3 scan of 128 kbit/s ($(( bytes / 1000000 )) MB): ${ours} ms, $(awk -v b="$bytes" -v t="$ours" 'BEGIN { printf "%.0f", (t > 0 ? b / 1000 / t : 0) }') MB/s"
