// The page around the programs: which one runs, the folder kept in IndexedDB, the list of
// files with their download links, the upload of the user's own files.
'use strict';

var GlyPage = (function () {
  var folder = '/disk';      // the programs' folder, kept in IndexedDB
  var shipped = '/demo';     // the files the page ships, as built
  var params = new URLSearchParams(location.search);
  var program = params.get('program') === 'glyviewr' ? 'glyviewr' : 'glystart';
  var names = { glystart: 'maker', glyviewr: 'viewer' };
  var statusLine = document.getElementById('status');
  var links = [];            // object URLs of the download links shown
  var saving = false, saveAgain = false;

  document.getElementById('choose-' + program).setAttribute('aria-current', 'page');

  // A line under the screen, with a link after it when one is given.
  function say(text, link) {
    statusLine.textContent = text;
    if (!link) return;
    var a = document.createElement('a');
    a.href = link.href;
    a.textContent = link.text;
    statusLine.append(' ', a);
  }

  // The folder to IndexedDB, one save at a time; a change during a save saves again.
  function save() {
    if (saving) { saveAgain = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (!error) GlyPage.saves += 1;
      if (error) say('Your files could not be kept in this browser: ' + error);
      if (saveAgain) { saveAgain = false; save(); }
    });
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function isDemonstration(name, bytes) {
    try { return sameBytes(bytes, FS.readFile(shipped + '/' + name)); } catch (e) { return false; }
  }

  function listFiles() {
    var list = document.getElementById('files');
    links.forEach(URL.revokeObjectURL);
    links = [];
    list.textContent = '';
    var files = FS.readdir(folder).filter(function (n) { return /\.AGI$/i.test(n); }).sort();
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
      note.textContent = bytes.length.toLocaleString('en') + ' bytes' +
                         (isDemonstration(name, bytes) ? ', demonstration' : '');
      item.append(link, note);
      list.append(item);
    });
    if (files.length === 0) {
      var none = document.createElement('li');
      none.textContent = 'no image files yet';
      list.append(none);
    }
  }

  function folderChanged() {
    listFiles();
    save();
  }

  // A DOS name: up to eight characters, the extension AGI; kept in capitals as DOS would.
  var dosName = /^[A-Z0-9_!#$%&'()@^`{}~-]{1,8}\.AGI$/i;
  var largestImageFile = 7 + 65535;  // a BSAVE header and one segment

  function upload(files) {
    var notes = [];
    var pending = files.length;
    function done() {
      if (--pending > 0) return;
      document.getElementById('upload-note').textContent = notes.join(' ');
      folderChanged();
    }
    Array.prototype.forEach.call(files, function (file) {
      if (!dosName.test(file.name)) {
        notes.push(file.name + ': not added, the name must be a DOS name ending in .AGI.');
        return done();
      }
      if (file.size > largestImageFile) {
        notes.push(file.name + ': not added, larger than any image file.');
        return done();
      }
      file.arrayBuffer().then(function (buffer) {
        var name = file.name.toUpperCase();
        FS.writeFile(folder + '/' + name, new Uint8Array(buffer));
        notes.push(name + ' added.');
        done();
      }, function () {
        notes.push(file.name + ': could not be read.');
        done();
      });
    });
  }

  document.getElementById('upload').addEventListener('change', function (event) {
    if (event.target.files.length > 0) upload(event.target.files);
    event.target.value = '';
  });

  var args = [program];
  if (params.has('keys')) args.push('--keys', params.get('keys'));
  if (params.get('pauses') === 'skip') args.push('--skip-pauses');

  return {
    module: {
      canvas: document.getElementById('screen'),
      cursorMark: document.getElementById('cursor'),
      arguments: args,
      preRun: [function () {
        FS.mkdir(folder);
        FS.mount(IDBFS, {}, folder);
        addRunDependency('glyforge-folder');
        FS.syncfs(true, function (error) {
          if (error) say('Files kept in this browser could not be read: ' + error);
          listFiles();
          removeRunDependency('glyforge-folder');
        });
      }],
      onRuntimeInitialized: function () {
        say('The ' + names[program] + ' is running: type on the keyboard.');
      },
      onFolderChanged: folderChanged,
      onDraw: function () {
        GlyPage.draws += 1;
        GlyPage.lastDrawAt = performance.now();
      },
      onProgramEnded: function (status, message) {
        var again = { href: '?program=' + program, text: 'Start the ' + names[program] + ' again' };
        say(status === 0 ? 'The ' + names[program] + ' has ended.'
                         : 'The ' + names[program] + ' stopped: ' + message, again);
        GlyPage.ended = { status: status, message: message };
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
    },
    ended: null,       // how the program ended: {status, message}
    saves: 0,          // times the folder was written to IndexedDB
    saving: function () { return saving || saveAgain; },
    draws: 0,          // screens drawn on the canvas so far
    lastDrawAt: null,  // performance.now() of the last one
  };
})();

var Module = GlyPage.module;
