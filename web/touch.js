// The on-screen keys of a touch device: a d-pad and Space, Enter, Esc and R,
// each a real button named by its key. Pressing one is the key going down
// and releasing it the key going up, so a held button repeats by the PC's
// own keyboard as a held key does. While a program reads a typed line, a
// text field brings up the device's keyboard and passes what is typed on
// as keys.

// A key event on the canvas, as the keyboard would give it.
function send(canvas, type, key, code) {
  canvas.dispatchEvent(new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true }));
}

export function isTouchDevice() {
  return (navigator.maxTouchPoints || 0) > 0 || window.matchMedia('(pointer: coarse)').matches;
}

export function createTouchKeys(canvas, readingLine) {
  const pad = document.getElementById('touch-keys');
  const field = document.getElementById('type-line');
  const fieldBox = document.getElementById('type-line-box');
  pad.hidden = false;
  document.body.classList.add('touch');

  for (const b of pad.querySelectorAll('button[data-key]')) {
    const key = b.dataset.key, code = b.dataset.code;
    let down = false;
    const press = (e) => {
      e.preventDefault();  // the canvas keeps the focus
      if (e.pointerId !== undefined && b.setPointerCapture) b.setPointerCapture(e.pointerId);
      if (down) return;
      down = true;
      b.classList.add('held');
      send(canvas, 'keydown', key, code);
    };
    const release = (e) => {
      if (e) e.preventDefault();
      if (!down) return;
      down = false;
      b.classList.remove('held');
      send(canvas, 'keyup', key, code);
    };
    b.addEventListener('pointerdown', press);
    b.addEventListener('pointerup', release);
    b.addEventListener('pointercancel', release);
    b.addEventListener('lostpointercapture', () => release());
    b.addEventListener('contextmenu', (e) => e.preventDefault());
    // a keyboard's Enter or Space on the focused button: one press
    b.addEventListener('click', (e) => {
      if (e.detail !== 0) return;
      send(canvas, 'keydown', key, code);
      send(canvas, 'keyup', key, code);
    });
  }

  // What is typed in the field goes on as keys. The field holds only an
  // invisible mark, so a deletion is seen even when nothing was typed
  // (the program shows the line itself).
  const MARK = '\u200b';
  const tap = (key, code) => { send(canvas, 'keydown', key, code); send(canvas, 'keyup', key, code); };
  const reset = () => { field.value = MARK; field.setSelectionRange(1, 1); };
  reset();
  field.addEventListener('input', (e) => {
    if (e.isComposing) return;
    const v = field.value;
    if (!v.includes(MARK)) {
      if (v === '') tap('Backspace', 'Backspace');
      else for (const ch of v) tap(ch, 'Typed');
    } else {
      for (const ch of v.replace(MARK, '')) tap(ch, 'Typed');
    }
    reset();
  });
  field.addEventListener('compositionend', () => field.dispatchEvent(new Event('input')));
  field.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') { e.preventDefault(); tap('Enter', 'Enter'); }
  });

  let shown = false;
  // Called with every frame: the field shows while a line is read.
  function update() {
    const reading = readingLine();
    if (reading === shown) return;
    shown = reading;
    fieldBox.hidden = !reading;
    if (reading) field.focus({ preventScroll: true });
    else if (document.activeElement === field) canvas.focus();
  }

  return { update };
}
