// The user's own files added to the folder: the upload, and the page's one way in for any
// other import (a sheet read back), which never replaces a file without asking.
import { element } from './dom.js';
import { pathOf, readImage, sameBytes, toldProgram } from './folder.js';
import { focusScreen } from './keys.js';
import { describe, listFiles, sizeText } from './list.js';
import { largestImageFile, makerLists, nameFault } from './names.js';
import { faultOf } from './programs.js';
import { importSheet, isSheet } from './sheets.js';
import { folderReady } from './run.js';
import { keepChanges } from './store.js';

// What another tab did to the file while the user was asked, said before the question
// asked again.
const meanwhileWords = {
  changed: 'replaced',
  deleted: 'deleted',
  added: 'added a file',
};
function meanwhileText(name, meanwhile) {
  if (!meanwhile) return '';
  return 'While you were asked, another tab of this page ' + meanwhileWords[meanwhile] + ' ' +
         (meanwhile === 'added' ? 'of that name, ' + name : name) + '. ';
}

// A fault in glyforge's words read on after "it" or "which": "is shorter than ...".
function faultAfter(fault) { return fault.replace(/\.$/, ''); }

// What is wrong with the file `upper` of `bytes` that the user is asked about: its contents
// not what its name promises, or a name the maker does not list; null when neither.
function damageOf(upper, bytes) {
  const found = faultOf(upper, bytes);
  if (!found) return null;
  if (found.of === 'contents') return found.fault;
  if (makerLists(upper)) return null;
  return faultAfter(found.fault) + ': the maker does not list it, to analyze or delete it.';
}

// Asks the upload's question (text, the yes and no buttons' words); resolves to yes.
function ask(text, yes, no) {
  return new Promise(function (resolve) {
    const dialog = element('replace');
    element('replace-text').textContent = text;
    dialog.querySelector('button[value=replace]').textContent = yes;
    dialog.querySelector('button[value=keep]').textContent = no;
    dialog.returnValue = '';
    dialog.addEventListener('close', function closed() {
      dialog.removeEventListener('close', closed);
      resolve(dialog.returnValue === 'replace');
    });
    dialog.showModal();
  });
}

// Asks whether `name` (its file here `here`, bytes) may be replaced by `bytes`, which may be
// damaged (`damage`: what is wrong with them); `edited`: the bytes are the glyph editor's,
// which opened another file of that name.
function askReplace(name, here, bytes, damage, meanwhile, edited) {
  if (edited) {
    return ask(meanwhileText(name, meanwhile) +
               'The file ' + name + ' here (' + describe(name, here) + ') is not the one you ' +
               'opened in the editor: it was changed meanwhile (in another tab?). Replace it ' +
               'with your edited file (' + sizeText(bytes.length) + ')?',
               'Replace it', 'Keep the file here');
  }
  return ask(meanwhileText(name, meanwhile) +
             'A file ' + name + ' is already here (' + describe(name, here) + '). Replace it ' +
             'with the file you added (' + sizeText(bytes.length) + ')' +
             (damage ? ', which ' + faultAfter(damage) : '') + '?',
             'Replace it', 'Keep the file here');
}

// Asks whether the damaged `name` (`damage`: what is wrong with it) is to be added anyway.
function askDamaged(name, damage, meanwhile) {
  return ask(meanwhileText(name, meanwhile) + name + ' ' + damage +
             ' Add it to the folder all the same?', 'Add it anyway', 'Do not add it');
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
  const refused = function (note) { return { saved: false, note: note }; };
  const step = adding.then(function () { return folderReady; }).then(function (ready) {
    if (!ready) return refused(name + ': not added, the programs could not be started.');
    const wrong = nameFault(name);
    if (wrong) return refused(name + ': not added, ' + wrong + '.');
    if (bytes.length > largestImageFile) {
      return refused(name + ': not added, larger than any image file.');
    }
    return addChecked(name.toUpperCase(), bytes, null, base);
  });
  adding = step.catch(function () {});
  return step;
}

// `name` (in capitals) into the folder, asking first when a file of that name is here (and
// is not `base`, the file the editor opened), or when what it holds is not the image file its
// name promises (as glyforge info would say). A file changed here while the user was asked
// (by another tab) is asked about anew, saying so. Resolves to {saved, note}.
function addChecked(upper, bytes, meanwhile, base) {
  const here = readImage(upper);
  const edited = !!base;
  if (here && sameBytes(here, bytes)) {
    return { saved: true, note: upper + (edited ? ' saved (the file here was the same).'
                                                : ' is already here, unchanged.') };
  }
  const damage = damageOf(upper, bytes);
  const answered = function (yes) {
    const now = readImage(upper);
    if (here ? !now || !sameBytes(now, here) : now) {
      return addChecked(upper, bytes, !here ? 'added' : now ? 'changed' : 'deleted', base);
    }
    if (yes) return put();
    const kept = upper + (edited ? ': not saved' : ': not added') + ', the file here is kept.';
    return { saved: false,
             note: here ? kept : upper + ': not added, it ' + faultAfter(damage) + '.' };
  };
  if (here && edited && sameBytes(here, base)) return put();
  if (here) return askReplace(upper, here, bytes, damage, meanwhile, edited).then(answered);
  if (damage) return askDamaged(upper, damage, meanwhile).then(answered);
  return put();
  function put() {
    FS.writeFile(pathOf(upper), bytes);
    keepChanges();
    toldProgram(upper);
    listFiles();
    const done = edited ? (here && !sameBytes(here, base) ? ' replaced.' : ' saved.')
                        : (here ? ' replaced.' : ' added.');
    const deleted = meanwhile === 'deleted'
        ? ' (Another tab of this page had deleted the file that was here.)' : '';
    return { saved: true, note: upper + done + deleted };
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
