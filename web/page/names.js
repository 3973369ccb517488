// Which names a file of the folder may have: the disk's rule, asked of the module (a DOS
// name ending in .AGI, and no device's name: DOS opens the device whatever the extension).
import { call, textIn } from './wasm.js';

// The largest image file: a BSAVE header and one segment.
export const largestImageFile = 7 + 65535;

// Whether the maker lists a file of this name (in capitals) to analyze and delete, as its
// listing keeps them. A file it does not list could never be taken out of the folder again.
export function makerLists(upper) {
  const at = textIn(upper);
  try {
    return Module._glyforge_name_listed(at) === 1;
  } finally {
    Module._free(at);
  }
}

// Why `name` cannot be a file of the folder, or null when it can.
export function nameFault(name) {
  const at = textIn(name);
  const result = call(function () { return Module._glyforge_name_fault(at); }, [at]);
  return result.error || null;
}
