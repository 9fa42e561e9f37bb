#!/usr/bin/env bash
# Builds the browser page: first the native tree that generates the fonts
# and the shipped data (build-web/host, or the native build named by
# QP6_WEB_HOST, as test.sh names its own so that nothing is built twice),
# then the programs with emscripten (build-web/wasm), assembled in
# build-web/site/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${QP6_JOBS:-$(nproc)}"
root="$PWD/build-web"
[ -z "${QP6_WEB_HOST:-}" ] || export QP6_WEB_HOST="$(realpath "$QP6_WEB_HOST")"
# what the page bundles from npm, as web/package-lock.json pins it
pinned="$(node -p "require('./web/package-lock.json').packages['node_modules/fflate'].version")"
have="$(node -p "try { require('./web/node_modules/fflate/package.json').version } catch (e) { '' }")"
if [ "$pinned" != "$have" ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
host="${QP6_WEB_HOST:-$root/host}"
if [ -z "${QP6_WEB_HOST:-}" ]; then
  cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DQP6_TESTS=OFF -DQP6_BENCH=OFF >/dev/null
fi
cmake --build "$host" -j"$jobs"
# Debian's emscripten finds its JavaScript tools only through NODE_PATH when
# the node on the path is not Debian's own.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B "$root/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DQP6_HOST_BUILD="$host" -DQP6_SITE_DIR="$root/site" >/dev/null
cmake --build "$root/wasm" -j"$jobs"
echo "The page: $root/site/index.html"
