// The folder kept in the browser, one change at a time. No tab ever writes its whole folder
// over the database: each change (a file made, replaced, deleted, added) is written as that
// one record, and the other tabs are told its name, read the record and bring their folder
// up to date. A change the browser refuses (a full storage, say) is tried again.
import { fileStore, openDatabase, plainError, recordIs, recordTime } from './database.js';
import { changesBetween, folder, folderState, imageName, pathOf, toldProgram } from './folder.js';
import { editorHeard } from './editor.js';
import { listFiles } from './list.js';
import { notKept, storeNote } from './status.js';
import { listenToOtherTabs, tellOtherTabs } from './tabs.js';

// A failed write to the browser's storage is tried again, after twice as long each time.
const firstRetryMs = 2000;
const longestRetryMs = 60000;

export const store = {
  mode: 'kept',  // or 'scripted' (a key script's run, set as the page starts) or 'memory':
                 // nothing kept
  db: null,
  known: null,   // name -> {size, mtime} of the files as last written or read
  pending: 0,    // writes not finished
  saves: 0,      // writes finished
  failing: false,  // the last write failed: it is tried again
  retry: null,     // the timer of that
  retryAfterMs: firstRetryMs,
  askedToPersist: false,
};

function writeFromRecord(name, record) {
  const path = pathOf(name);
  FS.writeFile(path, new Uint8Array(record.contents));
  const time = recordTime(record) || Date.now();
  FS.utime(path, time, time);
}

// The image files kept in the database into the folder.
function loadKept(db, done) {
  const transaction = db.transaction([fileStore], 'readonly');
  const cursor = transaction.objectStore(fileStore).openCursor();
  cursor.onsuccess = function () {
    const at = cursor.result;
    if (!at) return;
    const name = String(at.key).slice(folder.length + 1);
    if (String(at.key).indexOf(folder + '/') === 0 && imageName.test(name) &&
        at.value && at.value.contents) {
      writeFromRecord(name, at.value);
    }
    at.continue();
  };
  transaction.oncomplete = function () { done(null); };
  transaction.onerror = function () { done(plainError(transaction.error || 'unreadable')); };
}

// The folder made and filled from the database (none in a key script's run, which keeps
// nothing); `done()` once the program may start.
export function startStore(done) {
  FS.mkdir(folder);
  if (store.mode === 'scripted') {
    notKept('A scripted run: the keys in the address are typed for you, in a fresh copy ' +
              'of the demonstration folder. Your files kept in this browser are neither ' +
              'shown nor changed, and nothing made here is kept.');
    return done();
  }
  openDatabase(function (db, reason) {
    if (!db) {
      store.mode = 'memory';
      notKept('This browser does not let the page keep files: ' + reason + '. The ' +
                'files you make or add last only until this page is closed (as in some ' +
                'private windows): download the ones you want to keep.');
      return done();
    }
    store.db = db;
    db.onversionchange = function () { db.close(); };
    loadKept(db, function (error) {
      if (error) storeNote('Files kept in this browser could not be read: ' + error);
      listenToOtherTabs(takeOthersChanges);
      done();
    });
  });
}

// The program is about to start in its folder: what it holds now is what is known.
export function folderReady() {
  store.known = folderState();
}

// Writes the changes of the folder since the last look, each as its own record, then
// tells the other tabs their names. A file is taken out of the database only while its
// record there is the one this tab knew: one written meanwhile by another tab (which this
// tab has not heard of yet) stays, and comes back into this folder.
export function keepChanges() {
  if (!store.known) return;
  const now = folderState(), changes = changesBetween(store.known, now);
  store.known = now;
  if (changes.length === 0) return;
  listFiles();
  if (!store.db) return;
  let transaction;
  try {
    transaction = store.db.transaction([fileStore], 'readwrite');
  } catch (error) {
    return keepFailed(changes, error);
  }
  const files = transaction.objectStore(fileStore), kept = [];
  changes.forEach(function (change) {
    const key = pathOf(change.name);
    if (now[change.name]) {
      const path = pathOf(change.name);
      files.put({ timestamp: new Date(now[change.name].mtime), mode: FS.stat(path).mode,
                  contents: FS.readFile(path) }, key);
      return;
    }
    const look = files.get(key);
    look.onsuccess = function () {
      const record = look.result;
      if (!record || recordIs(record, change.base)) {
        files.delete(key);
      } else {
        kept.push({ name: change.name, record });
      }
    };
  });
  store.pending += 1;
  transaction.oncomplete = function () {
    store.pending -= 1;
    store.saves += 1;
    keptAgain();
    kept.forEach(function (newer) { takeRecord(newer.name, newer.record); });
    if (kept.length > 0) {
      listFiles();
      storeNote(kept.map(function (newer) { return newer.name; }).join(', ') +
                ': not deleted, another tab of this page had replaced it meanwhile ' +
                '(that file is here again).');
    }
    tellOtherTabs(changes.map(function (c) { return c.name; }));
    askToPersist();
  };
  transaction.onabort = function () {
    store.pending -= 1;
    keepFailed(changes, transaction.error);
  };
}

// A change not kept is tried again later: the file's state goes back to what the
// database had, so the next look finds it changed.
function keepFailed(changes, error) {
  changes.forEach(function (change) {
    if (!store.known) return;
    if (change.base) store.known[change.name] = change.base; else delete store.known[change.name];
  });
  store.failing = true;
  storeNote('Not kept in this browser: ' +
            changes.map(function (c) { return c.name; }).join(', ') + ' (' +
            plainError(error) + '). The page tries again; download the files you want ' +
            'to keep meanwhile.');
  if (store.retry === null) {
    store.retry = setTimeout(function () {
      store.retry = null;
      keepChanges();
    }, store.retryAfterMs);
    store.retryAfterMs = Math.min(store.retryAfterMs * 2, longestRetryMs);
  }
}

function keptAgain() {
  if (!store.failing) return;
  store.failing = false;
  store.retryAfterMs = firstRetryMs;
  storeNote('');
}

// The browser may clear a page's data when the disk runs short unless the page asked it
// to keep them: asked once files were kept (some browsers ask the user then).
function askToPersist() {
  if (store.askedToPersist) return;
  store.askedToPersist = true;
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
}

// A record of the database into the folder (or, when there is none, the file out of it);
// the program hears of it.
function takeRecord(name, record) {
  const path = pathOf(name);
  if (record && record.contents) {
    writeFromRecord(name, record);
  } else if (FS.analyzePath(path).exists) {
    FS.unlink(path);
  } else {
    return;
  }
  const state = folderState();
  if (state[name]) store.known[name] = state[name]; else delete store.known[name];
  toldProgram(name);
  editorHeard(name);
}

// Another tab changed these files: the folder takes each record as the database now has it
// (after this tab's own changes went there first), and the program hears of each.
function takeOthersChanges(names) {
  if (!store.db) return;
  keepChanges();
  let transaction;
  try {
    transaction = store.db.transaction([fileStore], 'readonly');
  } catch (error) {
    return storeNote('Changes made in another tab could not be read (' + plainError(error) + ').');
  }
  const files = transaction.objectStore(fileStore);
  names.forEach(function (name) {
    const request = files.get(pathOf(name));
    request.onsuccess = function () { takeRecord(name, request.result); };
  });
  transaction.oncomplete = listFiles;
}
