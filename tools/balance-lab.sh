#!/usr/bin/env bash
# The balance lab: one headless match per (level, seed) for a player model,
# then the win rate per level, how many were still alive 5 s after Play, and
# how the bots died. Run it pinned off the timing cores, e.g.
#   taskset -c 2-14 tools/balance-lab.sh -m novice -l 1-12 -n 40
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: tools/balance-lab.sh [options]
  -m MODEL    the player model: skilled, novice or idle (default novice)
  -l LEVELS   levels, as a list and ranges: 1-12, 1,3,5 or 13-24 (default 1-12)
  -n SEEDS    matches per level, seeds FIRST .. FIRST+SEEDS-1 (default 40)
  -s FIRST    the first seed (default 1000)
  -j JOBS     matches played at once (default 4)
  -t SECONDS  game seconds before a match is left (default: 6 for idle, the game's own otherwise)
  -b BINARY   the game (default build/release/src/app/dashers beside this script)
  -a DIR      play with DIR as the working directory, so DIR/assets/ overrides the shipped data
  -o DIR      keep every match's CSV row in DIR/MODEL.csv (default: nothing kept)
A match counts as alive after 5 s unless it was lost within 6 s of game
time (a loss is recorded 1 s after the player is eaten).
EOF
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
model=novice levels=1-12 seeds=40 first=1000 jobs=4 seconds="" binary="$here/../build/release/src/app/dashers"
workdir="" keep=""
while getopts "m:l:n:s:j:t:b:a:o:h" opt; do
  case $opt in
    m) model=$OPTARG ;;
    l) levels=$OPTARG ;;
    n) seeds=$OPTARG ;;
    s) first=$OPTARG ;;
    j) jobs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    b) binary=$OPTARG ;;
    a) workdir=$OPTARG ;;
    o) keep=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -eq 0 ]] || { usage >&2; exit 2; }

fail() { echo "balance-lab: $*" >&2; exit 2; }
case $model in skilled | novice | idle) ;; *) fail "unknown model '$model' (skilled, novice or idle)" ;; esac
for n in "$seeds" "$first" "$jobs"; do [[ $n =~ ^[0-9]+$ ]] || fail "'$n' is not a whole number"; done
((seeds > 0 && jobs > 0)) || fail "seeds and jobs must be at least 1"
[[ -z $seconds || $seconds =~ ^[0-9]+([.][0-9]+)?$ ]] || fail "'$seconds' is not a number of seconds"
[[ -z $seconds && $model == idle ]] && seconds=6
[[ -x $binary ]] || fail "no game at $binary (build it: cmake --preset release && cmake --build --preset release)"
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
[[ -z $workdir || -d $workdir ]] || fail "no folder $workdir"

level_list=()
IFS=, read -ra parts <<<"$levels"
for p in "${parts[@]}"; do
  if [[ $p =~ ^([0-9]+)-([0-9]+)$ ]]; then
    for ((l = BASH_REMATCH[1]; l <= BASH_REMATCH[2]; ++l)); do level_list+=("$l"); done
  elif [[ $p =~ ^[0-9]+$ ]]; then
    level_list+=("$p")
  else
    fail "'$p' is not a level or a range of levels"
  fi
done
for l in "${level_list[@]}"; do ((l >= 1)) || fail "levels count from 1"; done
((${#level_list[@]} > 0)) || fail "no levels"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/balance-lab.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# One match: its CSV row (without the header) into rows/LEVEL-SEED.
play() {
  local level=$1 seed=$2 dir="$scratch/run-$1-$2"
  mkdir -p "$dir"
  local args=(--matches 1 --level "$level" --seed "$seed" --player "$model" --data-dir "$dir/data" --report "$dir/r.csv")
  [[ -n $seconds ]] && args+=(--seconds "$seconds")
  if (cd "${workdir:-$dir}" && "$binary" "${args[@]}") >"$dir/out.txt" 2>&1 && [[ -f $dir/r.csv ]]; then
    tail -n +2 "$dir/r.csv" >"$scratch/rows/$level-$seed"
  else
    echo "balance-lab: level $level seed $seed did not finish (see below)" >&2
    tail -n 5 "$dir/out.txt" >&2
  fi
  rm -rf "$dir"
}
export -f play
export scratch model seconds binary workdir
mkdir -p "$scratch/rows"

for l in "${level_list[@]}"; do
  for ((s = first; s < first + seeds; ++s)); do echo "$l $s"; done
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"'

header=match,level,result,reward,seconds,final_mass,position,kills,player,bot_sendoffs,bot_hunts,bot_duels
{
  echo "$header"
  for l in "${level_list[@]}"; do
    for ((s = first; s < first + seeds; ++s)); do
      [[ -f $scratch/rows/$l-$s ]] && sed "s/\$/,$s/" "$scratch/rows/$l-$s"
    done
  done
} >"$scratch/all.csv"
sed -i "1s/\$/,seed/" "$scratch/all.csv"
if [[ -n $keep ]]; then
  mkdir -p "$keep"
  cp "$scratch/all.csv" "$keep/$model.csv"
fi

echo "model $model, seeds $first-$((first + seeds - 1)), ${seconds:-full} s matches"
awk -F, -v order="${level_list[*]}" '
  NR == 1 { next }
  {
    l = $2; n[l]++
    if ($3 == "win") win[l]++
    else if ($3 == "lose") { lose[l]++; if ($5 + 0 < 6.0) early[l]++ }
    else leave[l]++
    secs[l] += $5; sendoff += $10; hunt += $11; duel += $12
  }
  END {
    printf "level   n  win lose leave  win%%  alive5s%%  mean_s\n"
    split(order, ls, " ")
    for (i = 1; i in ls; i++) {
      l = ls[i]; m = n[l] + 0
      if (m == 0) { printf "%5d   0   (no match finished)\n", l; continue }
      printf "%5d %3d %4d %4d %5d %5.0f %9.0f %7.1f\n", l, m, win[l], lose[l], leave[l],
             100 * win[l] / m, 100 * (m - early[l]) / m, secs[l] / m
    }
    total = sendoff + hunt + duel; d = total > 0 ? total : 1
    printf "bot deaths %d: send-off %d (%.0f%%), hunt %d (%.0f%%), duel %d (%.0f%%)\n",
           total, sendoff, 100 * sendoff / d, hunt, 100 * hunt / d, duel, 100 * duel / d
  }' "$scratch/all.csv"
