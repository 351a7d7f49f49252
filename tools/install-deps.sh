#!/usr/bin/env bash
# Installs the Debian packages a command needs, and nothing when all of them
# are present. Sourced by play.sh, test.sh and web.sh: dashers_install_deps
# installs what dashers_packages lists, the game's build and run by default.
# Xvfb gives a headless run its hidden window for a screenshot.
dashers_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libimgui-dev librecast-dev libglm-dev nlohmann-json3-dev
  libspdlog-dev libcli11-dev libstb-dev
  fonts-dejavu-core xvfb
)
# What the tests and benchmarks add (test.sh): GoogleTest, Google Benchmark,
# and Mono for the check of the profile against .NET's own reader.
dashers_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev mono-mcs mono-runtime)

dashers_install_deps() {
  local missing=()
  local pkg
  for pkg in "${dashers_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "Cannot install packages as this user. Run this, then try again:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || { echo "apt-get update failed" >&2; exit 1; }
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" || { echo "apt-get install failed" >&2; exit 1; }
}

# dashers_build preset [cmake --build arguments]: builds, and says nothing when
# there is nothing to build (ninja's own words for that, and its glob check,
# are left out). Honours CMAKE_BUILD_PARALLEL_LEVEL.
dashers_build() {
  local preset=$1
  shift
  cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@" 2>&1 |
    { grep --line-buffered -v -e '^\[0/[0-9]*\] Re-checking globbed directories\.\.\.$' \
      -e '^ninja: no work to do\.$' || true; }
}
