#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${QP6_FUZZ_SECONDS:-5}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQP6_FUZZ=ON \
  -DQP6_TESTS=OFF -DQP6_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
shopt -s nullglob
ran=0
for f in build-fuzz/fuzz/*/fuzz_*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  seeds="fuzz/corpus/${name#fuzz_}"
  work="$(mktemp -d)"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "fuzzing $name for ${secs}s"
  ASAN_OPTIONS=detect_leaks=0 "$f" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 "$work" >"$work.log" 2>&1 \
    || { tail -40 "$work.log"; echo "fuzzer $name failed"; exit 1; }
  ran=$((ran + 1))
  rm -rf "$work" "$work.log"
done
echo "fuzzers run: $ran"
