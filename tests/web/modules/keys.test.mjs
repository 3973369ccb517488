// The device's own keyboard and the screen's scale: what reaches the program, what fits.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { screenKeys, typedKeys } from '../../../web/page/keys.js';
import { wholePixelScale } from '../../../web/page/layout.js';

test('the field\'s new text reaches the program as keys, what was taken back as Backspaces', () => {
  const cases = [
    [' ', ' ', []],
    [' ', ' a', ['a']],
    [' ', ' ab', ['a', 'b']],
    [' ', '', ['Backspace']],
    [' he', ' hello', ['l', 'l', 'o']],
    [' helo', ' help', ['Backspace', 'p']],     // a phone keyboard's correction
    [' ab', ' xy', ['Backspace', 'Backspace', 'x', 'y']],
    [' ', ' a\nb', ['a', 'Enter', 'b']],
  ];
  for (const [given, value, keys] of cases) assert.deepEqual(typedKeys(given, value), keys, value);
});

test('every on-screen key has a label and a key value, a symbol also a name', () => {
  for (const [label, key, name] of screenKeys) {
    assert.ok(label && key !== undefined, label);
    if (!/^[\w ]+$/.test(label)) assert.ok(name, label);
  }
});

test('the screen is scaled by whole device pixels at 4:3 give or take a tenth', () => {
  const cases = [
    // room across, down, the screen's pixels: the largest scale, or none
    [720, 540, 720, 400, null],               // 1 x 1 is 1.35 times as wide as 4:3
    [1440, 1080, 720, 400, null],             // 2 x 2 as well; 1 x 2 is too narrow
    [2160, 1600, 720, 400, { width: 2160, height: 1600 }],  // 3 x 4
    [2880, 2200, 720, 400, { width: 2880, height: 2000 }],  // 4 x 5 is larger than 3 x 4
    [640, 480, 640, 480, { width: 640, height: 480 }],
    [1300, 1000, 640, 480, { width: 1280, height: 960 }],
    [639, 480, 640, 480, null],
    [1920, 1440, 640, 350, { width: 1920, height: 1400 }],
  ];
  for (const [across, down, width, height, best] of cases) {
    assert.deepEqual(wholePixelScale(across, down, width, height), best, `${across} x ${down}`);
  }
});
