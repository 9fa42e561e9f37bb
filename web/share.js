// Sharing a level: "Share" in "Your files" makes the link of a level and the
// pictures it names; opening such a link shows what it holds and offers
// "Play" (the level in a directory of its own: nothing is kept) and "Save to
// my files" (asking before it replaces a file of the same name). Nothing
// leaves the browser: the link is the level.
import { KEY, MAX_LINK, filesOfLink, linkFragment, pictureNames } from './link.js';

// store: files.js; play(files): runs the game on the link's level.
export function createSharing(store, play) {
  const shareBox = document.getElementById('share-panel');
  const shareText = document.getElementById('share-link');
  const shareNote = document.getElementById('share-note');
  const openBox = document.getElementById('link-panel');
  const openText = document.getElementById('link-what');
  const playButton = document.getElementById('link-play');
  const saveButton = document.getElementById('link-save');
  let carried = null;  // the opened link's files

  const find = (name) => [...store.files.keys()].find((n) => n.toUpperCase() === name.toUpperCase());

  async function share(name) {
    const level = store.files.get(name);
    const files = [[name, level]], missing = [];
    for (const p of pictureNames(level)) {
      const have = find(p);
      if (have === undefined) missing.push(p);
      else if (!files.some(([n]) => n.toUpperCase() === have.toUpperCase()))
        files.push([have, store.files.get(have)]);
    }
    const link = location.origin + location.pathname + await linkFragment(files);
    shareBox.hidden = false;
    if (link.length > MAX_LINK) {
      shareText.value = '';
      shareNote.textContent = name + ' and its pictures make a link longer than 64 KiB: ' +
        'send the files instead.';
      return;
    }
    shareText.value = link;
    shareNote.textContent = 'The link holds ' + files.map(([n]) => n).join(', ') +
      (missing.length ? ' (not ' + missing.join(', ') + ': not in your files)' : '') +
      '. Whoever opens it can play the level or save it, with nothing sent anywhere.';
    shareText.focus();
    shareText.select();
  }

  document.getElementById('share-copy').addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(shareText.value);
      shareNote.textContent = 'The link is copied.';
    } catch (e) {
      shareText.select();
      shareNote.textContent = 'Copy the selected link (Ctrl+C).';
    }
  });
  document.getElementById('share-close').addEventListener('click', () => { shareBox.hidden = true; });

  function close() {
    openBox.hidden = true;
    carried = null;
    if (location.hash.startsWith(KEY)) history.replaceState(null, '', location.pathname + location.search);
  }

  // The link the page was opened with (or given later).
  async function open(link) {
    openBox.hidden = false;
    playButton.hidden = saveButton.hidden = true;
    try {
      carried = await filesOfLink(link);
    } catch (e) {
      carried = null;
      openText.textContent = 'This link cannot be opened: ' + e.message + '. Nothing was saved.';
      openBox.dataset.state = 'bad';
      return;
    }
    const [level, ...pictures] = carried.map(([n]) => n);
    openText.textContent = 'This link holds the level ' + level +
      (pictures.length ? ' with its pictures ' + pictures.join(', ') : '') + '.';
    openBox.dataset.state = 'good';
    playButton.hidden = saveButton.hidden = false;
    playButton.focus();
  }

  saveButton.addEventListener('click', async () => {
    if (!carried) return;
    const put = {}, del = [], replaced = [];
    for (const [name, bytes] of carried) {
      const old = find(name);
      if (old !== undefined) {
        replaced.push(old);
        if (old !== name) del.push(old);
      }
      put[name] = bytes;
    }
    if (replaced.length && !confirm('Your files already hold ' + replaced.join(', ') +
        '. Replace ' + (replaced.length > 1 ? 'them' : 'it') + ' with the link\'s?')) {
      openText.textContent = 'Nothing was saved.';
      return;
    }
    await store.write(put, del);
    openText.textContent = 'Saved to your files: ' + Object.keys(put).join(', ') + '.';
    saveButton.hidden = true;
  });
  playButton.addEventListener('click', () => {
    const files = carried;
    close();
    if (files) play(files);
  });
  document.getElementById('link-close').addEventListener('click', close);

  window.addEventListener('hashchange', () => {
    if (location.hash.startsWith(KEY)) open(location.href);
  });

  return { share, open, opened: () => location.hash.startsWith(KEY) };
}
