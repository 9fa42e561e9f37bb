// The page's figures (not a test: nothing here passes or fails): its weight,
// compressed and not; the time from navigation to the title; the CPU the
// tab takes idling at the menu and in a level; its memory across program
// switches; and the whole game's replay in the page's harness mode against
// the native headless run.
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
    (/\.js$/.test(f) && !['quilpap6.js', 'tileplan.js', 'pixshop.js', 'setup.js', 'check.js', 'fflate.js', 'sw.js'].includes(f)));
  add('page (' + page.join(', ') + ')', page);
  for (const p of ['quilpap6', 'tileplan', 'pixshop', 'setup', 'check']) {
    add(p + '.wasm', [p + '.wasm']);
    add(p + '.js', [p + '.js']);
  }
  add('data', data);
  add('to start the game (page, quilpap6, data)',
    [...page, 'quilpap6.wasm', 'quilpap6.js', ...data]);
  add('everything', [...page, ...data,
    ...['quilpap6', 'tileplan', 'pixshop', 'setup', 'check'].flatMap((p) => [p + '.wasm', p + '.js'])]);
  for (const r of rows)
    console.log(`${r.label.padEnd(44)} ${(r.raw / 1024).toFixed(0).padStart(6)} KiB  gzip ${(r.gz / 1024).toFixed(0).padStart(5)} KiB`);
}

// The CPU time (s) of each of this browser's processes, as the browser
// tells it (other chromiums on the machine are not counted).
async function processTimes(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return new Map(processInfo.map((p) => [p.type + ' ' + p.id, p.cpuTime]));
}

// The seconds spent between two readings by the processes in both.
function secondsBetween(t0, t1) {
  let total = 0;
  for (const [id, t] of t1) if (t0.has(id)) total += t - t0.get(id);
  return total;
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
  const programs = [...new Set(files.map(([f]) => f).filter((f) => /(quilpap6|tileplan|pixshop|setup|check)\.wasm$/.test(f)))];
  const kib = files.reduce((a, [, n]) => a + n, 0) / 1024;
  console.log(`?program=${program || '(none)'}: ${files.length} files, ${kib.toFixed(0)} KiB ` +
    `(uncompressed) to its first screen; programs fetched: ${programs.join(' ')}`);
  await context.close();
}

// The CPU the tab takes over 10 s as it is: the page's main thread (the
// time its tasks ran) and all the browser's processes together.
async function idle(browser, context, page, label) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const seconds = 10;
  const m0 = await metric();
  const t0 = await processTimes(browser);
  await page.waitForTimeout(seconds * 1000);
  const m1 = await metric();
  const t1 = await processTimes(browser);
  console.log(`${label} for ${seconds} s: the page's main thread busy ` +
    `${((m1.TaskDuration - m0.TaskDuration) / seconds * 100).toFixed(2)}% of a core; ` +
    `all the browser's processes ${(secondsBetween(t0, t1) / seconds * 100).toFixed(2)}% of a core`);
  await cdp.detach();
}

// The page's renderer memory (resident, MiB) across program switches: the
// game runs SETUP (Run Setup, two answers, back) and then TILEPLAN and the
// game are chosen in turn, `rounds` times each.
async function switches(browser, url, rounds) {
  const { context, page } = await s.openPage(browser, url);
  const cdp = await context.newCDPSession(page);
  const rss = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const b = await browser.newBrowserCDPSession();
    const { processInfo } = await b.send('SystemInfo.getProcessInfo');
    await b.detach();
    // the page's renderer is the largest (the others: the service worker's, a spare)
    return Math.max(...processInfo.filter((p) => p.type === 'renderer').map((p) => {
      try {
        return Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${p.id}/status`, 'utf8'))[1]) / 1024;
      } catch (e) { return 0; }
    }));
  };
  const press = async (list) => {
    for (const k of list) { await page.keyboard.press(k); await page.waitForTimeout(80); }
  };
  await s.waitForText(page, 'Play Quill Papers 6', 20000);
  await page.locator('#screen').focus();
  const before = await rss();
  let most = before;
  for (let i = 0; i < rounds; i++) {
    await press(['r']);
    await s.waitForText(page, 'THE QUILL PAPERS 6 - SETUP', 20000);
    most = Math.max(most, await rss());
    await press(['n', 'n']);
    await s.waitForText(page, 'Settings saved to QUILPAP6.CFG.', 20000);
    await press(['x']);
    await s.waitForText(page, 'Play Quill Papers 6', 20000);
  }
  const afterSetup = await rss();
  for (let i = 0; i < rounds; i++) {
    await page.click('button[data-program=tileplan]');
    await s.waitForText(page, 'Choose an option:', 20000);
    await page.click('button[data-program=quilpap6]');
    await s.waitForText(page, 'Play Quill Papers 6', 20000);
    most = Math.max(most, await rss());
  }
  const after = await rss();
  console.log(`the page's renderer: ${before.toFixed(0)} MiB at the menu, ${afterSetup.toFixed(0)} MiB after ` +
    `${rounds} runs of SETUP, ${after.toFixed(0)} MiB after ${rounds} switches to TILEPLAN and back; ` +
    `${most.toFixed(0)} MiB at most`);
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
    await idle(browser, context, page, 'idle at the menu');
    // a level with its tune playing, no key pressed
    await page.locator('#screen').focus();
    await page.keyboard.press('u');
    await s.waitForText(page, 'DOCKING .LEV', 20000);
    for (const k of 'DOCKING') await page.keyboard.press(k);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(3000);
    await idle(browser, context, page, 'in a level, no key');
    await context.close();
    await switches(browser, server.url, 8);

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
