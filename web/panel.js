// "Your files": the player's directory as the page shows it. Each file can
// be downloaded, deleted (after a question) and, for a level, shared as a
// link; all of them download as one zip; an upload of several files says
// what became of each; the panel says whether the browser agreed to keep the
// files and which other tabs have the page open.

const PROGRAM_NAMES = { quilpap6: 'the game', tileplan: 'TILEPLAN', pixshop: 'PIXSHOP', setup: 'SETUP' };

export function saveBytes(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// store: see files.js; share(name): the link panel for a level (or null).
export function createPanel(store, share) {
  const list = document.getElementById('file-list');
  const report = document.getElementById('file-report');
  const kept = document.getElementById('storage-kept');
  const tabs = document.getElementById('other-tabs');
  const upload = document.getElementById('upload');

  function button(text, label, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    if (label) b.setAttribute('aria-label', label);
    b.addEventListener('click', onClick);
    return b;
  }

  function render() {
    list.textContent = '';
    for (const name of [...store.files.keys()].sort()) {
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = name;
      a.dataset.file = name;
      a.title = 'Download ' + name;
      a.addEventListener('click', (e) => { e.preventDefault(); download(name); });
      li.appendChild(a);
      if (share && /\.LEV$/i.test(name))
        li.appendChild(button('Share', 'Share ' + name, () => share(name)));
      li.appendChild(button('Delete', 'Delete ' + name, () => remove(name)));
      list.appendChild(li);
    }
    const names = [...new Set([...store.others.values()].map((p) => PROGRAM_NAMES[p] || p || 'the page'))];
    tabs.hidden = store.others.size === 0;
    tabs.textContent = store.others.size === 0 ? '' :
      'The page is open in another tab too (' + names.join(', ') + '). Files saved in ' +
      'either tab are kept in both, and each tab lists them as they are; a file saved in ' +
      'both keeps the last save.';
  }

  function download(name) {
    const bytes = store.files.get(name);
    if (bytes) saveBytes(name, bytes);
  }

  async function remove(name) {
    if (!confirm('Delete ' + name + ' from this browser? It cannot be brought back.')) return;
    await store.write({}, [name]);
    say([name + ' deleted']);
  }

  async function downloadAll() {
    const { zipSync } = await import('./fflate.js');
    const files = {};
    for (const [name, bytes] of store.files) files[name] = [bytes, { mtime: new Date() }];
    saveBytes('quill-papers-6-files.zip', zipSync(files, { level: 6 }), 'application/zip');
  }

  function say(lines) {
    report.textContent = '';
    for (const line of lines) {
      const li = document.createElement('li');
      li.textContent = line;
      report.appendChild(li);
    }
  }

  // Every file of an upload, each with its own outcome.
  async function uploadFiles(files) {
    const lines = [], put = {}, del = [];
    const have = new Map([...store.files.keys()].map((n) => [n.toUpperCase(), n]));
    for (const file of files) {
      if (!/^[^/\\:]+\.(lev|pic)$/i.test(file.name)) {
        lines.push(file.name + ': not kept (only .LEV and .PIC files belong here)');
        continue;
      }
      // one name per file whatever its case, as DOS sees it
      const name = file.name.toUpperCase();
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (e) {
        lines.push(file.name + ': not kept (it could not be read: ' + e.message + ')');
        continue;
      }
      const old = have.get(name);
      if (old !== undefined && old !== name) del.push(old);
      lines.push(name + (old !== undefined || name in put ? ': uploaded, replacing the file of that name' : ': uploaded'));
      put[name] = bytes;
      have.set(name, name);
    }
    try {
      await store.write(put, del);
    } catch (e) {
      for (let i = 0; i < lines.length; i++)
        if (/: uploaded/.test(lines[i])) lines[i] = lines[i].replace(/: uploaded.*/, ': not kept (the browser\'s storage refused it: ' + e.message + ')');
    }
    say(lines);
  }

  upload.addEventListener('change', async (e) => {
    await uploadFiles([...e.target.files]);
    e.target.value = '';
  });
  document.getElementById('download-all').addEventListener('click', downloadAll);

  // Whether the browser keeps the files when it runs short of space.
  async function persistence() {
    if (!navigator.storage || !navigator.storage.persist) {
      kept.textContent = 'This browser may clear these files when it needs the space: download them to keep a copy.';
      return;
    }
    let granted = await navigator.storage.persisted();
    if (!granted) granted = await navigator.storage.persist().catch(() => false);
    kept.dataset.persisted = granted ? 'yes' : 'no';
    kept.textContent = granted ?
      'This browser has agreed to keep these files until you delete them.' :
      'This browser has not agreed to keep these files for good: it may clear them when it ' +
      'needs the space. Download them ("Download all") to keep a copy.';
  }

  return { render, say, download, uploadFiles, persistence };
}
