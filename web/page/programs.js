// Each listed file's BASIC programs, as glyforge basic prints them (the module's own code,
// folder.cpp): the one that loads the file with BLOAD, and the one that carries its images
// in DATA lines and needs no file beside it. And what is wrong with a file, in glyforge
// info's words.
import { downloadBlob } from './download.js';
import { call, copyIn, textIn } from './wasm.js';

// What is wrong with a file `name` of `bytes` as glyforge info says it: {fault, of} with the
// fault in its words ("is not an image file (it has no memory-image header).") and `of`
// 'contents' (the name is one the maker reads, the bytes are not what it promises) or
// 'name'; null when the file is sound.
export function faultOf(name, bytes) {
  const at = copyIn(bytes), name0 = textIn(name);
  const result = call(function () {
    return Module._glyforge_file_fault(name0, at, bytes.length);
  }, [at, name0]);
  return result.error ? { fault: result.error, of: result.text } : null;
}

export function fileFault(name, bytes) {
  const found = faultOf(name, bytes);
  return found && found.fault;
}

// The program files' names for the folder's file `name`: [BLOAD program, DATA program].
export function programNames(name) {
  const name0 = textIn(name);
  return call(function () { return Module._glyforge_basic_names(name0); }, [name0]).text.split('\n');
}

// The program's bytes (CP437 text with CR LF), the DATA one when `data`.
export function programBytes(name, data) {
  const name0 = textIn(name);
  const result = call(function () { return Module._glyforge_basic(name0, data ? 1 : 0); }, [name0]);
  if (result.error) throw new Error(result.error);
  return result.bytes;
}

function downloadProgram(name, data) {
  try {
    const bytes = programBytes(name, data);
    downloadBlob(new Blob([bytes], { type: 'text/plain' }), programNames(name)[data ? 1 : 0]);
  } catch (error) {
    const note = document.getElementById('upload-note');
    if (note) note.textContent = name + ' ' + error.message + ' No program.';
  }
}

// The list's two controls that download a sound file's programs.
export function programButtons(name) {
  const names = programNames(name);
  return [[false, 'BAS', 'The QuickBASIC / QB64 program that loads ' + name + ' with BLOAD'],
          [true, 'DATA', 'The program with the images of ' + name + ' in DATA lines, no file needed']]
      .map(function ([data, label, title]) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'program';
        button.textContent = label;
        button.title = title;
        button.setAttribute('aria-label', title + ' (' + names[data ? 1 : 0] + ')');
        button.dataset.file = names[data ? 1 : 0];
        button.addEventListener('click', function () { downloadProgram(name, data); });
        return button;
      });
}
