// Loading the programs: the progress's words, the lengths the server announces, and the
// parts fetched, counted and unpacked (gzip, or already unpacked by the browser).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { announcedLength, isGzip, loadParts, progressText } from '../../../web/page/loading.js';

test('the progress says what is loading and how much has come', () => {
  assert.equal(progressText(51200, 358400, 'the programs'),
               'Loading the programs: 50 kB of 350 kB (14 %)\u2026');
  assert.equal(progressText(20480, 0, 'the programs'), 'Loading the programs: 20 kB\u2026');
  assert.equal(progressText(400, 300, 'the programs'),
               'Loading the programs: 0 kB of 0 kB (100 %)\u2026');
});

test('a length is known only while the browser does not unpack what comes', () => {
  const headers = (pairs) => new Headers(pairs);
  assert.equal(announcedLength(headers({ 'Content-Length': '1234' })), 1234);
  assert.equal(announcedLength(headers({ 'Content-Length': '1234', 'Content-Encoding': 'gzip' })), 0);
  assert.equal(announcedLength(headers({})), 0);
});

test('the parts come counted and unpacked, packed or not', async () => {
  const script = new TextEncoder().encode('var x = 1;'.repeat(500));
  const module = new Uint8Array([0, 0x61, 0x73, 0x6D, 1, 0, 0, 0]);
  const served = { 'glyforge.js.gz': gzipSync(script), 'glyforge.wasm.gz': module };
  const fetchFile = async (file) => new Response(served[file], {
    headers: { 'Content-Length': String(served[file].length) } });
  const seen = [];
  const files = await loadParts((received, total, what) => seen.push([received, total, what]), fetchFile);
  assert.deepEqual(Array.from(files['glyforge.js.gz']), Array.from(script));
  assert.deepEqual(Array.from(files['glyforge.wasm.gz']), Array.from(module));
  const total = served['glyforge.js.gz'].length + module.length;
  assert.deepEqual(seen[seen.length - 1], [total, total, 'the programs']);
  assert.ok(seen.every(([received], i) => i === 0 || received >= seen[i - 1][0]));
  assert.ok(isGzip(served['glyforge.js.gz']) && !isGzip(module));
});
