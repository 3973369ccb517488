// "Download all": the folder's image files as one .zip.
import { element } from './dom.js';
import { imageFiles, pathOf } from './folder.js';
import { zipParts } from './zip.js';

// The folder's image files as a zip archive (a Blob).
export function folderZip() {
  const files = imageFiles().map(function (name) {
    const path = pathOf(name);
    return { name, bytes: FS.readFile(path), mtime: FS.stat(path).mtime.getTime() };
  });
  return new Blob(zipParts(files), { type: 'application/zip' });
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
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
}

export function setUpDownloadAll() {
  element('download-all').addEventListener('click', function () {
    downloadBlob(folderZip(), 'glyforge-files.zip');
  });
}
