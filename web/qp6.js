// The page around the programs: it starts QUILPAP6, TILEPLAN or PIXSHOP (each
// a WebAssembly module on the emulated PC), shows their screen on the canvas,
// plays the speaker through Web Audio, keeps the player's directory in the
// browser's storage (files.js, shown by panel.js) and runs SETUP for the
// game's SHELL.
//
// With ?script=URL the page runs the program as the headless harness does:
// on the virtual clock, with the trace and the snapshots left in
// window.qp6.harness for a test (see tests/web). With ?record each program
// the player starts records the session as a script, as QP6_RECORD does in
// the window, and the page downloads it when the program ends.
import { createStore } from './files.js';
import { createPanel, saveBytes } from './panel.js';
import { createTouchKeys, isTouchDevice } from './touch.js';
import { createSharing } from './share.js';
import { createGamepads } from './gamepad.js';

(function () {
  const params = new URLSearchParams(location.search);
  const STORE = '/home/game';  // the player's directory, as on the DOS disk
  // ?record: each program the player starts records the session as a script
  const recording = params.has('record') && !params.has('script');
  const PROGRAMS = {
    quilpap6: 'QUILPAP6',
    tileplan: 'TILEPLAN',
    pixshop: 'PIXSHOP',
    setup: 'SETUP',
  };

  const qp6 = {
    state: 'loading',     // loading, running, ended, done (harness)
    program: null,        // the program the player chose
    running: [],          // modules running, the one on top is shown
    lastModule: null,     // a harness run's module, read after it ended
    audioTrace: [],       // every change the audio graph was given: {hz, at}
    frames: 0,
    firstFrameMs: null,   // since navigation
    harness: null,
  };
  window.qp6 = qp6;

  const canvas = document.getElementById('screen');
  const area = document.getElementById('game-area');
  const message = document.getElementById('message');
  const statusLine = document.getElementById('status');
  const source = document.createElement('canvas');  // the screen at its own size
  const sourceContext = source.getContext('2d');
  const screenContext = canvas.getContext('2d');
  let image = null;
  // the on-screen keys on a touch device; the field for a typed line
  const touch = isTouchDevice() && !params.has('script') ? createTouchKeys(canvas, () => {
    const m = top();
    return !!(m && m._qp6_reading_line && m._qp6_reading_line());
  }) : null;

  // ------------------------------------------------------------- screen --

  // The 4:3 box that fits the game area; the canvas holds the frame enlarged
  // by the integer factor that makes it at least as large as the box on the
  // display (at most 8), and the browser shrinks it smoothly to the box.
  function layout() {
    const w = area.clientWidth, h = area.clientHeight;
    if (w <= 0 || h <= 0) return;
    let bw = w, bh = Math.floor(w * 3 / 4);
    if (bh > h) { bh = h; bw = Math.floor(h * 4 / 3); }
    canvas.style.width = bw + 'px';
    canvas.style.height = bh + 'px';
    const sw = source.width || 320, sh = source.height || 200;
    const dpr = window.devicePixelRatio || 1;
    const k = Math.max(1, Math.min(8, Math.ceil(Math.max(bw * dpr / sw, bh * dpr / sh))));
    if (canvas.width !== sw * k || canvas.height !== sh * k) {
      canvas.width = sw * k;
      canvas.height = sh * k;
    }
    draw();
  }

  function draw() {
    if (!source.width) return;
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  function present(mod, bytes, w, h, pointerShown) {
    if (source.width !== w || source.height !== h) {
      source.width = w;
      source.height = h;
      image = null;
      layout();
    }
    if (!image) image = sourceContext.createImageData(w, h);
    image.data.set(bytes);
    sourceContext.putImageData(image, 0, 0);
    draw();
    canvas.style.cursor = pointerShown ? 'none' : 'default';
    if (touch) touch.update();
    qp6.frames++;
    if (qp6.firstFrameMs === null) qp6.firstFrameMs = performance.now();
  }

  // The screen as it is shown, at its own size: {width, height, rgba (array)}.
  qp6.frame = function () {
    if (!source.width) return null;
    const d = sourceContext.getImageData(0, 0, source.width, source.height);
    return { width: d.width, height: d.height, rgba: Array.from(d.data) };
  };

  // The running program's screen as text (a snapshot's NAME.txt).
  qp6.screenText = function () {
    const mod = top();
    return mod ? mod.UTF8ToString(mod._qp6_screen_text()) : '';
  };

  // The canvas follows its area whenever the area changes (the window, the
  // files panel opening, the on-screen keys), not only on a window resize.
  if (window.ResizeObserver) new ResizeObserver(() => layout()).observe(area);
  else window.addEventListener('resize', layout);

  // In fullscreen the programs get Esc (they all use it): the keyboard lock
  // keeps it from the browser, which then leaves fullscreen on a held Esc;
  // F11 and the hint say the way out.
  const hint = document.getElementById('fullscreen-hint');
  let hintTimer = 0;
  qp6.escapeLocked = false;
  document.addEventListener('fullscreenchange', () => {
    layout();
    canvas.focus();
    clearTimeout(hintTimer);
    if (document.fullscreenElement) {
      hint.hidden = false;
      hintTimer = setTimeout(() => { hint.hidden = true; }, 4000);
    } else {
      hint.hidden = true;
      qp6.escapeLocked = false;
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
  });

  async function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    if (!area.requestFullscreen) return;
    try {
      await area.requestFullscreen({ navigationUI: 'hide' });
    } catch (e) {
      return;
    }
    if (navigator.keyboard && navigator.keyboard.lock) {
      try {
        await navigator.keyboard.lock(['Escape']);
        qp6.escapeLocked = true;
      } catch (e) { /* the browser keeps Esc: it leaves fullscreen */ }
    }
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'F11') { e.preventDefault(); toggleFullscreen(); }
    // Tab and Shift+Tab leave the screen (no program uses them), so the
    // keyboard is never trapped there.
    if (e.key === 'Tab' && e.target === canvas && !e.ctrlKey && !e.altKey && !e.metaKey)
      e.stopPropagation();
  }, true);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('mousedown', () => canvas.focus());

  // -------------------------------------------------------------- sound --

  // One square-wave oscillator that runs all the time behind a gain: a note
  // is a change of frequency and an envelope of a millisecond or two, so no
  // change clicks. Changes are scheduled a little ahead, at the moment the
  // speaker model meant them.
  const LATENCY_S = 0.03, LEVEL = 0.3, RAMP_S = 0.0015;
  const audio = { context: null, oscillator: null, gate: null, master: null, last: 0 };
  const volumeInput = document.getElementById('volume');
  const muteInput = document.getElementById('mute');
  volumeInput.value = localStorage.getItem('qp6.volume') ?? volumeInput.value;
  muteInput.checked = localStorage.getItem('qp6.mute') === '1';

  function loudness() {
    return muteInput.checked || document.hidden ? 0 : Number(volumeInput.value) / 100;
  }

  function startAudio() {
    // some browsers start the context suspended even after a gesture, or
    // suspend it later: every gesture resumes it
    if (audio.context) {
      if (audio.context.state === 'suspended') audio.context.resume().catch(() => {});
      return;
    }
    if (!window.AudioContext) return;
    const ctx = new AudioContext();
    audio.context = ctx;
    audio.oscillator = ctx.createOscillator();
    audio.oscillator.type = 'square';
    audio.gate = ctx.createGain();
    audio.gate.gain.value = 0;
    audio.master = ctx.createGain();
    audio.master.gain.value = loudness();
    audio.oscillator.connect(audio.gate).connect(audio.master).connect(ctx.destination);
    audio.oscillator.start();
  }
  // Browsers start sound only after a gesture of the player.
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'touchstart', 'touchend'])
    window.addEventListener(type, startAudio, { capture: true });
  // A hidden tab is silent (the tune goes on where it is when it comes back).
  document.addEventListener('visibilitychange', () => setLoudness(false));

  function setLoudness(fromControls) {
    if (fromControls) {
      localStorage.setItem('qp6.volume', volumeInput.value);
      localStorage.setItem('qp6.mute', muteInput.checked ? '1' : '0');
    }
    qp6.loudness = loudness();
    if (audio.master)
      audio.master.gain.setTargetAtTime(qp6.loudness, audio.context.currentTime, 0.01);
  }
  qp6.loudness = loudness();
  // the audio graph as it is now, for the tests
  qp6.audioNow = () => audio.context ?
    { state: audio.context.state, gain: audio.master.gain.value } : null;
  volumeInput.addEventListener('input', () => setLoudness(true));
  muteInput.addEventListener('change', () => { setLoudness(true); canvas.focus(); });

  function frequency(mod, hz, lateMs) {
    if (!audio.context || mod !== top()) return;
    const now = audio.context.currentTime;
    const at = Math.max(now + LATENCY_S - lateMs / 1000, now, audio.last);
    audio.last = at;
    if (hz > 0) {
      audio.oscillator.frequency.setValueAtTime(hz, at);
      audio.gate.gain.setTargetAtTime(LEVEL, at, RAMP_S);
    } else {
      audio.gate.gain.setTargetAtTime(0, at, RAMP_S);
    }
    qp6.audioTrace.push({ hz: hz, at: at });
  }

  // ------------------------------------------------------------ storage --

  let shipped = null;  // name -> bytes of the shipped data

  async function loadShipped() {
    const names = await (await fetch('data/files.json')).json();
    const files = await Promise.all(names.map(async (n) => {
      const r = await fetch('data/' + n);
      if (!r.ok) throw new Error('data/' + n + ': ' + r.status);
      return [n, new Uint8Array(await r.arrayBuffer())];
    }));
    shipped = Object.fromEntries(files);
  }

  // The player's directory, shared with the page's other tabs (files.js),
  // and the panel that shows it (panel.js).
  const store = createStore(STORE, (names, from) => {
    panel.render();
    if (from && names.length)
      statusLine.textContent = names.join(', ') + (names.length > 1 ? ' were' : ' was') +
        ' changed in another tab (' + (PROGRAMS[from] || from) + '); this tab has the new ' +
        (names.length > 1 ? 'files' : 'file') + ' too';
  });
  const panel = createPanel(store, (name) => sharing.share(name));
  // a level opened from a link plays in a directory of its own
  const sharing = createSharing(store, (files) => choose('quilpap6', ['/USERLEVEL', files[0][0]], files));
  qp6.store = store;
  qp6.download = panel.download;

  async function sync(mod) {
    try {
      await store.sync(mod);
    } catch (e) {
      console.warn('storage: ' + e);
      statusLine.textContent = 'Your files could not be saved in this browser: ' + e.message;
    }
  }

  // A program with unsaved work (it guards it, as TILEPLAN guards its level)
  // makes closing or reloading the tab ask first.
  function unsavedWork() {
    return qp6.running.some((m) => m._qp6_unsaved_work && m._qp6_unsaved_work());
  }
  qp6.unsavedWork = unsavedWork;
  window.addEventListener('beforeunload', (e) => {
    if (!unsavedWork()) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ----------------------------------------------------------- programs --

  const factories = {};

  function factory(name) {
    if (!factories[name]) {
      factories[name] = new Promise((resolve, reject) => {
        const s = document.createElement('script');
        s.src = name + '.js';
        s.onload = () => resolve(window['qp6_' + name]);
        s.onerror = () => reject(new Error('cannot load ' + name + '.js'));
        document.head.appendChild(s);
      });
    }
    return factories[name];
  }

  // Each program's code is compiled once and kept: a program started again
  // (SETUP from the game, a switch back) is instantiated from it, which costs
  // a fraction of a compile and holds one copy of the code whatever the
  // number of starts.
  const compiled = {};

  function compile(name) {
    if (!compiled[name]) {
      const url = name + '.wasm';
      compiled[name] = WebAssembly.compileStreaming(fetch(url, { credentials: 'same-origin' }))
        .catch(async () => {
          // a server that gives the wasm another type: compiled from its bytes
          const r = await fetch(url, { credentials: 'same-origin' });
          if (!r.ok) throw new Error(url + ': ' + r.status);
          return WebAssembly.compile(await r.arrayBuffer());
        });
      compiled[name].catch(() => { delete compiled[name]; });  // a later start tries again
    }
    return compiled[name];
  }

  function top() {
    return qp6.running[qp6.running.length - 1] || null;
  }

  function writeFiles(FS, dir, files) {
    for (const [name, bytes] of Object.entries(files)) FS.writeFile(dir + '/' + name, bytes);
  }

  function readDir(FS, dir) {
    const out = {};
    for (const n of FS.readdir(dir)) {
      const p = dir + '/' + n;
      if (n !== '.' && n !== '..' && FS.isFile(FS.stat(p).mode)) out[n] = FS.readFile(p);
    }
    return out;
  }

  // Starts a program and resolves to its exit status when it ends.
  //   harness: {env, script, dir} runs it headless in a fresh directory
  //   (dir: files to put there) on the virtual clock; otherwise it runs in
  //   the player's directory in IndexedDB.
  //   visit: [[name, bytes], ...] runs it in a directory of its own
  //   holding those files and the player's settings; nothing is kept.
  //   record: the session's keys and mouse are recorded as a script (as
  //   QP6_RECORD does in the window), downloaded when the program ends.
  //   launch: {cancelled} of the player's start; cancelled while the code
  //   was still coming, the program never runs.
  async function runProgram(name, args, harness, visit, record, launch) {
    const make = await factory(name);
    const host = { present, frequency, storageDirty: (m) => store.dirty(m), sync, shell, title,
      message: (m, heading, text) => showMessage(heading + ': ' + text) };
    const code = await compile(name);
    let failed = null;
    const instantiateFailed = new Promise((resolve, reject) => { failed = reject; });
    const mod = await Promise.race([instantiateFailed, make({
      canvas: canvas,
      qp6host: host,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code), failed);
        return {};
      },
      print: (s) => console.log(name + ': ' + s),
      printErr: (s) => console.warn(name + ': ' + s),
      preRun: [(m) => {
        const FS = m.FS;
        FS.mkdir('/data');
        writeFiles(FS, '/data', shipped);
        if (record) {
          FS.mkdir('/record');
          m.ENV.QP6_RECORD = RECORDING;
        }
        if (harness) {
          FS.mkdir('/run');
          writeFiles(FS, '/run', harness.dir || {});
          FS.mkdir('/harness');
          FS.writeFile('/harness/script.txt', harness.script || '');
          for (const [path, text] of Object.entries(harness.extra || {})) FS.writeFile(path, text);
          Object.assign(m.ENV, harness.env);
          FS.chdir('/run');
          return;
        }
        if (visit) {
          FS.mkdir('/link');
          FS.writeFile('/link/QUILPAP6.CFG', store.files.get('QUILPAP6.CFG') || shipped['QUILPAP6.CFG']);
          for (const [n, bytes] of visit) FS.writeFile('/link/' + n, bytes);
          FS.chdir('/link');
          return;
        }
        m.qp6store = true;
        store.attach(m);
        FS.chdir(STORE);
      }],
    })]);
    qp6.running.push(mod);
    if (launch && starting === launch) starting = null;
    try {
      if (launch && launch.cancelled) return 0;
      return await callMain(mod, name, args);
    } finally {
      if (harness && harness.collect) harness.collect(mod);
      qp6.running.pop();
      // a harness run's files and trace are read after it ended; a player's
      // finished program is let go, with its memory
      if (harness) qp6.lastModule = mod;
      if (record) keepRecording(mod, name);
      if (mod.qp6store) {
        await sync(mod);
        store.detach(mod);
      }
    }
  }

  // The session's script, handed to the player as a download.
  const RECORDING = '/record/session.txt';
  function keepRecording(mod, name) {
    let text;
    try { text = mod.FS.readFile(RECORDING); } catch (e) { return; }
    qp6.recording = new TextDecoder().decode(text);
    saveBytes('qp6-' + name + '-' + timeStamp() + '.txt', text, 'text/plain');
  }

  function callMain(mod, name, args) {
    const all = ['./' + name].concat(args);
    const argv = mod._malloc(4 * (all.length + 1));
    all.forEach((s, i) => {
      const n = mod.lengthBytesUTF8(s) + 1;
      const p = mod._malloc(n);
      mod.stringToUTF8(s, p, n);
      mod.HEAP32[(argv >> 2) + i] = p;
    });
    mod.HEAP32[(argv >> 2) + all.length] = 0;
    return mod.ccall('main', 'number', ['number', 'number'], [all.length, argv], { async: true });
  }

  // A program's title, and the game's name after one that does not say it.
  function title(mod, text) {
    document.title = text.includes('The Quill Papers 6') ? text : text + ' - The Quill Papers 6';
  }

  // SHELL from a program: the page's own programs, by name without regard
  // to case; the rest of the line is the program's arguments.
  async function shell(mod, command) {
    const words = command.trim().split(/ +/);
    const name = words[0].toLowerCase();
    if (!(name in PROGRAMS)) return 0;
    if (audio.gate) audio.gate.gain.setTargetAtTime(0, audio.context.currentTime, RAMP_S);
    if (!mod.qp6store) {
      // a harness run: the child works in a copy of the parent's directory,
      // with its own script if QP6_SHELL_SCRIPT names one, and what it
      // leaves comes back
      const env = Object.assign({}, mod.ENV);
      delete env.QP6_TRACE;
      delete env.QP6_SCRIPT;
      delete env.QP6_SHELL_SCRIPT;
      let script = '';
      if (mod.ENV.QP6_SHELL_SCRIPT) {
        script = mod.FS.readFile(mod.ENV.QP6_SHELL_SCRIPT, { encoding: 'utf8' });
        env.QP6_SCRIPT = '/harness/script.txt';
      }
      const dir = readDir(mod.FS, '/run');
      const child = await runChildHarness(name, words.slice(1), { env, script, dir });
      for (const n of Object.keys(dir)) if (!(n in child)) mod.FS.unlink('/run/' + n);
      writeFiles(mod.FS, '/run', child);
      return 1;
    }
    // what the other program saved is in this one's directory already
    await runProgram(name, words.slice(1), null);
    return 1;
  }

  async function runChildHarness(name, args, harness) {
    let files = {};
    await runProgram(name, args, Object.assign({}, harness, {
      collect: (m) => { files = readDir(m.FS, '/run'); },
    }));
    return files;
  }

  // gamepads, for the program on top (not in a harness run)
  if (!params.has('script')) qp6.gamepads = createGamepads(() => top());

  // ------------------------------------------------------ player's page --

  const buttons = document.querySelectorAll('#programs button');

  function showMessage(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  let wanted = null;  // the program to start when the running one has ended
  let ready = false;  // the page has started its first program
  let starting = null;  // the player's program whose code is still coming

  // A program that ended by itself leaves its last screen, as the window
  // holds it, until a key or a click closes it.
  const held = document.getElementById('held');
  function holdLastScreen(name) {
    const ended = () => {
      showMessage(PROGRAMS[name] + ' has ended. Choose a program above to start it again.');
    };
    if (!source.width) { ended(); return; }
    held.hidden = false;
    held.textContent = PROGRAMS[name] + ' has ended: press a key to close';
    const close = (e) => {
      if (e.type === 'keydown' && ['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'F11', 'F12'].includes(e.key)) return;
      document.removeEventListener('keydown', close, true);
      canvas.removeEventListener('mousedown', close);
      if (top() || held.hidden) return;
      held.hidden = true;
      sourceContext.clearRect(0, 0, source.width, source.height);
      draw();
      ended();
    };
    document.addEventListener('keydown', close, true);
    canvas.addEventListener('mousedown', close);
  }

  // F12 downloads the screen as a PNG at 1600 x 1200, as the window writes
  // its screenshot (the browser's developer tools stay on Ctrl+Shift+I).
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'F12' || e.ctrlKey || e.altKey || e.metaKey || !source.width) return;
    e.preventDefault();
    const shot = document.createElement('canvas');
    shot.width = 1600;
    shot.height = 1200;
    const c = shot.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.drawImage(source, 0, 0, shot.width, shot.height);
    const stamp = timeStamp();
    shot.toBlob((blob) => {
      blob.arrayBuffer().then((b) => saveBytes('qp6-' + stamp + '.png', new Uint8Array(b), 'image/png'));
    }, 'image/png');
  }, true);

  // The local time as YYYYMMDD-HHMMSS, for the names of downloads.
  function timeStamp() {
    const d = new Date(), two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  // Ends whatever runs, as closing its window would (a program guarding
  // unsaved work asks first; choosing again closes it), then starts the
  // chosen program.
  function choose(name, args, visit) {
    if (!ready || starting) {
      // the page or the running program is still loading: the choice
      // replaces it once it has come
      wanted = { name, args, visit };
      if (starting) starting.cancelled = true;
      return;
    }
    if (!top()) {
      start(name, args, visit);
      return;
    }
    wanted = { name, args, visit };
    for (const m of qp6.running.slice()) m._qp6_quit();
  }
  for (const b of buttons) b.addEventListener('click', () => choose(b.dataset.program));

  function start(name, args, visit) {
    qp6.program = name;
    qp6.state = 'running';
    store.running(name);
    for (const b of buttons) b.classList.toggle('active', b.dataset.program === name);
    showMessage('');
    held.hidden = true;
    canvas.focus();
    wanted = null;
    const launch = { cancelled: false };
    starting = launch;
    if (recording) statusLine.textContent = 'Recording ' + PROGRAMS[name] +
      ': its script downloads when it ends';
    qp6.ended = runProgram(name, args || [], null, visit, recording, launch).then((status) => {
      qp6.state = 'ended';
      qp6.exitStatus = status;
      if (wanted) {
        start(wanted.name, wanted.args, wanted.visit);
        return;
      }
      holdLastScreen(name);
    }, (err) => {
      qp6.state = 'ended';
      if (starting === launch) starting = null;
      console.error(err);
      showMessage(PROGRAMS[name] + ' stopped: ' + err);
      if (wanted) start(wanted.name, wanted.args, wanted.visit);
    });
    return qp6.ended;
  }

  // ------------------------------------------------------ harness mode --

  async function fetchText(url) {
    const r = await fetch(url);
    if (!r.ok) throw new Error(url + ': ' + r.status);
    return r.text();
  }

  function base64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  async function runHarness() {
    const name = params.get('program') || 'quilpap6';
    const args = (params.get('args') || '').split(' ').filter((a) => a);
    const env = {
      QP6_DISPLAY: 'headless',
      QP6_SCRIPT: '/harness/script.txt',
      QP6_TRACE: '/harness/trace.txt',
      QP6_SNAPSHOTS: '/harness/snaps',
    };
    const settings = { clock: 'QP6_CLOCK', idle_limit: 'QP6_IDLE_LIMIT',
      step_delay: 'QP6_STEP_DELAY', no_mouse: 'QP6_NO_MOUSE' };
    for (const [p, e] of Object.entries(settings)) if (params.has(p)) env[e] = params.get(p);
    const script = await fetchText(params.get('script'));
    const extra = {};
    if (params.has('shell_script')) {
      env.QP6_SHELL_SCRIPT = '/harness/shell_script.txt';
      extra[env.QP6_SHELL_SCRIPT] = await fetchText(params.get('shell_script'));
    }
    const dir = Object.assign({}, shipped);
    statusLine.textContent = 'harness: running ' + PROGRAMS[name];
    qp6.state = 'running';
    const started = performance.now();
    const status = await runProgram(name, args, { env, script, dir, extra })
      .catch((e) => { console.error(e); return -1; });
    const elapsed = performance.now() - started;
    const mod = qp6.lastModule;
    const FS = mod.FS;
    const snapshots = {};
    try {
      for (const n of FS.readdir('/harness/snaps'))
        if (n !== '.' && n !== '..') snapshots[n] = base64(FS.readFile('/harness/snaps/' + n));
    } catch (e) { /* no snapshot */ }
    const files = {};
    for (const [n, bytes] of Object.entries(readDir(FS, '/run'))) files[n] = base64(bytes);
    let trace = '';
    try { trace = FS.readFile('/harness/trace.txt', { encoding: 'utf8' }); } catch (e) { /* none */ }
    qp6.harness = { status, elapsedMs: elapsed, trace, snapshots, files };
    qp6.state = 'done';
    statusLine.textContent = 'harness: ' + PROGRAMS[name] + ' ended with status ' + status +
      ' after ' + elapsed.toFixed(0) + ' ms';
    showFinal(snapshots);
  }

  // The final snapshot on the canvas, so a person sees where the run ended.
  function showFinal(snapshots) {
    if (snapshots['final.png']) {
      const img = new Image();
      img.onload = () => {
        source.width = img.width;
        source.height = img.height;
        sourceContext.drawImage(img, 0, 0);
        layout();
      };
      img.src = 'data:image/png;base64,' + snapshots['final.png'];
    } else if (snapshots['final.txt']) {
      showMessage(atob(snapshots['final.txt']));
      message.style.whiteSpace = 'pre';
      message.style.fontFamily = 'monospace';
    }
  }

  // -------------------------------------------------------------- start --

  async function main() {
    layout();
    // Only the chosen program is fetched: its code at once, beside the data.
    const asked = params.get('program');
    const chosen = asked in PROGRAMS && (asked !== 'setup' || params.has('script')) ? asked : 'quilpap6';
    const preload = document.createElement('link');
    preload.rel = 'preload';
    preload.href = chosen + '.wasm';
    preload.as = 'fetch';
    preload.type = 'application/wasm';
    preload.crossOrigin = 'anonymous';
    document.head.appendChild(preload);
    factory(chosen);
    await loadShipped();
    if (params.has('script')) {
      await runHarness();
      return;
    }
    // the page offline (sw.js), where the browser has service workers; it
    // fetches every program, so it starts once the chosen one shows
    if ('serviceWorker' in navigator) {
      const register = () => navigator.serviceWorker.register('sw.js')
        .catch((e) => console.warn('offline: ' + e));
      const wait = () => (qp6.frames > 0 ? register() : setTimeout(wait, 250));
      wait();
    }
    await store.open(shipped, null);
    panel.render();
    panel.persistence();
    const first = params.get('program');
    ready = true;
    // a program chosen while the page loaded is the one it starts
    if (wanted) start(wanted.name, wanted.args, wanted.visit);
    else start(first in PROGRAMS && first !== 'setup' ? first : 'quilpap6');
    if (sharing.opened()) sharing.open(location.href);
  }

  main().catch((e) => {
    console.error(e);
    showMessage('The page could not start: ' + e);
  });
})();
