// The screen for assistive technology: a text copy of its rows, kept beside the canvas and
// read in reading order, and polite announcements of what a key changed (a new screen's
// title and rows, the newly highlighted item or cell, a message), never the whole screen
// again on every key. The host hands over the screen's text face (web_library.js,
// onScreenText): its rows, each cell's background as a hex digit, and the text cursor.
import { element } from './dom.js';

// Frames, rules and shading (box drawing, block elements) carry no words: left out of what
// is read, like runs of blanks.
const decoration = /[\u2500-\u259F\u25A0\u25AC]/g;

// A row as it is read: its words, without the screen's frames and blanks.
export function readable(text) {
  return text.replace(decoration, ' ').replace(/\s+/g, ' ').trim();
}

// The most common background of a row's cells (the row's own colour).
function usualBackground(shades) {
  const counts = {};
  let best = null;
  for (const shade of shades) {
    counts[shade] = (counts[shade] || 0) + 1;
    if (best === null || counts[shade] > counts[best]) best = shade;
  }
  return best;
}

// The highlighted runs of a screen: on a row, the cells of one background unlike the row's
// usual one, where they hold words ({row, from, to, text}, rows and columns from 0).
export function highlights(face) {
  const found = [];
  face.rows.forEach(function (text, row) {
    const cells = Array.from(text), shades = face.backgrounds[row] || '';
    const usual = usualBackground(shades);
    if (usual === null) return;
    for (let at = 0; at < cells.length;) {
      if (shades[at] === usual) { ++at; continue; }
      let end = at;
      while (end < cells.length && shades[end] === shades[at]) ++end;
      const words = readable(cells.slice(at, end).join(''));
      if (words) found.push({ row, from: at, to: end, text: words });
      at = end;
    }
  });
  return found;
}

// The word of `text` (a row) that covers `column` (from 0), or the one nearest to it.
function wordsAt(text, column) {
  const cells = Array.from(text);
  const runs = [];
  const pattern = /\S+/g;
  const line = cells.join('').replace(decoration, ' ');
  let match;
  while ((match = pattern.exec(line)) !== null) {
    runs.push({ from: match.index, to: match.index + match[0].length, text: match[0] });
  }
  if (runs.length === 0) return '';
  const distance = function (run) {
    return column < run.from ? run.from - column : column >= run.to ? column - run.to + 1 : 0;
  };
  return runs.reduce(function (a, b) { return distance(b) < distance(a) ? b : a; }).text;
}

// Where the cursor stands in a grid: the heading above its column (the nearest row above
// with words over that column), the label of its row (its first words, beside the cursor's
// own cell) and what its cell holds.
export function cellAtCursor(face) {
  const { row, column } = face.cursor;
  const r = row - 1, c = column - 1;
  const cells = Array.from(face.rows[r] || '');
  let heading = '';
  for (let above = r - 1; above >= 0 && !heading; --above) {
    const over = Array.from(face.rows[above]).slice(Math.max(0, c - 1), c + 2).join('');
    if (readable(over)) heading = wordsAt(face.rows[above], c);
  }
  const own = readable(cells.slice(Math.max(0, c - 1), c + 2).join(''));
  const label = readable(cells.slice(0, Math.max(0, c - 1)).join('')).split(' ')
    .filter(function (word) { return /[A-Za-z0-9]/.test(word); }).join(' ');
  return [heading, label].filter(Boolean).join(', ') + ': ' + (own || 'blank');
}

// Rows read one after another, each its own sentence.
export function sentences(lines) {
  return lines.map(function (line) { return /[.:!?]$/.test(line) ? line : line + '.'; }).join(' ');
}

function sameRuns(a, b) {
  return a.length === b.length && a.every(function (run, i) {
    return run.row === b[i].row && run.from === b[i].from && run.to === b[i].to &&
           run.text === b[i].text;
  });
}

// What to announce when the screen went from `before` to `after` (text faces; `before`
// null at the first one): '' when nothing that is read changed.
export function announcement(before, after) {
  const words = after.rows.map(readable);
  const shown = words.filter(Boolean);
  if (!before || before.rows.length !== after.rows.length) return sentences(shown);
  const was = before.rows.map(readable);
  const changed = words.map(function (w, i) { return w !== was[i]; });
  const changedShown = words.filter(function (w, i) { return changed[i] && w; });
  const title = words.findIndex(Boolean), titleWas = was.findIndex(Boolean);
  const many = changed.filter(Boolean).length * 2 >= Math.max(1, shown.length);
  if (title !== titleWas || (title >= 0 && changed[title]) || many) return sentences(shown);
  const said = changedShown.slice();
  const lit = highlights(after);
  if (!sameRuns(lit, highlights(before))) {
    const old = highlights(before);
    lit.filter(function (run) {
      return !old.some(function (o) { return o.row === run.row && o.from === run.from && o.text === run.text; });
    }).forEach(function (run) { if (!changed[run.row]) said.push(run.text); });
  }
  const moved = after.cursor && (!before.cursor || before.cursor.row !== after.cursor.row ||
                                 before.cursor.column !== after.cursor.column);
  if (moved || (after.cursor && changed[after.cursor.row - 1])) said.push(cellAtCursor(after));
  return sentences(said);
}

// ---- on the page ----

const state = { face: null, speaking: true, said: '' };

// Whether announcements are made: the user's choice, kept in the browser.
function setSpeaking(on) {
  state.speaking = on;
  const button = element('announce');
  button.setAttribute('aria-pressed', String(on));
  try { localStorage.setItem('glyforge-announce', on ? 'on' : 'off'); } catch (e) { /* not kept */ }
  if (!on) element('announcer').textContent = '';
}

export function setUpScreenText() {
  let kept = null;
  try { kept = localStorage.getItem('glyforge-announce'); } catch (e) { kept = null; }
  element('announce').addEventListener('click', function () { setSpeaking(!state.speaking); });
  setSpeaking(kept !== 'off');
}

// The text copy: one paragraph per row that holds words, changed only where they changed.
function showCopy(face) {
  const copy = element('screen-text');
  const lines = face.rows.map(readable).filter(Boolean);
  const paragraphs = copy.children;
  while (paragraphs.length > lines.length) copy.lastChild.remove();
  lines.forEach(function (line, i) {
    if (i < paragraphs.length) {
      if (paragraphs[i].textContent !== line) paragraphs[i].textContent = line;
    } else {
      const p = document.createElement('p');
      p.textContent = line;
      copy.append(p);
    }
  });
  element('screen').setAttribute('aria-label', 'The program\'s screen' +
                                 (lines.length ? ': ' + lines[0] : ''));
}

function say(text) {
  if (!state.speaking || !text) return;
  // The same words again (the same item reached twice) are still read: a live region
  // announces only a change of its text.
  state.said = text === state.said ? text + '\u00A0' : text;
  element('announcer').textContent = state.said;
}

// A new text face from the host.
export function screenTextChanged(face) {
  showCopy(face);
  say(announcement(state.face, face));
  state.face = face;
}
