// The glyph editor: a file's characters drawn and changed pixel by pixel, by keys, mouse or
// touch. The file's layout is glyforge's own code in the WebAssembly module (editor.cpp):
// this module keeps the history of changes and draws. A character has one shape; every
// colour layer of the file follows it in its own colour. Saving goes through the page's one
// way into the folder, which asks before it replaces a file changed meanwhile elsewhere.

import { downloadBlob } from './download.js';
import { readImage, sameBytes as same } from './folder.js';
import { focusScreen } from './keys.js';
import { cleared, flipped, inverted, shifted, slotOfText } from './shapes.js';
import { copyIn, textAt, textIn } from './wasm.js';
import { saveFile } from './upload.js';

const mostSteps = 1000;  // changes that can be undone

// ---- the file in the module ----

// One file open in the module: its facts and shapes, or why it cannot be edited.
function openSession(name, bytes) {
  const name0 = textIn(name), at = copyIn(bytes);
  let session;
  try {
    session = Module._glyforge_edit_open(name0, at, bytes.length);
  } finally {
    Module._free(name0);
    Module._free(at);
  }
  const error = textAt(Module._glyforge_edit_error(session));
  if (error) {
    Module._glyforge_edit_close(session);
    return { error };
  }
  const info = JSON.parse(textAt(Module._glyforge_edit_info(session)));
  const size = info.width * info.height, shapes = [];
  const from = Module._glyforge_edit_shapes(session);
  for (let slot = 0; slot < info.values.length; ++slot) {
    shapes.push(Module.HEAPU8.slice(from + slot * size, from + (slot + 1) * size));
  }
  return {
    info, shapes, size,
    set(slot, shape) {
      const at = copyIn(shape);
      try {
        if (Module._glyforge_edit_set(session, slot, at) !== 0) throw new Error('not changed');
      } finally {
        Module._free(at);
      }
    },
    bytes() {
      const at = Module._glyforge_edit_saved(session);
      return Module.HEAPU8.slice(at, at + Module._glyforge_edit_saved_size(session));
    },
    font(slot) {
      const at = Module._glyforge_edit_font(session);
      return at ? Module.HEAPU8.slice(at + slot * size, at + (slot + 1) * size) : null;
    },
    close() { Module._glyforge_edit_close(session); },
  };
}

// ---- the editor ----

const keyList = [
  ['a character, PgUp, PgDn', 'choose the character'],
  ['Home, End', 'the first, the last character'],
  ['arrows', 'move the pixel cursor'],
  ['Space', 'set or clear the pixel'],
  ['Shift+arrow', 'move and set the pixel reached'],
  ['Ctrl+Z, Ctrl+Y', 'undo, redo'],
  ['Ctrl+S', 'save'],
  ['Esc', 'close'],
];

function make(tag, props, children) {
  const e = document.createElement(tag);
  Object.assign(e, props || {});
  (children || []).forEach((c) => e.append(c));
  return e;
}

function button(text, title, click) {
  const b = make('button', { type: 'button', textContent: text, title });
  if (title !== text) b.setAttribute('aria-label', title);
  b.addEventListener('click', click);
  return b;
}

