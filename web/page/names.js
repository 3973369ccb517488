// Which names a file of the folder may have: a DOS name, up to eight characters, the
// extension AGI; kept in capitals as DOS would. A device's name (CON, PRN, ...) is none: DOS
// opens the device whatever the extension.

const dosName = /^[A-Z0-9_!#$%&'()@^`{}~-]{1,8}\.AGI$/i;
const deviceName = /^(CON|PRN|AUX|NUL|CLOCK\$|COM[1-9]|LPT[1-9])\./i;

// The largest image file: a BSAVE header and one segment.
export const largestImageFile = 7 + 65535;

// Why `name` cannot be a file of the folder, or null when it can.
export function nameFault(name) {
  if (!dosName.test(name)) {
    return 'the name must be a DOS name (up to 8 letters, digits or !#$%&\'()-@^_`{}~) ' +
           'ending in .AGI';
  }
  if (deviceName.test(name)) return 'DOS keeps that name for a device';
  return null;
}
