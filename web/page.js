// The page around the programs, from its modules in page/, each one job: the address's
// settings (address.js), the status line (status.js), the folder (folder.js) kept in the
// browser's database (database.js, store.js) and shared with the other tabs (tabs.js), the
// list of files (list.js), "Download all" (download.js), the upload (upload.js, names.js),
// the sheets (sheets.js), the keys (keys.js), the screen's layout (layout.js), the
// program's start (program.js), the calls into the module (wasm.js), the glyph editor
// (editor.js, shapes.js). This entry sets them up in order and starts the program.
import { settingsOf } from './page/address.js';
import { element } from './page/dom.js';
import { folderZip, setUpDownloadAll } from './page/download.js';
import { theEditor } from './page/editor.js';
import { setUpKeys } from './page/keys.js';
import { fitScreen, setUpLayout } from './page/layout.js';
import { loadModule, moduleSettings, setUpChoices, watch } from './page/program.js';
import { run } from './page/run.js';
import { setUpScreenText } from './page/screentext.js';
import * as sheets from './page/sheets.js';
import { store } from './page/store.js';
import { addFile, setUpUpload } from './page/upload.js';

run.settings = settingsOf(location.search);
run.touch = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
if (run.settings.scripted) store.mode = 'scripted';

setUpChoices();
setUpDownloadAll();
setUpUpload();
setUpKeys();
setUpLayout();
setUpScreenText();

// What the page's tests and benchmarks look at; glyforge.js takes `Module` as it loads.
const module = moduleSettings();
window.Module = module;
window.GlySheets = sheets;
window.GlyPage = {
  module,
  get ended() { return watch.ended; },
  get draws() { return watch.draws; },
  get firstDrawAt() { return watch.firstDrawAt; },
  get lastDrawAt() { return watch.lastDrawAt; },
  addFile,    // (name, bytes) -> Promise of a note
  folderZip,  // () -> the .zip of the folder's image files, a Blob
  get editor() { return theEditor(); },  // the glyph editor: open, close, state, info
  store: function () { return store.mode; },
  get saves() { return store.saves; },
  saving: function () { return store.pending > 0; },
  // Key presses the program has taken, and whether it has answered them all: taken each,
  // looked at an empty keyboard since (where a key script offers its next key), the
  // screen it shows then drawn.
  keysTaken: function () { return module.keysTaken ? module.keysTaken() : 0; },
  keysAnswered: function () { return !!(module.keysAnswered && module.keysAnswered()); },
};

fitScreen();
element('monitor').focus({ preventScroll: true });
loadModule();
