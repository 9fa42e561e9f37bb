#!/usr/bin/env bash
# Lighthouse's audit of the page (its figures, not a test): installs
# Lighthouse from npm as tests/web/audit/package-lock.json pins it (no
# browser download; Debian's chromium runs it), builds the page and audits it
# served compressed, for a phone and a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
scripts/build-web.sh
cd tests/web/audit
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node audit.mjs
