// The screen for assistive technology: rows read without frames, highlighted items, the
// cell under a grid's cursor, and what a change announces.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { announcement, cellAtCursor, highlights, readable } from '../../../web/page/screentext.js';

// A face of `lines` (padded to 40 columns), every cell on background 1 but `lit`:
// {row: [from, to, shade]} (from 0).
function face(lines, lit = {}, cursor = null) {
  const rows = lines.map((line) => line.padEnd(40));
  const backgrounds = rows.map((row, r) => {
    const shades = Array(40).fill('1');
    if (lit[r]) for (let c = lit[r][0]; c < lit[r][1]; ++c) shades[c] = lit[r][2];
    return shades.join('');
  });
  return { rows, backgrounds, cursor };
}

const menu = ['     Program TOOL, ver 1.00', '', '   \u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2557',
              '   \u2551 CREATE  \u2551', '   \u2551 ANALYZE \u2551', '   \u2551 QUIT    \u2551',
              '   \u255A\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u255D'];

test('a row is read without its frames and blanks', () => {
  assert.equal(readable('   \u2551 CREATE  AN \u2551  '), 'CREATE AN');
  assert.equal(readable('\u2554\u2550\u2550\u2557 \u2591\u2592\u2593\u2588'), '');
  assert.equal(readable(' \u221A  9, 25 ROWS '), '\u221A 9, 25 ROWS');
});

test('a highlighted item is the run of a background unlike its row\'s', () => {
  assert.deepEqual(highlights(face(menu, { 4: [4, 13, '3'] })),
                   [{ row: 4, from: 4, to: 13, text: 'ANALYZE' }]);
  assert.deepEqual(highlights(face(menu, { 4: [20, 30, '3'] })), []);  // blanks only
});

test('what a change announces', () => {
  const cases = [
    ['the first screen, its title first', null, face(menu, { 3: [4, 13, '3'] }),
     'Program TOOL, ver 1.00. CREATE. ANALYZE. QUIT.'],
    ['the next item of a menu', face(menu, { 3: [4, 13, '3'] }), face(menu, { 4: [4, 13, '3'] }),
     'ANALYZE.'],
    ['nothing read changed', face(menu, { 3: [4, 13, '3'] }), face(menu, { 3: [4, 13, '3'] }), ''],
    ['a message', face(menu.concat([''])), face(menu.concat(['File not found.'])), 'File not found.'],
    ['a new screen', face(menu), face(['Characters 33-127.', '', ' A B C']),
     'Characters 33-127. A B C.'],
  ];
  for (const [what, before, after, said] of cases) {
    assert.equal(announcement(before, after), said, what);
  }
});

test('the cursor in a grid names its column\'s heading, its row and its cell', () => {
  const grid = ['  MODE   0-31 33-127', '', '    2              ', ' \u221A  9          \u221A   '];
  assert.equal(cellAtCursor(face(grid, {}, { row: 4, column: 16 })), '33-127, 9: \u221A');
  assert.equal(cellAtCursor(face(grid, {}, { row: 3, column: 10 })), '0-31, 2: blank');
  const moved = announcement(face(grid, {}, { row: 4, column: 16 }), face(grid, {}, { row: 3, column: 10 }));
  assert.equal(moved, '0-31, 2: blank.');
});
