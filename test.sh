#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration (with sanitizers)
# and runs the whole test suite. Extra arguments go to ctest, e.g.
#   ./test.sh -R Physics
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
dashers_packages+=("${dashers_test_packages[@]}")
dashers_install_deps

# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL cap the jobs.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset debug >/dev/null
dashers_build debug
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --preset debug -j "${CTEST_PARALLEL_LEVEL:-$jobs}" "$@" | tee "$log" || status=$?
# The ten slowest tests of this run, from ctest's own lines (awk reads to the
# end: head would leave sort writing into a closed pipe, fatal under pipefail).
slowest=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +[0-9.]+ sec$' "$log" |
  sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | awk 'NR <= 10')
if [ -n "$slowest" ]; then
  echo "The ten slowest tests (seconds):"
  echo "$slowest" | awk '{ printf "  %8.2f  %s\n", $1, $2 }'
fi
exit $status
