// The other tabs of the page: each tells the others the names of the files it changed, and
// each brings its own folder up to date from the database when told.
import { imageName } from './folder.js';

let channel = null;

// Listens to the other tabs (where the browser has BroadcastChannel): `heard(names)` with
// the valid image-file names of each message.
export function listenToOtherTabs(heard) {
  if (!window.BroadcastChannel) return;
  channel = new BroadcastChannel('glyforge-folder');
  channel.onmessage = function (event) {
    const names = namesIn(event.data);
    if (names) heard(names);
  };
}

export function tellOtherTabs(names) {
  if (channel) channel.postMessage({ names });
}

// The file names of another tab's message, or null when it is none of the page's messages;
// names that are not image files are left out.
export function namesIn(message) {
  if (!message || !Array.isArray(message.names)) return null;
  return message.names.filter(function (name) {
    return typeof name === 'string' && imageName.test(name);
  });
}
