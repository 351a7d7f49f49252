# The browser build's libraries: SDL2, Dear ImGui, Recast/Detour, stb and
# GoogleTest compiled with em++ from Debian's own source packages (emscripten's
# SDL port would download at build time). Sourced by web.sh.
#
# They are built once per machine into a cache outside the clone
# (~/.cache/dashers/web-deps/<key>, or $DASHERS_CACHE_DIR/web-deps/<key>), the
# key a hash of everything that decides the build: the source versions, the
# recipes below, emscripten's and the compiler's versions and the versions of
# the packages whose files go in. An entry is built in a temporary folder and
# renamed into place; its stamp names the key and its manifest lists every file
# with its checksum, so a partial or damaged entry is seen and built anew.
# build/web-deps/prefix is a link to the entry in use. A run holds a shared lock
# on <key>.use for as long as it lives; entries of other keys that nobody holds
# so are removed.
web_sdl_version=2.26.5
web_imgui_version=1.86
web_recast_version=1.6.0
# Set by web_build_deps to the folder being built into.
web_deps_root=
web_deps_prefix=

web_fetch_sources() {
  local src="$web_deps_root/src" apt="$web_deps_root/apt"
  local tarballs=(
    "libsdl2_${web_sdl_version}+dfsg.orig.tar.gz"
    "imgui_${web_imgui_version}+ds.orig.tar.xz"
    "recastnavigation_${web_recast_version}+dfsg.orig.tar.gz"
  )
  local t missing=0
  for t in "${tarballs[@]}"; do [ -f "$src/$t" ] || missing=1; done
  if [ $missing -eq 1 ]; then
    echo "Fetching the Debian source packages of SDL2, Dear ImGui and Recast/Detour"
    mkdir -p "$src" "$apt/lists/partial" "$apt/cache/archives/partial"
    # A private source list: the system's apt state stays as it is. Bookworm's
    # recastnavigation tarballs are not on the mirror; sid's 1.6.0 ones are.
    printf '%s\n' "deb-src http://deb.debian.org/debian bookworm main" \
      "deb-src http://deb.debian.org/debian sid main" >"$apt/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
      -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    apt-get "${opts[@]}" update -qq >"$apt/update.log" 2>&1 ||
      { cat "$apt/update.log" >&2; echo "apt-get update of the private source list failed" >&2; exit 1; }
    # The recast .dsc is missing on the mirror, so apt reports a failure even
    # though the tarballs arrive; the check below is what counts.
    (cd "$src" && apt-get "${opts[@]}" source --download-only \
      "libsdl2=${web_sdl_version}+dfsg-1" "imgui=${web_imgui_version}+ds-1" \
      "recastnavigation=${web_recast_version}+dfsg-3") >"$apt/source.log" 2>&1 || true
    for t in "${tarballs[@]}"; do
      [ -f "$src/$t" ] || { cat "$apt/source.log" >&2; echo "Could not download $t" >&2; exit 1; }
    done
  fi
  local dirs=("SDL2-${web_sdl_version}" "imgui-${web_imgui_version}" "recastnavigation-${web_recast_version}") i
  for i in 0 1 2; do
    [ -d "$src/${dirs[$i]}" ] || tar xf "$src/${tarballs[$i]}" -C "$src"
  done
}

# web_cmake_lib name source-dir cmake-args...: configure, build and install once.
web_cmake_lib() {
  local name=$1 dir=$2
  shift 2
  local stamp="$web_deps_prefix/.$name"
  [ -f "$stamp" ] && return 0
  echo "Building $name for the browser"
  emcmake cmake -S "$dir" -B "$web_deps_root/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$web_deps_prefix" "$@" >"$web_deps_root/build-$name.log" 2>&1 &&
    cmake --build "$web_deps_root/build-$name" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >>"$web_deps_root/build-$name.log" 2>&1 &&
    cmake --install "$web_deps_root/build-$name" >>"$web_deps_root/build-$name.log" 2>&1 ||
    { echo "Building $name failed; see $web_deps_root/build-$name.log" >&2; exit 1; }
  touch "$stamp"
}

