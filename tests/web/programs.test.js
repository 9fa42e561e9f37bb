// The three programs in the page, driven by real keys: the player's files
// kept in IndexedDB across a reload, SETUP's settings, TILEPLAN's F5 into the
// game and back, and PIXSHOP's held key at the PC keyboard's rate.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const s = require('./support');
const { test } = s;
const { keys, storedNames } = require('./steps');

const served = s.servedPage();

// A level with the start on the left of the floor and the exit on its right.
const startLevel = [
  ...Array(7).fill('#                  #'),
  '#m                e#',
  '####################',
  '',
].join('\r\n') + '\r\n';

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

  const { context, page } = await s.openPage(served.browser, served.server.url);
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
  const { context, page } = await s.openPage(served.browser, served.server.url);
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
  const { context, page } = await s.openPage(served.browser, served.server.url + '?program=tileplan');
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
    const { context, page } = await s.openPage(served.browser, served.server.url + '?program=pixshop');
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
