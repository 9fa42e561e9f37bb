// A level shared as a link, as `qp6 link` and `qp6 unlink` write and read
// it: "#level=" and, URL-safe (base64url), the raw DEFLATE of
// "QP6 LEVEL 1 CRC\n" (CRC: the CRC-32 of the rest, 8 hex digits) followed
// by each file, the level first, as "NAME SIZE\n" and its bytes. A link
// that is damaged, cut short, too long, names a file with a path or a
// device, or holds a level that does not parse gives one message.

export const KEY = '#level=';
export const MAX_LINK = 64 * 1024;
const MAX_UNPACKED = 1024 * 1024;
const HEADER = 'QP6 LEVEL 1 ';
const DAMAGED = 'the link is damaged or cut short';
const B64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let c = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 255] ^ (c >>> 8);
  return ((c ^ 0xFFFFFFFF) >>> 0).toString(16).padStart(8, '0');
}

function toBase64url(bytes) {
  let out = '';
  let i = 0;
  for (; i + 2 < bytes.length; i += 3) {
    const v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += B64[(v >> 18) & 63] + B64[(v >> 12) & 63] + B64[(v >> 6) & 63] + B64[v & 63];
  }
  const left = bytes.length - i;
  if (left) {
    const v = (bytes[i] << 16) | (left === 2 ? bytes[i + 1] << 8 : 0);
    out += B64[(v >> 18) & 63] + B64[(v >> 12) & 63] + (left === 2 ? B64[(v >> 6) & 63] : '');
  }
  return out;
}

function fromBase64url(text) {
  if (text.length % 4 === 1) throw new Error(DAMAGED);
  const out = new Uint8Array(Math.floor(text.length * 3 / 4));
  let v = 0, bits = 0, n = 0;
  for (const ch of text) {
    const d = B64.indexOf(ch);
    if (d < 0) throw new Error(DAMAGED);
    v = ((v << 6) | d) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[n++] = (v >> bits) & 0xFF;
    }
  }
  return out.subarray(0, n);
}

const latin1 = (bytes) => {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return s;
};
const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xFF);

// A plain DOS name of a level (.LEV) or picture (.PIC): no path, no drive,
// no device.
export function nameAllowed(name, extension) {
  const m = /^([A-Za-z0-9_-]{1,8})(\.[A-Za-z]{3})$/.exec(name);
  if (!m || m[2].toUpperCase() !== extension) return false;
  return !/^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$/i.test(m[1]);
}

function linesOf(text) {
  const lines = text.split('\n').map((l) => l.replace(/\r$/, ''));
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// What keeps the level from parsing ('' when it parses): nine rows of 20.
export function levelFault(bytes) {
  const lines = linesOf(latin1(bytes));
  if (lines.length < 9) return 'it has ' + lines.length + ' rows, not 9';
  for (let r = 0; r < 9; r++)
    if (lines[r].length !== 20) return 'row ' + (r + 1) + ' has ' + lines[r].length + ' tiles, not 20';
  return '';
}

// The user-art names the level gives (the first ten list items after the
// rows; empty ones left out), read as a DOS program's INPUT reads them.
export function pictureNames(bytes) {
  const text = latin1(bytes);
  let at = 0;
  for (let r = 0; r < 9 && at >= 0; r++) {
    at = text.indexOf('\n', at);
    if (at >= 0) at++;
  }
  const names = [];
  if (at < 0) return names;
  let rest = text.slice(at);
  for (let item = 0; item < 10 && rest.length; item++) {
    let i = rest.search(/[^ ]/);
    if (i < 0) break;
    let name;
    if (rest[i] === '"') {
      const end = rest.indexOf('"', i + 1);
      name = rest.slice(i + 1, end < 0 ? undefined : end);
      if (end < 0) { if (name) names.push(name); break; }
      i = end + 1;
    } else {
      const end = rest.slice(i).search(/[,\r\n]/);
      name = (end < 0 ? rest.slice(i) : rest.slice(i, i + end)).replace(/ +$/, '');
    }
    if (name) names.push(name);
    const next = rest.slice(i).search(/[,\n]/);
    if (next < 0) break;
    rest = rest.slice(i + next + 1);
  }
  return names;
}

// The fragment carrying files ([[name, bytes], ...], the level first).
export async function linkFragment(files) {
  const { deflateSync } = await import('./fflate.js');
  let body = '';
  for (const [name, bytes] of files) body += name + ' ' + bytes.length + '\n' + latin1(bytes);
  const bodyBytes = bytesOf(body);
  const packed = bytesOf(HEADER + crc32(bodyBytes) + '\n' + body);
  return KEY + toBase64url(deflateSync(packed, { level: 9 }));
}

// The files of a link (any text holding "#level="): [[name, bytes], ...],
// or an Error whose message is the one for the player.
export async function filesOfLink(link) {
  if (link.length > MAX_LINK) throw new Error('the link is longer than 64 KiB');
  const key = link.indexOf(KEY);
  if (key < 0) throw new Error('the link holds no level');
  const compressed = fromBase64url(link.slice(key + KEY.length).trim());
  const { Inflate } = await import('./fflate.js');
  const chunks = [];
  let size = 0, ended = false;
  const inflate = new Inflate((chunk, final) => {
    size += chunk.length;
    if (size > MAX_UNPACKED) throw new Error('the link holds more than a level and its pictures');
    chunks.push(chunk);
    ended = ended || final;
  });
  try {
    inflate.push(compressed, true);
  } catch (e) {
    throw new Error(/more than a level/.test(e.message) ? e.message : DAMAGED);
  }
  if (!ended) throw new Error(DAMAGED);
  const packed = new Uint8Array(size);
  let n = 0;
  for (const c of chunks) { packed.set(c, n); n += c.length; }
  const headEnd = HEADER.length + 9;
  const head = latin1(packed.subarray(0, headEnd));
  if (!head.startsWith(HEADER) || head[headEnd - 1] !== '\n' ||
      head.slice(HEADER.length, HEADER.length + 8) !== crc32(packed.subarray(headEnd)))
    throw new Error(DAMAGED);
  const files = [];
  let at = headEnd;
  while (at < packed.length) {
    const end = packed.indexOf(10, at);
    if (end < 0 || end - at > 40) throw new Error(DAMAGED);
    const m = /^(.*) ([0-9]+)$/.exec(latin1(packed.subarray(at, end)));
    if (!m) throw new Error(DAMAGED);
    const name = m[1], length = Number(m[2]);
    if (length > packed.length - end - 1) throw new Error(DAMAGED);
    const level = files.length === 0;
    if (!nameAllowed(name, level ? '.LEV' : '.PIC'))
      throw new Error('the link names a file "' + name + '" that is not a plain ' +
        (level ? 'level' : 'picture') + ' file name');
    if (files.some(([n]) => n.toUpperCase() === name.toUpperCase()))
      throw new Error('the link holds ' + name + ' twice');
    files.push([name, packed.slice(end + 1, end + 1 + length)]);
    at = end + 1 + length;
    if (files.length > 11) throw new Error('the link holds more than ten pictures');
  }
  if (!files.length) throw new Error('the link holds no level');
  const fault = levelFault(files[0][1]);
  if (fault) throw new Error('the level ' + files[0][0] + ' in the link does not parse: ' + fault);
  return files;
}
