#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration (with sanitizers)
# and runs the whole test suite. Extra arguments go to ctest, e.g.
#   ./test.sh -R Physics
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
dashers_install_deps

jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" "$@"
