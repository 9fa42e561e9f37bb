// Lighthouse's audit of the page as a player's browser gets it from a
// compressing server (gzip, as README says to serve it): the four scores,
// the largest contentful paint and the share of unused script, for a phone
// (Lighthouse's default) and a desktop. Not a test: it prints figures.
//   node tests/web/audit/audit.mjs     (after scripts/build-web.sh)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.join(process.env.QP6_WEB_BUILD || path.join(here, '../../../build-web'), 'site');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The site, gzipped where the browser takes it (all but the PNGs).
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(site, url.pathname === '/' ? 'index.html' : url.pathname);
    if (!path.resolve(file).startsWith(path.resolve(site)) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    let body = fs.readFileSync(file);
    if (type !== 'image/png' && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const server = await serve();
const url = 'http://127.0.0.1:' + server.address().port + '/';
// Debian's /usr/bin/chromium is a script that may outlive a kill of its
// own process and leave the browser running: the browser itself is
// launched where it is there.
const debianBrowser = '/usr/lib/chromium/chromium';
const chrome = await chromeLauncher.launch({
  chromePath: process.env.CHROME_PATH ||
    (fs.existsSync(debianBrowser) ? debianBrowser : '/usr/bin/chromium'),
  chromeFlags: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  for (const formFactor of ['mobile', 'desktop']) {
    const config = formFactor === 'desktop'
      ? (await import('lighthouse/core/config/desktop-config.js')).default : undefined;
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
    const lhr = result.lhr;
    const scores = Object.values(lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
    const a = lhr.audits;
    const unused = a['unused-javascript'];
    console.log(`${formFactor}: ${scores.join(', ')}; largest contentful paint ` +
      `${a['largest-contentful-paint'].displayValue}, first contentful paint ` +
      `${a['first-contentful-paint'].displayValue}, total blocking time ${a['total-blocking-time'].displayValue}, ` +
      `layout shift ${a['cumulative-layout-shift'].displayValue}; unused script: ` +
      `${unused.details && unused.details.overallSavingsBytes ? Math.round(unused.details.overallSavingsBytes / 1024) + ' KiB' : 'none'}`);
    const shifts = a['layout-shifts'];
    if (shifts && shifts.details && shifts.details.items)
      for (const item of shifts.details.items)
        console.log(`  layout shift ${item.score.toFixed(3)}: ${item.node && item.node.snippet}`);
    for (const c of Object.values(lhr.categories)) {
      const failed = c.auditRefs.filter((r) => r.weight > 0 && a[r.id].score !== null && a[r.id].score < 0.9)
        .map((r) => `${r.id} (${a[r.id].displayValue || Math.round(a[r.id].score * 100)})`);
      if (failed.length) console.log(`  ${c.title} below 90: ${failed.join(', ')}`);
    }
  }
} finally {
  await chrome.kill();
  server.close();
}
