#!/usr/bin/env bash
# The game in the browser (WebAssembly), built from the same sources.
#   ./web.sh [--port N]  installs what is missing, builds the page and serves it
#                        on localhost (default port 8080), printing the address
#   ./web.sh --build     builds the page only (build/web/page)
#   ./web.sh --test      builds the test programs that need no window and runs
#                        them under node (extra arguments go to ctest)
#   ./web.sh --smoke     builds the page and plays it for a few seconds in
#                        headless Chromium at a phone's size, by touch; the
#                        screenshot lands in build/web/smoke/
# Libraries are built once, into build/web-deps.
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
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) if [ "$mode" = test ]; then ctest_args+=("$1"); shift; else echo "Unknown argument: $1" >&2; exit 2; fi ;;
  esac
done

source tools/install-deps.sh
# The native build's packages (the navigation meshes are baked natively),
# then the browser's own.
dashers_install_deps
dashers_packages=(emscripten node-acorn python3)
[ "$mode" = smoke ] && dashers_packages+=(chromium)
dashers_install_deps

export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
source tools/web/deps.sh
web_build_deps
[ "$mode" = test ] && web_build_gtest

jobs=$(nproc)
# The baker runs on this machine: the native release build's navbake.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target navbake

tests=OFF
[ "$mode" = test ] && tests=ON
cmake --preset web -DDASHERS_TESTS=$tests >/dev/null
if [ "$mode" = test ]; then
  cmake --build --preset web -j "$jobs"
  ctest --preset web -j "$jobs" "${ctest_args[@]}"
  exit 0
fi
cmake --build --preset web -j "$jobs" --target dashers
python3 tools/web/compress.py build/web/page

case "$mode" in
  build) echo "The page is in build/web/page" ;;
  smoke) node --experimental-websocket tools/web/smoke.mjs build/web/page build/web/smoke ;;
  serve) exec python3 tools/web/serve.py build/web/page "$port" ;;
esac
