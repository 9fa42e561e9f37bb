// A level shared as a link: one made by the native `qp6 link` opens in the
// page, plays and saves (asking before it replaces a file); "Share" in the
// page gives a link that the native `qp6 unlink` turns back into the same
// files; a bad link says why and saves nothing.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const s = require('./support');
const { test } = s;
const { storedNames } = require('./steps');

const served = s.servedPage();

const qp6 = (args, opts) => execFileSync(path.join(s.hostGame, 'qp6'), args,
  Object.assign({ encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] }, opts || {}));

// A level whose start is beside a cell of user art (slot 0: ART.PIC).
const rows = [
  ...Array(7).fill('#                  #'),
  '#m \xc8              e#',
  '####################',
];
const level = Buffer.from(rows.join('\r\n') + '\r\nART.PIC\r\n', 'latin1');
const picture = fs.readFileSync(path.join(s.hostGame, 'PORTHOLE.PIC'));

function source() {
  const dir = s.scratch('link');
  fs.writeFileSync(path.join(dir, 'MINE.LEV'), level);
  fs.writeFileSync(path.join(dir, 'ART.PIC'), picture);
  return dir;
}

const storedBytes = (page, name) => page.evaluate((n) =>
  qp6.store.files.has(n) ? Array.from(qp6.store.files.get(n)) : null, name);

test('a link from qp6 link: the page shows what it holds, plays the level, saves it asking before a replace; Share gives it back to qp6 unlink', async () => {
  const dir = source();
  const link = qp6(['link', path.join(dir, 'MINE.LEV'), '--base', served.server.url]).trim();
  const native = s.runNative('quilpap6', ['wait 8000', 'snap level', 'quit', ''].join('\n'),
    { args: ['/USERLEVEL', 'MINE.LEV'], files: { 'MINE.LEV': level, 'ART.PIC': picture } });
  assert.match(native.snap('level.txt').toString(), /Disks: 0 \/ 0/, 'the native run is in the level');

  const { context, page } = await s.openPage(served.browser, link);
  await page.locator('#link-panel').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#link-what').textContent(),
    'This link holds the level MINE.LEV with its pictures ART.PIC.');
  await page.locator('#link-play').click();
  await s.waitForPicture(page, native.snap('level.png'));
  assert.equal(await storedBytes(page, 'MINE.LEV'), null, 'playing keeps nothing');

  // a file of the same name: "no" keeps it, "yes" replaces it
  await page.evaluate(() => qp6.store.write({ 'mine.lev': new Uint8Array([1, 2, 3]) }, []));
  await page.goto(link);
  await page.locator('#link-panel').waitFor({ state: 'visible' });
  page.once('dialog', (d) => { assert.match(d.message(), /already hold mine\.lev/); d.dismiss(); });
  await page.locator('#link-save').click();
  await s.waitFor(page, () => document.getElementById('link-what').textContent === 'Nothing was saved.', null);
  assert.deepEqual(await storedBytes(page, 'mine.lev'), [1, 2, 3]);
  page.once('dialog', (d) => d.accept());
  await page.locator('#link-save').click();
  await s.waitFor(page, () => /^Saved to your files/.test(document.getElementById('link-what').textContent), null);
  assert.deepEqual(await storedBytes(page, 'MINE.LEV'), Array.from(level));
  assert.deepEqual(await storedBytes(page, 'ART.PIC'), Array.from(picture));
  const names = await page.evaluate(storedNames);
  assert.ok(names.includes('MINE.LEV') && !names.includes('mine.lev'), names.join(' '));
  await page.locator('#link-close').click();

  // Share in the files panel, and back natively
  await page.locator('#files summary').click();
  await page.locator('button[aria-label="Share MINE.LEV"]').click();
  await s.waitFor(page, () => document.getElementById('share-link').value.includes('#level='), null);
  const shared = await page.locator('#share-link').inputValue();
  assert.ok(shared.startsWith(served.server.url + '#level='), shared.slice(0, 80));
  assert.match(shared.slice(shared.indexOf('=') + 1), /^[A-Za-z0-9_-]+$/, 'URL-safe');
  const out = s.scratch('unlinked');
  qp6(['unlink', shared, out]);
  assert.deepEqual(fs.readdirSync(out).sort(), ['ART.PIC', 'MINE.LEV']);
  assert.ok(fs.readFileSync(path.join(out, 'MINE.LEV')).equals(level));
  assert.ok(fs.readFileSync(path.join(out, 'ART.PIC')).equals(picture));
  await context.close();
});

test('bad links get one message and save nothing', async () => {
  const dir = source();
  const link = qp6(['link', path.join(dir, 'MINE.LEV')]).trim();
  const cases = [
    ['truncated', link.slice(0, Math.floor(link.length / 2)), 'the link is damaged or cut short'],
    ['damaged', link.slice(0, 12) + '!' + link.slice(13), 'the link is damaged or cut short'],
    ['over 64 KiB', link + 'A'.repeat(70000), 'the link is longer than 64 KiB'],
  ];
  const { context, page } = await s.openPage(served.browser, served.server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  const before = await page.evaluate(storedNames);
  for (const [what, bad, message] of cases) {
    await page.goto(served.server.url + bad);
    await page.locator('#link-panel').waitFor({ state: 'visible' });
    await s.waitFor(page, () => document.getElementById('link-panel').dataset.state, null);
    assert.equal(await page.locator('#link-what').textContent(),
      'This link cannot be opened: ' + message + '. Nothing was saved.', what);
    assert.equal(await page.locator('#link-save').isVisible(), false, what + ': no Save');
    assert.equal(await page.locator('#link-play').isVisible(), false, what + ': no Play');
  }
  // a level that does not parse and a name with a path, made by the page's
  // own encoder as a hand-made link would be
  for (const [what, files, message] of [
    ['eight rows', [['MINE.LEV', rows.slice(0, 8).join('\r\n') + '\r\n']], 'does not parse: it has 8 rows'],
    ['a path', [['../MINE.LEV', rows.join('\r\n') + '\r\n']], 'that is not a plain level file name'],
    ['a device', [['MINE.LEV', rows.join('\r\n') + '\r\n'], ['AUX.PIC', 'x']], 'that is not a plain picture file name'],
  ]) {
    const fragment = await page.evaluate(async (list) => {
      const { linkFragment } = await import('./link.js');
      return linkFragment(list.map(([n, t]) => [n, Uint8Array.from(t, (c) => c.charCodeAt(0))]));
    }, files);
    await page.goto(served.server.url + fragment);
    await s.waitFor(page, () => document.getElementById('link-panel').dataset.state === 'bad', null);
    assert.match(await page.locator('#link-what').textContent(), new RegExp(message), what);
  }
  assert.deepEqual(await page.evaluate(storedNames), before, 'nothing was saved');
  await context.close();
});
