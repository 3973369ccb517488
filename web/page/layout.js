// The screen's size: whole device pixels where they fill most of the space; full screen;
// the on-screen keys shown or hidden.
import { element } from './dom.js';
import { focusScreen } from './keys.js';
import { run } from './run.js';

// The largest scale of a `width` x `height` screen by whole device pixels across and down
// that fits `across` x `down` device pixels at 4:3 give or take a tenth (as a monitor's own
// knobs would leave it): {width, height} in device pixels, or null when none fits.
export function wholePixelScale(across, down, width, height) {
  let best = null;
  for (let sx = 1; sx * width <= across; ++sx) {
    for (let sy = 1; sy * height <= down; ++sy) {
      const aspect = (sx * width) / (sy * height) / (4 / 3);
      if (aspect < 0.9 || aspect > 1.1) continue;
      if (!best || sx * width * sy * height > best.width * best.height) {
        best = { width: sx * width, height: sy * height };
      }
    }
  }
  return best;
}

// The height the screen may take (--room): the viewport's, less the controls, keys and
// status line laid out under the screen, so that they are in view with it, and less what
// is above it (the header). On a touch screen the header may scroll away instead where
// keeping it would leave the screen less than three quarters of the width it has; with a
// mouse (a laptop's window of 1366 x 768, say) the whole page top stays in view.
function fitRoom() {
  const play = element('play');
  const full = document.fullscreenElement === play;
  const box = element('monitor').getBoundingClientRect();
  let below = 0;
  ['controls', 'keys', 'status'].forEach(function (id) {
    const part = element(id).getBoundingClientRect();
    const under = part.left < box.right && part.right > box.left;  // not beside it
    if (part.height > 0 && under && part.top >= box.bottom - 1) {
      below = Math.max(below, part.bottom - box.bottom);
    }
  });
  const top = box.top + (full ? play.scrollTop : window.scrollY);
  const across = parseFloat(getComputedStyle(play).gridTemplateColumns) || box.width;
  const margin = 8;
  let room = window.innerHeight - below - margin;
  if (!run.touch || (room - top) * 4 / 3 >= 0.75 * across) room -= top;
  play.style.setProperty('--room', Math.max(room, 120) + 'px');
}

export function fitScreen() {
  fitRoom();
  const frame = element('frame'), canvas = element('screen');
  const box = element('monitor').getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const across = box.width * ratio;
  const best = wholePixelScale(across, box.height * ratio, canvas.width, canvas.height);
  if (best && best.width >= 0.8 * across) {
    frame.style.width = best.width / ratio + 'px';
    frame.style.height = best.height / ratio + 'px';
  } else {
    frame.style.width = '100%';
    frame.style.height = '100%';
  }
}

function setKeysShown(shown) {
  element('keys').hidden = !shown;
  element('show-keys').setAttribute('aria-pressed', String(shown));
  element('keyboard').hidden = !shown;
  fitScreen();
}

export function setUpLayout() {
  const play = element('play');
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    element('fullscreen').textContent = document.fullscreenElement ? 'Leave full screen'
                                                                   : 'Full screen';
    fitScreen();
  });
  const fullscreen = element('fullscreen');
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

  // Without a touch screen the page's header needs no finger-sized links (index.html).
  document.documentElement.classList.toggle('no-touch', !run.touch);
  const keys = element('keys');
  element('show-keys').addEventListener('click', function () { setKeysShown(keys.hidden); });
  setKeysShown(run.touch || run.settings.keysShown);
}
