#!/usr/bin/env bash
# Installs what is missing, builds the browser page (the game and both
# editors as WebAssembly) into build-web/site/, and serves it on 127.0.0.1.
#   ./web.sh              build, then serve (QP6_WEB_PORT, default 8000)
#   ./web.sh --no-serve   only install and build
set -euo pipefail
cd "$(dirname "$0")"
serve=1
[ "${1:-}" = "--no-serve" ] && serve=0
scripts/install-deps.sh --web
# the browser tests' driver (no browser download: they use Debian's chromium)
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
scripts/build-web.sh
if [ "$serve" = 1 ]; then
  port="${QP6_WEB_PORT:-8000}"
  echo "The Quill Papers 6 in the browser: http://127.0.0.1:$port/"
  exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site "$port"
fi
