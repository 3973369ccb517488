// The page's side of the web host: the canvas, the key queue, the waits, the tones.
// The page hands over its elements on Module: `canvas` (the screen), `cursorMark` (an
// element drawn over the canvas as the text cursor), and may set `onFolderChanged`,
// `onProgramEnded` and `onDraw`.

mergeInto(LibraryManager.library, {
  $GlyWeb: {
    keys: [],            // key presses not yet taken: {key, code, mods}
    wake: null,          // ends the program's current wait
    timer: null,
    image: null,         // the canvas's ImageData, reused while the size stays
    audio: null,         // the Web Audio context, made on the first key
    toneEnd: 0,          // when the last queued tone ends, in the context's time
    yielder: null,       // a message channel: a zero wait without the timers' clamping
    folder: '',          // the program's folder, which the page keeps and lists
    folderSignature: null,
    blinkTimer: null,    // flips the cursor mark's visibility while it is shown
    blinkInterval: 270,  // milliseconds: the text cursor's half period, as the VGA's

    wakeUp: function () {
      if (GlyWeb.timer !== null) { clearTimeout(GlyWeb.timer); GlyWeb.timer = null; }
      var wake = GlyWeb.wake;
      GlyWeb.wake = null;
      if (wake) wake();
    },

    // The cursor blinks by a timer that flips its visibility a few times a second: a CSS
    // animation would have the browser step the page's style every frame instead.
    stopBlink: function () {
      if (GlyWeb.blinkTimer !== null) { clearInterval(GlyWeb.blinkTimer); GlyWeb.blinkTimer = null; }
    },

    startBlink: function (mark) {
      mark.style.visibility = 'visible';
      GlyWeb.blinkTimer = setInterval(function () {
        mark.style.visibility = mark.style.visibility === 'hidden' ? 'visible' : 'hidden';
      }, GlyWeb.blinkInterval);
    },

    // Browsers start sound only after the user did something on the page.
    startAudio: function () {
      if (GlyWeb.audio) {
        if (GlyWeb.audio.state === 'suspended') GlyWeb.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      GlyWeb.audio = new Context();
    },

    // Keys that are the keyboard's own business, never the PC's.
    ignored: function (key) {
      return /^(Shift|Control|Alt|AltGraph|Meta|OS|CapsLock|NumLock|ScrollLock|Dead|Unidentified|Process)$/.test(key);
    },

    // Every other key goes to the PC (the host decides what it means there), so the browser
    // does not act on F1, F5, Tab, Backspace and the like; Meta combinations stay its own.
    onKeyDown: function (event) {
      var target = event.target;
      if (event.isComposing || event.metaKey || GlyWeb.ignored(event.key || 'Unidentified') ||
          (target && /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName))) {
        return;
      }
      GlyWeb.startAudio();
      event.preventDefault();
      GlyWeb.keys.push({ key: event.key, code: event.code || '',
                         mods: (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) });
      GlyWeb.wakeUp();
    },
  },

  glyforge_web_attach__deps: ['$GlyWeb'],
  glyforge_web_attach: function (folder) {
    GlyWeb.folder = UTF8ToString(folder);
    window.addEventListener('keydown', GlyWeb.onKeyDown, true);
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
    stringToUTF8(press.key, key, keySize);
    stringToUTF8(press.code, code, codeSize);
    return press.mods;
  },

  glyforge_web_draw__deps: ['$GlyWeb'],
  glyforge_web_draw: function (pixels, width, height) {
    var canvas = Module.canvas;
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      GlyWeb.image = null;
    }
    var context = canvas.getContext('2d');
    if (!GlyWeb.image) GlyWeb.image = context.createImageData(width, height);
    var out = new Uint32Array(GlyWeb.image.data.buffer);
    var first = pixels >> 2;
    for (var i = 0, n = width * height; i < n; ++i) {
      var rgb = HEAPU32[first + i];
      // ImageData holds R, G, B, A bytes: little-endian, that is A B G R as one number.
      out[i] = 0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >>> 16) & 0xFF);
    }
    context.putImageData(GlyWeb.image, 0, 0);
    if (Module.onDraw) Module.onDraw();
  },

  // The cursor shows at once where it moved to, then blinks.
  glyforge_web_cursor__deps: ['$GlyWeb'],
  glyforge_web_cursor: function (visible, x, y, width, height, rgb) {
    var mark = Module.cursorMark, canvas = Module.canvas;
    if (!mark || !canvas) return;
    GlyWeb.stopBlink();
    if (!visible) { mark.style.display = 'none'; return; }
    var percent = function (part, whole) { return (100 * part / whole) + '%'; };
    mark.style.left = percent(x, canvas.width);
    mark.style.top = percent(y, canvas.height);
    mark.style.width = percent(width, canvas.width);
    mark.style.height = percent(height, canvas.height);
    mark.style.background = '#' + (rgb | 0x1000000).toString(16).slice(1);
    mark.style.display = 'block';
    GlyWeb.startBlink(mark);
  },

  glyforge_web_tone__deps: ['$GlyWeb'],
  glyforge_web_tone: function (hz, seconds) {
    var audio = GlyWeb.audio;
    if (!audio || audio.state !== 'running') return;
    var start = Math.max(audio.currentTime, GlyWeb.toneEnd);
    GlyWeb.toneEnd = start + seconds;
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
