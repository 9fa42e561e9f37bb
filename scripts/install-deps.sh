#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing.
#   scripts/install-deps.sh          the programs, the tests and benchmarks
#   scripts/install-deps.sh --play   only what building the programs needs
#   scripts/install-deps.sh --test   also clang for the sanitizer and fuzz builds, and
#                                    the checkers of the package test
#   scripts/install-deps.sh --web    also emscripten and chromium (and npm when
#                                    the node on the path has none): the browser page
set -euo pipefail
mode="${1:-}"
# What building the programs needs.
pkgs=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev
      console-setup-linux psf-unifont scdoc)
# The tests and benchmarks of the default build, and the Debian package.
if [ "$mode" != "--play" ]; then
  pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev file)
fi
# test.sh: the sanitizer and fuzz builds (clang, and its runtime libraries,
# added below in the version that matches this release's clang), the
# package test's checkers, and the compiler cache its builds use.
if [ "$mode" = "--test" ]; then
  pkgs+=(clang lintian appstream desktop-file-utils man-db ccache)
fi
# web.sh and the browser tests: emscripten builds the page, chromium runs its
# tests, npm installs their driver.
if [ "$mode" = "--web" ]; then
  pkgs+=(emscripten chromium python3)
  command -v npm >/dev/null 2>&1 || pkgs+=(npm)
fi

# (The output is taken whole before it is searched: with pipefail, grep -q
# closing the pipe early would fail the test.)
installed() { [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]; }
available() { [[ "$(apt-cache policy "$1" 2>/dev/null)" =~ Candidate:\ [^\(] ]]; }

# The sanitizer and libFuzzer runtimes of the clang this release installs:
# the release's own meta package when it has one, else the package of
# clang's major version (libclang-rt-N-dev, or libclang-common-N-dev on
# releases that kept the runtimes there).
clang_runtime() {
  if available libclang-rt-dev; then echo libclang-rt-dev; return; fi
  local deps major
  deps="$(apt-cache depends clang 2>/dev/null)" || true
  major="$(sed -n 's/.*Depends: clang-\([0-9][0-9]*\)$/\1/;T;p;q' <<<"$deps")"
  [ -n "$major" ] || return 0
  for p in "libclang-rt-$major-dev" "libclang-common-$major-dev"; do
    if available "$p"; then echo "$p"; return; fi
  done
}

missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
runtime=""
if [ "$mode" = "--test" ]; then
  runtime="$(clang_runtime)"
  if [ -n "$runtime" ] && ! installed "$runtime"; then missing+=("$runtime"); fi
fi
if [ ${#missing[@]} -eq 0 ] && { [ "$mode" != "--test" ] || [ -n "$runtime" ]; }; then
  exit 0
fi

# DEBIAN_FRONTEND is passed through env so that sudo (which drops the
# caller's environment) keeps it: no package may stop to ask a question.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  echo "install-deps: missing Debian packages: ${missing[*]}" >&2
  echo "install-deps: run this script as root, or install sudo, or install them yourself" >&2
  exit 1
fi
# Another apt or dpkg (an unattended upgrade, a second shell) holds the
# package manager's lock: wait for it rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${as_root[@]}" "${apt[@]}" update
if [ "$mode" = "--test" ] && [ -z "$runtime" ]; then
  runtime="$(clang_runtime)"
  [ -n "$runtime" ] || { echo "install-deps: no clang runtime package found for this release" >&2; exit 1; }
  installed "$runtime" || missing+=("$runtime")
fi
[ ${#missing[@]} -gt 0 ] || exit 0
"${as_root[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
