// The glyph editor's shapes: shifts, flips, inversion, and characters named by the user.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cleared, flipped, inverted, shifted, slotOfText } from '../../../web/page/shapes.js';

// A 3 x 2 shape:  1 1 0
//                 0 1 0
const shape = Uint8Array.from([1, 1, 0, 0, 1, 0]);

test('shifts lose what moves out and bring in clear pixels', () => {
  const cases = [
    [1, 0, [0, 1, 1, 0, 0, 1]],
    [-1, 0, [1, 0, 0, 1, 0, 0]],
    [0, 1, [0, 0, 0, 1, 1, 0]],
    [0, -1, [0, 1, 0, 0, 0, 0]],
    [3, 0, [0, 0, 0, 0, 0, 0]],
  ];
  for (const [dx, dy, expected] of cases) {
    assert.deepEqual(Array.from(shifted(shape, 3, 2, dx, dy)), expected, `${dx}, ${dy}`);
  }
});

test('flips mirror, and twice give the shape back', () => {
  assert.deepEqual(Array.from(flipped(shape, 3, 2, true)), [0, 1, 1, 0, 1, 0]);
  assert.deepEqual(Array.from(flipped(shape, 3, 2, false)), [0, 1, 0, 1, 1, 0]);
  for (const across of [true, false]) {
    assert.deepEqual(flipped(flipped(shape, 3, 2, across), 3, 2, across), shape);
  }
});

test('inverting and clearing', () => {
  assert.deepEqual(Array.from(inverted(shape)), [0, 0, 1, 1, 0, 1]);
  assert.deepEqual(Array.from(cleared(shape)), [0, 0, 0, 0, 0, 0]);
  assert.deepEqual(Array.from(shape), [1, 1, 0, 0, 1, 0], 'the shape itself unchanged');
});

test('a character is named by itself or by its number', () => {
  const info = { values: [48, 49, 65, 66, 200], shown: ['0', '1', 'A', 'B', '\u255a'] };
  const cases = [['A', 2], ['B', 3], ['1', 1], ['0', 0], ['65', 2], ['0x42', 3], [' 66 ', 3],
                 ['\u255a', 4], ['200', 4], ['C', -1], ['67', -1], ['AB', -1], ['', -1]];
  for (const [text, slot] of cases) assert.equal(slotOfText(info, text), slot, text);
});
