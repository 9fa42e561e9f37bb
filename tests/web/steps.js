// Steps the page's tests take by hand: keys one by one, the player's
// files as IndexedDB holds them, and the editors' saves.
'use strict';

const s = require('./support');

// Presses keys one by one, giving the program a moment for each.
async function keys(page, list) {
  for (const k of list) {
    await page.keyboard.press(k);
    await page.waitForTimeout(80);
  }
}

// The names of the player's files in IndexedDB (run in the page).
function storedNames() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/home/game');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const req = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      req.onsuccess = () => resolve(req.result.filter((k) => k.startsWith('/home/game/'))
        .map((k) => k.slice(11)).sort());
      req.onerror = () => reject(req.error);
    };
  });
}

const letters = (word) => word.split('');

// TILEPLAN (at its menu): loads a level and saves it under another name,
// back at the menu with the new name listed.
async function tileplanSaveAs(page, from, to) {
  await page.locator('#screen').focus();
  await keys(page, ['L']);
  await s.waitForText(page, 'Enter filename (no extension):');
  await keys(page, [...letters(from), 'Enter']);
  await s.waitFor(page, () => { const f = qp6.frame(); return f && f.width === 320; }, null);
  await keys(page, ['Escape']);
  await s.waitForText(page, 'Choose an option:');
  await keys(page, ['S']);
  await s.waitForText(page, 'Please enter a filename (no extension):');
  await keys(page, [...letters(to), 'Enter']);
  await s.waitFor(page, (re) => new RegExp(re).test(qp6.screenText()) &&
    qp6.screenText().includes('Choose an option:'), to + ' *\\.LEV');
}

// PIXSHOP (at its first question): a new picture saved under name.
async function pixshopSaveNew(page, name) {
  await page.locator('#screen').focus();
  await keys(page, ['Enter']);
  await s.waitFor(page, () => /X: *1\b/.test(qp6.screenText()), null);
  await keys(page, ['s']);
  await s.waitForText(page, 'Filename (no ext.):');
  await keys(page, [...letters(name), 'Enter']);
}

module.exports = { keys, storedNames, tileplanSaveAs, pixshopSaveNew };
