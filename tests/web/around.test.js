// The page around the program: the canvas keeps to its area when the files
// panel opens, the keyboard can leave the canvas, Esc in fullscreen reaches
// the program, and a hidden tab is silent.
'use strict';

const assert = require('node:assert/strict');
const s = require('./support');
const { test } = s;
const { keys } = require('./steps');

const served = s.servedPage();

const inside = (inner, outer) => inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 &&
  inner.x + inner.width <= outer.x + outer.width + 0.5 &&
  inner.y + inner.height <= outer.y + outer.height + 0.5;

test('opening "Your files" shrinks the canvas to its area, the program buttons still take clicks, Tab and Shift+Tab leave the canvas', async () => {
  const { context, page } = await s.openPage(served.browser, served.server.url, { width: 800, height: 600 });
  await s.waitForText(page, 'Play Quill Papers 6');
  const before = await page.locator('#screen').boundingBox();
  await page.locator('#files summary').click();
  await page.waitForTimeout(300);
  const area = await page.locator('#game-area').boundingBox();
  const after = await page.locator('#screen').boundingBox();
  assert.ok(after.height < before.height, 'the canvas got smaller: ' + before.height + ' to ' + after.height);
  assert.ok(inside(after, area), 'the canvas is inside its area');
  assert.ok(Math.abs(after.width / after.height - 4 / 3) < 0.01, 'and 4:3');
  await page.locator('button[data-program="tileplan"]').click();
  await s.waitForText(page, 'Choose an option:');

  await page.locator('#screen').focus();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'fullscreen', 'Tab went on to the next control');
  await page.locator('#screen').focus();
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.program), 'pixshop', 'Shift+Tab went back');
  await context.close();
});

test('in fullscreen, Esc goes to the program (the keyboard lock) and the page stays fullscreen', async () => {
  const { context, page } = await s.openPage(served.browser, served.server.url + '?program=tileplan');
  await s.waitForText(page, 'Choose an option:');
  await page.locator('#fullscreen').click();
  await s.waitFor(page, () => document.fullscreenElement === document.getElementById('game-area'), null);
  await page.locator('#fullscreen-hint').waitFor({ state: 'visible' });
  assert.match(await page.locator('#fullscreen-hint').textContent(), /Hold Esc, or press F11/);
  await s.waitFor(page, () => qp6.escapeLocked, null);
  await page.locator('#screen').focus();
  await keys(page, ['L']);
  await s.waitForText(page, 'Enter filename (no extension):');
  await keys(page, [...'DOCKING', 'Enter']);
  await s.waitFor(page, () => { const f = qp6.frame(); return f && f.width === 320; }, null);
  await keys(page, ['Escape']);
  await s.waitForText(page, 'Choose an option:');
  assert.equal(await page.evaluate(() => !!document.fullscreenElement), true, 'still fullscreen');
  await page.keyboard.press('F11');
  await s.waitFor(page, () => !document.fullscreenElement, null);
  await context.close();
});

// Headless chromium never hides a tab: the test tells the page as the
// browser would.
function setHidden(hidden) {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true,
    get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}

test('a hidden tab is silent, and its sound comes back when it is shown again', async () => {
  const { context, page } = await s.openPage(served.browser, served.server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  await page.locator('#screen').click();
  await s.waitFor(page, () => { const a = qp6.audioNow(); return a && a.state === 'running' && a.gain > 0.2; }, null);
  await page.evaluate(setHidden, true);
  await s.waitFor(page, () => qp6.audioNow().gain < 0.001, null);
  await page.evaluate(setHidden, false);
  await s.waitFor(page, () => qp6.audioNow().gain > 0.2, null);
  await context.close();
});

test('a program that ends by itself leaves its last screen until a key closes it; F12 downloads the screen as a PNG', async () => {
  const fs = require('node:fs');
  const { context, page } = await s.openPage(served.browser, served.server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  await page.locator('#screen').focus();
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  assert.match(download.suggestedFilename(), /^qp6-\d{8}-\d{6}\.png$/);
  const png = fs.readFileSync(await download.path());
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1600, 1200]);

  await keys(page, ['e']);
  await s.waitFor(page, () => qp6.state === 'ended', null);
  await page.locator('#held').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#held').textContent(), 'QUILPAP6 has ended: press a key to close');
  const lit = () => qp6.frame().rgba.some((v, i) => i % 4 !== 3 && v !== 0);
  assert.equal(await page.evaluate(lit), true, 'the last screen is still there');
  await page.keyboard.press('Space');
  await page.locator('#held').waitFor({ state: 'hidden' });
  assert.match(await page.locator('#message').textContent(), /QUILPAP6 has ended\. Choose a program above/);
  assert.equal(await page.evaluate(lit), false, 'and closed');
  await context.close();
});
