// What the browser tests share: the page served on 127.0.0.1 (with the
// tests' own files under /fixtures/), Debian's chromium through
// playwright-core, native headless runs of the same programs for the
// expected results, and PNG decoding to compare pictures by their pixels.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync, execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { test: nodeTest, before, after } = require('node:test');

const root = path.resolve(__dirname, '../..');
const webBuild = process.env.QP6_WEB_BUILD || path.join(root, 'build-web');
const site = path.join(webBuild, 'site');
// The native build beside the page (scripts/build-web.sh: QP6_WEB_HOST or build-web/host).
const hostGame = path.join(process.env.QP6_WEB_HOST || path.join(webBuild, 'host'), 'game');

// ------------------------------------------------------------- server --

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json',
};

// Serves the page and, under /fixtures/, the files of fixtures (a directory).
function serve(fixtures) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    if (url.pathname.startsWith('/fixtures/')) file = path.join(fixtures, url.pathname.slice(10));
    else file = path.join(site, url.pathname === '/' ? 'index.html' : url.pathname);
    const base = url.pathname.startsWith('/fixtures/') ? fixtures : site;
    if (!path.resolve(file).startsWith(path.resolve(base)) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: 'http://127.0.0.1:' + server.address().port + '/', close: () => server.close() });
    });
  });
}

// ------------------------------------------------------------ browser --

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (fs.existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// A page of its own context (so its own IndexedDB), logging its errors.
async function openPage(browser, url, viewport) {
  const context = await browser.newContext({ viewport: viewport || { width: 1024, height: 768 },
    acceptDownloads: true });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('page console: ' + m.text()); });
  await page.goto(url);
  return { context, page };
}

async function waitFor(page, fn, arg, timeout) {
  await page.waitForFunction(fn, arg, { timeout: timeout || 20000, polling: 50 });
}

// Waits until the screen's text shows `text`.
async function waitForText(page, text, timeout) {
  await waitFor(page, (t) => window.qp6 && qp6.screenText().includes(t), text, timeout);
}

// Waits until the page shows the picture (an RGB PNG's pixels), or fails
// telling how many pixels differ at the end.
async function waitForPicture(page, png, timeout) {
  const expected = Array.from(decodePng(png).rgb);
  try {
    await waitFor(page, (exp) => {
      const f = qp6.frame();
      if (!f || f.width * f.height * 3 !== exp.length) return false;
      for (let i = 0, j = 0; i < exp.length; i += 3, j += 4)
        if (f.rgba[j] !== exp[i] || f.rgba[j + 1] !== exp[i + 1] || f.rgba[j + 2] !== exp[i + 2])
          return false;
      return true;
    }, expected, timeout);
  } catch (e) {
    const f = await page.evaluate(() => qp6.frame());
    let differ = 0;
    if (f) for (let i = 0, j = 0; i < expected.length; i += 3, j += 4)
      if (f.rgba[j] !== expected[i] || f.rgba[j + 1] !== expected[i + 1] || f.rgba[j + 2] !== expected[i + 2]) differ++;
    let box = '';
    if (f) {
      let x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
      for (let p = 0; p < f.width * f.height; p++) {
        const i = p * 3, j = p * 4;
        if (f.rgba[j] !== expected[i] || f.rgba[j + 1] !== expected[i + 1] || f.rgba[j + 2] !== expected[i + 2]) {
          const x = p % f.width, y = Math.floor(p / f.width);
          x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
        }
      }
      box = ' in (' + x0 + ',' + y0 + ')-(' + x1 + ',' + y1 + ')';
    }
    throw new Error('the page never showed the expected picture: ' +
      (f ? differ + ' of ' + f.width * f.height + ' pixels differ' + box : 'no frame'));
  }
}

// ------------------------------------------------------------ native --

function scratch(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'qp6-web-' + prefix + '-'));
}

// The shipped files as the page has them: the game directory without its
// programs.
const shippedFiles = JSON.parse(fs.readFileSync(path.join(site, 'data', 'files.json'), 'utf8'));

// Runs a native program headless in a copy of the game directory, as the
// page's harness mode does. files: extra files for its directory.
function runNative(program, script, opts) {
  opts = opts || {};
  const dir = scratch('native');
  const run = path.join(dir, 'run');
  fs.mkdirSync(run);
  for (const f of shippedFiles) fs.copyFileSync(path.join(hostGame, f), path.join(run, f));
  for (const [name, bytes] of Object.entries(opts.files || {})) fs.writeFileSync(path.join(run, name), bytes);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  fs.mkdirSync(path.join(dir, 'config'));
  const env = Object.assign({}, process.env, {
    QP6_DISPLAY: 'headless', QP6_SCRIPT: path.join(dir, 'script.txt'),
    QP6_TRACE: path.join(dir, 'trace.txt'), QP6_SNAPSHOTS: path.join(dir, 'snaps'),
    XDG_CONFIG_HOME: path.join(dir, 'config'),
  }, opts.env || {});
  const started = process.hrtime.bigint();
  const r = spawnSync(path.join(hostGame, program), opts.args || [], { cwd: run, env });
  const elapsedMs = Number(process.hrtime.bigint() - started) / 1e6;
  const snap = (name) => fs.readFileSync(path.join(dir, 'snaps', name));
  const file = (name) => fs.readFileSync(path.join(run, name));
  let trace = '';
  try { trace = fs.readFileSync(path.join(dir, 'trace.txt'), 'utf8'); } catch (e) { /* none */ }
  return { status: r.status, stderr: String(r.stderr), trace, snap, file, dir, elapsedMs };
}

// The solver's script for the whole game, written in the game directory.
function wholeGameScript() {
  const dir = scratch('solve');
  for (const f of shippedFiles) fs.copyFileSync(path.join(hostGame, f), path.join(dir, f));
  execFileSync(path.join(hostGame, 'qp6'), ['solve-game', '--script', 'game.txt'], { cwd: dir });
  return fs.readFileSync(path.join(dir, 'game.txt'), 'utf8');
}

// --------------------------------------------------------------- PNG --

// The pixels of an 8-bit RGB PNG without interlacing (what the harness
// writes): {width, height, rgb}.
function decodePng(bytes) {
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < bytes.length) {
    const len = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[9] !== 2 || data[12] !== 0) throw new Error('not an 8-bit RGB PNG');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rgb[y * stride + x] = v & 0xFF;
    }
  }
  return { width, height, rgb };
}

// A test with its own time limit: Debian's node 18 has no --test-timeout.
function test(name, fn) {
  return nodeTest(name, { timeout: 300000 }, fn);
}

// The page served from a scratch folder of fixtures, and one browser, for
// every test of a file: { server, browser }, set before its first test.
function servedPage() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serve(scratch('fixtures'));
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) shared.server.close();
  });
  return shared;
}

module.exports = {
  test, servedPage, serve, launch, openPage, waitFor, waitForText, waitForPicture, runNative, wholeGameScript,
  decodePng, scratch, site, hostGame, shippedFiles,
};
