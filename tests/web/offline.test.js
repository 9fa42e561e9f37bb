// The installable page: its manifest and icons, and a reload without the
// network that still starts the game from the service worker's cache.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support');
const { test } = s;

const served = s.servedPage();

test('the manifest: standalone, a theme colour, the game\'s icon at 192 and 512 pixels', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(s.site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === size + 'x' + size);
    assert.ok(icon, 'an icon of ' + size);
    const png = fs.readFileSync(path.join(s.site, icon.src));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icon.src);
  }
});

test('loaded once, the page starts offline: reload without the network, the title and the menu appear', async () => {
  const { context, page } = await s.openPage(served.browser, served.server.url + '?program=quilpap6');
  await s.waitForText(page, 'Play Quill Papers 6');
  await s.waitFor(page, () => navigator.serviceWorker.controller !== null, null);
  await context.setOffline(true);
  assert.equal(await page.evaluate(() => fetch('data/files.json?probe').then(() => 'cached', () => 'offline')),
    'cached', 'the worker answers from its cache');
  await page.reload();
  await s.waitForText(page, 'Play Quill Papers 6');
  assert.match(await page.title(), /The Quill Papers 6$/);
  // another program than the one loaded first comes from the cache too
  await page.locator('button[data-program="tileplan"]').click();
  await s.waitForText(page, 'Choose an option:');
  await context.close();
});
