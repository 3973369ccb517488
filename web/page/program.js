// The program's start: the choice of display adapter, the banner of a scripted run, the
// WebAssembly module (glyforge.js) with what the page hands it, and how the program ends.
import { withAdapter } from './address.js';
import { element } from './dom.js';
import { fitScreen } from './layout.js';
import { listFiles } from './list.js';
import { loadParts, progressText } from './loading.js';
import { folderSettled, run } from './run.js';
import { screenTextChanged } from './screentext.js';
import { say } from './status.js';
import { folderReady, keepChanges, startStore } from './store.js';

// The loading progress is read out, so it is said at most this often.
const progressSaidEveryMs = 1000;

// What the page tells about the run, for its tests and benchmarks (GlyPage).
export const watch = {
  ended: null,       // how the program ended: {status, message}
  draws: 0,          // screens drawn on the canvas so far
  firstDrawAt: null, // performance.now() of the first one
  lastDrawAt: null,  // and of the last one
};

function startAgain() {
  return { href: run.settings.again, text: 'Start the ' + run.settings.name + ' again' };
}

function ended(how) {
  run.ended = how;
  watch.ended = how;
}

// The object emscripten's glyforge.js takes as its `Module`: the page's elements, the
// program's arguments, and the page's part in its run.
export function moduleSettings() {
  const name = run.settings.name;
  return {
    canvas: element('screen'),
    cursorMark: element('cursor'),
    arguments: run.settings.args,
    outsideChanges: [],
    takesKeys: function (event) {
      return event.target === element('monitor') || event.target === element('typing');
    },
    preRun: [function () {
      addRunDependency('glyforge-folder');
      startStore(function () { removeRunDependency('glyforge-folder'); });
    }],
    onRuntimeInitialized: function () {
      element('progress').hidden = true;
      run.running = true;
      say('The ' + name + ' is running: type on the keyboard' +
          (run.touch ? ' or the on-screen keys.' : '.'));
    },
    // The program's folder starts from the files kept in the browser; once the program has
    // added the demonstration files (main.cpp), the page notes what the folder holds.
    onFolderReady: function () {
      folderReady();
      listFiles();
      folderSettled(true);
    },
    onFolderChanged: keepChanges,
    onDraw: function () {
      watch.draws += 1;
      watch.lastDrawAt = performance.now();
      if (watch.draws === 1) watch.firstDrawAt = watch.lastDrawAt;
    },
    onScreenSize: fitScreen,
    onScreenText: screenTextChanged,
    onProgramEnded: function (status, message) {
      keepChanges();
      ended({ status, message });
      say(status === 0 ? 'The ' + name + ' has ended.'
                       : 'The ' + name + ' stopped: ' + message, startAgain());
    },
    // The module could not be loaded or started (no network on a first visit, WebAssembly
    // refused), or failed while running: said, the folder's last changes kept.
    onAbort: function (what) {
      if (run.ended) return;
      folderSettled(false);
      const started = run.running;
      keepChanges();
      ended({ status: -1, message: String(what) });
      say(started ? 'The ' + name + ' stopped unexpectedly (' + what + '). The ' +
                    'files made so far are listed beside the screen.'
                  : 'The programs could not be started (' + what + '): check the ' +
                    'connection, or use a current browser.', startAgain());
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
}

// The choice of program and display adapter in the header, and a scripted run's banner.
export function setUpChoices() {
  const { program, adapter, scripted, name } = run.settings;
  element('choose-' + program).setAttribute('aria-current', 'page');
  const display = element('display');
  display.value = adapter;
  display.addEventListener('change', function () {
    location.search = withAdapter(location.search, display.value);
  });
  ['choose-glystart', 'choose-glyviewr'].forEach(function (id) {
    if (adapter !== 'all') element(id).href += '&display=' + adapter;
  });
  if (scripted) {
    element('banner').textContent = 'A scripted run: the keys in this page\'s address are ' +
        'typed for you, in a folder of its own.';
    const plain = document.createElement('a');
    plain.href = '?program=' + program;
    plain.textContent = 'Open the ' + name + ' with your own files';
    element('banner').append(' ', plain, '.');
  }
}

// Loads the module, which starts the program (Module must be set by then): its bytes come
// with their progress on the screen and the status line (said at most once a second, as
// the status line is read out), then its script runs with them.
export function loadModule() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return say('This page runs the programs as WebAssembly, which this browser does not ' +
               'offer (or has turned off): use a current browser, or the Linux programs.');
  }
  if (typeof DecompressionStream !== 'function') {
    return say('This browser cannot unpack the programs (it has no DecompressionStream): ' +
               'use a current browser, or the Linux programs.');
  }
  const bar = element('progress');
  bar.hidden = false;
  let saidAt = -Infinity;
  loadParts(function (received, total, what) {
    const text = progressText(received, total, what);
    if (total) {
      bar.max = total;
      bar.value = received;
    } else {
      bar.removeAttribute('value');
    }
    bar.setAttribute('aria-valuetext', text);
    const now = performance.now();
    if (now - saidAt >= progressSaidEveryMs) {
      saidAt = now;
      say(text);
    }
  }).then(function (files) {
    say('Starting the ' + run.settings.name + '\u2026');
    window.Module.wasmBinary = files['glyforge.wasm.gz'];
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([files['glyforge.js.gz']], { type: 'text/javascript' }));
    script.onload = function () { URL.revokeObjectURL(script.src); };
    document.body.append(script);
    registerServiceWorker();  // after the module's bytes, so that its own fetches wait
  }, function (error) {
    bar.hidden = true;
    say('The programs could not be loaded (' + error.message + '): check the connection ' +
        'and open the page again.', startAgain());
  });
}

// Once visited, the page works offline (sw.js).
export function registerServiceWorker() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }
}
