// Gamepads through the Gamepad API, as the window has them: the d-pad and
// the left stick (pushed past half way) are the arrow keys, and each button
// of the gamepad_buttons setting gives its key (by default A Space, B
// Enter, Start Esc, Back R). The keys are held and repeated by the PC's own
// keyboard; a pad may come and go at any time, and one that goes lets go of
// its keys.

// Buttons by their place in the browser's standard mapping.
const BUTTONS = { a: 0, b: 1, x: 2, y: 3, leftshoulder: 4, rightshoulder: 5, back: 8,
  start: 9, leftstick: 10, rightstick: 11, guide: 16 };
const DPAD = [['Up', 12], ['Down', 13], ['Left', 14], ['Right', 15]];
// The stick counts as pushed past half way, and as let go below 3/8.
const PRESS = 0.5, RELEASE = 0.375;

// module(): the running program's module (or null).
export function createGamepads(module) {
  const held = new Map();  // place -> [module, arrow or button name]
  const sticks = new Set();  // the places of the arrows the stick holds
  let timer = 0;

  function setting(mod) {
    if (!mod || !mod._qp6_gamepad_setting) return null;
    if (!mod.qp6pad) {
      const lines = mod.UTF8ToString(mod._qp6_gamepad_setting()).split('\n').filter((l) => l);
      mod.qp6pad = { enabled: lines[0] === '1', buttons: lines.slice(1) };
    }
    return mod.qp6pad;
  }

  function set(mod, place, key, down) {
    const had = held.get(place);
    if (!!had === down) return;
    if (down) held.set(place, [mod, key]);
    else held.delete(place);
    const m = down ? mod : had[0];
    m.ccall('qp6_pad_key', null, ['string', 'string', 'number'], [place, down ? key : had[1], down ? 1 : 0]);
  }

  function releaseWhere(test) {
    for (const [place, [mod, key]] of [...held]) {
      if (!test(place, mod)) continue;
      held.delete(place);
      try { mod.ccall('qp6_pad_key', null, ['string', 'string', 'number'], [place, key, 0]); } catch (e) { /* ended */ }
    }
  }

  function poll() {
    const mod = module();
    const pads = navigator.getGamepads ? [...navigator.getGamepads()] : [];
    // the keys of a program that is no longer on top, or of a pad gone
    const gone = (place) => !pads[Number(place.split(':')[0].slice(3))];
    releaseWhere((place, m) => m !== mod || gone(place));
    for (const place of [...sticks]) if (gone(place)) sticks.delete(place);
    const s = setting(mod);
    if (!s || !s.enabled) return;
    for (const pad of pads) {
      if (!pad || !pad.connected) continue;
      const p = 'pad' + pad.index + ':';
      const pressed = (i) => !!(pad.buttons[i] && pad.buttons[i].pressed);
      const stick = [pad.axes[0] || 0, pad.axes[1] || 0];
      const stickHeld = (name, value) => {
        const was = sticks.has(p + name);
        return was ? value > RELEASE : value > PRESS;
      };
      const arrows = { Up: stickHeld('Up', -stick[1]), Down: stickHeld('Down', stick[1]),
        Left: stickHeld('Left', -stick[0]), Right: stickHeld('Right', stick[0]) };
      for (const [name, i] of DPAD) {
        // one key whether the d-pad, the stick or both hold it
        set(mod, p + name, name, pressed(i) || arrows[name]);
        if (arrows[name]) sticks.add(p + name);
        else sticks.delete(p + name);
      }
      for (const button of s.buttons)
        if (button in BUTTONS) set(mod, p + button, button, pressed(BUTTONS[button]));
    }
  }

  // Polled while a pad is there (the API has no events for its buttons).
  function watch() {
    const any = navigator.getGamepads && [...navigator.getGamepads()].some((g) => g && g.connected);
    if (any && !timer) timer = setInterval(poll, 16);
    if (!any && timer) {
      clearInterval(timer);
      timer = 0;
      poll();
    }
  }
  window.addEventListener('gamepadconnected', watch);
  window.addEventListener('gamepaddisconnected', () => { poll(); watch(); });
  watch();
  return { poll };
}
