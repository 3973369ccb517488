// A zip archive of stored (uncompressed) entries, as "Download all" gives the folder.

let crcTable = null;

// The CRC-32 of `bytes` (the zip format's: polynomial 0xEDB88320, reflected).
export function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

// Files [{name, bytes, mtime}] (mtime in milliseconds, taken in local time as DOS times
// are) as the parts of a zip archive, each stored as it is: ArrayBuffers and Uint8Arrays to
// join (a Blob of them is the archive).
export function zipParts(files) {
  const parts = [], central = [];
  let offset = 0;
  const header = function (size) { return new DataView(new ArrayBuffer(size)); };
  files.forEach(function (file) {
    const name = new TextEncoder().encode(file.name);
    const when = new Date(file.mtime);
    const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
    const date = (Math.max(0, when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) |
                 when.getDate();
    const crc = crc32(file.bytes), size = file.bytes.length;
    const local = header(30);
    local.setUint32(0, 0x04034B50, true);
    local.setUint16(4, 10, true);            // version needed: 1.0, stored
    local.setUint16(10, time, true);
    local.setUint16(12, date, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, size, true);
    local.setUint32(22, size, true);
    local.setUint16(26, name.length, true);
    parts.push(local.buffer, name, file.bytes);
    const entry = header(46);
    entry.setUint32(0, 0x02014B50, true);
    entry.setUint16(4, 0x031E, true);        // made by: Unix, 3.0
    entry.setUint16(6, 10, true);
    entry.setUint16(12, time, true);
    entry.setUint16(14, date, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, size, true);
    entry.setUint32(24, size, true);
    entry.setUint16(28, name.length, true);
    entry.setUint32(38, (0x81A4 << 16) >>> 0, true);  // a regular file, rw-r--r--
    entry.setUint32(42, offset, true);
    central.push(entry.buffer, name);
    offset += 30 + name.length + size;
  });
  const centralSize = central.reduce(function (n, p) { return n + p.byteLength; }, 0);
  const end = header(22);
  end.setUint32(0, 0x06054B50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return parts.concat(central, [end.buffer]);
}
