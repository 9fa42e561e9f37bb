// The player's directory in the browser's storage, shared by every tab of
// the page. Each tab keeps a copy of the files (the mirror); a program's
// directory is filled from it when it starts. What a program writes,
// renames or removes is recorded file by file and only that is written to
// IndexedDB, under a Web Lock, and told to the other tabs over a
// BroadcastChannel, so a tab never writes back (or deletes) a file it did
// not touch. The records keep the layout emscripten's IDBFS gave them, so
// the files of earlier visits are read as they are.

const DB_NAME = '/home/game';
const DB_VERSION = 21;
const OBJECTS = 'FILE_DATA';
const LOCK = 'qp6-files';
const CHANNEL = 'qp6-files';
const FILE_MODE = 0o100644;

function openDatabase() {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(DB_NAME, DB_VERSION);
    req.onupgradeneeded = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains(OBJECTS)) {
        const store = db.createObjectStore(OBJECTS);
        store.createIndex('timestamp', 'timestamp', { unique: false });
      }
    };
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function done(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('storage: the write was aborted'));
  });
}

// Runs fn holding the page's lock on the files, where the browser has Web
// Locks (every tab's writes then happen one after the other).
function locked(fn) {
  if (navigator.locks && navigator.locks.request) return navigator.locks.request(LOCK, fn);
  return fn();
}

const isFileMode = (mode) => (mode & 0o170000) === 0o100000;

