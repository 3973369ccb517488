// A character's shape as the glyph editor changes it: one byte per screen pixel, row by
// row, 1 where set. Plain functions, each giving a new shape.

export function cleared(shape) { return new Uint8Array(shape.length); }

export function inverted(shape) { return shape.map((p) => (p ? 0 : 1)); }

// The shape moved by (dx, dy) pixels: what moves out is lost, what comes in is clear.
export function shifted(shape, w, h, dx, dy) {
  const out = new Uint8Array(shape.length);
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const fx = x - dx, fy = y - dy;
      if (fx >= 0 && fx < w && fy >= 0 && fy < h) out[y * w + x] = shape[fy * w + fx];
    }
  }
  return out;
}

// Mirrored left to right (`across`) or top to bottom.
export function flipped(shape, w, h, across) {
  const out = new Uint8Array(shape.length);
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      out[y * w + x] = across ? shape[y * w + (w - 1 - x)] : shape[(h - 1 - y) * w + x];
    }
  }
  return out;
}

// The slot of the character a user named in a file of these characters (`info.values`, the
// numbers, and `info.shown`, each as drawn): "B", "66" or "0x42"; -1 for none. A single digit
// is the digit itself.
export function slotOfText(info, text) {
  const t = text.trim();
  if (/^(0x[0-9a-f]+|\d\d+)$/i.test(t)) return info.values.indexOf(Number(t));
  return [...text].length === 1 ? info.shown.indexOf(text) : -1;
}
