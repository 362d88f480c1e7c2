#!/usr/bin/env bash
# Times the audio library's whole jobs beside the programs a user would pick instead, on the
# same one-hour files, running each side in turn (A B A B ...) and printing the median wall time
# of each and the median of the turns' ratios per row:
#   WAVE load + conversion to 16-bit mono (written out) of 44.1 kHz stereo, 16-bit and 32-bit
#   float, against "sox -D in.wav -b 16 -c 1 out.wav" (ours does not dither, so sox must not);
#   AD4 encoding (load and the whole Encode with its side file) of 16 kHz mono against ffmpeg's
#   adpcm_ima_wav encoder;
#   the MP3 frame scan of a 128 kbit/s file made by lame, in MB/s (no peer).
# Given a second build folder (an older build of audio_speed), its runs join each turn, its
# medians and ratios are printed beside ours, and the outputs of both are hashed and compared.
# Run by hand after a normal build; needs sox and lame (ffmpeg is installed here when missing),
# about 5 GB of temporary space and a few minutes.
# Usage: bench/audio/audio-vs-peers.sh [build-dir] [old-build-dir] [seconds of audio, default 3600]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
old_build=${2:-}
seconds=${3:-3600}
pairs=5
tool=$(realpath "$build/bench/audio/audio_speed")
old_tool=""
[[ -n $old_build ]] && old_tool=$(realpath "$old_build/bench/audio/audio_speed")

command -v sox >/dev/null || { echo "sox is not installed (scripts/install-deps.sh)" >&2; exit 1; }
command -v lame >/dev/null || { echo "lame is not installed (scripts/install-deps.sh)" >&2; exit 1; }
[[ -x $tool ]] || { echo "build first: cmake --build $build --target audio_speed" >&2; exit 1; }
[[ -z $old_tool || -x $old_tool ]] || { echo "no audio_speed in $old_build" >&2; exit 1; }
if ! command -v ffmpeg >/dev/null; then
  echo "== installing ffmpeg (the AD4 row's peer)"
  apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The large files' temporary folder goes below this program folder.
export TONEWRIGHT_HOME=$work/home
mkdir -p "$TONEWRIGHT_HOME"

# Wall time of one run in milliseconds; the command's own output is dropped.
wall_ms() {
  local start=$EPOCHREALTIME
  "$@" > /dev/null
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%d", (e - s) * 1000 }'
}

# Ratios a[i] / b[i] of two lists of times given as "a1 a2 ... -- b1 b2 ...".
pair_ratios() {
  local a=() b=()
  while [[ $1 != -- ]]; do a+=("$1"); shift; done
  shift
  b=("$@")
  for ((k = 0; k < ${#a[@]}; k++)); do ratio "${a[k]}" "${b[k]}"; echo; done
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
digest() { sha256sum "$1" | cut -c1-16; }

rows=()
# row NAME OUTPUT -- OURS... -- PEER...: after one warm-up of each side, $pairs turns of
# (old,) ours, peer. OUTPUT is the file ours writes (hashed); OURS gets the tool prepended.
row() {
  local name=$1 output=$2
  shift 3
  local ours=() peer=()
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  peer=("$@")
  local t_old=() t_ours=() t_peer=() old_hash="" ours_hash
  "$tool" "${ours[@]}" >/dev/null
  "${peer[@]}" >/dev/null
  for ((i = 0; i < pairs; i++)); do
    if [[ -n $old_tool ]]; then
      t_old+=("$(wall_ms "$old_tool" "${ours[@]}")")
      old_hash=$(digest "$output")
    fi
    t_ours+=("$(wall_ms "$tool" "${ours[@]}")")
    t_peer+=("$(wall_ms "${peer[@]}")")
  done
  ours_hash=$(digest "$output")
  local m_ours m_peer line
  m_ours=$(median "${t_ours[@]}")
  m_peer=$(median "${t_peer[@]}")
  echo "   ours: ${t_ours[*]} ms; peer: ${t_peer[*]} ms${old_tool:+; old: ${t_old[*]} ms}"
  line="| $name | $m_ours ms | $m_peer ms | $(median $(pair_ratios "${t_ours[@]}" -- "${t_peer[@]}")) |"
  if [[ -n $old_tool ]]; then
    local m_old same=same
    m_old=$(median "${t_old[@]}")
    [[ $old_hash == "$ours_hash" ]] || same="DIFFERENT"
    line+=" $m_old ms | $(median $(pair_ratios "${t_old[@]}" -- "${t_peer[@]}")) | $ours_hash $same |"
  fi
  rows+=("$line")
}

echo "== making ${seconds} s test files"
# Undithered, so the same files (and outputs, whose hashes are printed) come out every time.
sox -D -n -r 44100 -c 2 -b 16 "$work/s16.wav" synth "$seconds" sine 440 sine 660 vol 0.5
sox -D -n -r 44100 -c 2 -e floating-point -b 32 "$work/f32.wav" synth "$seconds" sine 440 sine 660 vol 0.5
sox -D -n -r 16000 -c 1 -b 16 "$work/m16k.wav" synth "$seconds" sine 440 vol 0.5

for kind in s16 f32; do
  mb=$(( $(stat -c %s "$work/$kind.wav") / 1000000 ))
  echo "== WAVE $kind stereo 44.1 kHz (${mb} MB) -> 16-bit mono file, against sox -D"
  row "WAVE $kind stereo -> 16-bit mono" "$work/ours-$kind.wav" -- wave "$work/$kind.wav" "$work/ours-$kind.wav" \
    -- sox -D "$work/$kind.wav" -b 16 -c 1 "$work/sox-$kind.wav"
done

echo "== AD4 of 16 kHz mono, against ffmpeg adpcm_ima_wav"
row "AD4 encode 16 kHz mono" "$work/m16k.ad4" -- ad4 "$work/m16k.wav" \
  -- ffmpeg -v error -y -i "$work/m16k.wav" -c:a adpcm_ima_wav "$work/ffmpeg-ima.wav"

echo
echo "| Work | Ours | Peer | Ours/peer (median of turns) |${old_tool:+ Old | Old/peer | Output hash |}"
echo "|---|---|---|---|${old_tool:+---|---|---|}"
printf '%s\n' "${rows[@]}"

lame --quiet --cbr -b 128 "$work/s16.wav" "$work/cbr.mp3"
bytes=$(stat -c %s "$work/cbr.mp3")
scan=()
for ((i = 0; i < pairs; i++)); do scan+=("$(wall_ms "$tool" mp3 "$work/cbr.mp3")"); done
ms=$(median "${scan[@]}")
echo
echo "MP3 scan of 128 kbit/s ($(( bytes / 1000000 )) MB): median ${ms} ms, $(awk -v b="$bytes" -v t="$ms" 'BEGIN { printf "%.0f", (t > 0 ? b / 1000 / t : 0) }') MB/s"