// The store: root is the player's directory in every program's file system.
//   onChange(names, from): the mirror changed (from: null in this tab, or
//   the other tab's program); the page lists the files again and tells.
export function createStore(root, onChange) {
  const mirror = new Map();  // name (relative to root) -> bytes
  const attached = new Set();  // running modules whose directory is root
  const tab = Math.random().toString(36).slice(2);
  const others = new Map();  // tab id -> its program, as it last said
  let db = null;
  let program = null;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;

  async function database() {
    if (!db) db = await openDatabase();
    return db;
  }

  // Every file of the store into the mirror.
  async function load() {
    const d = await database();
    const tx = d.transaction(OBJECTS, 'readonly');
    const store = tx.objectStore(OBJECTS);
    const entries = await new Promise((resolve, reject) => {
      const out = [];
      const req = store.openCursor();
      req.onsuccess = () => {
        const c = req.result;
        if (!c) { resolve(out); return; }
        out.push([c.key, c.value]);
        c.continue();
      };
      req.onerror = () => reject(req.error);
    });
    mirror.clear();
    for (const [key, value] of entries) {
      if (typeof key !== 'string' || !key.startsWith(root + '/')) continue;
      if (!value || !isFileMode(value.mode) || !value.contents) continue;
      mirror.set(key.slice(root.length + 1), new Uint8Array(value.contents));
    }
  }

  // Writes put (name -> bytes) and removes the names of del, in one
  // transaction; the mirror, this tab's other programs and the other tabs
  // follow. source: the module that made the change (it has it already).
  async function commit(put, del, source) {
    const names = Object.keys(put).concat(del);
    if (!names.length) return;
    await locked(async () => {
      const d = await database();
      const tx = d.transaction(OBJECTS, 'readwrite');
      const store = tx.objectStore(OBJECTS);
      for (const [name, bytes] of Object.entries(put))
        store.put({ timestamp: new Date(), mode: FILE_MODE, contents: bytes }, root + '/' + name);
      for (const name of del) store.delete(root + '/' + name);
      await done(tx);
    });
    apply(put, del, source);
    if (channel) channel.postMessage({ type: 'changed', tab, program, put, del });
    onChange(names, null);
  }

  // The change made elsewhere into the mirror and every attached module.
  function apply(put, del, source) {
    for (const [name, bytes] of Object.entries(put)) mirror.set(name, bytes);
    for (const name of del) mirror.delete(name);
    for (const mod of attached) if (mod !== source) writeInto(mod, put, del);
  }

  function writeInto(mod, put, del) {
    const FS = mod.FS;
    mod.qp6applying = true;
    try {
      for (const [name, bytes] of Object.entries(put)) {
        const p = root + '/' + name;
        const dir = p.slice(0, p.lastIndexOf('/'));
        if (dir !== root) FS.mkdirTree(dir);
        FS.writeFile(p, bytes);
      }
      for (const name of del) {
        try { FS.unlink(root + '/' + name); } catch (e) { /* not there */ }
      }
    } finally {
      mod.qp6applying = false;
    }
  }

  if (channel) {
    channel.onmessage = (e) => {
      const m = e.data || {};
      if (m.tab === tab) return;
      if (m.type === 'changed') {
        others.set(m.tab, m.program);
        apply(m.put || {}, m.del || [], null);
        onChange(Object.keys(m.put || {}).concat(m.del || []), m.program || 'another tab');
      } else if (m.type === 'hello' || m.type === 'here') {
        others.set(m.tab, m.program);
        if (m.type === 'hello') channel.postMessage({ type: 'here', tab, program });
        onChange([], null);
      } else if (m.type === 'bye') {
        others.delete(m.tab);
        onChange([], null);
      }
    };
    window.addEventListener('pagehide', () => channel.postMessage({ type: 'bye', tab }));
  }

  // Records what the program does to its directory, file by file.
  function watch(mod) {
    const FS = mod.FS;
    mod.qp6changes = new Map();  // name -> 'write' | 'delete'
    const relative = (p) => (typeof p === 'string' && p.startsWith(root + '/')) ?
      p.slice(root.length + 1) : null;
    const note = (p, what) => {
      const name = relative(p);
      if (name !== null && !mod.qp6applying) mod.qp6changes.set(name, what);
    };
    const resolved = (p) => {
      try { return FS.lookupPath(p, { parent: false }).path; } catch (e) { return null; }
    };
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      if (stream && (stream.flags & 3) !== 0) note(stream.path, 'write');
      return close.apply(this, arguments);
    };
    FS.rename = function (from, to) {
      const was = resolved(from);
      const r = rename.apply(this, arguments);
      note(was, 'delete');
      note(resolved(to), 'write');
      return r;
    };
    FS.unlink = function (path) {
      const was = resolved(path);
      const r = unlink.apply(this, arguments);
      note(was, 'delete');
      return r;
    };
  }

  return {
    tab,
    others,
    files: mirror,

    // The first load; the first time (no settings file), the directory
    // gets the shipped settings and the example levels with their pictures,
    // never over a file of the player's.
    async open(shipped, name) {
      program = name;
      await locked(async () => {
        await load();
        const have = new Set([...mirror.keys()].map((n) => n.toUpperCase()));
        if (have.has('QUILPAP6.CFG')) return;
        const put = {};
        for (const n of Object.keys(shipped))
          if ((n === 'QUILPAP6.CFG' || /\.(LEV|PIC)$/.test(n)) && !have.has(n)) put[n] = shipped[n];
        const d = await database();
        const tx = d.transaction(OBJECTS, 'readwrite');
        for (const [n, bytes] of Object.entries(put))
          tx.objectStore(OBJECTS).put({ timestamp: new Date(), mode: FILE_MODE, contents: bytes },
            root + '/' + n);
        await done(tx);
        for (const [n, bytes] of Object.entries(put)) mirror.set(n, bytes);
      });
      if (channel) channel.postMessage({ type: 'hello', tab, program });
    },

    // The program this tab runs, for what the other tabs show.
    running(name) {
      program = name;
      if (channel) channel.postMessage({ type: 'here', tab, program });
    },

    // A module's directory from the mirror (before its program starts).
    attach(mod) {
      const FS = mod.FS;
      FS.mkdirTree(root);
      writeInto(mod, Object.fromEntries(mirror), []);
      watch(mod);
      attached.add(mod);
    },

    detach(mod) {
      attached.delete(mod);
    },

    dirty(mod) {
      return !!(mod.qp6changes && mod.qp6changes.size);
    },

    // What the program changed since the last sync, into the store.
    async sync(mod) {
      const changes = mod.qp6changes;
      if (!changes || !changes.size) return;
      mod.qp6changes = new Map();
      const put = {}, del = [];
      for (const [name, what] of changes) {
        let bytes = null;
        if (what === 'write') {
          try { bytes = mod.FS.readFile(root + '/' + name); } catch (e) { bytes = null; }
        }
        if (bytes) put[name] = bytes;
        else if (mirror.has(name)) del.push(name);  // a temporary file of a save never was
      }
      try {
        await commit(put, del, mod);
      } catch (e) {
        // kept for the next try
        for (const [name, what] of changes) if (!mod.qp6changes.has(name)) mod.qp6changes.set(name, what);
        throw e;
      }
    },

    // The page's own changes (upload, delete): into every program too.
    write(put, del) {
      return commit(put, del || [], null);
    },
  };
}
