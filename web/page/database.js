// The IndexedDB database that keeps the folder between visits. The files live there in the
// layout emscripten's IDBFS gives them (database '/disk', store 'FILE_DATA', one record
// {timestamp, mode, contents} per path), so files kept by earlier versions of the page are
// still there.

export const databaseName = '/disk';
export const fileStore = 'FILE_DATA';

// What went wrong with the database, in words a user can act on.
export function plainError(error) {
  const name = error && error.name;
  if (name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
  if (name === 'SecurityError') return 'the browser does not allow this page to keep data';
  if (name === 'InvalidStateError') return 'the files were taken over by a newer copy of this page: open it again';
  if (name === 'VersionError') return 'the files were kept by a newer copy of this page: open it again';
  const text = error && error.message ? error.message : String(error);
  if (/denied|permission/i.test(text)) return 'the browser\'s settings do not let this site keep data';
  return text.replace(/\.$/, '');
}

export function recordTime(record) {
  return record.timestamp instanceof Date ? record.timestamp.getTime() : 0;
}

// Whether the database's record is the file as this tab last knew it ({size, mtime}).
export function recordIs(record, state) {
  return !!record && !!record.contents && !!state &&
         record.contents.byteLength === state.size && recordTime(record) === state.mtime;
}

// Opens the database; `done(db, reason)` is called once, with the database or with why
// there is none. A database that opens only after the page gave up on it is closed again.
export function openDatabase(done) {
  let answered = false;
  const answer = function (db, reason) {
    if (answered) {
      if (db) db.close();
      return;
    }
    answered = true;
    done(db, reason);
  };
  let factory;
  try { factory = window.indexedDB; } catch (e) { factory = null; }
  if (!factory) return answer(null, 'this browser gives the page no IndexedDB');
  let request;
  try { request = factory.open(databaseName, 21); } catch (e) { return answer(null, plainError(e)); }
  request.onupgradeneeded = function () {
    const db = request.result;
    const files = db.objectStoreNames.contains(fileStore)
        ? request.transaction.objectStore(fileStore) : db.createObjectStore(fileStore);
    if (!files.indexNames.contains('timestamp')) {
      files.createIndex('timestamp', 'timestamp', { unique: false });
    }
  };
  request.onsuccess = function () { answer(request.result, null); };
  request.onerror = function (event) {
    event.preventDefault();
    answer(null, request.error ? plainError(request.error) : 'the database could not be opened');
  };
  request.onblocked = function () {
    answer(null, 'an older copy of this page, open in another tab, holds the files');
  };
}
