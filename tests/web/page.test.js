// The page in a real browser (Debian's chromium): the whole game replayed
// in the page's harness mode against the native headless run, real keys and
// clicks, the player's files in IndexedDB, and the speaker's notes reaching
// the audio graph.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test: nodeTest, before, after } = require('node:test');

// A hung test fails on its own (each takes well under a minute). Per test,
// as Debian's node 18 has no --test-timeout.
const test = (name, fn) => nodeTest(name, { timeout: 300000 }, fn);
const s = require('./support');
const { storedNames } = require('./steps');

let server, browser, fixtures;

before(async () => {
  fixtures = s.scratch('fixtures');
  server = await s.serve(fixtures);
  browser = await s.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

function fixture(name, text) {
  fs.writeFileSync(path.join(fixtures, name), text);
  return 'fixtures/' + name;
}

const fromBase64 = (b) => Buffer.from(b, 'base64');

// A level with the start on the left of the floor and the exit on its right.
const startLevel = [
  ...Array(7).fill('#                  #'),
  '#m                e#',
  '####################',
  '',
].join('\r\n') + '\r\n';

test('the page ships every file of the game directory but the programs', () => {
  const programs = ['quilpap6', 'tileplan', 'pixshop', 'setup', 'qp6'];
  const staged = fs.readdirSync(s.hostGame).filter((n) =>
    fs.statSync(path.join(s.hostGame, n)).isFile() && !programs.includes(n) &&
    !/^(Makefile|cmake_install\.cmake|CTestTestfile\.cmake)$/.test(n));
  assert.deepEqual([...s.shippedFiles].sort(), staged.sort());
});

test('the whole game replays in the page as it does natively, snapshot and trace alike', async (t) => {
  const script = s.wholeGameScript();
  const native = s.runNative('quilpap6', script);
  assert.match(native.snap('final.txt').toString(), /You Win!/);
  const { context, page } = await s.openPage(browser, server.url + '?script=' + fixture('game.txt', script));
  await s.waitFor(page, () => window.qp6 && qp6.state === 'done', null, 120000);
  const h = await page.evaluate(() => qp6.harness);
  await context.close();
  assert.equal(h.status, native.status, 'exit status');
  const names = Object.keys(h.snapshots).sort();
  assert.deepEqual(names, ['final.attr', 'final.txt']);
  for (const name of names)
    assert.ok(fromBase64(h.snapshots[name]).equals(native.snap(name)), name + ' differs');
  assert.equal(h.trace, native.trace, 'trace');
  t.diagnostic('whole game: page ' + h.elapsedMs.toFixed(0) + ' ms, native process ' +
    native.elapsedMs.toFixed(0) + ' ms');
});

// The native snapshots of the steps the page is taken through by hand;
// each step is given time to finish its walk.
const nativeScript = [
    'polls 1', 'mouse 320 120', 'down left', 'wait 60', 'up left', 'wait 3500', 'snap map',
    'key Left', 'wait 1500', 'snap left',
    'key Left', 'key Left', 'key Left', 'key Left', 'wait 3000',
    'key Up', 'wait 3000', 'snap level', 'key Right', 'wait 1500', 'snap moved', 'quit', '',
].join('\n');

function nativeSteps() {
  return s.runNative('quilpap6', nativeScript);
}

test('a script with graphics snapshots: the same indices, palette and text grid, and PNGs of the same pixels', async () => {
  const script = nativeScript;
  const native = s.runNative('quilpap6', script, { env: { QP6_CLOCK: '09:30:00' } });
  const { context, page } = await s.openPage(browser,
    server.url + '?script=' + fixture('steps.txt', script) + '&clock=09:30:00');
  await s.waitFor(page, () => window.qp6 && qp6.state === 'done', null, 60000);
  const h = await page.evaluate(() => qp6.harness);
  await context.close();
  assert.equal(h.status, native.status);
  assert.equal(h.trace, native.trace, 'trace');
  const names = Object.keys(h.snapshots).sort();
  assert.deepEqual(names, fs.readdirSync(path.join(native.dir, 'snaps')).sort());
  for (const name of names) {
    const mine = fromBase64(h.snapshots[name]);
    if (name.endsWith('.png')) {
      const a = s.decodePng(mine), b = s.decodePng(native.snap(name));
      assert.deepEqual([a.width, a.height], [b.width, b.height], name);
      assert.ok(a.rgb.equals(b.rgb), name + ': the pixels differ');
    } else {
      assert.ok(mine.equals(native.snap(name)), name + ' differs');
    }
  }
});

test('real input: a click on a menu button, keys move the figure on the map and in a level, the map tune reaches the audio graph', async (t) => {
  const native = nativeSteps();
  const lines = native.trace.split('\n');
  const onMap = lines.slice(lines.findIndex((l) => / mode graphics/.test(l)));
  const tune = onMap.slice(0, onMap.findIndex((l) => / tone /.test(l)))
    .filter((l) => / note /.test(l)).map((l) => Number(l.split(' ')[2]));
  assert.ok(tune.length >= 3, 'the native run plays the map tune: ' + tune);

  const { context, page } = await s.openPage(browser, server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  t.diagnostic('first frame ' + (await page.evaluate(() => qp6.firstFrameMs)).toFixed(0) +
    ' ms after navigation');
  // the menu shows the driver's pointer: the page's own cursor is hidden
  await s.waitFor(page, () => document.getElementById('screen').style.cursor === 'none', null);
  // a click on "Play Quill Papers 6" (the first gesture: the audio starts)
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.6);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  await s.waitForPicture(page, native.snap('map.png'));
  assert.match(await page.title(), /^The Quill Papers 6 - Map \(0 of 12 done\)/,
    'the page\'s title says where the player is');
  assert.equal(await page.evaluate(() => document.getElementById('screen').style.cursor), 'default',
    'the map hides the driver\'s pointer: the page\'s cursor is back');
  // A note whose time has passed when a starved page wakes is skipped, not
  // played late, so a loaded machine may give the graph fewer notes: what
  // it hears must be the native tune's notes in their order, a few at least.
  const least = Math.min(3, tune.length);
  await s.waitFor(page, (n) => qp6.audioTrace.filter((e) => e.hz > 0).length >= n, least);
  const heard = await page.evaluate(() => qp6.audioTrace.filter((e) => e.hz > 0).map((e) => e.hz));
  const played = tune.concat(tune, tune);  // the tune starts again when it ends
  let at = 0;
  for (const hz of heard.slice(0, tune.length)) {
    while (at < played.length && played[at] !== hz) at++;
    assert.ok(at < played.length, 'the notes given to the audio graph: ' + heard + ' against ' + tune);
    at++;
  }

  await page.keyboard.press('ArrowLeft');
  await s.waitForPicture(page, native.snap('left.png'));
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(1500);
  await page.keyboard.press('ArrowUp');
  await s.waitForPicture(page, native.snap('level.png'));
  assert.match(await page.title(), /^The Quill Papers 6 - Level \d+: \S/, 'and names the level');
  await page.keyboard.press('ArrowRight');
  await s.waitForPicture(page, native.snap('moved.png'));
  await context.close();
});

test('?record: the session downloads as a script when the game ends, and the script replays natively headless to the screens the page showed', async () => {
  const native = nativeSteps();
  const { context, page } = await s.openPage(browser, server.url + '?record');
  await s.waitForText(page, 'Play Quill Papers 6');
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.6);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  await s.waitForPicture(page, native.snap('map.png'));
  for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(3000);
  await page.keyboard.press('ArrowUp');
  await s.waitForPicture(page, native.snap('level.png'));
  await page.keyboard.press('ArrowRight');
  await s.waitForPicture(page, native.snap('moved.png'));
  // Q leaves the level for the menu, Esc there ends the game
  await page.keyboard.press('q');
  await s.waitForText(page, 'Play Quill Papers 6');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Escape')]);
  assert.match(download.suggestedFilename(), /^qp6-quilpap6-\d{8}-\d{6}\.txt$/);
  const script = fs.readFileSync(await download.path(), 'utf8');
  assert.equal(script, await page.evaluate(() => qp6.recording));
  await context.close();

  const events = script.split('\n').filter((l) => l && !/^(#|wait )/.test(l));
  assert.deepEqual(events.slice(1), ['down left', 'up left', 'key Left', 'key Left', 'key Left',
    'key Left', 'key Left', 'key Up', 'key Right', 'key q', 'key Esc'], script);
  assert.match(events[0], /^mouse \d+ \d+$/);
  const whole = s.runNative('quilpap6', script);
  assert.equal(whole.status, 0, 'the replay ends with the game\'s own Esc, not the idle limit');
  assert.match(whole.snap('final.txt').toString(), /Thank you for playing/);
  // up to the moment before q: the level after the move, as the page showed
  // it (the exit blinks, so a snapshot every 100 ms for two seconds)
  const lines = script.split('\n');
  const snaps = Array.from({ length: 20 }, (_, i) => ['wait 100', 'snap m' + i]).flat();
  const cut = [...lines.slice(0, lines.indexOf('key q')), ...snaps, 'quit', ''].join('\n');
  const replay = s.runNative('quilpap6', cut);
  const shown = s.decodePng(native.snap('moved.png')).rgb;
  assert.ok(snaps.filter((l) => l.startsWith('snap ')).some((l) =>
    s.decodePng(replay.snap(l.slice(5) + '.png')).rgb.equals(shown)),
  'the replay reaches the level after the move that the page showed');
});

// Presses keys one by one, giving the program a moment for each.
async function keys(page, list) {
  for (const k of list) {
    await page.keyboard.press(k);
    await page.waitForTimeout(80);
  }
}

// A file's bytes as the page's storage holds them in IndexedDB (run in
// the page).
function storedFile(filePath) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/home/game');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(filePath);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  });
}

async function downloadBytes(page, name) {
  await page.locator('#files summary').click();
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#file-list a[data-file="' + name + '"]').click(),
  ]);
  return fs.readFileSync(await download.path());
}

