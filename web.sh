#!/usr/bin/env bash
# The game in the browser (WebAssembly), built from the same sources.
#   ./web.sh [--port N]  installs what is missing, builds the page and serves it
#                        on localhost (default port 8080), printing the address
#   ./web.sh --build     builds the page only (build/web/page)
#   ./web.sh --test      builds the test programs that need no window and runs
#                        them under node (extra arguments go to ctest), then
#                        plays seeded matches under node and natively
#   ./web.sh --smoke     builds the page and plays it for a few seconds in
#                        headless Chromium at a phone's size, by touch; the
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
  dashers_build $preset --target navbake fontsubset
  native_tools_args=(-DDASHERS_NAVBAKE="$PWD/build/$preset/tools/navbake/navbake"
    -DDASHERS_FONTSUBSET="$PWD/build/$preset/tools/fontsubset/fontsubset")
}
web_native_tools

tests=OFF
[ "$mode" = test ] && tests=ON
cmake --preset web -DDASHERS_TESTS=$tests "${native_tools_args[@]}" >/dev/null
if [ "$mode" = test ]; then
  dashers_build web
  ctest --preset web -j "$jobs" "${ctest_args[@]}"
  # The same seeded headless matches under node and natively. The trace may part
  # where sinf/cosf/atan2f (which differ from glibc's in the last bits) feed
  # the simulation; the run under node must finish either way.
  native=build/debug/src/app/dashers
  if [ ! -x "$native" ]; then
    cmake --build --preset release -j "$jobs" --target dashers
    native=build/release/src/app/dashers
  fi
  runs=$(mktemp -d)
  trap 'rm -rf "$runs"' EXIT
  match=(--matches 3 --seed 2)
  "$native" "${match[@]}" --data-dir "$runs/native" --trace "$runs/native.jsonl" >"$runs/native.txt"
  node --no-experimental-fetch build/web/src/app/dashers_node.js "${match[@]}" \
    --data-dir "$runs/node" --trace "$runs/node.jsonl" >"$runs/node.txt"
  # A file gets no progress bar, under node too.
  if grep -q $'\r' "$runs/node.txt"; then
    echo "The run under node drew a progress bar into its output file:" >&2
    cat -v "$runs/node.txt" | head -5 >&2
    exit 1
  fi
  echo "Seeded match (${match[*]}), natively:"
  sed 's/^/  /' "$runs/native.txt"
  echo "and under node:"
  sed 's/^/  /' "$runs/node.txt"
  events=$(wc -l <"$runs/native.jsonl")
  strip() { sed 's/,"payload".*//' "$1"; }
  if cmp -s "$runs/native.jsonl" "$runs/node.jsonl"; then
    echo "The event traces are the same ($events events)."
  elif cmp -s <(strip "$runs/native.jsonl") <(strip "$runs/node.jsonl"); then
    echo "The same $events events in the same frames; $(diff "$runs/native.jsonl" "$runs/node.jsonl" | grep -c '^<')" \
      "payloads differ in their last digits, e.g.:"
    diff "$runs/native.jsonl" "$runs/node.jsonl" >"$runs/diff" || true
    grep -m1 '^<' "$runs/diff" | sed 's/^</  native:/'
    grep -m1 '^>' "$runs/diff" | sed 's/^>/  node:  /'
  else
    line=$(cmp <(strip "$runs/native.jsonl") <(strip "$runs/node.jsonl") | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    echo "The event traces part at event ${line:-?} of $events:"
    sed -n "${line:-1}p" "$runs/native.jsonl" | sed 's/^/  native: /'
    sed -n "${line:-1}p" "$runs/node.jsonl" | sed 's/^/  node:   /'
  fi
  exit 0
fi
dashers_build web --target dashers
python3 tools/web/compress.py build/web/page

case "$mode" in
  build) echo "The page is in build/web/page" ;;
  smoke) node --experimental-websocket tools/web/smoke.mjs build/web/page build/web/smoke ;;
  serve) exec python3 tools/web/serve.py build/web/page "$port" ;;
esac
