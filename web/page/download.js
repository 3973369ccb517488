// "Download all": the folder's image files as one .zip; a file downloaded.
import { element } from './dom.js';
import { call } from './wasm.js';

// How long a download's address stays valid: long enough for the browser to start saving it.
const downloadAddressMs = 60000;

// The folder's image files as a zip archive (a Blob), written by the module (folder.cpp).
export function folderZip() {
  const zip = call(function () { return Module._glyforge_folder_zip(); }, []);
  if (zip.error) throw new Error(zip.error);
  return new Blob([zip.bytes], { type: 'application/zip' });
}

// `blob` downloaded as the file `name`.
export function downloadBlob(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, downloadAddressMs);
}

export function setUpDownloadAll() {
  element('download-all').addEventListener('click', function () {
    downloadBlob(folderZip(), 'glyforge-files.zip');
  });
}