# ImGui has no build system of its own: the core and the SDL2 + OpenGL3
# backends become one static library, with the headers laid out as Debian's
# libimgui-dev has them (imgui.h, backends/imgui_impl_sdl.h).
web_build_imgui() {
  local stamp="$web_deps_prefix/.imgui"
  [ -f "$stamp" ] && return 0
  echo "Building imgui for the browser"
  local src="$web_deps_root/src/imgui-${web_imgui_version}" out="$web_deps_root/build-imgui"
  local inc="$web_deps_prefix/include/imgui"
  mkdir -p "$out" "$inc/backends" "$web_deps_prefix/lib"
  cp "$src"/*.h "$inc/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h \
    "$src"/backends/imgui_impl_opengl3_loader.h "$inc/backends/"
  local objects=() f
  for f in "$src"/imgui.cpp "$src"/imgui_draw.cpp "$src"/imgui_tables.cpp "$src"/imgui_widgets.cpp \
    "$src"/imgui_demo.cpp "$src"/backends/imgui_impl_sdl.cpp "$src"/backends/imgui_impl_opengl3.cpp; do
    local o="$out/$(basename "$f" .cpp).o"
    em++ -O2 -std=c++17 -I"$src" -I"$web_deps_prefix/include/SDL2" -c "$f" -o "$o" &
    objects+=("$o")
  done
  wait
  rm -f "$web_deps_prefix/lib/libimgui.a"
  emar rcs "$web_deps_prefix/lib/libimgui.a" "${objects[@]}" || { echo "Building imgui failed" >&2; exit 1; }
  touch "$stamp"
}

# Header-only libraries come from the system's own packages, each linked into
# an include folder of its own (the whole of /usr/include would bring glibc's
# headers). glcorearb.h holds only the GL prototypes the backend names; its
# calls go through the context's loader as on the desktop. stb's two
# implementations (PNG reading and writing, font rasterising) become a small
# library.
web_system_headers() {
  local inc="$web_deps_prefix/include" d
  mkdir -p "$inc/GL" "$web_deps_prefix/lib"
  for d in glm nlohmann CLI spdlog fmt stb; do
    [ -e "$inc/$d" ] || ln -s "/usr/include/$d" "$inc/$d"
  done
  [ -f "$inc/GL/glcorearb.h" ] || cp /usr/include/GL/glcorearb.h "$inc/GL/"
  if [ ! -f "$web_deps_prefix/.stb" ]; then
    printf '%s\n' "#define STB_IMAGE_IMPLEMENTATION" "#include <stb_image.h>" \
      "#define STB_IMAGE_WRITE_IMPLEMENTATION" "#include <stb_image_write.h>" \
      "#define STB_TRUETYPE_IMPLEMENTATION" "#include <stb_truetype.h>" >"$web_deps_root/stb.c"
    emcc -O2 -I"$inc/stb" -c "$web_deps_root/stb.c" -o "$web_deps_root/stb.o" &&
      emar rcs "$web_deps_prefix/lib/libstb.a" "$web_deps_root/stb.o" ||
      { echo "Building stb failed" >&2; exit 1; }
    touch "$web_deps_prefix/.stb"
  fi
}

# GoogleTest for the test programs run under node, from Debian's sources,
# with the same (WebAssembly) exceptions as the code it tests.
web_build_gtest() {
  web_cmake_lib gtest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON \
    -DCMAKE_CXX_FLAGS=-fwasm-exceptions
}

# Builds every library into $web_deps_root (a fresh folder).
web_build_all_deps() {
  web_fetch_sources
  local src="$web_deps_root/src"
  web_cmake_lib sdl2 "$src/SDL2-${web_sdl_version}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  web_build_imgui
  web_cmake_lib recast "$src/recastnavigation-${web_recast_version}" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  web_system_headers
  web_build_gtest
}

# What decides the build, as text; its hash is the cache key. The recipes are
# taken as bash prints them, so a comment edited here keeps the cache.
web_deps_inputs() {
  echo "sdl $web_sdl_version imgui $web_imgui_version recast $web_recast_version"
  declare -f web_fetch_sources web_cmake_lib web_build_imgui web_system_headers web_build_gtest \
    web_build_all_deps
  emcc -v 2>&1 | grep -v '^ *"/' || true
  dpkg-query -W -f='${Package} ${Version}\n' emscripten binaryen clang-14 lld-14 llvm-14 \
    googletest libstb-dev libgl-dev cmake ninja-build 2>/dev/null || true
}

web_deps_key() { web_deps_inputs | sha256sum | cut -c1-20; }

# Every file and link under an entry's prefix, with the checksums of the files.
web_deps_manifest() {
  (cd "$1" && find prefix \( -type f -o -type l \) -printf '%y %p %l\n' | LC_ALL=C sort &&
    find prefix -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# web_deps_valid entry key: the entry is whole and was built for this key.
web_deps_valid() {
  [ -f "$1/complete" ] && [ -f "$1/manifest" ] && [ "$(cat "$1/complete")" = "$2" ] &&
    web_deps_manifest "$1" | cmp -s - "$1/manifest"
}

web_build_deps() {
  export NODE_PATH=/usr/share/nodejs
  local cache="${DASHERS_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME:?}/.cache}/dashers}/web-deps"
  local key entry
  key=$(web_deps_key)
  entry="$cache/$key"
  mkdir -p "$cache" || { echo "Cannot create the cache folder $cache (DASHERS_CACHE_DIR picks another)" >&2; exit 1; }
  # Held until web.sh ends (its children inherit it): the entry is in use.
  web_deps_lock web_deps_use "$cache/$key.use" -s
  if ! web_deps_valid "$entry" "$key"; then
    # One build per key at a time on the machine; a second web.sh waits for it.
    local lock
    exec {lock}>"$cache/$key.lock"
    if ! flock -n "$lock"; then
      echo "Waiting for another build of the browser's libraries ($entry)"
      flock "$lock"
    fi
    if ! web_deps_valid "$entry" "$key"; then
      if [ -e "$entry" ]; then
        echo "The cached browser libraries in $entry are incomplete or damaged; building them again"
        local old
        old=$(mktemp -d "$cache/.old-$key.XXXXXX")
        mv "$entry" "$old/" && rm -rf "$old"
      fi
      # Under the lock, a build folder of this key is one a killed run left.
      rm -rf "$cache/.build-$key."*
      web_deps_root=$(mktemp -d "$cache/.build-$key.XXXXXX")
      web_deps_prefix="$web_deps_root/prefix"
      echo "Building the browser's libraries once for this machine, into $entry"
      # A failure exits web.sh; its log is kept beside the cache, the half-built folder is not.
      trap 'web_deps_failed' EXIT
      web_build_all_deps
      trap - EXIT
      rm -rf "$web_deps_root/src" "$web_deps_root"/build-* "$web_deps_root"/stb.* "$web_deps_root/apt"
      web_deps_manifest "$web_deps_root" >"$web_deps_root/manifest"
      echo "$key" >"$web_deps_root/complete"
      chmod 755 "$web_deps_root"
      mv -T "$web_deps_root" "$entry"
    fi
    exec {lock}>&-
  fi
  # The clone points at the entry; the toolchain file looks in build/web-deps/prefix.
  if [ "$(readlink build/web-deps/prefix 2>/dev/null)" != "$entry/prefix" ]; then
    rm -rf build/web-deps
    mkdir -p build/web-deps
    ln -s "$entry/prefix" build/web-deps/prefix
  fi
  web_deps_root="$entry"
  web_deps_prefix="$entry/prefix"
  web_deps_prune "$cache" "$key"
}

# web_deps_lock var file mode: opens the lock file into the fd named by var and
# takes flock's lock (-s shared, -x exclusive; -n added: fails when taken). A
# file the pruning removed while this waited is opened anew.
web_deps_lock() {
  local -n fd_of=$1
  local file=$2
  shift 2
  while true; do
    exec {fd_of}>>"$file"
    flock "$@" "$fd_of" || { exec {fd_of}>&-; return 1; }
    [ "$(stat -c %d:%i "$file" 2>/dev/null)" = "$(stat -L -c %d:%i "/dev/fd/$fd_of")" ] && return 0
    exec {fd_of}>&-
  done
}

# web_deps_prune cache key: removes what other keys left in the cache (entries,
# build folders, locks), each only while no run holds its key's use lock.
web_deps_prune() {
  local cache=$1 current=$2 path name key fd old
  local -A keys=()
  for path in "$cache"/* "$cache"/.build-* "$cache"/.old-*; do
    [ -e "$path" ] || continue
    name=${path##*/}
    name=${name#.build-}
    name=${name#.old-}
    key=${name%%.*}
    [[ $key =~ ^[0-9a-f]{20}$ ]] && [ "$key" != "$current" ] && keys[$key]=1
  done
  for key in "${!keys[@]}"; do
    web_deps_lock fd "$cache/$key.use" -n -x || continue
    if [ -e "$cache/$key" ]; then
      echo "Removing the browser's libraries of another build from the cache ($cache/$key)"
      old=$(mktemp -d "$cache/.old-$key.XXXXXX") && mv "$cache/$key" "$old/"
    fi
    rm -rf "$cache/.build-$key."* "$cache/.old-$key."* "$cache/$key.lock" "$cache/$key.use"
    exec {fd}>&-
  done
}

web_deps_failed() {
  [ -n "$web_deps_root" ] && [ -d "$web_deps_root" ] || return 0
  local log
  for log in "$web_deps_root"/*.log "$web_deps_root"/apt/source.log; do
    [ -f "$log" ] && cp "$log" "${web_deps_root%/*}/last-failure-$(basename "$log")"
  done
  rm -rf "$web_deps_root"
}
