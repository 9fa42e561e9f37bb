// The player's files in the page: two tabs never lose each other's files,
// closing the tab with unsaved work asks first, and the files panel
// (uploads of several files, delete, download all, the storage answer).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support');
const { test } = s;
const { keys, storedNames, tileplanSaveAs, pixshopSaveNew } = require('./steps');
const { unzipSync } = require(path.resolve(__dirname, '../../web/node_modules/fflate'));

const served = s.servedPage();

async function tab(context, query) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.goto(served.server.url + query);
  return page;
}

const listed = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#file-list a')].map((a) => a.dataset.file));
const directory = (page) => page.evaluate(() =>
  qp6.running[0].FS.readdir('/home/game').filter((n) => n[0] !== '.').sort());

test('two tabs, TILEPLAN and PIXSHOP, each saving: every file is kept and each tab lists them all', async () => {
  const context = await served.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const level = await tab(context, '?program=tileplan');
  await s.waitForText(level, 'Choose an option:');
  const picture = await tab(context, '?program=pixshop');
  await s.waitForText(picture, 'hit ENTER for new file');
  await s.waitFor(level, () => !document.getElementById('other-tabs').hidden, null);
  assert.match(await level.locator('#other-tabs').textContent(), /PIXSHOP/,
    'the first tab tells of the second');

  await tileplanSaveAs(level, 'DOCKING', 'WEB');
  await pixshopSaveNew(picture, 'ART');
  await s.waitFor(picture, () => document.querySelector('#file-list a[data-file="ART.pic"]'), null);
  await s.waitFor(level, () => document.querySelector('#file-list a[data-file="ART.pic"]'), null);
  assert.ok((await listed(picture)).includes('WEB.LEV'), 'the second tab lists the first tab\'s level');
  assert.match(await picture.locator('#status').textContent(), /WEB\.LEV was changed in another tab \(TILEPLAN\)/);
  assert.ok((await directory(picture)).includes('WEB.LEV'), 'and its program sees it');
  assert.ok((await directory(level)).includes('ART.pic'), 'as the first tab\'s program sees the picture');

  // the next save of the first tab leaves the picture alone
  await tileplanSaveAs(level, 'WEB', 'WEB2');
  const names = await level.evaluate(storedNames);
  for (const n of ['ART.pic', 'WEB.LEV', 'WEB2.LEV', 'DOCKING.LEV', 'QUILPAP6.CFG'])
    assert.ok(names.includes(n), n + ' is in the storage: ' + names.join(' '));
  await context.close();
});

test('closing the tab while TILEPLAN\'s level is unsaved asks first; once saved, it closes at once', async () => {
  const { context, page } = await s.openPage(served.browser, served.server.url + '?program=tileplan');
  await s.waitForText(page, 'Choose an option:');
  await page.locator('#screen').focus();
  await keys(page, ['L']);
  await s.waitForText(page, 'Enter filename (no extension):');
  await keys(page, [...'DOCKING', 'Enter']);
  await s.waitFor(page, () => { const f = qp6.frame(); return f && f.width === 320; }, null);
  assert.equal(await page.evaluate(() => qp6.unsavedWork()), false, 'a level just loaded is saved');
  await keys(page, ['d']);  // a change of the level
  await s.waitFor(page, () => qp6.unsavedWork(), null);

  const asked = [];
  page.on('dialog', (d) => { asked.push(d.type()); d.dismiss(); });
  await page.close({ runBeforeUnload: true });
  for (let i = 0; i < 50 && !asked.length; i++) await new Promise((r) => setTimeout(r, 100));
  assert.deepEqual(asked, ['beforeunload'], 'the leave prompt came');
  assert.equal(page.isClosed(), false, 'and staying keeps the tab');

  await page.locator('#screen').focus();
  await keys(page, ['Escape']);
  await s.waitForText(page, 'Choose an option:');
  await keys(page, ['S']);
  await s.waitForText(page, 'Please enter a filename (no extension):');
  await keys(page, [...'KEPT', 'Enter']);
  await s.waitFor(page, () => /KEPT *\.LEV/.test(qp6.screenText()), null);
  assert.equal(await page.evaluate(() => qp6.unsavedWork()), false);
  await page.close({ runBeforeUnload: true });
  for (let i = 0; i < 20 && !page.isClosed(); i++) await new Promise((r) => setTimeout(r, 100));
  assert.equal(page.isClosed(), true, 'the saved level lets the tab close');
  assert.deepEqual(asked, ['beforeunload'], 'without a second question');
  await context.close();
});

test('the files panel: an upload of several files tells each one\'s fate, delete asks and removes, download all is one zip', async () => {
  const { context, page } = await s.openPage(served.browser, served.server.url);
  await s.waitForText(page, 'Play Quill Papers 6');
  await page.locator('#files summary').click();
  await s.waitFor(page, () => document.getElementById('storage-kept').dataset.persisted, null);
  assert.match(await page.locator('#storage-kept').textContent(), /has (not )?agreed to keep these files/);

  const level = Buffer.from(fs.readFileSync(path.join(s.hostGame, 'DOCKING.LEV')));
  await page.setInputFiles('#upload', [
    { name: 'mine.lev', mimeType: 'application/octet-stream', buffer: level },
    { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') },
    { name: 'docking.lev', mimeType: 'application/octet-stream', buffer: level },
  ]);
  await s.waitFor(page, () => document.querySelectorAll('#file-report li').length === 3, null);
  assert.deepEqual(await page.locator('#file-report li').allTextContents(), [
    'MINE.LEV: uploaded',
    'notes.txt: not kept (only .LEV and .PIC files belong here)',
    'DOCKING.LEV: uploaded, replacing the file of that name',
  ]);
  assert.ok((await page.evaluate(storedNames)).includes('MINE.LEV'));

  // the zip holds every file, byte for byte
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.locator('#download-all').click()]);
  const zip = unzipSync(new Uint8Array(fs.readFileSync(await download.path())));
  const stored = await page.evaluate(() => Object.fromEntries(
    [...qp6.store.files].map(([n, b]) => [n, Array.from(b)])));
  assert.deepEqual(Object.keys(zip).sort(), Object.keys(stored).sort());
  for (const n of Object.keys(stored)) assert.deepEqual(Array.from(zip[n]), stored[n], n);

  // delete: a "no" keeps the file, a "yes" removes it from the storage and
  // from the running game's directory
  page.once('dialog', (d) => d.dismiss());
  await page.locator('button[aria-label="Delete MINE.LEV"]').click();
  await page.waitForTimeout(200);
  assert.ok((await page.evaluate(storedNames)).includes('MINE.LEV'), 'kept after "no"');
  page.once('dialog', (d) => d.accept());
  await page.locator('button[aria-label="Delete MINE.LEV"]').click();
  await s.waitFor(page, () => !document.querySelector('#file-list a[data-file="MINE.LEV"]'), null);
  assert.ok(!(await page.evaluate(storedNames)).includes('MINE.LEV'), 'gone from the storage');
  assert.ok(!(await directory(page)).includes('MINE.LEV'), 'and from the game\'s directory');
  await page.locator('#screen').focus();
  await keys(page, ['u']);
  await s.waitForText(page, 'DOCKING .LEV');
  assert.doesNotMatch(await page.evaluate(() => qp6.screenText()), /MINE/);
  await context.close();
});
