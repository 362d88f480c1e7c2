# Paired whole-process timing for the console programs' benchmarks; sourced by
# bench/tools/mfrecode-vs-ffmpeg.sh and bench/resampler/drovelsrc-vs-sox.sh.

# need <program> [package]: installs the Debian package when its program is missing.
need() {
  local program=$1 package=${2:-$1}
  command -v "$program" >/dev/null && return
  echo "installing $package" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package" >/dev/null
}

# One run: "<wall microseconds> <peak resident KiB>"; fails when the command does. The wall time
# is of the command alone, started by the shell; its peak memory comes from a second run under
# /usr/bin/time, whose own start-up would weigh on a short job's time.
measure_once() {
  local start end
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 || return 1
  end=${EPOCHREALTIME/./}
  /usr/bin/time -f %M -o "$paired_scratch/rss" "$@" >/dev/null 2>&1 || return 1
  echo "$((end - start)) $(tail -n 1 "$paired_scratch/rss")"
}

# The median of column <n> of a file of numbers.
median_of() {
  local column=$1 file=$2 count
  count=$(wc -l < "$file")
  cut -d' ' -f"$column" "$file" | sort -n | sed -n "$(( (count + 1) / 2 ))p"
}

# paired_runs <rounds> <label>=<command> ...: one warm-up run each, then the commands in turn,
# round after round (A B A B ...), on what they were set up for. Prints each one's median wall
# time and median peak memory, and its ratios to the second command (the peer).
paired_runs() {
  local rounds=$1
  shift
  local labels=() commands=() i r
  for pair in "$@"; do
    labels+=("${pair%%=*}")
    commands+=("${pair#*=}")
  done
  paired_scratch=$(mktemp -d)
  for i in "${!commands[@]}"; do
    local -a command
    read -ra command <<< "${commands[$i]}"
    measure_once "${command[@]}" > /dev/null || { echo "${labels[$i]} failed" >&2; return 1; }
    : > "$paired_scratch/$i"
  done
  for ((r = 0; r < rounds; r++)); do
    for i in "${!commands[@]}"; do
      local -a command
      read -ra command <<< "${commands[$i]}"
      measure_once "${command[@]}" >> "$paired_scratch/$i" || { echo "${labels[$i]} failed" >&2; return 1; }
    done
  done
  local peer_us peer_kb us kb
  peer_us=$(median_of 1 "$paired_scratch/1")
  peer_kb=$(median_of 2 "$paired_scratch/1")
  for i in "${!commands[@]}"; do
    us=$(median_of 1 "$paired_scratch/$i")
    kb=$(median_of 2 "$paired_scratch/$i")
    awk -v label="${labels[$i]}" -v us="$us" -v kb="$kb" -v pus="$peer_us" -v pkb="$peer_kb" 'BEGIN {
      printf "  %-18s %9.1f ms %8.1f MiB   ratio to peer: time %.2f, memory %.2f\n",
             label, us / 1000, kb / 1024, us / pus, kb / pkb }'
  done
  rm -rf "$paired_scratch"
}
