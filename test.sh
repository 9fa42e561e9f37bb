#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and
# end-to-end tests, the same tests under ASan and UBSan, a short run of
# each fuzzer, and the browser page's tests in chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
jobs="$(nproc)"
# A hung test fails on its own, after a limit far above any real one (the
# slowest takes under a minute on two slow cores under the sanitizers), and
# cannot eat the whole run's time; a build that registered no test at all
# is a failure, not a pass.
per_test=(--timeout 900 --no-tests=error)
# Every build goes through the compiler cache (installed above): a later run
# compiles only what changed. CMake takes these when it makes a build tree.
# The test programs share a precompiled header, which the cache takes only
# when told to leave its macros and times alone.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP6_TESTS=ON -DQP6_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" "${per_test[@]}"
scripts/test-package.sh   # the .deb: built, installed, run, removed

# The window's CPU share while idle at the menu and at a prompt, on SDL's
# display-less driver: a smoke check with a generous limit (docs/platform.md
# tells how to measure it under a real X server). The three idle side by
# side, each in a folder of its own.
idle=()
for screen in menu prompt held-button; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy scripts/idle-cpu.sh --max 20 \
    --file 'QUILPAP6.CFG=1\r\n0\r\n' --file MYLEVEL.LEV= \
    build/game/quilpap6 "scripts/idle/$screen.script" 3 &
  idle+=($!)
done
for pid in "${idle[@]}"; do wait "$pid"; done

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQP6_SANITIZE=ON -DQP6_TESTS=ON -DQP6_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" "${per_test[@]}"

scripts/fuzz-short.sh

# The page's native half is the release build above.
QP6_WEB_HOST="$PWD/build" scripts/test-web.sh
