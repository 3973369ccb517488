// The list of the folder's image files beside the screen: a download link for each, its
// size, whether it is a demonstration file (or what is wrong with it), its sheet and edit
// buttons and its BASIC programs.
import { element } from './dom.js';
import { imageFiles, isDemonstration, pathOf } from './folder.js';
import { editButton } from './editor.js';
import { fileFault, programButtons } from './programs.js';
import { sheetButton } from './sheets.js';

let links = [];  // object URLs of the download links shown

// "7,687 bytes, demonstration": a file's note in the list and in the page's questions.
export function describe(name, bytes) {
  return sizeText(bytes.length) + (isDemonstration(name, bytes) ? ', demonstration' : '');
}

export function sizeText(size) {
  return size.toLocaleString('en') + ' bytes';
}

export function listFiles() {
  const list = element('files');
  links.forEach(URL.revokeObjectURL);
  links = [];
  list.textContent = '';
  const files = imageFiles();
  files.forEach(function (name) {
    const bytes = FS.readFile(pathOf(name));
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    links.push(url);
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    const note = document.createElement('small');
    const fault = fileFault(name, bytes);
    note.textContent = describe(name, bytes) + (fault ? '; ' + fault : '');
    item.append(link, note, sheetButton(name), editButton(name));
    if (!fault) item.append(...programButtons(name));
    list.append(item);
  });
  if (files.length === 0) {
    const none = document.createElement('li');
    none.textContent = 'no image files yet';
    list.append(none);
  }
  element('download-all').disabled = files.length === 0;
}
