// The WebAssembly module's memory: strings and bytes in, the results of its C functions
// (result.h) out.

// Whether the module is there to be called.
export function ready() {
  return typeof Module === 'object' && !!Module.calledRun && !!Module._glyforge_result_free;
}

// `bytes` copied into the module's memory; the address, freed by `free`.
export function copyIn(bytes) {
  var at = Module._malloc(Math.max(1, bytes.length));
  if (!at) throw new Error('the page is out of memory');
  Module.HEAPU8.set(bytes, at);
  return at;
}

export function textIn(text) {
  var bytes = new TextEncoder().encode(text), with0 = new Uint8Array(bytes.length + 1);
  with0.set(bytes);
  return copyIn(with0);
}

export function textAt(at) {
  var heap = Module.HEAPU8, end = at;
  while (heap[end] !== 0) ++end;
  return new TextDecoder().decode(heap.subarray(at, end));
}

// Calls one of the module's C functions (sheets.cpp, folder.cpp) with the memory `inputs` (freed after it) and takes
// its result: {error, text, width, height, bytes}.
export function call(work, inputs) {
  var result;
  try {
    result = work();
  } finally {
    inputs.forEach(function (at) { if (at) Module._free(at); });
  }
  try {
    var at = Module._glyforge_result_bytes(result), size = Module._glyforge_result_size(result);
    return {
      error: textAt(Module._glyforge_result_error(result)),
      text: textAt(Module._glyforge_result_text(result)),
      width: Module._glyforge_result_width(result),
      height: Module._glyforge_result_height(result),
      bytes: Module.HEAPU8.slice(at, at + size),
    };
  } finally {
    Module._glyforge_result_free(result);
  }
}
