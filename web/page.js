// The page around the programs: which one runs and on which display adapter, the folder kept
// in the browser (each change on its own, shared with every open tab), the list of files with
// their download links and the .zip of them all, the upload, the keyboard's focus, the
// on-screen keys, the screen's scale and the start of the program.
'use strict';

var GlyPage = (function () {
  var folder = '/disk';      // the programs' folder
  var shipped = '/demo';     // the files the page ships, as built
  var params = new URLSearchParams(location.search);
  var program = params.get('program') === 'glyviewr' ? 'glyviewr' : 'glystart';
  var names = { glystart: 'maker', glyviewr: 'viewer' };
  var adapters = ['all', 'vga', 'ega', 'cga', 'hercules', 'mda'];
  var adapter = adapters.indexOf(params.get('display')) > 0 ? params.get('display') : 'all';
  // A key script in the address runs in a folder of its own, never in the stored one: a link
  // must not be able to type Del at the user's files.
  var scripted = params.has('keys');
  var element = function (id) { return document.getElementById(id); };
  var statusLine = element('status');
  var monitor = element('monitor'), typing = element('typing');
  var links = [];            // object URLs of the download links shown
  var running = false, ended = null;

  document.getElementById('choose-' + program).setAttribute('aria-current', 'page');

  // ---- the status line ----

  var lastSaid = { text: element('loading').textContent, link: null };

  // A line under the screen, with a link after it when one is given.
  function say(text, link) {
    lastSaid = { text: text, link: link || null };
    showStatus();
  }

  // What was said, or, while the program runs and the keys go elsewhere, that they do.
  function showStatus() {
    var away = running && !ended && !keysReachProgram();
    statusLine.classList.toggle('away', away);
    statusLine.textContent = away
        ? 'Keys go to the page now, not to the ' + names[program] +
          ': click or tap the screen (or Tab to it) to type there.'
        : lastSaid.text;
    if (away || !lastSaid.link) return;
    var a = document.createElement('a');
    a.href = lastSaid.link.href;
    a.textContent = lastSaid.link.text;
    statusLine.append(' ', a);
  }

  function storeNote(text) { element('store-note').textContent = text; }

  // The page's files are not kept (a scripted run, or no database): the note that they are
  // gives way to the one that says so.
  function notKept(text) {
    element('keep-note').hidden = true;
    storeNote(text);
  }

  // ---- the folder kept in the browser ----
  //
  // The files live in IndexedDB in the layout emscripten's IDBFS gives them (database
  // '/disk', store 'FILE_DATA', one record per path), so files kept by earlier versions of
  // the page are still there. But no tab ever writes its whole folder over the database:
  // each change (a file made, replaced, deleted, added) is written as that one record, and
  // the other tabs are told its name, read the record and bring their folder up to date.

  var store = {
    mode: scripted ? 'scripted' : 'kept',  // or 'memory': nothing kept
    db: null,
    channel: null,
    known: null,   // name -> {size, mtime} of the files as last written or read
    pending: 0,    // writes not finished
    saves: 0,      // writes finished
    failing: false,  // the last write failed: it is tried again
    retry: null,     // the timer of that
    retryAfter: 2000,
    askedToPersist: false,
  };
  var imageName = /^[^/]+\.AGI$/i;

  function recordKey(name) { return folder + '/' + name; }

  function folderState() {
    var state = {};
    FS.readdir(folder).forEach(function (name) {
      if (!imageName.test(name)) return;
      var stat = FS.stat(folder + '/' + name);
      if (FS.isFile(stat.mode)) state[name] = { size: stat.size, mtime: stat.mtime.getTime() };
    });
    return state;
  }

  // Opens the database; `done(db, reason)` is called once, with the database or with why
  // there is none. A database that opens only after the page gave up on it is closed again.
  function openDatabase(done) {
    var answered = false;
    var answer = function (db, reason) {
      if (answered) {
        if (db) db.close();
        return;
      }
      answered = true;
      done(db, reason);
    };
    var factory;
    try { factory = window.indexedDB; } catch (e) { factory = null; }
    if (!factory) return answer(null, 'this browser gives the page no IndexedDB');
    var request;
    try { request = factory.open(folder, 21); } catch (e) { return answer(null, plainError(e)); }
    request.onupgradeneeded = function () {
      var db = request.result;
      var files = db.objectStoreNames.contains('FILE_DATA')
          ? request.transaction.objectStore('FILE_DATA') : db.createObjectStore('FILE_DATA');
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

  // What went wrong with the database, in words a user can act on.
  function plainError(error) {
    var name = error && error.name;
    if (name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
    if (name === 'SecurityError') return 'the browser does not allow this page to keep data';
    if (name === 'InvalidStateError') return 'the files were taken over by a newer copy of this page: open it again';
    if (name === 'VersionError') return 'the files were kept by a newer copy of this page: open it again';
    var text = error && error.message ? error.message : String(error);
    if (/denied|permission/i.test(text)) return 'the browser\'s settings do not let this site keep data';
    return text.replace(/\.$/, '');
  }

  // The image files kept in the database into the folder.
  function loadKept(db, done) {
    var transaction = db.transaction(['FILE_DATA'], 'readonly');
    var cursor = transaction.objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = function () {
      var at = cursor.result;
      if (!at) return;
      var name = String(at.key).slice(folder.length + 1);
      if (String(at.key).indexOf(folder + '/') === 0 && imageName.test(name) &&
          at.value && at.value.contents) {
        writeFromRecord(name, at.value);
      }
      at.continue();
    };
    transaction.oncomplete = function () { done(null); };
    transaction.onerror = function () { done(plainError(transaction.error || 'unreadable')); };
  }

  function recordTime(record) {
    return record.timestamp instanceof Date ? record.timestamp.getTime() : 0;
  }

  function writeFromRecord(name, record) {
    var path = folder + '/' + name;
    FS.writeFile(path, new Uint8Array(record.contents));
    var time = recordTime(record) || Date.now();
    FS.utime(path, time, time);
  }

  // Whether the database's record is the file as this tab last knew it ({size, mtime}).
  function recordIs(record, state) {
    return !!record && !!record.contents && !!state &&
           record.contents.byteLength === state.size && recordTime(record) === state.mtime;
  }

  function startStore(done) {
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
        if (window.BroadcastChannel) {
          store.channel = new BroadcastChannel('glyforge-folder');
          store.channel.onmessage = function (event) { takeOthersChanges(event.data); };
        }
        done();
      });
    });
  }

  // Writes the changes of the folder since the last look, each as its own record, then
  // tells the other tabs their names. A file is taken out of the database only while its
  // record there is the one this tab knew: one written meanwhile by another tab (which this
  // tab has not heard of yet) stays, and comes back into this folder.
  function keepChanges() {
    if (!store.known) return;
    var now = folderState(), changes = [], name;
    for (name in now) {
      var before = store.known[name];
      if (!before || before.size !== now[name].size || before.mtime !== now[name].mtime) {
        changes.push({ name: name, base: before || null });
      }
    }
    for (name in store.known) {
      if (!now[name]) changes.push({ name: name, base: store.known[name] });
    }
    store.known = now;
    if (changes.length === 0) return;
    listFiles();
    if (!store.db) return;
    var transaction;
    try {
      transaction = store.db.transaction(['FILE_DATA'], 'readwrite');
    } catch (error) {
      return keepFailed(changes, error);
    }
    var files = transaction.objectStore('FILE_DATA'), kept = [];
    changes.forEach(function (change) {
      var key = recordKey(change.name);
      if (now[change.name]) {
        var path = folder + '/' + change.name;
        files.put({ timestamp: new Date(now[change.name].mtime), mode: FS.stat(path).mode,
                    contents: FS.readFile(path) }, key);
        return;
      }
      var look = files.get(key);
      look.onsuccess = function () {
        var record = look.result;
        if (!record || recordIs(record, change.base)) {
          files.delete(key);
        } else {
          kept.push({ name: change.name, record: record });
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
      if (store.channel) {
        store.channel.postMessage({ names: changes.map(function (c) { return c.name; }) });
      }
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
      }, store.retryAfter);
      store.retryAfter = Math.min(store.retryAfter * 2, 60000);
    }
  }

  function keptAgain() {
    if (!store.failing) return;
    store.failing = false;
    store.retryAfter = 2000;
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
    var path = folder + '/' + name;
    if (record && record.contents) {
      writeFromRecord(name, record);
    } else if (FS.analyzePath(path).exists) {
      FS.unlink(path);
    } else {
      return;
    }
    var state = folderState();
    if (state[name]) store.known[name] = state[name]; else delete store.known[name];
    toldProgram(name);
  }

  // Another tab changed these files: the folder takes each record as the database now has it
  // (after this tab's own changes went there first), and the program hears of each.
  function takeOthersChanges(message) {
    if (!message || !Array.isArray(message.names) || !store.db) return;
    keepChanges();
    var transaction;
    try {
      transaction = store.db.transaction(['FILE_DATA'], 'readonly');
    } catch (error) {
      return storeNote('Changes made in another tab could not be read (' + plainError(error) + ').');
    }
    var files = transaction.objectStore('FILE_DATA');
    message.names.forEach(function (name) {
      if (typeof name !== 'string' || !imageName.test(name)) return;
      var request = files.get(recordKey(name));
      request.onsuccess = function () { takeRecord(name, request.result); };
    });
    transaction.oncomplete = listFiles;
  }

  // The running program hears of a file the page changed, as if it had made it.
  function toldProgram(name) {
    if (!Module.outsideChanges) Module.outsideChanges = [];
    if (Module.outsideChanges.indexOf(name) < 0) Module.outsideChanges.push(name);
  }

  // ---- the list of files ----

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function isDemonstration(name, bytes) {
    try { return sameBytes(bytes, FS.readFile(shipped + '/' + name)); } catch (e) { return false; }
  }

  function imageFiles() {
    return Object.keys(folderState()).sort();
  }

  function describe(name, bytes) {
    return bytes.length.toLocaleString('en') + ' bytes' +
           (isDemonstration(name, bytes) ? ', demonstration' : '');
  }

  function listFiles() {
    var list = element('files');
    links.forEach(URL.revokeObjectURL);
    links = [];
    list.textContent = '';
    var files = imageFiles();
    files.forEach(function (name) {
      var bytes = FS.readFile(folder + '/' + name);
      var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      links.push(url);
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      var note = document.createElement('small');
      note.textContent = describe(name, bytes);
      item.append(link, note);
      if (window.GlySheets) item.append(GlySheets.sheetButton(name));
      list.append(item);
    });
    if (files.length === 0) {
      var none = document.createElement('li');
      none.textContent = 'no image files yet';
      list.append(none);
    }
    element('download-all').disabled = files.length === 0;
  }

  // ---- Download all: the image files as one .zip of stored entries ----

  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  // Files [{name, bytes, mtime}] as the bytes of a zip archive, each stored as it is.
  function zipOf(files) {
    var parts = [], central = [], offset = 0;
    var header = function (size) { var b = new DataView(new ArrayBuffer(size)); return b; };
    files.forEach(function (file) {
      var name = new TextEncoder().encode(file.name);
      var when = new Date(file.mtime);
      var time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
      var date = (Math.max(0, when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) |
                 when.getDate();
      var crc = crc32(file.bytes), size = file.bytes.length;
      var local = header(30);
      local.setUint32(0, 0x04034B50, true);
      local.setUint16(4, 10, true);            // version needed: 1.0, stored
      local.setUint16(10, time, true);
      local.setUint16(12, date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, size, true);
      local.setUint32(22, size, true);
      local.setUint16(26, name.length, true);
      parts.push(local.buffer, name, file.bytes);
      var entry = header(46);
      entry.setUint32(0, 0x02014B50, true);
      entry.setUint16(4, 0x031E, true);        // made by: Unix, 3.0
      entry.setUint16(6, 10, true);
      entry.setUint16(12, time, true);
      entry.setUint16(14, date, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, size, true);
      entry.setUint32(24, size, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(38, (0x81A4 << 16) >>> 0, true);  // a regular file, rw-r--r--
      entry.setUint32(42, offset, true);
      central.push(entry.buffer, name);
      offset += 30 + name.length + size;
    });
    var centralSize = central.reduce(function (n, p) { return n + p.byteLength; }, 0);
    var end = header(22);
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [end.buffer]), { type: 'application/zip' });
  }

  function folderZip() {
    return zipOf(imageFiles().map(function (name) {
      var path = folder + '/' + name;
      return { name: name, bytes: FS.readFile(path), mtime: FS.stat(path).mtime.getTime() };
    }));
  }

  element('download-all').addEventListener('click', function () {
    var url = URL.createObjectURL(folderZip());
    var a = document.createElement('a');
    a.href = url;
    a.download = 'glyforge-files.zip';
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  });

  // ---- adding the user's own files ----

  // A DOS name: up to eight characters, the extension AGI; kept in capitals as DOS would.
  // A device's name (CON, PRN, ...) is none: DOS opens the device whatever the extension.
  var dosName = /^[A-Z0-9_!#$%&'()@^`{}~-]{1,8}\.AGI$/i;
  var deviceName = /^(CON|PRN|AUX|NUL|CLOCK\$|COM[1-9]|LPT[1-9])\./i;

  // Why `name` cannot be a file of the folder, or null when it can.
  function nameFault(name) {
    if (!dosName.test(name)) {
      return 'the name must be a DOS name (up to 8 letters, digits or !#$%&\'()-@^_`{}~) ' +
             'ending in .AGI';
    }
    if (deviceName.test(name)) return 'DOS keeps that name for a device';
    return null;
  }
  var largestImageFile = 7 + 65535;  // a BSAVE header and one segment

  // Asks whether `name` (its file here `here`, bytes) may be replaced by `bytes`.
  function askReplace(name, here, bytes) {
    return new Promise(function (resolve) {
      var dialog = element('replace');
      element('replace-text').textContent =
          'A file ' + name + ' is already here (' + describe(name, here) + '). Replace it ' +
          'with the file you added (' + bytes.length.toLocaleString('en') + ' bytes)?';
      dialog.returnValue = '';
      dialog.addEventListener('close', function closed() {
        dialog.removeEventListener('close', closed);
        resolve(dialog.returnValue === 'replace');
      });
      dialog.showModal();
    });
  }

  var adding = Promise.resolve();

  // The one way a file comes into the folder from outside the programs (the upload, and any
  // other import the page offers): `name` and its bytes. A file of that name already here is
  // replaced only when the user says yes. Resolves to a note for the user.
  function addFile(name, bytes) {
    var step = adding.then(function () {
      var wrong = nameFault(name);
      if (wrong) return name + ': not added, ' + wrong + '.';
      if (bytes.length > largestImageFile) return name + ': not added, larger than any image file.';
      return addChecked(name.toUpperCase(), bytes);
    });
    adding = step.catch(function () {});
    return step;
  }

  // `name` (in capitals) into the folder, asking first when a file of that name is here. A
  // file changed here while the user was asked (by another tab) is asked about anew.
  function addChecked(upper, bytes) {
    var path = folder + '/' + upper;
    var here = FS.analyzePath(path).exists ? FS.readFile(path) : null;
    if (here && sameBytes(here, bytes)) return upper + ' is already here, unchanged.';
    if (!here) return put();
    return askReplace(upper, here, bytes).then(function (yes) {
      var now = FS.analyzePath(path).exists ? FS.readFile(path) : null;
      if (!now || !sameBytes(now, here)) return addChecked(upper, bytes);
      return yes ? put() : upper + ': not added, the file here is kept.';
    });
    function put() {
      FS.writeFile(path, bytes);
      keepChanges();
      toldProgram(upper);
      listFiles();
      return upper + (here ? ' replaced.' : ' added.');
    }
  }

  function addChosenFiles(files) {
    var notes = Array.prototype.map.call(files, function (file) {
      if (window.GlySheets && GlySheets.isSheet(file)) return GlySheets.importSheet(file, addFile);
      if (file.size > largestImageFile || nameFault(file.name)) {
        return addFile(file.name, { length: file.size });
      }
      return file.arrayBuffer().then(function (buffer) {
        return addFile(file.name, new Uint8Array(buffer));
      }, function () { return file.name + ': could not be read.'; });
    });
    return Promise.all(notes).then(function (texts) {
      element('upload-note').textContent = texts.join(' ');
    });
  }

  var upload = element('upload');
  upload.addEventListener('change', function () {
    var files = Array.prototype.slice.call(upload.files);
    upload.value = '';
    if (files.length === 0) return focusScreen();
    addChosenFiles(files).then(focusScreen);
  });
  upload.addEventListener('cancel', focusScreen);

  // ---- the keys: the program's while the screen has the focus, the page's otherwise ----

  function keysReachProgram() {
    var at = document.activeElement;
    return document.hasFocus() && (at === monitor || at === typing);
  }

  function focusScreen() {
    if (!ended) monitor.focus({ preventScroll: true });
    showStatus();
  }

  // The first control after the screen: where Ctrl+] leaves it for.
  function leaveScreen() {
    var next = Array.prototype.find.call(document.querySelectorAll('#controls button'),
                                         function (b) { return b.offsetParent !== null; });
    (next || element('upload')).focus();
  }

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
  // program. The field keeps one blank so that a Backspace always has something to delete.
  var blank = ' ';
  var given = blank;  // the field's text as far as the program has had it as keys
  function resetTyping() {
    typing.value = blank;
    given = blank;
    typing.setSelectionRange(1, 1);
  }
  // What the field holds beyond what the program had goes to it as typed keys, and what
  // was taken back as Backspaces; also while a word is being composed (many phone
  // keyboards compose every word), so that each letter reaches the program as it is typed.
  // The field is emptied only between words: emptying it would end the composition.
  function takeTyped(event) {
    var value = typing.value, same = 0;
    while (same < value.length && same < given.length && value[same] === given[same]) ++same;
    for (var left = given.length; left > same; --left) press('Backspace');
    Array.from(value.slice(same)).forEach(function (c) { press(c === '\n' ? 'Enter' : c); });
    given = value;
    if (!(event && event.isComposing)) resetTyping();
  }
  typing.addEventListener('input', takeTyped);
  typing.addEventListener('compositionend', function () { takeTyped(null); });
  typing.addEventListener('focus', function () { resetTyping(); monitor.classList.add('typing'); });
  typing.addEventListener('blur', function () { monitor.classList.remove('typing'); });
  element('keyboard').addEventListener('click', function () {
    typing.focus({ preventScroll: true });
    resetTyping();
  });

  function press(key) {
    if (running && !ended && Module.pressKey) Module.pressKey(key);
  }

  // The on-screen keys: [label, key value, accessible name when the label is a symbol].
  var screenKeys = [
    ['Esc', 'Escape'], ['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'], ['F4', 'F4'], ['F5', 'F5'],
    ['F6', 'F6'], ['F7', 'F7'], ['F8', 'F8'], ['F9', 'F9'], ['F10', 'F10'], ['Tab', 'Tab'],
    ['Ins', 'Insert'], ['Home', 'Home'], ['PgUp', 'PageUp'], ['Del', 'Delete'], ['End', 'End'],
    ['PgDn', 'PageDown'], ['Backspace', 'Backspace', null, 'wide'], ['\u2191', 'ArrowUp', 'Up'],
    ['Enter', 'Enter', null, 'wide'], ['Space', ' ', null, 'wide'], ['\u2190', 'ArrowLeft', 'Left'],
    ['\u2193', 'ArrowDown', 'Down'], ['\u2192', 'ArrowRight', 'Right'],
  ];
  var keys = element('keys');
  screenKeys.forEach(function (entry) {
    var button = document.createElement('button');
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
    var button = event.target.closest('button');
    if (button) press(button.dataset.key);
  });

  // ---- the screen's size: whole device pixels where they fill most of the space ----

  var frame = element('frame'), canvas = element('screen'), play = element('play');

  // The height the screen may take (--room): the viewport's, less the controls and keys laid
  // out under the screen, so that they are in view with it, and less what is above it (the
  // header) as long as that leaves the screen three quarters of the width it has; otherwise
  // the header may scroll away.
  function fitRoom() {
    var full = document.fullscreenElement === play;
    var box = monitor.getBoundingClientRect();
    var below = 0;
    ['controls', 'keys'].forEach(function (id) {
      var part = element(id).getBoundingClientRect();
      if (part.height > 0 && part.top >= box.bottom - 1) {
        below = Math.max(below, part.bottom - box.bottom);
      }
    });
    var top = box.top + (full ? play.scrollTop : window.scrollY);
    var across = parseFloat(getComputedStyle(play).gridTemplateColumns) || box.width;
    var margin = 8, room = window.innerHeight - below - margin;
    if ((room - top) * 4 / 3 >= 0.75 * across) room -= top;
    play.style.setProperty('--room', Math.max(room, 120) + 'px');
  }

  function fitScreen() {
    fitRoom();
    var box = monitor.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var across = box.width * ratio, down = box.height * ratio;
    var w = canvas.width, h = canvas.height, best = null;
    for (var sx = 1; sx * w <= across; ++sx) {
      for (var sy = 1; sy * h <= down; ++sy) {
        // 4:3 give or take a tenth, as a monitor's own knobs would leave it
        var aspect = (sx * w) / (sy * h) / (4 / 3);
        if (aspect < 0.9 || aspect > 1.1) continue;
        if (!best || sx * w * sy * h > best.width * best.height) {
          best = { width: sx * w, height: sy * h };
        }
      }
    }
    if (best && best.width >= 0.8 * across) {
      frame.style.width = best.width / ratio + 'px';
      frame.style.height = best.height / ratio + 'px';
    } else {
      frame.style.width = '100%';
      frame.style.height = '100%';
    }
  }
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    element('fullscreen').textContent = document.fullscreenElement ? 'Leave full screen'
                                                                   : 'Full screen';
    fitScreen();
  });
  var fullscreen = element('fullscreen');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      // Esc is the programs' key: locked, it reaches them, and the browser leaves full
      // screen when it is held down instead (or with the button).
      play.requestFullscreen().then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) {
          navigator.keyboard.lock(['Escape']).catch(function () {});
        }
        focusScreen();
      }, function () {});
    }
  });

  var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var showKeys = element('show-keys');
  function setKeysShown(shown) {
    keys.hidden = !shown;
    showKeys.setAttribute('aria-pressed', String(shown));
    element('keyboard').hidden = !shown;
    fitScreen();
  }
  showKeys.addEventListener('click', function () { setKeysShown(keys.hidden); });
  setKeysShown(touch || params.get('keys-shown') === 'yes');

  // ---- the display adapter ----

  var display = element('display');
  display.value = adapter;
  display.addEventListener('change', function () {
    var query = new URLSearchParams(location.search);
    if (display.value === 'all') query.delete('display'); else query.set('display', display.value);
    location.search = query.toString();
  });
  ['choose-glystart', 'choose-glyviewr'].forEach(function (id) {
    if (adapter !== 'all') element(id).href += '&display=' + adapter;
  });

  // ---- starting the program ----

  if (scripted) {
    element('banner').textContent = 'A scripted run: the keys in this page\'s address are ' +
        'typed for you, in a folder of its own.';
    var plain = document.createElement('a');
    plain.href = '?program=' + program;
    plain.textContent = 'Open the ' + names[program] + ' with your own files';
    element('banner').append(' ', plain, '.');
  }

  var args = [program];
  if (scripted) args.push('--keys', params.get('keys'));
  if (params.get('pauses') === 'skip') args.push('--skip-pauses');
  if (adapter !== 'all') args.push('--display', adapter);

  function startAgain() {
    return { href: scripted ? '?program=' + program : (location.search || '?program=' + program),
             text: 'Start the ' + names[program] + ' again' };
  }

  function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return say('This page runs the programs as WebAssembly, which this browser does not ' +
                 'offer (or has turned off): use a current browser, or the Linux programs.');
    }
    var script = document.createElement('script');
    script.src = 'glyforge.js';
    script.async = true;
    script.onerror = function () {
      say('The programs could not be loaded: check the connection and open the page again.');
    };
    document.body.append(script);
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  var page = {
    module: {
      canvas: canvas,
      cursorMark: element('cursor'),
      arguments: args,
      outsideChanges: [],
      takesKeys: function (event) { return event.target === monitor || event.target === typing; },
      preRun: [function () {
        addRunDependency('glyforge-folder');
        startStore(function () { removeRunDependency('glyforge-folder'); });
      }],
      onRuntimeInitialized: function () {
        running = true;
        say('The ' + names[program] + ' is running: type on the keyboard' +
            (touch ? ' or the on-screen keys.' : '.'));
      },
      onFolderChanged: keepChanges,
      onDraw: function () {
        page.draws += 1;
        page.lastDrawAt = performance.now();
        if (page.draws === 1) page.firstDrawAt = page.lastDrawAt;
      },
      onScreenSize: fitScreen,
      onProgramEnded: function (status, message) {
        keepChanges();
        ended = { status: status, message: message };
        page.ended = ended;
        say(status === 0 ? 'The ' + names[program] + ' has ended.'
                         : 'The ' + names[program] + ' stopped: ' + message, startAgain());
      },
      // The module could not be loaded or started (no network on a first visit, WebAssembly
      // refused), or failed while running: said, the folder's last changes kept.
      onAbort: function (what) {
        if (ended) return;
        var started = running;
        keepChanges();
        ended = { status: -1, message: String(what) };
        page.ended = ended;
        say(started ? 'The ' + names[program] + ' stopped unexpectedly (' + what + '). The ' +
                      'files made so far are listed beside the screen.'
                    : 'The programs could not be started (' + what + '): check the ' +
                      'connection, or use a current browser.', startAgain());
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
    },
    ended: null,       // how the program ended: {status, message}
    draws: 0,          // screens drawn on the canvas so far
    firstDrawAt: null, // performance.now() of the first one
    lastDrawAt: null,  // and of the last one
    addFile: addFile,  // (name, bytes) -> Promise of a note
    folderZip: folderZip,
    store: function () { return store.mode; },
    get saves() { return store.saves; },
    saving: function () { return store.pending > 0; },
    // Key presses the program has taken, and whether it has answered them all: taken each,
    // looked at an empty keyboard since (where a key script offers its next key), the
    // screen it shows then drawn.
    keysTaken: function () { return page.module.keysTaken ? page.module.keysTaken() : 0; },
    keysAnswered: function () { return !!(page.module.keysAnswered && page.module.keysAnswered()); },
  };

  // The program's folder starts from the files kept in the browser; once the program has
  // added the demonstration files (main.cpp), the page notes what the folder holds.
  page.module.onFolderReady = function () {
    store.known = folderState();
    listFiles();
  };

  fitScreen();
  monitor.focus({ preventScroll: true });
  start();
  return page;
})();

var Module = GlyPage.module;
