// Loading the programs: the WebAssembly module and its script, which the build ships
// gzip-compressed (glyforge.wasm.gz, glyforge.js.gz). Any static server then sends a third of
// the bytes, one that compresses nothing too; the page unpacks them itself
// (DecompressionStream) and counts the bytes as they come, for the progress it shows.

// The parts to load, in the order the page needs them.
export const parts = [
  { file: 'glyforge.js.gz', what: 'the programs\' script' },
  { file: 'glyforge.wasm.gz', what: 'the programs' },
];

// A gzip stream starts with these two bytes. A server that announces the files as
// gzip-encoded has the browser unpack them already: those bytes are the file itself.
export function isGzip(bytes) {
  return bytes.length >= 2 && bytes[0] === 0x1F && bytes[1] === 0x8B;
}

function kilobytes(bytes) { return Math.round(bytes / 1024).toLocaleString('en') + ' kB'; }

// The words of the progress: what is loading, how much of it has come.
export function progressText(received, total, what) {
  if (!total) return 'Loading ' + what + ': ' + kilobytes(received) + '\u2026';
  const percent = Math.min(100, Math.floor(100 * received / total));
  return 'Loading ' + what + ': ' + kilobytes(received) + ' of ' + kilobytes(total) +
         ' (' + percent + ' %)\u2026';
}

// The length a response announces of the bytes it sends, or 0 when it does not say (or
// the browser unpacks them, so that what is read is longer than what came).
export function announcedLength(headers) {
  if (headers.get('Content-Encoding')) return 0;
  return Number(headers.get('Content-Length')) || 0;
}

async function unpacked(bytes) {
  if (!isGzip(bytes)) return bytes;
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Fetches every part at once, calling `progress(received, total, what)` as their bytes
// come (total: 0 while some part's length is not known yet), and resolves to their
// unpacked bytes by file name.
export async function loadParts(progress, fetchFile = fetch) {
  const received = parts.map(() => 0);
  const totals = parts.map(() => null);
  const report = function () {
    const known = totals.every(function (t) { return t !== null && t > 0; });
    const sum = function (list) { return list.reduce(function (a, b) { return a + (b || 0); }, 0); };
    const loading = parts.find(function (part, i) { return totals[i] === null || received[i] < totals[i]; });
    progress(sum(received), known ? sum(totals) : 0, (loading || parts[parts.length - 1]).what);
  };
  const loaded = await Promise.all(parts.map(async function (part, i) {
    const response = await fetchFile(part.file);
    if (!response.ok) throw new Error(part.file + ': ' + response.status + ' ' + response.statusText);
    totals[i] = announcedLength(response.headers);
    report();
    const chunks = [];
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received[i] += value.length;
      report();
    }
    const bytes = new Uint8Array(received[i]);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return unpacked(bytes);
  }));
  const byName = {};
  parts.forEach(function (part, i) { byName[part.file] = loaded[i]; });
  return byName;
}
