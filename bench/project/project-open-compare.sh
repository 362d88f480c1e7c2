#!/usr/bin/env bash
# Opens the same generated projects with two builds' project_open_bench in turn (A B A B ...) and
# prints, per size, the median Open time of each, their ratio, and each build's growth for ten
# times the content (10,000 + 20,000 against 1,000 + 2,000; 65,534 + 65,534 against 6,553 + 6,553).
# Wall and CPU time are both given: on a busy machine the wall time waits for a core.
# Each size is opened by a process of its own, as a user opens a project in a program just started:
# memory freed by a smaller size is not there to be used again.
# Each build saves the opened projects again; the script compares their bytes with the file opened.
# Usage: bench/project/project-open-compare.sh old-build-dir new-build-dir [rounds, default 5]
#        [sizes, separated by blanks, such as '1000/2000 6553/6553', default all four]
set -euo pipefail

old=$(realpath "$1/bench/project/project_open_bench")
new=$(realpath "$2/bench/project/project_open_bench")
rounds=${3:-5}
read -r -a sizes <<< "${4:-1000/2000 6553/6553 10000/20000 65534/65534}"
for tool in "$old" "$new"; do
  [[ -x $tool ]] || { echo "build project_open_bench first: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TW_OPEN_BENCH_DIR=$work/projects

# One line "sounds/sentences wall-ms cpu-ms" per size, each size by a run of the tool of its own.
run() {
  for size in "${sizes[@]}"; do
    "$1" --benchmark_format=json --benchmark_filter="^BM_ProjectOpen/$size/" 2>/dev/null |
      python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    print(b["name"].split("/", 1)[1].replace("/iterations:1", ""), b["real_time"], b["cpu_time"])'
  done
}

# The new build writes the projects, so neither build's first round pays for it.
run "$new" > /dev/null
for ((r = 0; r < rounds; r++)); do
  run "$old" >> "$work/old.txt"
  sha256sum "$TW_OPEN_BENCH_DIR"/resaved-*.twp | sed "s|$TW_OPEN_BENCH_DIR/||" > "$work/old.sha"
  run "$new" >> "$work/new.txt"
  sha256sum "$TW_OPEN_BENCH_DIR"/resaved-*.twp | sed "s|$TW_OPEN_BENCH_DIR/||" > "$work/new.sha"
done

echo "== saved again after opening (sha256): opened file, old build, new build"
for saved in "$TW_OPEN_BENCH_DIR"/open-*.twp; do
  name=$(basename "$saved")
  printf '%s %s %s %s\n' "$name" "$(sha256sum < "$saved" | cut -c1-16 || true)" \
    "$(grep "resaved-${name#open-}" "$work/old.sha" | cut -c1-16 || true)" "$(grep "resaved-${name#open-}" "$work/new.sha" | cut -c1-16 || true)"
done

python3 - "$work/old.txt" "$work/new.txt" <<'EOF'
import statistics, sys
def runs(path, column):
    times = {}
    for line in open(path):
        fields = line.split()
        times.setdefault(fields[0], []).append(float(fields[column]))
    return times
def medians(path, column):
    return {size: statistics.median(ms) for size, ms in runs(path, column).items()}
print("== Open, every wall ms in turn order")
for build, path in (("old", sys.argv[1]), ("new", sys.argv[2])):
    for size, ms in runs(path, 1).items():
        print(f"{build} {size:>12}: " + " ".join(f"{m:.0f}" for m in ms))
for column, kind in ((1, "wall"), (2, "CPU")):
    old, new = medians(sys.argv[1], column), medians(sys.argv[2], column)
    print(f"== Open (load + usage marking), median {kind} ms")
    print(f"{'sounds/sentences':>18} {'old':>10} {'new':>10} {'new/old':>8}")
    for size in old:
        print(f"{size:>18} {old[size]:10.1f} {new[size]:10.1f} {new[size] / old[size]:8.3f}")
    for big, small in (("10000/20000", "1000/2000"), ("65534/65534", "6553/6553")):
        if big in old and small in old:
            print(f"growth {big} / {small}: old {old[big] / old[small]:.1f}x, new {new[big] / new[small]:.1f}x")
EOF
