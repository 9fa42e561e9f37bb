// The page in a real browser (Debian's chromium): the whole game replayed
// in the page's harness mode against the native headless run, real keys and
// clicks, the player's files in IndexedDB, and the speaker's notes reaching
// the audio graph.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const s = require('./support');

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
function nativeSteps() {
  return s.runNative('quilpap6', [
    'polls 1', 'mouse 320 120', 'down left', 'wait 60', 'up left', 'wait 3500', 'snap map',
    'key Left', 'wait 1500', 'snap left',
    'key Left', 'key Left', 'key Left', 'key Left', 'wait 3000',
    'key Up', 'wait 3000', 'snap level', 'key Right', 'wait 1500', 'snap moved', 'quit', '',
  ].join('\n'));
}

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
  // a click on "Play Quill Papers 6" (the first gesture: the audio starts)
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.6);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  await s.waitForPicture(page, native.snap('map.png'));
  await s.waitFor(page, (n) => qp6.audioTrace.filter((e) => e.hz > 0).length >= n, tune.length);
  const heard = await page.evaluate(() => qp6.audioTrace.filter((e) => e.hz > 0).map((e) => e.hz));
  assert.deepEqual(heard.slice(0, tune.length), tune, 'the notes given to the audio graph');

  await page.keyboard.press('ArrowLeft');
  await s.waitForPicture(page, native.snap('left.png'));
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(1500);
  await page.keyboard.press('ArrowUp');
  await s.waitForPicture(page, native.snap('level.png'));
  await page.keyboard.press('ArrowRight');
  await s.waitForPicture(page, native.snap('moved.png'));
  await context.close();
});
