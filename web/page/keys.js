// The keys: the program's while the screen has the focus, the page's otherwise; Ctrl+] to
// leave the screen; the device's own keyboard through a field off the screen; the on-screen
// keys.
import { element } from './dom.js';
import { run } from './run.js';
import { keysReachProgram, showStatus } from './status.js';

// The on-screen keys: [label, key value, accessible name when the label is a symbol, class].
export const screenKeys = [
  ['Esc', 'Escape'], ['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'], ['F4', 'F4'], ['F5', 'F5'],
  ['F6', 'F6'], ['F7', 'F7'], ['F8', 'F8'], ['F9', 'F9'], ['F10', 'F10'], ['Tab', 'Tab'],
  ['Ins', 'Insert'], ['Home', 'Home'], ['PgUp', 'PageUp'], ['Del', 'Delete'], ['End', 'End'],
  ['PgDn', 'PageDown'], ['Backspace', 'Backspace', null, 'wide'], ['\u2191', 'ArrowUp', 'Up'],
  ['Enter', 'Enter', null, 'wide'], ['Space', ' ', null, 'wide'], ['\u2190', 'ArrowLeft', 'Left'],
  ['\u2193', 'ArrowDown', 'Down'], ['\u2192', 'ArrowRight', 'Right'],
];

// The field keeps one blank so that a Backspace always has something to delete.
const blank = ' ';
let given = blank;  // the field's text as far as the program has had it as keys

// The keys that turn the field's text `given` (as the program had it) into `value`: a
// Backspace for each character taken back, then each one typed (a new line as Enter).
export function typedKeys(given, value) {
  let same = 0;
  while (same < value.length && same < given.length && value[same] === given[same]) ++same;
  const keys = [];
  for (let left = given.length; left > same; --left) keys.push('Backspace');
  Array.from(value.slice(same)).forEach(function (c) { keys.push(c === '\n' ? 'Enter' : c); });
  return keys;
}

export function press(key) {
  if (run.running && !run.ended && Module.pressKey) Module.pressKey(key);
}

export function focusScreen() {
  if (!run.ended) element('monitor').focus({ preventScroll: true });
  showStatus();
}

// The first control after the screen: where Ctrl+] leaves it for.
function leaveScreen() {
  const next = Array.prototype.find.call(document.querySelectorAll('#controls button'),
                                         function (b) { return b.offsetParent !== null; });
  (next || element('upload')).focus();
}

function resetTyping() {
  const typing = element('typing');
  typing.value = blank;
  given = blank;
  typing.setSelectionRange(1, 1);
}

// What the field holds beyond what the program had goes to it as typed keys, and what
// was taken back as Backspaces; also while a word is being composed (many phone
// keyboards compose every word), so that each letter reaches the program as it is typed.
// The field is emptied only between words: emptying it would end the composition.
function takeTyped(event) {
  const value = element('typing').value;
  typedKeys(given, value).forEach(press);
  given = value;
  if (!(event && event.isComposing)) resetTyping();
}

export function setUpKeys() {
  const monitor = element('monitor'), typing = element('typing');
  // Ctrl+] is the way out of the screen (Tab is the program's key there).
  window.addEventListener('keydown', function (event) {
    if (!keysReachProgram()) return;
    if (event.ctrlKey && !event.altKey && (event.code === 'BracketRight' || event.key === ']')) {
      event.preventDefault();
      event.stopImmediatePropagation();
      leaveScreen();
    }
  }, true);

  ['focusin', 'focusout'].forEach(function (type) {
    document.addEventListener(type, function () { setTimeout(showStatus, 0); });
  });
  window.addEventListener('blur', showStatus);
  window.addEventListener('focus', showStatus);
  monitor.addEventListener('pointerdown', function () {
    if (document.activeElement !== typing) focusScreen();
  });

  // The device's own keyboard types into a field off the screen; what it types goes to the
  // program.
  typing.addEventListener('input', takeTyped);
  typing.addEventListener('compositionend', function () { takeTyped(null); });
  typing.addEventListener('focus', function () { resetTyping(); monitor.classList.add('typing'); });
  typing.addEventListener('blur', function () { monitor.classList.remove('typing'); });
  element('keyboard').addEventListener('click', function () {
    typing.focus({ preventScroll: true });
    resetTyping();
  });

  const keys = element('keys');
  screenKeys.forEach(function (entry) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = entry[0];
    if (entry[2]) button.setAttribute('aria-label', entry[2]);
    if (entry[3]) button.className = entry[3];
    button.dataset.key = entry[1];
    keys.append(button);
  });
  // A tap on a key leaves the focus where it was (the screen, or the field the device's
  // keyboard types into); a key chosen from the keyboard presses it too.
  ['pointerdown', 'mousedown'].forEach(function (type) {
    element('play').addEventListener(type, function (event) {
      if (event.target.closest('#keys button, #keyboard')) event.preventDefault();
    });
  });
  keys.addEventListener('click', function (event) {
    const button = event.target.closest('button');
    if (button) press(button.dataset.key);
  });
}
