// The page's side of the web host: the canvas, the cursor, the key queue, the waits, the tones.
// The page hands over its elements on Module: `canvas` (the screen), `cursorMark` (an
// element drawn over the canvas as the text cursor), and may set `takesKeys(event)` (whether
// a key press is the program's: by default every one), `outsideChanges` (names of files the
// page changed in the folder, taken by the program), `onFolderChanged`, `onProgramEnded`,
// `onDraw`, `onScreenSize(width, height)` and `onFolderReady` (the program is about to
// start in its folder), `onScreenText(face)` (the screen's text face: rows, backgrounds,
// cursor). The library gives the page `pressKey(key)`
// (a key value, as a key event has it, for the program), `keysTaken()` and `keysAnswered()` (every key
// pressed so far taken, the program since looking at an empty keyboard, its screen drawn).

mergeInto(LibraryManager.library, {
  $GlyWeb: {
    keys: [],            // key presses not yet taken: {key, code, mods}
    taken: 0,            // key presses taken by the program so far
    lookedEmptyAfter: -1,  // how many were taken when it last found the keyboard empty
    drawPending: false,  // the screen it showed then is not on the canvas yet
    wake: null,          // ends the program's current wait
    timer: null,
    image: null,         // the canvas's ImageData, reused while the size stays
    audio: null,         // the Web Audio context, made on the first key
    audioAllowed: false, // the browser has let it run
    audioRest: null,     // suspends the context once it has been silent for a while
    silenceBeforeRest: 2000,  // milliseconds
    toneEnd: 0,          // when the last queued tone ends, in the context's time
    blinking: true,      // the cursor blinks; false once it stands steady
    blinkRest: null,     // makes it stand steady when no key came for blinkForMs
    blinkForMs: 10000,   // milliseconds of blinking after the last key
    cursorRgb: 0,        // the cursor's colour, 0xRRGGBB
    yielder: null,       // a message channel: a zero wait without the timers' clamping
    folder: '',          // the program's folder, which the page keeps and lists
    folderSignature: null,

    wakeUp: function () {
      if (GlyWeb.timer !== null) { clearTimeout(GlyWeb.timer); GlyWeb.timer = null; }
      var wake = GlyWeb.wake;
      GlyWeb.wake = null;
      if (wake) wake();
    },

    // The blinking cursor as an image the browser animates by itself: a GIF of one pixel
    // with two frames, the cursor's colour and then nothing, 0.27 s each (the text cursor's
    // half period), over and over. A blink then costs the page neither a wake-up of the
    // program nor a new layout and paint, as a timer or a CSS animation would.
    blinkImage: function (rgb) {
      var frame = function (flags, transparent, lzw) {
        return [0x21, 0xF9, 4, flags, 27, 0, transparent, 0,  // disposed after 27 centiseconds
                0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,               // the whole 1 x 1 image
                2, 2, lzw, 0x01, 0];                           // its pixel, LZW-coded
      };
      var bytes = [0x47, 0x49, 0x46, 0x38, 0x39, 0x61,         // GIF89a
                   1, 0, 1, 0, 0x80, 0, 0,                     // 1 x 1, two colours:
                   (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0, 0, 0,
                   0x21, 0xFF, 11].concat(                     // repeated for ever
          Array.from('NETSCAPE2.0', function (c) { return c.charCodeAt(0); }),
          [3, 1, 0, 0, 0],
          frame(0x08, 0, 0x44),                                // colour 0
          frame(0x09, 1, 0x4C),                                // colour 1, transparent
          [0x3B]);
      return 'url(data:image/gif;base64,' + btoa(String.fromCharCode.apply(null, bytes)) + ')';
    },

    // The cursor as it stands steady: its colour, no animation.
    steadyImage: function (rgb) {
      var colour = '#' + (0x1000000 | rgb).toString(16).slice(1);
      return 'linear-gradient(' + colour + ', ' + colour + ')';
    },

    // The cursor blinks while the user types and for blinkForMs after the last key, then
    // stands steady, as desktop text fields do: every blink costs the browser a frame (about
    // 1 % of a core at the PC's rate), so a page left open costs none. A key makes it blink.
    blinkAgain: function () {
      if (GlyWeb.blinkRest !== null) clearTimeout(GlyWeb.blinkRest);
      GlyWeb.blinkRest = setTimeout(function () {
        GlyWeb.blinkRest = null;
        GlyWeb.blinking = false;
        GlyWeb.showCursorImage();
      }, GlyWeb.blinkForMs);
      if (!GlyWeb.blinking) {
        GlyWeb.blinking = true;
        GlyWeb.showCursorImage();
      }
    },

    showCursorImage: function () {
      var mark = Module.cursorMark;
      if (!mark) return;
      mark.style.backgroundImage = GlyWeb.blinking ? GlyWeb.blinkImage(GlyWeb.cursorRgb)
                                                   : GlyWeb.steadyImage(GlyWeb.cursorRgb);
    },

    // Browsers start sound only after the user did something on the page.
    startAudio: function () {
      if (GlyWeb.audio) {
        if (!GlyWeb.audioAllowed) GlyWeb.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      var audio = new Context();
      GlyWeb.audio = audio;
      audio.onstatechange = function () {
        if (audio.state !== 'running') return;
        GlyWeb.audioAllowed = true;
        GlyWeb.restAudioLater();
      };
      audio.onstatechange();
    },

    // A running audio context keeps a thread of the browser busy rendering silence, so it
    // is suspended once the last tone has ended and nothing sounded for a while; the next
    // tone resumes it (the browser allows that once it has let the page play sound).
    restAudioLater: function () {
      var audio = GlyWeb.audio;
      if (GlyWeb.audioRest !== null) clearTimeout(GlyWeb.audioRest);
      var sounding = Math.max(0, GlyWeb.toneEnd - audio.currentTime) * 1000;
      GlyWeb.audioRest = setTimeout(function () {
        GlyWeb.audioRest = null;
        if (audio.currentTime < GlyWeb.toneEnd) return GlyWeb.restAudioLater();
        if (audio.state === 'running') audio.suspend();
      }, sounding + GlyWeb.silenceBeforeRest);
    },

    // Keys that are the keyboard's own business, never the PC's.
    ignored: function (key) {
      return /^(Shift|Control|Alt|AltGraph|Meta|OS|CapsLock|NumLock|ScrollLock|Dead|Unidentified|Process)$/.test(key);
    },

    // Every other key goes to the PC (the host decides what it means there), so the browser
    // does not act on F1, F5, Tab, Backspace and the like; Meta combinations stay its own.
    onKeyDown: function (event) {
      var target = event.target;
      var thePrograms = Module.takesKeys ? Module.takesKeys(event)
                                         : !(target && /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName));
      if (!thePrograms || event.isComposing || event.metaKey ||
          GlyWeb.ignored(event.key || 'Unidentified')) {
        return;
      }
      event.preventDefault();
      GlyWeb.press(event.key, event.code || '',
                   (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0));
    },

    press: function (key, code, mods) {
      GlyWeb.startAudio();
      GlyWeb.blinkAgain();
      GlyWeb.keys.push({ key: key, code: code, mods: mods });
      GlyWeb.wakeUp();
    },
  },

  glyforge_web_attach__deps: ['$GlyWeb'],
  glyforge_web_attach: function (folder) {
    GlyWeb.folder = UTF8ToString(folder);
    window.addEventListener('keydown', GlyWeb.onKeyDown, true);
    GlyWeb.blinkAgain();
    if (Module.onFolderReady) Module.onFolderReady();
    Module.pressKey = function (key) { GlyWeb.press(key, '', 0); };
    Module.keysTaken = function () { return GlyWeb.taken; };
    Module.keysAnswered = function () {
      return GlyWeb.keys.length === 0 && GlyWeb.lookedEmptyAfter === GlyWeb.taken &&
             !GlyWeb.drawPending;
    };
    GlyWeb.yielder = new MessageChannel();
    GlyWeb.yielder.port1.onmessage = function () { GlyWeb.wakeUp(); };
  },

  glyforge_web_wait__deps: ['$GlyWeb'],
  glyforge_web_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      GlyWeb.wake = wakeUp;
      if (GlyWeb.keys.length > 0) {
        GlyWeb.wakeUp();
      } else if (milliseconds <= 0) {
        GlyWeb.yielder.port2.postMessage(0);
      } else {
        GlyWeb.timer = setTimeout(GlyWeb.wakeUp, milliseconds);
      }
    });
  },

  glyforge_web_take_key__deps: ['$GlyWeb'],
  glyforge_web_take_key: function (key, keySize, code, codeSize) {
    if (GlyWeb.keys.length === 0) return -1;
    var press = GlyWeb.keys.shift();
    GlyWeb.taken += 1;
    stringToUTF8(press.key, key, keySize);
    stringToUTF8(press.code, code, codeSize);
    return press.mods;
  },

  glyforge_web_draw__deps: ['$GlyWeb'],
  glyforge_web_draw: function (pixels, width, height, firstRow, rows) {
    var canvas = Module.canvas;
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      GlyWeb.image = null;
      if (Module.onScreenSize) Module.onScreenSize(width, height);
    }
    var context = canvas.getContext('2d');
    if (!GlyWeb.image) GlyWeb.image = context.createImageData(width, height);
    if (rows > 0) {
      var out = new Uint32Array(GlyWeb.image.data.buffer);
      var first = pixels >> 2;
      for (var i = firstRow * width, n = (firstRow + rows) * width; i < n; ++i) {
        var rgb = HEAPU32[first + i];
        // ImageData holds R, G, B, A bytes: little-endian, that is A B G R as one number.
        out[i] = 0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >>> 16) & 0xFF);
      }
      context.putImageData(GlyWeb.image, 0, 0, 0, firstRow, width, rows);
    }
    GlyWeb.drawPending = false;
    if (Module.onDraw) Module.onDraw();
  },

  glyforge_web_cursor__deps: ['$GlyWeb'],
  glyforge_web_cursor: function (visible, x, y, width, height, rgb) {
    var mark = Module.cursorMark, canvas = Module.canvas;
    if (!mark || !canvas) return;
    if (!visible) { mark.style.display = 'none'; return; }
    var percent = function (part, whole) { return (100 * part / whole) + '%'; };
    mark.style.left = percent(x, canvas.width);
    mark.style.top = percent(y, canvas.height);
    mark.style.width = percent(width, canvas.width);
    mark.style.height = percent(height, canvas.height);
    GlyWeb.cursorRgb = rgb;
    GlyWeb.showCursorImage();
    mark.style.display = 'block';
  },

  // The screen's text face: handed to the page as rows of text, each row's backgrounds as
  // hex digits, and the cursor's cell ({row, column} from 1, or null).
  glyforge_web_text: function (text, backgrounds, rows, columns, cursorRow, cursorColumn) {
    if (!Module.onScreenText) return;
    var shades = UTF8ToString(backgrounds), lines = [];
    for (var row = 0; row < rows; ++row) lines.push(shades.substr(row * columns, columns));
    Module.onScreenText({
      rows: UTF8ToString(text).split('\n'),
      backgrounds: lines,
      cursor: cursorRow > 0 ? { row: cursorRow, column: cursorColumn } : null,
    });
  },

  glyforge_web_tone__deps: ['$GlyWeb'],
  glyforge_web_tone: function (hz, seconds) {
    var audio = GlyWeb.audio;
    if (!audio || !GlyWeb.audioAllowed) return;
    if (audio.state === 'suspended') audio.resume();
    var start = Math.max(audio.currentTime, GlyWeb.toneEnd);
    GlyWeb.toneEnd = start + seconds;
    GlyWeb.restAudioLater();
    if (!(hz >= 20 && hz <= 20000)) return;  // a rest, or a pitch no one hears
    var oscillator = audio.createOscillator();
    var level = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    level.gain.value = 0.06;
    oscillator.connect(level).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  },

  glyforge_web_take_change__deps: ['$GlyWeb'],
  glyforge_web_take_change: function (name, nameSize) {
    var changes = Module.outsideChanges;
    if (!changes || changes.length === 0) return -1;
    var text = changes.shift();
    stringToUTF8(text, name, nameSize);
    return Math.min(lengthBytesUTF8(text), nameSize - 1);
  },

  glyforge_web_looked_empty__deps: ['$GlyWeb'],
  glyforge_web_looked_empty: function (drawPending) {
    GlyWeb.lookedEmptyAfter = GlyWeb.taken;
    GlyWeb.drawPending = drawPending !== 0;
  },

  // Looked at when the program did disk work (the host decides when).
  glyforge_web_check_folder__deps: ['$GlyWeb'],
  glyforge_web_check_folder: function () {
    var signature = '';
    try {
      FS.readdir(GlyWeb.folder).forEach(function (name) {
        var stat = FS.stat(GlyWeb.folder + '/' + name);
        signature += name + ' ' + stat.size + ' ' + stat.mtime.getTime() + '/';
      });
    } catch (error) {
      signature = String(error);
    }
    if (signature === GlyWeb.folderSignature) return;
    GlyWeb.folderSignature = signature;
    if (Module.onFolderChanged) Module.onFolderChanged();
  },

  // The program has ended: the keys are the browser's again.
  glyforge_web_ended__deps: ['$GlyWeb'],
  glyforge_web_ended: function (status, message) {
    window.removeEventListener('keydown', GlyWeb.onKeyDown, true);
    if (Module.onProgramEnded) Module.onProgramEnded(status, UTF8ToString(message));
  },
});
