// The programs' folder in the module's file system (emscripten's FS): its image files, their
// sizes and times, the files the page ships, and the program told of a file the page changed.

export const folder = '/disk';   // the programs' folder
export const shipped = '/demo';  // the files the page ships, as built
export const imageName = /^[^/]+\.AGI$/i;

export function pathOf(name) { return folder + '/' + name; }

// name -> {size, mtime} of the folder's image files now.
export function folderState() {
  const state = {};
  FS.readdir(folder).forEach(function (name) {
    if (!imageName.test(name)) return;
    const stat = FS.stat(pathOf(name));
    if (FS.isFile(stat.mode)) state[name] = { size: stat.size, mtime: stat.mtime.getTime() };
  });
  return state;
}

export function imageFiles() {
  return Object.keys(folderState()).sort();
}

// The file's bytes, or null when the folder has no such file.
export function readImage(name) {
  const path = pathOf(name);
  return FS.analyzePath(path).exists ? FS.readFile(path) : null;
}

// The changes from the folder as it was (`known`, as folderState gives it) to `now`: each
// {name, base} with `base` the file as it was known, or null for a new file.
export function changesBetween(known, now) {
  const changes = [];
  for (const name in now) {
    const before = known[name];
    if (!before || before.size !== now[name].size || before.mtime !== now[name].mtime) {
      changes.push({ name, base: before || null });
    }
  }
  for (const name in known) {
    if (!now[name]) changes.push({ name, base: known[name] });
  }
  return changes;
}

export function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

export function isDemonstration(name, bytes) {
  try { return sameBytes(bytes, FS.readFile(shipped + '/' + name)); } catch (e) { return false; }
}

// The running program hears of a file the page changed, as if it had made it.
export function toldProgram(name) {
  if (!Module.outsideChanges) Module.outsideChanges = [];
  if (Module.outsideChanges.indexOf(name) < 0) Module.outsideChanges.push(name);
}
