// The zip archive "Download all" gives: stored entries a zip reader finds by their headers.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { crc32, zipParts } from '../../../web/page/zip.js';

const text = (s) => new TextEncoder().encode(s);

test('the CRC-32 is the zip format\'s', () => {
  assert.equal(crc32(new Uint8Array(0)), 0);
  assert.equal(crc32(text('123456789')), 0xCBF43926);
  assert.equal(crc32(text('The quick brown fox jumps over the lazy dog')), 0x414FA339);
});

// The archive's bytes from its parts.
async function archive(files) {
  return new Uint8Array(await new Blob(zipParts(files)).arrayBuffer());
}

test('each file is stored with its name, size, CRC and DOS time, and the directory finds it', async () => {
  const mtime = new Date(2026, 5, 14, 13, 45, 30).getTime();  // local time, as DOS keeps it
  const files = [{ name: 'QB9V30G0.AGI', bytes: text('\xFDhello'), mtime },
                 { name: 'EMPTY.AGI', bytes: new Uint8Array(0), mtime }];
  const zip = await archive(files);
  const view = new DataView(zip.buffer);
  const end = zip.length - 22;
  assert.equal(view.getUint32(end, true), 0x06054B50);
  assert.equal(view.getUint16(end + 10, true), 2);
  let at = view.getUint32(end + 16, true);
  assert.equal(at + view.getUint32(end + 12, true), end);
  for (const file of files) {
    assert.equal(view.getUint32(at, true), 0x02014B50);
    const size = view.getUint32(at + 24, true), nameLength = view.getUint16(at + 28, true);
    assert.equal(new TextDecoder().decode(zip.subarray(at + 46, at + 46 + nameLength)), file.name);
    assert.equal(size, file.bytes.length);
    assert.equal(view.getUint32(at + 16, true), crc32(file.bytes));
    assert.equal(view.getUint16(at + 12, true), (13 << 11) | (45 << 5) | 15);
    assert.equal(view.getUint16(at + 14, true), ((2026 - 1980) << 9) | (6 << 5) | 14);
    const local = view.getUint32(at + 42, true);
    assert.equal(view.getUint32(local, true), 0x04034B50);
    assert.equal(view.getUint16(local + 8, true), 0);  // stored
    const data = local + 30 + view.getUint16(local + 26, true);
    assert.deepEqual(zip.subarray(data, data + size), file.bytes);
    at += 46 + nameLength;
  }
});

test('an empty folder is an empty archive', async () => {
  const zip = await archive([]);
  assert.equal(zip.length, 22);
  assert.equal(new DataView(zip.buffer).getUint32(0, true), 0x06054B50);
});
