// The folder's changes since it was last kept, and the records of the database they meet.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { plainError, recordIs } from '../../../web/page/database.js';
import { changesBetween, sameBytes } from '../../../web/page/folder.js';
import { namesIn } from '../../../web/page/tabs.js';

test('a file made, changed in size or time, or deleted is a change; one left alone is none', () => {
  const a = { size: 7, mtime: 1000 };
  const cases = [
    [{}, {}, []],
    [{ 'A.AGI': a }, { 'A.AGI': { ...a } }, []],
    [{}, { 'A.AGI': a }, [{ name: 'A.AGI', base: null }]],
    [{ 'A.AGI': a }, { 'A.AGI': { size: 8, mtime: 1000 } }, [{ name: 'A.AGI', base: a }]],
    [{ 'A.AGI': a }, { 'A.AGI': { size: 7, mtime: 2000 } }, [{ name: 'A.AGI', base: a }]],
    [{ 'A.AGI': a }, {}, [{ name: 'A.AGI', base: a }]],
    [{ 'A.AGI': a, 'B.AGI': a }, { 'B.AGI': a, 'C.AGI': a },
     [{ name: 'C.AGI', base: null }, { name: 'A.AGI', base: a }]],
  ];
  for (const [known, now, changes] of cases) assert.deepEqual(changesBetween(known, now), changes);
});

test('a record is the file as known only with its size and time', () => {
  const record = { timestamp: new Date(5000), contents: new Uint8Array(7) };
  assert.equal(recordIs(record, { size: 7, mtime: 5000 }), true);
  assert.equal(recordIs(record, { size: 6, mtime: 5000 }), false);
  assert.equal(recordIs(record, { size: 7, mtime: 5001 }), false);
  assert.equal(recordIs(record, null), false);
  assert.equal(recordIs(undefined, { size: 7, mtime: 5000 }), false);
  assert.equal(recordIs({ timestamp: 5000, contents: new Uint8Array(7) }, { size: 7, mtime: 0 }), true);
});

test('the database\'s errors in words a user can act on', () => {
  const cases = [
    [{ name: 'QuotaExceededError', message: 'x' }, /storage for this page is full/],
    [{ name: 'SecurityError' }, /does not allow this page/],
    [{ name: 'InvalidStateError' }, /newer copy of this page/],
    [{ name: 'VersionError' }, /newer copy of this page/],
    [{ name: 'UnknownError', message: 'Permission denied.' }, /settings do not let this site/],
    [{ name: 'UnknownError', message: 'The disk is gone.' }, /^The disk is gone$/],
    ['unreadable', /^unreadable$/],
  ];
  for (const [error, words] of cases) assert.match(plainError(error), words);
});

test('another tab\'s message gives only its image files\' names', () => {
  assert.deepEqual(namesIn({ names: ['A.AGI', 'b.agi'] }), ['A.AGI', 'b.agi']);
  assert.deepEqual(namesIn({ names: ['A.AGI', '../X.AGI', 'A.PNG', 7, null] }), ['A.AGI']);
  for (const message of [null, undefined, 'A.AGI', {}, { names: 'A.AGI' }]) {
    assert.equal(namesIn(message), null);
  }
});

test('bytes are the same only with the same length and every byte', () => {
  assert.equal(sameBytes(new Uint8Array([1, 2]), new Uint8Array([1, 2])), true);
  assert.equal(sameBytes(new Uint8Array([1, 2]), new Uint8Array([1, 3])), false);
  assert.equal(sameBytes(new Uint8Array([1]), new Uint8Array([1, 0])), false);
});
