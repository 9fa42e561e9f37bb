#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly on a copy of
# its seeds. Runs exactly the targets this build defines (the list CMake
# writes to build-fuzz/fuzz/fuzz_targets.txt, not whatever binaries an older
# build left), one a core at a time, and fails if any target is missing its
# binary or its seeds, if one finds a fault, or if none ran at all.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
secs="${QP6_FUZZ_SECONDS:-5}"
jobs="${QP6_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQP6_FUZZ=ON \
  -DQP6_TESTS=OFF -DQP6_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target qp6_fuzzers

manifest="build-fuzz/fuzz/fuzz_targets.txt"
[ -s "$manifest" ] || { echo "fuzz-short: no fuzz targets listed in $manifest" >&2; exit 1; }

# Everything a run makes (work corpora, logs, the targets' own scratch
# folders, which they put under TMPDIR) lives in one folder, removed on any
# exit.
work="$(mktemp -d "${TMPDIR:-/tmp}/qp6-fuzz-short-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"

# A fault's input is kept in the build folder, to be run again by hand.
artifacts="$root/build-fuzz/artifacts"
mkdir -p "$artifacts"

# One target on a copy of its seeds; the outcome ("ok", "fault" or "no
# run") goes to $work/NAME.outcome.
fuzz_one() {
  local name="$1" path="$2" corpus="$work/$1" outcome=ok
  mkdir -p "$corpus"
  cp -r "$root/fuzz/corpus/${name#fuzz_}"/. "$corpus"/
  if ! (cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$path" -max_total_time="$secs" -timeout=25 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1); then
    outcome=fault
  elif ! grep -q "^Done [0-9]* runs" "$work/$name.log"; then
    outcome="no run"
  fi
  echo "$outcome" >"$work/$name.outcome"
}

# The targets run side by side, one a core (each fuzzer is one thread), each
# for its full time.
names=()
while read -r name path; do
  [ -n "$name" ] || continue
  [ -x "$path" ] || { echo "fuzz-short: $name was not built ($path)" >&2; exit 1; }
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && [ -n "$(ls -A "$seeds")" ] || { echo "fuzz-short: $name has no seeds in $seeds" >&2; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for ${secs}s"
  fuzz_one "$name" "$path" &
  names+=("$name")
done < "$manifest"
wait

ran=0
for name in "${names[@]}"; do
  outcome="$(cat "$work/$name.outcome" 2>/dev/null || echo "no run")"
  case "$outcome" in
    ok) ran=$((ran + 1)) ;;
    fault)
      tail -40 "$work/$name.log"
      for input in "$artifacts/$name"-*; do
        [ -f "$input" ] && echo "input kept: $input"
      done
      echo "fuzz-short: $name found a fault" >&2
      exit 1 ;;
    *)
      tail -20 "$work/$name.log" 2>/dev/null || true
      echo "fuzz-short: $name did not run" >&2
      exit 1 ;;
  esac
done
[ "$ran" -gt 0 ] || { echo "fuzz-short: no fuzzer ran" >&2; exit 1; }
echo "fuzzers run: $ran"
