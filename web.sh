#!/usr/bin/env bash
# The game in the browser (WebAssembly), built from the same sources.
#   ./web.sh [--port N]  installs what is missing, builds the page and serves it
#                        on localhost (default port 8080), printing the address
#   ./web.sh --build     builds the page only (build/web/page)
#   ./web.sh --test      builds the test programs that need no window and runs
#                        them under node (extra arguments go to ctest), then
#                        plays ten seeded matches under node and natively and
#                        fails where their event traces part
#   ./web.sh --smoke     builds the page and plays it for a few seconds in
#                        headless Chromium at a phone's size, by touch (a
#                        touch-steered match's replay is played back by the
#                        native game, and a native one in the page); the
#                        screenshots land in build/web/smoke/
# The browser's libraries are built once per machine, into ~/.cache/dashers
# (tools/web/deps.sh); CMAKE_BUILD_PARALLEL_LEVEL caps the build's jobs.
set -euo pipefail
cd "$(dirname "$0")"

mode=serve
port=8080
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --build) mode=build; shift ;;
    --test) mode=test; shift ;;
    --smoke) mode=smoke; shift ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) if [ "$mode" = test ]; then ctest_args+=("$1"); shift; else echo "Unknown argument: $1" >&2; exit 2; fi ;;
  esac
done

# compare_seeded_matches: the same seeded headless matches natively and under
# node, event for event. The simulation's math is the project's own, so the
# traces must be the same; the first event where a seed's traces part is shown
# and the step fails.
compare_seeded_matches() {
  local native=build/debug/src/app/dashers
  if [ ! -x "$native" ]; then
    cmake --build --preset release -j "$jobs" --target dashers
    native=build/release/src/app/dashers
  fi
  local runs seed parted=0 events total=0 line
  runs=$(mktemp -d)
  trap 'rm -rf "$runs"' RETURN
  for seed in 1 2 3 4 5 6 7 8 9 10; do
    local match=(--matches 1 --seed "$seed") n="$runs/native-$seed" w="$runs/node-$seed"
    "$native" "${match[@]}" --data-dir "$n" --trace "$n.jsonl" >"$n.txt" &
    node --no-experimental-fetch build/web/src/app/dashers_node.js "${match[@]}" \
      --data-dir "$w" --trace "$w.jsonl" >"$w.txt"
    wait $! || { echo "Seed $seed: the native run failed:"; cat "$n.txt"; return 1; }
    # A file gets no progress bar, under node too.
    if grep -q $'\r' "$w.txt"; then
      echo "The run under node drew a progress bar into its output file:" >&2
      cat -v "$w.txt" | head -5 >&2
      return 1
    fi
    events=$(wc -l <"$n.jsonl")
    total=$((total + events))
    if cmp -s "$n.jsonl" "$w.jsonl"; then
      echo "Seed $seed: the same $events events natively and under node; $(grep -m1 '^Match' "$n.txt" || true)"
      continue
    fi
    parted=$((parted + 1))
    line=$(cmp "$n.jsonl" "$w.jsonl" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
    line=${line:-$(($(wc -l <"$w.jsonl") + 1))}
    echo "Seed $seed: the traces part at event $line of $events:"
    sed -n "${line}p" "$n.jsonl" | sed 's/^/  native: /'
    sed -n "${line}p" "$w.jsonl" | sed 's/^/  node:   /'
  done
  if [ "$parted" -gt 0 ]; then
    echo "The native and browser traces part for $parted of 10 seeds."
    return 1
  fi
  echo "Ten seeded matches, $total events: the native and browser traces are the same."
}

source tools/install-deps.sh
# The native build's packages (the navigation meshes are baked natively),
# then the browser's own.
dashers_install_deps
dashers_packages=(emscripten node-acorn python3 googletest)
[ "$mode" = smoke ] && dashers_packages+=(chromium)
dashers_install_deps

export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The libraries, from the machine's cache (built into it the first time).
source tools/web/deps.sh
web_build_deps

# web_native_tools: the baker and the font cutter run on this machine. The
# debug build ./test.sh made has them (brought up to date here); without one,
# the native release build's. Sets native_tools_args for the web configuration.
web_native_tools() {
  local preset=release
  [ -f build/debug/build.ninja ] && preset=debug
  if [ $preset = release ]; then
    cmake --preset release >/dev/null
  fi
  local targets=(navbake fontsubset)
  # The smoke plays the page's replay natively: the game of this same build.
  [ "$mode" = smoke ] && targets+=(dashers)
  dashers_build $preset --target "${targets[@]}"
  native_tools_args=(-DDASHERS_NAVBAKE="$PWD/build/$preset/tools/navbake/navbake"
    -DDASHERS_FONTSUBSET="$PWD/build/$preset/tools/fontsubset/fontsubset")
  native_game="$PWD/build/$preset/src/app/dashers"
}
web_native_tools

tests=OFF
[ "$mode" = test ] && tests=ON
cmake --preset web -DDASHERS_TESTS=$tests "${native_tools_args[@]}" >/dev/null
if [ "$mode" = test ]; then
  dashers_build web
  ctest --preset web -j "$jobs" "${ctest_args[@]}"
  compare_seeded_matches
  exit $?
fi
dashers_build web --target dashers
python3 tools/web/compress.py build/web/page

case "$mode" in
  build) echo "The page is in build/web/page" ;;
  smoke) node --experimental-websocket tools/web/smoke.mjs build/web/page build/web/smoke "$native_game" ;;
  serve) exec python3 tools/web/serve.py build/web/page "$port" ;;
esac
