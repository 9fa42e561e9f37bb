// The page's figures (not a test: nothing here passes or fails): its weight,
// compressed and not; the time from navigation to the title; the CPU the
// tab takes idling at the menu; and the whole game's replay in the page's
// harness mode against the native headless run.
//   node tests/web/measure.js        (after ./web.sh --no-serve)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const s = require('./support');

function weight() {
  const rows = [];
  const add = (label, files) => {
    let raw = 0, gz = 0;
    for (const f of files) {
      const bytes = fs.readFileSync(path.join(s.site, f));
      raw += bytes.length;
      gz += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    rows.push({ label, raw, gz });
  };
  const data = fs.readdirSync(path.join(s.site, 'data')).map((f) => 'data/' + f);
  const page = fs.readdirSync(s.site).filter((f) => /\.(html|css|webmanifest)$/.test(f) ||
    (/\.js$/.test(f) && !['quilpap6.js', 'tileplan.js', 'pixshop.js', 'setup.js', 'fflate.js', 'sw.js'].includes(f)));
  add('page (' + page.join(', ') + ')', page);
  for (const p of ['quilpap6', 'tileplan', 'pixshop', 'setup']) {
    add(p + '.wasm', [p + '.wasm']);
    add(p + '.js', [p + '.js']);
  }
  add('data', data);
  add('to start the game (page, quilpap6, data)',
    [...page, 'quilpap6.wasm', 'quilpap6.js', ...data]);
  add('everything', [...page, ...data,
    ...['quilpap6', 'tileplan', 'pixshop', 'setup'].flatMap((p) => [p + '.wasm', p + '.js'])]);
  for (const r of rows)
    console.log(`${r.label.padEnd(44)} ${(r.raw / 1024).toFixed(0).padStart(6)} KiB  gzip ${(r.gz / 1024).toFixed(0).padStart(5)} KiB`);
}

function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += Number(f[11]) + Number(f[12]);  // utime + stime
    } catch (e) { /* gone */ }
  }
  return total;
}

function chromiumPids() {
  return fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).filter((d) => {
    try { return fs.readFileSync(`/proc/${d}/cmdline`, 'utf8').includes('chromium'); } catch (e) { return false; }
  });
}

// What the page fetches until the chosen program's first screen (the
// service worker, which fetches the rest afterwards, not counted).
async function fetched(browser, url, program) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const files = [];
  page.on('response', async (r) => {
    try { files.push([new URL(r.url()).pathname, (await r.body()).length]); } catch (e) { /* none */ }
  });
  await page.goto(url + (program ? '?program=' + program : ''));
  await s.waitFor(page, () => window.qp6 && qp6.frames > 0, null, 20000);
  await page.waitForTimeout(500);
  const programs = [...new Set(files.map(([f]) => f).filter((f) => /(quilpap6|tileplan|pixshop|setup)\.wasm$/.test(f)))];
  const kib = files.reduce((a, [, n]) => a + n, 0) / 1024;
  console.log(`?program=${program || '(none)'}: ${files.length} files, ${kib.toFixed(0)} KiB ` +
    `(uncompressed) to its first screen; programs fetched: ${programs.join(' ')}`);
  await context.close();
}

async function main() {
  weight();
  const fixtures = s.scratch('measure');
  const server = await s.serve(fixtures);
  const browser = await s.launch();
  try {
    for (const p of [null, 'tileplan', 'pixshop']) await fetched(browser, server.url, p);
    const { context, page } = await s.openPage(browser, server.url);
    await s.waitForText(page, 'OWL presents', 20000);
    const title = await page.evaluate(() => ({ first: qp6.firstFrameMs, now: performance.now() }));
    console.log(`first frame (the title's fade starting) ${title.first.toFixed(0)} ms after navigation; ` +
      `the title's logo drawn by ${title.now.toFixed(0)} ms`);
    await s.waitForText(page, 'Play Quill Papers 6', 20000);
    await page.waitForTimeout(1000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
      .map((m) => [m.name, m.value]));
    const pids = chromiumPids();
    const seconds = 10;
    const m0 = await metric();
    const t0 = cpuTicks(pids);
    await page.waitForTimeout(seconds * 1000);
    const m1 = await metric();
    const t1 = cpuTicks(pids);
    const hz = 100;  // USER_HZ
    console.log(`idle at the menu for ${seconds} s: the page's main thread busy ` +
      `${((m1.TaskDuration - m0.TaskDuration) / seconds * 100).toFixed(2)}% of a core; ` +
      `all chromium processes ${((t1 - t0) / hz / seconds * 100).toFixed(2)}% of a core`);
    await context.close();

    const script = s.wholeGameScript();
    fs.writeFileSync(path.join(fixtures, 'game.txt'), script);
    const runs = 5;
    let nativeBest = Infinity, pageBest = Infinity;
    for (let i = 0; i < runs; i++) nativeBest = Math.min(nativeBest, s.runNative('quilpap6', script).elapsedMs);
    for (let i = 0; i < runs; i++) {
      const p = await s.openPage(browser, server.url + '?script=fixtures/game.txt');
      await s.waitFor(p.page, () => window.qp6 && qp6.state === 'done', null, 120000);
      pageBest = Math.min(pageBest, await p.page.evaluate(() => qp6.harness.elapsedMs));
      await p.context.close();
    }
    console.log(`whole game replay, best of ${runs}: page ${pageBest.toFixed(0)} ms (from the module's ` +
      `start to its exit), native headless ${nativeBest.toFixed(0)} ms (the whole process): ` +
      `the page takes ${(pageBest / nativeBest).toFixed(1)} times as long`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
