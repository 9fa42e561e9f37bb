// The page in a real browser (Debian's chromium): the whole game replayed
// in the page's harness mode against the native headless run, real keys and
// clicks with the speaker's notes reaching the audio graph, and a recorded
// session that replays natively (the programs' own tests: programs.test.js).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test: nodeTest, before, after } = require('node:test');

// A hung test fails on its own (each takes well under a minute). Per test,
// as Debian's node 18 has no --test-timeout.
const test = (name, fn) => nodeTest(name, { timeout: 300000 }, fn);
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

// A click on the menu's "Play Quill Papers 6" (the page's first gesture,
// which starts its audio).
async function clickPlay(page) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.6);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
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
  // the menu shows the driver's pointer: the page's own cursor is hidden
  await s.waitFor(page, () => document.getElementById('screen').style.cursor === 'none', null);
  await clickPlay(page);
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
  await clickPlay(page);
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