test('the player\'s files: upload, a level saved in TILEPLAN survives a reload and plays in the game, download', async () => {
  const native = s.runNative('tileplan', [
    'key L', 'polls 1', 'type START', 'key Enter', 'wait 500', 'key Esc', 'polls 1', 'key S',
    'polls 1', 'type WEB', 'key Enter', 'wait 500', 'key E', '',
  ].join('\n'), { files: { 'START.LEV': startLevel } });
  const saved = native.file('WEB.LEV');
  const game = s.runNative('quilpap6', [
    'polls 1', 'key u', 'polls 1', 'type WEB', 'key Enter', 'wait 3000', 'snap level',
    'key Right', 'wait 1500', 'snap moved', 'quit', '',
  ].join('\n'), { files: { 'START.LEV': startLevel, 'WEB.LEV': saved } });

  const { context, page } = await s.openPage(browser, server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  await page.setInputFiles('#upload', { name: 'start.lev', mimeType: 'application/octet-stream',
    buffer: Buffer.from(startLevel) });
  await page.locator('#file-list a[data-file="START.LEV"]').waitFor({ state: 'attached' });

  await page.locator('button[data-program="tileplan"]').click();
  await s.waitForText(page, 'Choose an option:');
  assert.match(await page.evaluate(() => qp6.screenText()), /START {3}\.LEV/);
  await page.locator('#screen').focus();
  await keys(page, ['L']);
  await s.waitForText(page, 'Enter filename (no extension):');
  await keys(page, ['S', 'T', 'A', 'R', 'T', 'Enter']);
  await s.waitFor(page, () => { const f = qp6.frame(); return f && f.width === 320; }, null);
  await keys(page, ['Escape']);
  await s.waitForText(page, 'Choose an option:');
  await keys(page, ['S']);
  await s.waitForText(page, 'Please enter a filename (no extension):');
  await keys(page, ['W', 'E', 'B', 'Enter']);
  // back at the menu, which lists the new file: the save is in IndexedDB
  // already, before the program went on
  await s.waitFor(page, () => /WEB {5}\.LEV/.test(qp6.screenText()) &&
    qp6.screenText().includes('Choose an option:'), null);
  const stored = await page.evaluate(storedFile, '/home/game/WEB.LEV');
  assert.ok(stored && Buffer.from(stored).equals(saved), 'WEB.LEV in IndexedDB when the menu came back');
  await keys(page, ['E']);
  await s.waitFor(page, () => qp6.state === 'ended', null);
  assert.ok((await downloadBytes(page, 'WEB.LEV')).equals(saved),
    'the download is what TILEPLAN wrote (as the native TILEPLAN writes it)');

  await page.reload();
  await s.waitForText(page, 'Play Quill Papers 6');
  await page.locator('#screen').focus();
  await keys(page, ['u']);
  await s.waitForText(page, 'WEB     .LEV');
  assert.match(await page.evaluate(() => qp6.screenText()), /START {3}\.LEV/, 'the upload is listed');
  assert.match(await page.evaluate(() => qp6.screenText()), /DOCKING \.LEV/,
    'the example levels came with the first start');
  await keys(page, ['W', 'E', 'B', 'Enter']);
  await s.waitForPicture(page, game.snap('level.png'));
  await keys(page, ['ArrowRight']);
  await s.waitForPicture(page, game.snap('moved.png'));
  await context.close();
});

test('Run Setup runs SETUP in the page, and the game comes back with its new settings file', async () => {
  const { context, page } = await s.openPage(browser, server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  await page.locator('#screen').focus();
  await keys(page, ['r']);
  await s.waitForText(page, 'THE QUILL PAPERS 6 - SETUP');
  await keys(page, ['n', 'n']);
  await s.waitForText(page, 'Settings saved to QUILPAP6.CFG.');
  await keys(page, ['x']);
  await s.waitForText(page, 'Play Quill Papers 6');
  assert.equal((await downloadBytes(page, 'QUILPAP6.CFG')).toString(), '2\r\n0\r\n');
  await page.reload();
  await s.waitForText(page, 'Play Quill Papers 6');
  assert.equal((await downloadBytes(page, 'QUILPAP6.CFG')).toString(), '2\r\n0\r\n',
    'the settings survive a reload');
  await context.close();
});

// Where the middle of TILEPLAN's cell (c, r) is on the page.
async function cellOnScreen(page, c, r) {
  const box = await page.locator('#screen').boundingBox();
  return [box.x + box.width * (16 * (c - 1) + 8) / 320, box.y + box.height * (20 * (r - 1) + 10) / 200];
}

test('F5 in TILEPLAN plays the level in the game in the page, and the editing screen comes back as it was', async () => {
  const { context, page } = await s.openPage(browser, server.url + '?program=tileplan');
  await s.waitForText(page, 'Choose an option:');
  await page.locator('#screen').focus();
  await keys(page, ['L']);
  await s.waitForText(page, 'Enter filename (no extension):');
  await keys(page, ['D', 'O', 'C', 'K', 'I', 'N', 'G', 'Enter']);
  await s.waitForText(page, 'Click for menu');
  await page.mouse.move(...await cellOnScreen(page, 10, 5));
  await page.waitForTimeout(500);
  // the editing screen as the page shows it, the pointer included
  const before = await page.evaluate(() => Array.from(qp6.frame().rgba));
  await keys(page, ['F5']);
  // the game's status bar, under the level it was handed
  await s.waitForText(page, 'Disks:', 30000);
  const during = await page.evaluate(storedNames);
  assert.ok(during.some((n) => /^~PLAY\d+\.LEV$/.test(n)), 'the level handed over: ' + during);
  await keys(page, ['q']);
  await s.waitFor(page, (b) => {
    const f = qp6.frame();
    return f && f.rgba.length === b.length && f.rgba.every((v, i) => v === b[i]);
  }, before);
  // the removal reaches IndexedDB at the program's next sync
  let left = [];
  for (let tries = 0; tries < 50; tries++) {
    left = await page.evaluate(storedNames);
    if (!left.some((n) => n.startsWith('~'))) break;
    await page.waitForTimeout(100);
  }
  assert.ok(!left.some((n) => n.startsWith('~')), 'nothing left behind: ' + left);
  // still saved: leaving asks nothing
  await keys(page, ['Escape']);
  await s.waitForText(page, 'Choose an option:');
  assert.doesNotMatch(await page.evaluate(() => qp6.screenText()), /~PLAY/);
  await keys(page, ['E']);
  await s.waitFor(page, () => qp6.state === 'ended', null);
  await context.close();
});

test('PIXSHOP in the page: a held arrow key repeats at the PC keyboard\'s own rate and stops at its release', async () => {
  // On a machine loaded by other work the page can be starved of its
  // wake-ups for a moment; a fault gives the wrong rate every time, so the
  // hold is tried up to three times before its count counts against it.
  let last;
  for (let attempt = 0; attempt < 3; ++attempt) {
    const { context, page } = await s.openPage(browser, server.url + '?program=pixshop');
    const column = async () => Number(/X: *(\d+)/.exec(await page.evaluate(() => qp6.screenText()))[1]);
    await s.waitForText(page, 'hit ENTER for new file');
    await page.locator('#screen').focus();
    await keys(page, ['Enter']);
    await s.waitFor(page, () => /X: *1\b/.test(qp6.screenText()), null);
    // how long the page saw the key held, from its own events
    await page.evaluate(() => {
      window.heldKey = {};
      document.addEventListener('keydown', () => { window.heldKey.down = performance.now(); }, true);
      document.addEventListener('keyup', () => { window.heldKey.up = performance.now(); }, true);
    });
    await page.keyboard.down('ArrowRight');  // one key down, no repeats of the browser's
    await page.waitForTimeout(1000);
    await page.keyboard.up('ArrowRight');
    await page.waitForTimeout(300);
    const heldMs = await page.evaluate(() => window.heldKey.up - window.heldKey.down);
    const held = await column();
    // the press, then a repeat after the delay of 250 ms and 15 a second after it
    const moves = 1 + 15 * (heldMs - 250) / 1000;
    await page.waitForTimeout(700);
    last = { held, heldMs, moves, after: await column() };
    await context.close();
    if (Math.abs((held - 1) - moves) <= 0.1 * moves) break;
  }
  assert.ok(Math.abs((last.held - 1) - last.moves) <= 0.1 * last.moves,
    'the cursor moved ' + (last.held - 1) + ' columns in ' + Math.round(last.heldMs) + ' ms, ' + last.moves.toFixed(1) + ' expected');
  assert.equal(last.after, last.held, 'and stopped at the release');
});
