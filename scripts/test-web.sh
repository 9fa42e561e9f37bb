#!/usr/bin/env bash
# The browser tests: installs what is missing (emscripten, chromium, the
# test driver from npm as pinned in tests/web/package-lock.json; never a
# browser download), builds the page, and runs tests/web in Debian's
# chromium against the page served on 127.0.0.1. QP6_WEB_HOST names a native
# build made already, for the page and the tests (see build-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -z "${QP6_WEB_HOST:-}" ] || export QP6_WEB_HOST="$(realpath "$QP6_WEB_HOST")"
scripts/install-deps.sh --web
# Every npm package pinned for the page and its tests must run on the oldest
# node the install script brings (Debian 12's 18): a machine with a newer
# node would otherwise hide a pin that fails there at the first test.
oldest_node=18
node -e '
  const oldest = Number(process.argv[1]);
  let bad = 0;
  for (const file of process.argv.slice(2)) {
    for (const [name, p] of Object.entries(require(file).packages || {})) {
      const want = p.engines && p.engines.node;
      const major = want && /^\s*(?:>=|\^|~)?\s*v?(\d+)/.exec(want);
      if (major && Number(major[1]) > oldest) {
        console.error(`test-web: ${name.replace(/^node_modules\//, "")} (${p.version}) in ${file} needs node ${want}; Debian 12 brings node ${oldest}`);
        bad = 1;
      }
    }
  }
  process.exit(bad);
' "$oldest_node" "$PWD/tests/web/package-lock.json" "$PWD/web/package-lock.json"
scripts/build-web.sh
cd tests/web
# playwright-core downloads no browser; the tests use /usr/bin/chromium
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
# Options every node from Debian 12's 18 on knows (each test has its own
# time limit, in its file). The tests spend most of their time waiting on
# the page, so two files run side by side where node can (20 on, which
# would otherwise run one file a core but one; 18 runs one at a time).
side_by_side=()
if node --help | grep -q -- '--test-concurrency'; then
  side_by_side=(--test-concurrency=2)
fi
node --test "${side_by_side[@]}" --test-reporter=spec ./*.test.js