// The editor, made the first time a file is opened in it.
function createEditor() {
  let file = null;  // the open file: {name, session, shapes, base, history, at, savedAt}
  let slot = 0, cx = 0, cy = 0;
  let stroke = null;  // a drag under way: {state, before, last}
  let changedElsewhere = false;

  const dialog = make('dialog', { id: 'editor', className: 'editor' });
  dialog.setAttribute('aria-labelledby', 'editor-title');
  const title = make('h2', { id: 'editor-title' });
  const facts = make('p', { className: 'note' });
  const note = make('p', { id: 'editor-note', className: 'note' });
  note.setAttribute('role', 'status');
  const strip = make('canvas', { id: 'editor-strip', className: 'strip' });
  strip.setAttribute('aria-label', 'The characters of the file; click or tap one to edit it');
  const mark = make('div', { className: 'strip-mark' });
  const stripBox = make('div', { className: 'strip-box' }, [strip, mark]);
  const grid = make('canvas', { id: 'editor-grid', className: 'grid', tabIndex: 0 });
  grid.setAttribute('role', 'img');
  const which = make('p', { id: 'editor-char' });
  which.setAttribute('aria-live', 'polite');
  const copyFrom = make('input', { id: 'editor-copy-from', type: 'text', size: 4,
                                   placeholder: 'B or 66' });
  copyFrom.setAttribute('aria-label', 'The character to copy from, itself or its number');
  const saveButton = button('Save', 'Save the file in place (Ctrl+S)', () => save());
  const undoButton = button('Undo', 'Undo (Ctrl+Z)', () => undo());
  const redoButton = button('Redo', 'Redo (Ctrl+Y)', () => redo());
  const toolBar = make('div', { className: 'tools' }, [
    undoButton, redoButton,
    button('Clear', 'Clear the character', () => change(cleared)),
    button('Invert', 'Invert the character', () => change(inverted)),
    button('\u2190', 'Shift left one pixel', () => shift(-1, 0)),
    button('\u2192', 'Shift right one pixel', () => shift(1, 0)),
    button('\u2191', 'Shift up one pixel', () => shift(0, -1)),
    button('\u2193', 'Shift down one pixel', () => shift(0, 1)),
    button('Flip \u2194', 'Flip horizontally', () => change((s) => flipped(s, w(), h(), true))),
    button('Flip \u2195', 'Flip vertically', () => change((s) => flipped(s, w(), h(), false))),
    button('Font', "Back to the programs' own font's glyph", () => backToFont()),
    make('span', { className: 'copy' }, [
      copyFrom, button('Copy', 'Copy the shape of that character', () => copyOther()),
    ]),
  ]);
  const keysHelp = make('details', { className: 'keys-help', open: true }, [
    make('summary', { textContent: 'Keys' }),
    make('dl', {}, keyList.flatMap(([k, d]) => [make('dt', { textContent: k }),
                                                 make('dd', { textContent: d })])),
  ]);
  const fileBar = make('div', { className: 'file-bar' }, [
    saveButton,
    button('Download', 'Download the file as edited', () => download()),
    button('Close', 'Close the editor (Esc)', () => close()),
  ]);
  const body = make('div', { className: 'editing' }, [which, grid, toolBar, stripBox, keysHelp]);
  dialog.append(title, facts, note, fileBar, body);

  // Closing with changes not saved asks first.
  const ask = make('dialog', { id: 'editor-ask', className: 'ask' });
  const askText = make('p', { id: 'editor-ask-text' });
  const askForm = make('form', { method: 'dialog' }, [askText, make('menu', {}, [
    make('button', { value: 'save', textContent: 'Save and close' }),
    make('button', { value: 'discard', textContent: 'Close without saving' }),
    make('button', { value: 'stay', textContent: 'Keep editing', autofocus: true }),
  ])]);
  ask.append(askForm);
  ask.setAttribute('aria-labelledby', 'editor-ask-text');
  document.body.append(dialog, ask);

  const w = () => file.session.info.width;
  const h = () => file.session.info.height;
  const ink = () => file.session.info.layers[0].rgb;

  function say(text) { note.textContent = text; }

  function unsaved() { return !!file && !!file.session.set && file.at !== file.savedAt; }

  function showState() {
    if (!file || !file.session.set) return;
    undoButton.disabled = file.at === 0;
    redoButton.disabled = file.at === file.history.length;
    saveButton.disabled = false;
    title.textContent = file.name + (unsaved() ? ' (changed)' : '');
  }

  // ---- drawing ----

  let cell = 24, cellH = 24;  // CSS pixels of a screen pixel in the grid
  const ratio = () => window.devicePixelRatio || 1;

  function layOut() {
    const room = Math.max(120, which.clientWidth || dialog.clientWidth - 32);
    const aspect = file.session.info.aspect;
    cell = Math.max(4, Math.floor(room / w()));
    // Where the width would make the grid taller than the window, the height decides; on a
    // narrow screen (a phone) the grid fills the width and the dialog scrolls.
    const high = window.innerHeight * 0.55;
    if (window.innerWidth > 600 && cell * aspect * h() > high) {
      cell = Math.max(4, Math.floor(high / (aspect * h())));
    }
    cellH = cell * aspect;
    grid.style.width = cell * w() + 'px';
    grid.style.height = cellH * h() + 'px';
    grid.width = Math.round(cell * w() * ratio());
    grid.height = Math.round(cellH * h() * ratio());
    drawGrid();
  }

  function drawCell(context, x, y) {
    const r = ratio(), shape = file.shapes[slot];
    const x0 = Math.round(x * cell * r), y0 = Math.round(y * cellH * r);
    const x1 = Math.round((x + 1) * cell * r), y1 = Math.round((y + 1) * cellH * r);
    context.fillStyle = '#3a3a48';
    context.fillRect(x0, y0, x1 - x0, y1 - y0);
    context.fillStyle = shape[y * w() + x] ? ink() : '#000';
    const gap = cell * r >= 8 ? 1 : 0;
    context.fillRect(x0 + gap, y0 + gap, x1 - x0 - gap, y1 - y0 - gap);
    if (x === cx && y === cy) {
      const line = Math.max(2, Math.round(r * 2));
      context.strokeStyle = '#ffff55';
      context.lineWidth = line;
      context.strokeRect(x0 + line / 2, y0 + line / 2, x1 - x0 - line, y1 - y0 - line);
    }
  }

  function drawGrid() {
    const context = grid.getContext('2d');
    for (let y = 0; y < h(); ++y) for (let x = 0; x < w(); ++x) drawCell(context, x, y);
  }

  // The strip: every character in the first layer's colour, 16 to a row, each screen pixel
  // two canvas pixels wide and as high as the mode's pixel shape makes it.
  const perRow = 16, gap = 2;
  const stripScale = () => ({ sx: 2, sy: Math.max(1, Math.round(2 * file.session.info.aspect)) });

  function drawStripChar(context, s) {
    const { sx, sy } = stripScale(), shape = file.shapes[s];
    const image = context.createImageData(w() * sx, h() * sy);
    const rgb = parseInt(ink().slice(1), 16);
    for (let y = 0; y < h() * sy; ++y) {
      for (let x = 0; x < w() * sx; ++x) {
        const on = shape[Math.floor(y / sy) * w() + Math.floor(x / sx)];
        const i = 4 * (y * w() * sx + x);
        image.data[i] = on ? rgb >> 16 : 0;
        image.data[i + 1] = on ? (rgb >> 8) & 255 : 0;
        image.data[i + 2] = on ? rgb & 255 : 0;
        image.data[i + 3] = 255;
      }
    }
    const at = stripPlace(s);
    context.putImageData(image, at.x, at.y);
  }

  function stripPlace(s) {
    const { sx, sy } = stripScale();
    return { x: gap + (s % perRow) * (w() * sx + gap),
             y: gap + Math.floor(s / perRow) * (h() * sy + gap) };
  }

  function drawStrip() {
    const { sx, sy } = stripScale(), count = file.shapes.length;
    strip.width = gap + perRow * (w() * sx + gap);
    strip.height = gap + Math.ceil(count / perRow) * (h() * sy + gap);
    const context = strip.getContext('2d');
    context.fillStyle = '#303040';
    context.fillRect(0, 0, strip.width, strip.height);
    for (let s = 0; s < count; ++s) drawStripChar(context, s);
  }

  function placeMark() {
    const { sx, sy } = stripScale(), at = stripPlace(slot);
    mark.style.left = (100 * (at.x - 1) / strip.width) + '%';
    mark.style.top = (100 * (at.y - 1) / strip.height) + '%';
    mark.style.width = (100 * (w() * sx + 2) / strip.width) + '%';
    mark.style.height = (100 * (h() * sy + 2) / strip.height) + '%';
  }

  function charWords(s) {
    const info = file.session.info, value = info.values[s], shown = info.shown[s];
    return 'character ' + value + (shown.trim() && value !== 255 ? ' (' + shown + ')' : '');
  }

  function showChar() {
    which.textContent = charWords(slot) + ', ' + (slot + 1) + ' of ' + file.shapes.length +
                        '; pixel (' + cx + ', ' + cy + ')';
    grid.setAttribute('aria-label', 'The pixels of ' + charWords(slot));
    placeMark();
  }

  // ---- changes and their history ----

  // Character `s` takes `shape`: in the module (every layer), the grid and the strip.
  function apply(s, shape) {
    file.session.set(s, shape);
    file.shapes[s] = shape;
    drawStripChar(strip.getContext('2d'), s);
    if (s !== slot) choose(s); else drawGrid();
  }

  function record(s, before, after) {
    if (same(before, after)) return;
    file.history.length = file.at;
    if (file.savedAt > file.at) file.savedAt = -1;  // the state saved can no longer come back
    file.history.push({ slot: s, before, after });
    if (file.history.length > mostSteps) {
      file.history.shift();
      file.savedAt -= 1;
    }
    file.at = file.history.length;
    showState();
  }

  function change(work) {
    if (!editable()) return;
    const before = file.shapes[slot];
    const after = Uint8Array.from(work(Uint8Array.from(before)));
    if (same(before, after)) return;
    apply(slot, after);
    record(slot, before, after);
  }

  function shift(dx, dy) { change((s) => shifted(s, w(), h(), dx, dy)); }

  function undo() {
    if (!editable() || file.at === 0) return;
    const step = file.history[--file.at];
    apply(step.slot, step.before);
    showState();
  }

  function redo() {
    if (!editable() || file.at === file.history.length) return;
    const step = file.history[file.at++];
    apply(step.slot, step.after);
    showState();
  }

  // One pixel set or cleared, drawn at once: the one grid cell and the strip's character.
  function setPixel(x, y, on) {
    const shape = file.shapes[slot], i = y * w() + x;
    if (!!shape[i] === on) return false;
    const after = Uint8Array.from(shape);
    after[i] = on ? 1 : 0;
    file.session.set(slot, after);
    file.shapes[slot] = after;
    drawCell(grid.getContext('2d'), x, y);
    drawStripChar(strip.getContext('2d'), slot);
    return true;
  }

  function togglePixel() {
    const before = file.shapes[slot];
    setPixel(cx, cy, !before[cy * w() + cx]);
    record(slot, before, file.shapes[slot]);
  }

  function backToFont() {
    if (!editable()) return;
    const shape = file.session.font(slot);
    if (!shape) return say("The programs' own font could not be drawn here.");
    change(() => shape);
  }

  function copyOther() {
    if (!editable()) return;
    const from = slotOfText(file.session.info, copyFrom.value);
    if (from < 0) return say('No character "' + copyFrom.value + '" in this file to copy from.');
    change(() => file.shapes[from]);
    say('The shape of ' + charWords(from) + ' copied to ' + charWords(slot) + '.');
  }

  // ---- choosing ----

  function choose(s) {
    if (!file.session.set) return;
    slot = Math.max(0, Math.min(file.shapes.length - 1, s));
    drawGrid();
    showChar();
  }

  function moveCursor(dx, dy, paint) {
    const ox = cx, oy = cy;
    cx = Math.max(0, Math.min(w() - 1, cx + dx));
    cy = Math.max(0, Math.min(h() - 1, cy + dy));
    const context = grid.getContext('2d');
    drawCell(context, ox, oy);
    drawCell(context, cx, cy);
    if (paint) {
      const before = file.shapes[slot];
      setPixel(cx, cy, true);
      record(slot, before, file.shapes[slot]);
    }
    showChar();
  }

  function editable() { return !!file && !!file.session.set; }

  // ---- pointer and touch: a tap toggles, a drag paints with the state the first pixel took ----

  function pixelAt(event) {
    const box = grid.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) / (box.width / w()));
    const y = Math.floor((event.clientY - box.top) / (box.height / h()));
    return { x: Math.max(0, Math.min(w() - 1, x)), y: Math.max(0, Math.min(h() - 1, y)) };
  }

  grid.addEventListener('pointerdown', (event) => {
    if (!editable() || (event.pointerType === 'mouse' && event.button !== 0)) return;
    event.preventDefault();
    grid.setPointerCapture(event.pointerId);
    const p = pixelAt(event), before = file.shapes[slot];
    const state = !before[p.y * w() + p.x];
    stroke = { state, before, last: p, id: event.pointerId };
    const ox = cx, oy = cy;
    cx = p.x;
    cy = p.y;
    drawCell(grid.getContext('2d'), ox, oy);
    setPixel(p.x, p.y, state);
    drawCell(grid.getContext('2d'), cx, cy);
    showChar();
  });

  grid.addEventListener('pointermove', (event) => {
    if (!stroke || event.pointerId !== stroke.id) return;
    const p = pixelAt(event), from = stroke.last;
    // Every pixel on the way, so that a fast drag leaves no gaps.
    const steps = Math.max(Math.abs(p.x - from.x), Math.abs(p.y - from.y));
    for (let i = 1; i <= steps; ++i) {
      setPixel(Math.round(from.x + (p.x - from.x) * i / steps),
               Math.round(from.y + (p.y - from.y) * i / steps), stroke.state);
    }
    stroke.last = p;
  });

  function endStroke(event) {
    if (!stroke || event.pointerId !== stroke.id) return;
    const done = stroke;
    stroke = null;
    record(slot, done.before, file.shapes[slot]);
  }
  grid.addEventListener('pointerup', endStroke);
  grid.addEventListener('pointercancel', endStroke);

  strip.addEventListener('click', (event) => {
    if (!editable()) return;
    const box = strip.getBoundingClientRect();
    const { sx, sy } = stripScale();
    const x = (event.clientX - box.left) * strip.width / box.width;
    const y = (event.clientY - box.top) * strip.height / box.height;
    const column = Math.floor((x - gap / 2) / (w() * sx + gap));
    const row = Math.floor((y - gap / 2) / (h() * sy + gap));
    const s = row * perRow + Math.min(perRow - 1, Math.max(0, column));
    if (s >= 0 && s < file.shapes.length) choose(s);
  });

  // ---- keys ----

  const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

  dialog.addEventListener('keydown', (event) => {
    if (!file) return;
    const typingText = event.target === copyFrom;
    const ctrl = event.ctrlKey || event.metaKey;
    const key = event.key;
    let done = true;
    if (key === 'Escape') {
      close();
    } else if (ctrl && !event.altKey && (key === 's' || key === 'S')) {
      save();
    } else if (typingText) {
      done = false;
    } else if (ctrl && !event.altKey && (key === 'z' || key === 'Z')) {
      if (event.shiftKey) redo(); else undo();
    } else if (ctrl && !event.altKey && (key === 'y' || key === 'Y')) {
      redo();
    } else if (!editable() || ctrl || event.altKey) {
      done = false;
    } else if (moves[key]) {
      moveCursor(moves[key][0], moves[key][1], event.shiftKey);
    } else if (key === ' ' || key === 'Spacebar') {
      togglePixel();
    } else if (key === 'PageUp') {
      choose(slot - 1);
    } else if (key === 'PageDown') {
      choose(slot + 1);
    } else if (key === 'Home') {
      choose(0);
    } else if (key === 'End') {
      choose(file.shapes.length - 1);
    } else if ([...key].length === 1) {
      const s = file.session.info.shown.indexOf(key);
      if (s >= 0) choose(s); else say('No character "' + key + '" in this file.');
    } else {
      done = false;
    }
    if (done) {
      event.preventDefault();
      event.stopPropagation();
    }
  });

  // Esc on a modal dialog cancels it: the editor asks first instead.
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    close();
  });

  window.addEventListener('resize', () => { if (editable()) layOut(); });
  // Leaving the page with changes not saved: the browser asks.
  window.addEventListener('beforeunload', (event) => {
    if (unsaved()) event.preventDefault();
  });

  // ---- the file ----

  function open(name) {
    if (file) closeNow();
    const bytes = readImage(name);
    changedElsewhere = false;
    say('');
    if (typeof Module !== 'object' || !Module.calledRun || !Module._glyforge_edit_open) {
      return opened(name, { error: 'cannot be opened yet: the programs are still loading; ' +
                                   'try again in a moment' });
    }
    if (!bytes) return opened(name, { error: 'is not in the folder any more' });
    opened(name, openSession(name, bytes), bytes);
  }

  function opened(name, session, bytes) {
    file = { name, session, shapes: session.shapes || [], base: bytes || null, history: [],
             at: 0, savedAt: 0 };
    slot = 0;
    cx = 0;
    cy = 0;
    title.textContent = name;
    body.hidden = !!session.error;
    saveButton.disabled = !!session.error;
    fileBar.querySelector('button:nth-child(2)').disabled = !!session.error;
    if (session.error) {
      facts.textContent = name + ' ' + session.error.replace(/\.?$/, '.') +
                          ' It cannot be edited.';
      dialog.showModal();
      return;
    }
    const info = session.info;
    facts.textContent = info.mode + ', ' + info.values.length + ' characters of ' + info.width +
                        ' x ' + info.height + ' pixels, ' +
                        info.layers.map((l) => l.label).join(', ') + '.';
    dialog.showModal();
    drawStrip();
    layOut();
    choose(0);
    showState();
    grid.focus({ preventScroll: true });
  }

  function closeNow() {
    if (!file) return;
    const name = file.name;
    if (file.session.close) file.session.close();
    file = null;
    stroke = null;
    if (dialog.open) dialog.close();
    // The dialog hands the focus back to the edit control that opened it; a save rebuilt
    // the list and that control is gone, so the file's new one takes it (or the screen).
    const at = document.activeElement;
    if (!at || at === document.body || dialog.contains(at)) {
      const again = Array.prototype.find.call(document.querySelectorAll('#files button.edit'),
                                              (b) => b.getAttribute('aria-label') === 'Edit ' + name);
      if (again) again.focus();
      else focusScreen();
    }
  }

  function close() {
    if (!unsaved()) return closeNow();
    askText.textContent = file.name + ' has changes that are not saved.';
    ask.returnValue = '';
    ask.addEventListener('close', function answered() {
      ask.removeEventListener('close', answered);
      if (ask.returnValue === 'discard') closeNow();
      else if (ask.returnValue === 'save') save().then((saved) => { if (saved) closeNow(); });
      else grid.focus({ preventScroll: true });
    });
    ask.showModal();
  }

  // Saves through the page; resolves to whether the file was written.
  function save() {
    if (!editable()) return Promise.resolve(false);
    if (file.saving) return file.saving.then((result) => result.saved);  // one at a time
    const bytes = file.session.bytes(), at = file.at, open = file;
    saveButton.disabled = true;
    say('Saving\u2026');
    open.saving = saveFile(file.name, bytes, file.base).finally(() => { open.saving = null; });
    return open.saving.then((result) => {
      if (open !== file) return result.saved;
      say(result.note);
      if (result.saved) {
        file.base = bytes;
        file.savedAt = at;
        changedElsewhere = false;
      }
      showState();
      return result.saved;
    }, (error) => {
      if (open === file) {
        say(file.name + ': not saved, ' + (error && error.message ? error.message : error) + '.');
        showState();
      }
      return false;
    });
  }

  function download() {
    if (!editable()) return;
    downloadBlob(new Blob([file.session.bytes()], { type: 'application/octet-stream' }), file.name);
  }

  // The folder's file `name` changed outside the editor (another tab, the program).
  function fileChanged(name) {
    if (!editable() || name.toUpperCase() !== file.name.toUpperCase()) return;
    const now = readImage(file.name);
    if (now && file.base && same(now, file.base)) return;
    changedElsewhere = true;
    say(file.name + ' was changed outside the editor (another tab?): saving asks before ' +
        'it replaces that file.');
  }

  return {
    open,
    close,
    fileChanged,
    info: () => file && file.session.info,
    // For tests and measurements: the editor's state as plain values.
    state: () => file && {
      name: file.name, slot, x: cx, y: cy, error: file.session.error || null,
      unsaved: unsaved(), steps: file.at, changedElsewhere,
      shape: file.shapes[slot] ? Array.from(file.shapes[slot]) : null,
      bytes: file.session.bytes ? Array.from(file.session.bytes()) : null,
    },
  };
}

let editor = null;

// The editor, for the page's tests and measurements.
export function theEditor() {
  if (!editor) editor = createEditor();
  return editor;
}

// The control beside a file of the list that opens it in the editor.
export function editButton(name) {
  const b = button('edit', 'Draw the characters of ' + name + ' pixel by pixel',
                   () => theEditor().open(name));
  b.className = 'edit';
  b.setAttribute('aria-label', 'Edit ' + name);
  return b;
}

// The folder's file `name` changed outside the editor: another tab, the upload, the program.
export function editorHeard(name) {
  if (editor) editor.fileChanged(name);
}
