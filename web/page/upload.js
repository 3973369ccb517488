// The user's own files added to the folder: the upload, and the page's one way in for any
// other import (a sheet read back), which never replaces a file without asking.
import { element } from './dom.js';
import { pathOf, readImage, sameBytes, toldProgram } from './folder.js';
import { focusScreen } from './keys.js';
import { describe, listFiles, sizeText } from './list.js';
import { largestImageFile, nameFault } from './names.js';
import { importSheet, isSheet } from './sheets.js';
import { folderReady } from './run.js';
import { keepChanges } from './store.js';

// Asks whether `name` (its file here `here`, bytes) may be replaced by `bytes`; `edited`:
// the bytes come from the editor, which opened another file of that name.
function askReplace(name, here, bytes, edited) {
  return new Promise(function (resolve) {
    const dialog = element('replace');
    element('replace-text').textContent = edited
        ? 'The file ' + name + ' here (' + describe(name, here) + ') is not the one you opened ' +
          'in the editor: it was changed meanwhile (in another tab?). Replace it with your ' +
          'edited file (' + sizeText(bytes.length) + ')?'
        : 'A file ' + name + ' is already here (' + describe(name, here) + '). Replace it ' +
          'with the file you added (' + sizeText(bytes.length) + ')?';
    dialog.returnValue = '';
    dialog.addEventListener('close', function closed() {
      dialog.removeEventListener('close', closed);
      resolve(dialog.returnValue === 'replace');
    });
    dialog.showModal();
  });
}

let adding = Promise.resolve();

// The one way a file comes into the folder from outside the programs (the upload, and any
// other import the page offers): `name` and its bytes. A file of that name already here is
// replaced only when the user says yes. Resolves to a note for the user. A file chosen while
// the programs load waits for their folder.
export function addFile(name, bytes) {
  return putFile(name, bytes, null).then(function (result) { return result.note; });
}

// The glyph editor's save: `name` written with `bytes` by the same way in, without a question
// while the file here is still `base`, the one the editor opened (or last saved). Resolves
// to {saved, note}.
export function saveFile(name, bytes, base) {
  return putFile(name, bytes, base);
}

function putFile(name, bytes, base) {
  const step = adding.then(function () { return folderReady; }).then(function (ready) {
    if (!ready) {
      return { saved: false, note: name + ": not added, the programs could not be started." };
    }
    const wrong = nameFault(name);
    if (wrong) return { saved: false, note: name + ': not added, ' + wrong + '.' };
    if (bytes.length > largestImageFile) {
      return { saved: false, note: name + ': not added, larger than any image file.' };
    }
    return addChecked(name.toUpperCase(), bytes, base);
  });
  adding = step.catch(function () {});
  return step;
}

// `name` (in capitals) into the folder, asking first when a file of that name is here (and
// is not `base`). A file changed here while the user was asked (by another tab) is asked
// about anew.
function addChecked(upper, bytes, base) {
  const here = readImage(upper);
  const edited = !!base;
  if (here && sameBytes(here, bytes)) {
    return { saved: true, note: upper + (edited ? ' saved (the file here was the same).'
                                                : ' is already here, unchanged.') };
  }
  if (!here || (edited && sameBytes(here, base))) return put();
  return askReplace(upper, here, bytes, edited).then(function (yes) {
    const now = readImage(upper);
    if (!now || !sameBytes(now, here)) return addChecked(upper, bytes, base);
    if (yes) return put();
    return { saved: false, note: upper + (edited ? ': not saved, the file here is kept.'
                                                 : ': not added, the file here is kept.') };
  });
  function put() {
    FS.writeFile(pathOf(upper), bytes);
    keepChanges();
    toldProgram(upper);
    listFiles();
    const note = edited ? (here && !sameBytes(here, base) ? ' replaced.' : ' saved.')
                        : (here ? ' replaced.' : ' added.');
    return { saved: true, note: upper + note };
  }
}

function addChosenFiles(files) {
  const notes = Array.prototype.map.call(files, function (file) {
    if (isSheet(file)) return importSheet(file, addFile);
    if (file.size > largestImageFile) return addFile(file.name, { length: file.size });
    return file.arrayBuffer().then(function (buffer) {
      return addFile(file.name, new Uint8Array(buffer));
    }, function () { return file.name + ': could not be read.'; });
  });
  return Promise.all(notes).then(function (texts) {
    element('upload-note').textContent = texts.join(' ');
  });
}

export function setUpUpload() {
  const upload = element('upload');
  upload.addEventListener('change', function () {
    const files = Array.prototype.slice.call(upload.files);
    upload.value = '';
    if (files.length === 0) return focusScreen();
    addChosenFiles(files).then(focusScreen);
  });
  upload.addEventListener('cancel', focusScreen);
}
