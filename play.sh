#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# game. Arguments go to the game (./play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
source tools/install-deps.sh
dashers_install_deps

cmake --preset release >/dev/null
dashers_build release --target dashers
exec build/release/src/app/dashers "$@"
