// The state of the page's one run of a program, shared by the page's modules: the address's
// settings, whether the program runs, how it ended, whether the device is touch-first.
export const run = {
  settings: null,   // settingsOf(location.search), set as the page starts
  running: false,   // the module is up and the program runs
  ended: null,      // how it ended: {status, message}
  touch: false,     // a coarse pointer: the on-screen keys are shown from the start
};

// Settles once the program's folder is there for the page to add files to (true), or the
// module failed before it was (false).
let settleFolder = null;
export const folderReady = new Promise(function (resolve) { settleFolder = resolve; });
export function folderSettled(ready) { settleFolder(ready); }
