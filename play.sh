#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP6_TESTS=OFF -DQP6_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build/game
exec ./quilpap6 "$@"
