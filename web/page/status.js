// The status line under the screen, and the notes about the files kept in the browser.
import { element } from './dom.js';
import { run } from './run.js';

let lastSaid = null;  // {text, link}: what was said last

// Whether the keys typed now reach the program: the screen (or the field the device's own
// keyboard types into) has the focus.
export function keysReachProgram() {
  const at = document.activeElement;
  return document.hasFocus() && (at === element('monitor') || at === element('typing'));
}

// A line under the screen, with a link ({href, text}) after it when one is given.
export function say(text, link) {
  lastSaid = { text, link: link || null };
  showStatus();
}

// What was said, or, while the program runs and the keys go elsewhere, that they do.
export function showStatus() {
  const statusLine = element('status');
  if (!lastSaid) lastSaid = { text: element('loading').textContent, link: null };
  const away = run.running && !run.ended && !keysReachProgram();
  statusLine.classList.toggle('away', away);
  statusLine.textContent = away
      ? 'Keys go to the page now, not to the ' + run.settings.name +
        ': click or tap the screen (or Tab to it) to type there.'
      : lastSaid.text;
  if (away || !lastSaid.link) return;
  const a = document.createElement('a');
  a.href = lastSaid.link.href;
  a.textContent = lastSaid.link.text;
  statusLine.append(' ', a);
}

export function storeNote(text) { element('store-note').textContent = text; }

// The page's files are not kept (a scripted run, or no database): the note that they are
// gives way to the one that says so.
export function notKept(text) {
  element('keep-note').hidden = true;
  storeNote(text);
}
