// The page's sheets: every image of a file in one PNG picture, to edit in a paint program,
// and such a picture added back as the image file it shows. The browser encodes and decodes
// the PNG (a canvas, createImageBitmap); glyforge's own code, compiled into the page's
// WebAssembly module (sheets.cpp), draws the sheet and reads it back, byte for byte as the
// command line's `glyforge sheet` and `glyforge import`. A file read back comes into the
// folder by the page's one way in (upload.js's addFile, passed in), which asks before it
// replaces a file.
import { downloadBlob } from './download.js';
import { call, copyIn, ready, textIn } from './wasm.js';

const sheetName = /\.png$/i;
const largestSheetFile = 256 * 1024 * 1024;  // as glyforge import reads no larger file
const nearestName = 'the choice "any other colour counts as the nearer" (beside the upload)';

// ---- a file's sheet ----

function canvasPng(canvas) {
  return new Promise(function (resolve, reject) {
    canvas.toBlob(function (blob) {
      if (!blob) return reject(new Error('the browser could not encode the picture'));
      blob.arrayBuffer().then(function (b) { resolve(new Uint8Array(b)); }, reject);
    }, 'image/png');
  });
}

// The sheet of the folder's file `name` as the bytes of a PNG file with its note.
export function sheetPng(name) {
  if (!ready()) return Promise.reject(new Error('the programs are still loading'));
  var name0 = textIn(name);
  var drawn = call(function () { return Module._glyforge_sheet_draw(name0); }, [name0]);
  if (drawn.error) return Promise.reject(new Error(drawn.error));
  var canvas = document.createElement('canvas');
  canvas.width = drawn.width;
  canvas.height = drawn.height;
  var pixels = new ImageData(new Uint8ClampedArray(drawn.bytes.buffer), drawn.width, drawn.height);
  canvas.getContext('2d').putImageData(pixels, 0, 0);
  return canvasPng(canvas).then(function (png) {
    var at = copyIn(png), note = textIn(drawn.text);
    var noted = call(function () {
      return Module._glyforge_sheet_with_note(at, png.length, note);
    }, [at, note]);
    if (noted.error) throw new Error(noted.error);
    return noted.bytes;
  });
}

// The sheet's file name on the user's disk: QB9V30G0.AGI gives QB9V30G0.png.
function pngName(name) { return name.replace(/\.AGI$/i, '') + '.png'; }

function downloadSheet(name, button) {
  button.disabled = true;
  sheetPng(name).then(function (png) {
    downloadBlob(new Blob([png], { type: 'image/png' }), pngName(name));
  }, function (error) {
    say(reasonAfter(name, error.message) + ' No sheet.');
  }).finally(function () { button.disabled = false; });
}

// The control beside a file of the list that downloads its sheet.
export function sheetButton(name) {
  var button = document.createElement('button');
  button.type = 'button';
  button.className = 'sheet';
  button.textContent = 'sheet';
  button.title = 'Every image of ' + name + ' in one PNG picture, to edit and add back';
  button.setAttribute('aria-label', 'Sheet of ' + name + ' (PNG)');
  button.addEventListener('click', function () { downloadSheet(name, button); });
  return button;
}

// glyforge's reasons read on from the file's name: "sheet.png is 332 x 172 pixels, ...".
function reasonAfter(name, reason) {
  return name + (/^(is|holds) /.test(reason) ? ' ' : ': ') + reason +
         (/[.?!]$/.test(reason) ? '' : '.');
}

function say(text) {
  var note = document.getElementById('upload-note');
  if (note) note.textContent = text;
}

// ---- a sheet added back ----

export function isSheet(file) { return sheetName.test(file.name); }

// The picture's pixels as RGBA, decoded by the browser as they are stored: no colour
// management, no premultiplied alpha, so that every colour the sheet holds comes back.
function decode(bytes) {
  var blob = new Blob([bytes], { type: 'image/png' });
  return createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
      .then(function (bitmap) {
        var canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        var context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        return context.getImageData(0, 0, canvas.width, canvas.height);
      });
}

// The sheet in `file` (a File the user chose) into the folder through `addFile`; resolves
// to a note for the user.
export function importSheet(file, addFile) {
  var named = function (text) { return file.name + ': ' + text; };
  var refused = function (reason) { return reasonAfter(file.name, reason) + ' Not added.'; };
  if (!ready()) return Promise.resolve(named('not added, the programs are still loading.'));
  if (file.size > largestSheetFile) {
    return Promise.resolve(named('not added, far larger than any sheet.'));
  }
  var nearest = document.getElementById('sheet-nearest');
  return file.arrayBuffer().then(function (buffer) {
    var png = new Uint8Array(buffer), at = copyIn(png);
    var look = call(function () { return Module._glyforge_sheet_look(at, png.length); }, [at]);
    if (look.error) return refused(look.error);
    return decode(png).then(function (picture) {
      var pixels = copyIn(picture.data);
      var note = look.width ? textIn(look.text) : 0, words = textIn(nearestName);
      var imported = call(function () {
        return Module._glyforge_sheet_import(pixels, picture.width, picture.height, note,
                                             nearest && nearest.checked ? 1 : 0, words);
      }, [pixels, note, words]);
      if (imported.error) return refused(imported.error);
      return addFile(imported.text, imported.bytes).then(named);
    }, function () {
      return named('not added, the browser cannot decode it as a picture.');
    });
  }, function () { return named('could not be read.'); }).catch(function (error) {
    return named('not added, ' + (error && error.message ? error.message : error) + '.');
  });
}
