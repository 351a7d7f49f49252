#!/usr/bin/env bash
# Compares the frame cost of two revisions on this noisy machine: builds each
# in release in a folder of its own (build/compare/a and b, kept for the next
# run), then runs the frame benchmark A, B, A, B... and prints, per case, the
# median over the rounds of each side's median and 99th percentile, the ratio
# B/A, and the live dashers each side held while timed.
#
#   tools/bench-compare.sh REV_A REV_B [--rounds N] [--filter REGEX] [--game]
#
# --rounds N      rounds of A then B (default 5)
# --filter REGEX  benchmark cases to run (default: all of bench_sandbox)
# --game          also times `dashers --headless --matches 20 --seed 1` on each
#                 side, alternately, and prints the CPU seconds (user + system)
#                 and their ratio
# Exits 1 when a run fails (a case that lost dashers it had to hold fails its
# run).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage() { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[[ $# -ge 2 ]] || usage
rev_a=$1 rev_b=$2
shift 2
rounds=5 filter=. game=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --game) game=1; shift ;;
    *) usage ;;
  esac
done

jobs=${BENCH_COMPARE_JOBS:-4}

# Builds a revision's benchmark and game in a slot of its own (a worktree
# under build/compare/, moved to the revision and built again, so the next
# comparison rebuilds only what changed); prints the slot's folder.
build() {
  local sha dir
  sha=$(git rev-parse --verify "$1^{commit}")
  # A folder kept for this very commit is used as it is.
  if [[ -x $root/build/compare/$sha/src/build/release/bench/bench_sandbox ]]; then
    echo "$root/build/compare/$sha"
    return
  fi
  dir=$root/build/compare/$2
  if [[ ! -d $dir/src ]]; then
    mkdir -p "$dir"
    git worktree add --detach "$dir/src" "$sha" >&2
  else
    git -C "$dir/src" checkout --quiet --detach "$sha" >&2
  fi
  (cd "$dir/src" && { [[ -f build/release/build.ninja ]] || cmake --preset release >&2; } &&
    cmake --build --preset release -j"$jobs" --target bench_sandbox dashers >&2)
  echo "$dir"
}

echo "bench-compare: building $rev_a" >&2
dir_a=$(build "$rev_a" a)
echo "bench-compare: building $rev_b" >&2
dir_b=$(build "$rev_b" b)

out=$(mktemp -d "${TMPDIR:-/tmp}/bench-compare.XXXXXX")
trap 'rm -rf "$out"' EXIT

run_bench() {  # side round
  local dir=$1 side=$2 round=$3
  # A failing case still writes its entry (with the error); the table says it.
  (cd "$dir/src" && build/release/bench/bench_sandbox --benchmark_filter="$filter" \
    --benchmark_format=json --benchmark_out="$out/$side-$round.json" >/dev/null) || failed=1
}

run_game() {  # dir side round
  local dir=$1 side=$2 round=$3 data
  data=$(mktemp -d "$out/data.XXXXXX")
  (cd "$dir/src" && /usr/bin/time -f '%U %S' -o "$out/$side-$round.time" \
    build/release/src/app/dashers --headless --matches 20 --seed 1 --data-dir "$data" >/dev/null 2>&1)
}

failed=0
for ((i = 1; i <= rounds; ++i)); do
  echo "bench-compare: round $i of $rounds" >&2
  run_bench "$dir_a" A "$i"
  run_bench "$dir_b" B "$i"
  if [[ $game == 1 ]]; then
    run_game "$dir_a" A "$i"
    run_game "$dir_b" B "$i"
  fi
done

python3 - "$out" "$rounds" "$rev_a" "$rev_b" "$game" <<'EOF'
import json, statistics, sys
out, rounds, rev_a, rev_b, game = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5] == "1"
cases = {}
order = []
errors = []
for side in "AB":
    for i in range(1, rounds + 1):
        for b in json.load(open(f"{out}/{side}-{i}.json"))["benchmarks"]:
            name = b["name"]
            if name not in cases:
                cases[name] = {"A": [], "B": []}
                order.append(name)
            if b.get("error_occurred"):
                errors.append(f"{side} ({rev_a if side == 'A' else rev_b}) round {i}: {name}: {b.get('error_message')}")
                continue
            cases[name][side].append(b)
def med(runs, key):
    return statistics.median(r[key] for r in runs)
def held(runs):
    lo = min(min(r["dashers_start"], r["dashers_end"]) for r in runs)
    hi = max(max(r["dashers_start"], r["dashers_end"]) for r in runs)
    return f"{lo:g}" if lo == hi else f"{lo:g}-{hi:g}"
print(f"A = {rev_a}, B = {rev_b}, {rounds} rounds A,B alternately; medians over the rounds")
print()
print("| case | dashers A | dashers B | median A µs | median B µs | B/A | p99 A µs | p99 B µs | B/A | allocs/frame B |")
print("|---|---|---|---|---|---|---|---|---|---|")
for name in order:
    a, b = cases[name]["A"], cases[name]["B"]
    if not a or not b:
        print(f"| {name} | (only on one side) |")
        continue
    ma, mb = med(a, "median_us"), med(b, "median_us")
    pa, pb = med(a, "p99_us"), med(b, "p99_us")
    print(f"| {name.split('/iterations')[0]} | {held(a)} | {held(b)} | {ma:.0f} | {mb:.0f} | {mb / ma:.2f} "
          f"| {pa:.0f} | {pb:.0f} | {pb / pa:.2f} | {med(b, 'allocs_per_frame'):g} |")
for e in errors:
    print(f"FAILED {e}")
if game:
    def cpu(side):
        vals = []
        for i in range(1, rounds + 1):
            u, s = open(f"{out}/{side}-{i}.time").read().split()[-2:]
            vals.append(float(u) + float(s))
        return statistics.median(vals)
    ca, cb = cpu("A"), cpu("B")
    print()
    print("| --headless --matches 20 --seed 1 | CPU s A | CPU s B | B/A |")
    print("|---|---|---|---|")
    print(f"| median of {rounds} | {ca:.2f} | {cb:.2f} | {cb / ca:.2f} |")
EOF
if [[ $failed == 1 ]]; then
  echo "bench-compare: a benchmark run failed (see FAILED above)" >&2
  exit 1
fi
