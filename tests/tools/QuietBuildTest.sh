#!/usr/bin/env bash
# dashers_build (tools/install-deps.sh) on a small project: a build with work
# shows it, one with nothing to do prints nothing at all.
# Usage: QuietBuildTest.sh SOURCE_DIR WORK_DIR (a folder of this run's own).
set -uo pipefail
source_dir=$1
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"
cp -r "$source_dir/tests/tools/quiet_build" "$work/project"
export QUIET_BUILD_DIR="$work/build"
source "$source_dir/tools/install-deps.sh"
cd "$work/project" && cmake --preset quiet >/dev/null || { echo "configure failed"; exit 1; }
source "$source_dir/tests/tools/checks.sh"
first=$(dashers_build quiet)
check "a build with work shows it" grep -q "Linking C executable quiet" <<<"$first"
second=$(dashers_build quiet)
check "a build with nothing to do prints nothing (it printed: $second)" [ -z "$second" ]
touch main.c
third=$(dashers_build quiet)
check "a changed source is built again" grep -q "Building C object" <<<"$third"
rm "$work/build/quiet"
dashers_build quiet >/dev/null
check "and the program is there" [ -x "$work/build/quiet" ]
echo 'int main(void) { return }' >main.c
dashers_build quiet >/dev/null
check "a failed build fails" [ $? -ne 0 ]
checks_summary
