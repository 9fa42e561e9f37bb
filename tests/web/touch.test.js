// The page on a phone: in both orientations the whole 4:3 screen shows
// beside the on-screen keys, a tap is a click, the on-screen arrows walk
// the figure as the keyboard's do, and a typed line comes from the
// device's keyboard through a text field.
'use strict';

const assert = require('node:assert/strict');
const s = require('./support');
const { test } = s;

const served = s.servedPage();

async function phone(query, width, height) {
  const context = await served.browser.newContext({ viewport: { width, height }, hasTouch: true,
    isMobile: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.goto(served.server.url + query);
  return { context, page };
}

const KEYS = ['Left', 'Right', 'Up', 'Down', 'Space', 'Enter', 'Esc', 'R'];
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
  a.y < b.y + b.height && b.y < a.y + a.height;

for (const [width, height] of [[390, 844], [844, 390]]) {
  test('at ' + width + 'x' + height + ' with touch: the keys are buttons named by their key, and the whole 4:3 screen shows clear of them', async () => {
    const { context, page } = await phone('', width, height);
    await s.waitForText(page, 'Play Quill Papers 6');
    await page.waitForTimeout(200);
    const screen = await page.locator('#screen').boundingBox();
    assert.ok(screen.x >= 0 && screen.y >= 0 && screen.x + screen.width <= width + 0.5 &&
      screen.y + screen.height <= height + 0.5, 'the screen is inside the viewport: ' + JSON.stringify(screen));
    assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, 'at 4:3');
    assert.ok(screen.width >= Math.min(width, height) * 0.6, 'and not tiny: ' + screen.width);
    for (const name of KEYS) {
      const key = page.getByRole('button', { name, exact: true });
      assert.equal(await key.count(), 1, name);
      const box = await key.boundingBox();
      assert.ok(box && box.width >= 44 && box.height >= 44, name + ' is finger-sized');
      assert.ok(!overlap(box, screen), name + ' does not cover the screen');
      assert.ok(box.y + box.height <= height + 0.5 && box.x + box.width <= width + 0.5, name + ' is in view');
    }
    await context.close();
  });
}

// The steps of the page's keyboard test, taken with taps.
const steps = [
  'polls 1', 'mouse 320 120', 'down left', 'wait 60', 'up left', 'wait 3500', 'snap map',
  'key Left', 'key Left', 'key Left', 'key Left', 'key Left', 'wait 3000',
  'key Up', 'wait 3000', 'snap level', 'key Right', 'wait 1500', 'snap moved', 'quit', '',
].join('\n');

test('at 390x844 with touch: a tap on the menu plays, the on-screen arrows walk the map and the on-screen Right moves the figure in a level', async () => {
  const native = s.runNative('quilpap6', steps);
  const { context, page } = await phone('', 390, 844);
  await s.waitForText(page, 'Play Quill Papers 6');
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.6);
  await s.waitForPicture(page, native.snap('map.png'));
  for (let i = 0; i < 5; i++) {
    await page.getByRole('button', { name: 'Left', exact: true }).tap();
    await page.waitForTimeout(400);
  }
  await page.waitForTimeout(1500);
  await page.getByRole('button', { name: 'Up', exact: true }).tap();
  await s.waitForPicture(page, native.snap('level.png'));
  await page.getByRole('button', { name: 'Right', exact: true }).tap();
  await s.waitForPicture(page, native.snap('moved.png'));
  await context.close();
});

test('with touch, a typed line comes through the text field that shows while the program reads one', async () => {
  const { context, page } = await phone('?program=tileplan', 390, 844);
  await s.waitForText(page, 'Choose an option:');
  assert.equal(await page.locator('#type-line').isVisible(), false, 'no field while no line is read');
  await page.locator('#screen').focus();
  await page.keyboard.press('L');
  await s.waitForText(page, 'Enter filename (no extension):');
  await page.locator('#type-line').waitFor({ state: 'visible' });
  await page.locator('#type-line').pressSequentially('DOCKINX', { delay: 40 });
  await page.locator('#type-line').press('Backspace');
  await page.locator('#type-line').pressSequentially('G', { delay: 40 });
  await page.locator('#type-line').press('Enter');
  await s.waitFor(page, () => { const f = qp6.frame(); return f && f.width === 320; }, null);
  await page.locator('#type-line').waitFor({ state: 'hidden' });
  await context.close();
});
