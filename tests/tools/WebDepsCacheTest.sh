#!/usr/bin/env bash
# The browser libraries' cache (tools/web/deps.sh) with the build itself
# replaced by a stand-in that lays out two files and counts its runs: an entry
# is built once, used while whole, built again when partial or damaged, left
# out when its build fails, and a build folder a killed run left is cleared;
# another key's entry is removed once no run uses it.
# Usage: WebDepsCacheTest.sh SOURCE_DIR WORK_DIR (a folder of this run's own).
set -uo pipefail
source_dir=$1
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work/clone"
export DASHERS_CACHE_DIR="$work/cache"
source "$source_dir/tests/tools/checks.sh"

# Runs web_build_deps in a shell of its own, as web.sh does, in the clone.
# BUILD_FAILS=1 makes the stand-in build fail half-way.
deps() {
  (cd "$work/clone" && source "$source_dir/tools/web/deps.sh" &&
    # The key without asking the compiler, which is slow to answer.
    web_deps_inputs() { echo "sdl $web_sdl_version"; } &&
    web_build_all_deps() {
      echo run >>"$work/builds"
      mkdir -p "$web_deps_prefix/lib" "$web_deps_prefix/include"
      echo "library" >"$web_deps_prefix/lib/libSDL2.a"
      [ "${BUILD_FAILS:-0}" = 1 ] && { echo "stand-in build fails" >"$web_deps_root/build-sdl2.log"; exit 1; }
      echo "header" >"$web_deps_prefix/include/SDL.h"
    } && web_build_deps && echo "entry=$web_deps_root") >"$work/out" 2>&1
}
builds() { [ -f "$work/builds" ] && wc -l <"$work/builds" || echo 0; }
entry() { sed -n 's/^entry=//p' "$work/out"; }

check "a cold cache builds" deps
check "once" [ "$(builds)" = 1 ]
e=$(entry)
check "into an entry under the cache folder" [ "${e%/*}" = "$work/cache/web-deps" ]
check "with the stamp naming its key" [ "$(cat "$e/complete")" = "${e##*/}" ]
check "which the clone links to" [ "$(readlink "$work/clone/build/web-deps/prefix")" = "$e/prefix" ]
check "and no build folder is left" [ -z "$(find "$work/cache/web-deps" -maxdepth 1 -name '.build-*')" ]

check "a warm cache is used" deps
check "without building" [ "$(builds)" = 1 ]

echo "changed" >"$e/prefix/lib/libSDL2.a"
check "a damaged file" deps
check "is seen and the entry built again" [ "$(builds)" = 2 ]
check "saying why" grep -q "incomplete or damaged" "$work/out"
check "with the file as it should be" grep -qx "library" "$e/prefix/lib/libSDL2.a"

rm "$e/prefix/include/SDL.h"
deps
check "a missing file rebuilds" [ "$(builds)" = 3 ]
echo "extra" >"$e/prefix/include/extra.h"
deps
check "a file that does not belong rebuilds" [ "$(builds)" = 4 ]

rm "$e/complete"
deps
check "an entry without its stamp rebuilds" [ "$(builds)" = 5 ]
echo "0000" >"$e/complete"
deps
check "an entry stamped for another key rebuilds" [ "$(builds)" = 6 ]

# A run killed while building left its folder; a failed build leaves nothing.
mkdir -p "$work/cache/web-deps/.build-${e##*/}.killed/prefix"
rm -rf "$e"
BUILD_FAILS=1 deps
check "a failed build fails web.sh" [ $? -ne 0 ]
check "and leaves no entry" [ ! -e "$e" ]
check "nor its own or a killed run's build folder" [ -z "$(find "$work/cache/web-deps" -maxdepth 1 -name '.build-*')" ]
check "but keeps its log" grep -q "stand-in build fails" "$work/cache/web-deps/last-failure-build-sdl2.log"
check "the next run builds it" deps
check "whole" [ -f "$e/complete" ]

# Another source version is another key: a new entry beside the old one while
# a run still uses the old one (holds its use lock), which goes once none does.
sed 's/^web_sdl_version=.*/web_sdl_version=9.9.9/' "$source_dir/tools/web/deps.sh" >"$work/deps-other.sh"
deps_other() {
  (cd "$work/clone" && source "$work/deps-other.sh" && web_deps_inputs() { echo "sdl $web_sdl_version"; } &&
    web_build_all_deps() {
      mkdir -p "$web_deps_prefix/lib"
      echo other >"$web_deps_prefix/lib/libSDL2.a"
    } && web_build_deps && echo "entry=$web_deps_root" &&
    { flock -n -x "$web_deps_root.use" true || echo "holds its use lock"; }) >"$work/out" 2>&1
}
old_key=${e##*/}
exec {in_use}>>"$work/cache/web-deps/$old_key.use"
flock -s "$in_use"
check "another version builds" deps_other
other=$(entry)
check "an entry of its own" [ -n "$other" ] && [ "$other" != "$e" ]
check "which the run holds in use while it lives" grep -qx "holds its use lock" "$work/out"
check "beside the old one while a run uses that" [ -f "$e/complete" ]
exec {in_use}>&-
mkdir -p "$work/cache/web-deps/.build-$old_key.killed" "$work/cache/web-deps/.old-$old_key.killed"
check "a run after that" deps_other
check "removes the old entry" [ ! -e "$e" ]
check "saying so" grep -q "Removing the browser's libraries of another build" "$work/out"
check "with its locks and the folders its killed runs left" \
  [ -z "$(find "$work/cache/web-deps" -maxdepth 1 -name "*$old_key*")" ]
check "and keeps its own" [ "$(entry)" = "$other" ] && [ -f "$other/complete" ] &&
  grep -qx other "$other/prefix/lib/libSDL2.a"
check "and the failure log" [ -f "$work/cache/web-deps/last-failure-build-sdl2.log" ]

checks_summary
