// Gamepads in the page (a pad the test plugs in through the Gamepad API):
// B is Enter, the d-pad and the stick are held arrows that repeat by the
// PC's keyboard and stop at their release, and unplugging a pad lets its
// keys go.
'use strict';

const assert = require('node:assert/strict');
const s = require('./support');
const { test } = s;

const served = s.servedPage();

// A pad in the browser's standard mapping, plugged in and out by the test.
function fakePad() {
  const pad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  const pads = [null, null, null, null];
  navigator.getGamepads = () => pads;
  window.testPad = {
    plug() { pads[0] = pad; window.dispatchEvent(new Event('gamepadconnected')); },
    unplug() { pads[0] = null; window.dispatchEvent(new Event('gamepaddisconnected')); },
    button(i, on) { pad.buttons[i] = { pressed: on, value: on ? 1 : 0 }; },
    stick(x, y) { pad.axes[0] = x; pad.axes[1] = y; },
  };
}

test('a gamepad: B is Enter, the held d-pad and stick repeat and stop at their release, unplugging lets go', async () => {
  const context = await served.browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(fakePad);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.goto(served.server.url + '?program=pixshop');
  const column = async () => Number(/X: *(\d+)/.exec(await page.evaluate(() => qp6.screenText()))[1]);
  await s.waitForText(page, 'hit ENTER for new file');
  await page.evaluate(() => testPad.plug());

  await page.evaluate(() => testPad.button(1, true));
  await page.waitForTimeout(100);
  await page.evaluate(() => testPad.button(1, false));
  await s.waitFor(page, () => /X: *1\b/.test(qp6.screenText()), null);

  // held: a run of columns; let go: no more (the picture is 16 wide, and a
  // hold of 1.2 s crosses most of it, so the holds go right, left, right)
  const hold = async (on, off) => {
    const from = await column();
    await page.evaluate(on);
    await page.waitForTimeout(1200);
    await page.evaluate(off);
    await page.waitForTimeout(300);
    const held = await column();
    assert.ok(Math.abs(held - from) >= 3, 'the cursor went on while held: ' + from + ' to ' + held);
    await page.waitForTimeout(600);
    assert.equal(await column(), held, 'and stopped at the release');
  };
  await hold(() => testPad.button(15, true), () => testPad.button(15, false));
  await hold(() => testPad.stick(-0.9, 0), () => testPad.stick(-0.1, 0));
  await hold(() => testPad.button(15, true), () => testPad.unplug());
  await context.close();
});
