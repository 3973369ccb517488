// Which names a file added to the folder may have.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { nameFault } from '../../../web/page/names.js';

test('DOS names ending in .AGI are taken, others and devices are not', () => {
  const dos = /DOS name/, device = /device/;
  const cases = [
    ['QB9V30G0.AGI', null], ['a.agi', null], ['MY_FILE.AGI', null], ["{}~!#$%&.AGI", null],
    ["'()@^`-.AGI", null], ['CONS.AGI', null], ['COM0.AGI', null], ['LPT10.AGI', null],
    ['NINECHARS.AGI', dos], ['.AGI', dos], ['A.PNG', dos], ['A.AGI.AGI', dos], ['A B.AGI', dos],
    ['A+B.AGI', dos], ['\u00C9T\u00C9.AGI', dos], ['A.AGIX', dos],
    ['CON.AGI', device], ['nul.agi', device], ['PRN.AGI', device], ['AUX.AGI', device],
    ['CLOCK$.AGI', device], ['COM1.AGI', device], ['LPT9.AGI', device],
  ];
  for (const [name, fault] of cases) {
    if (fault === null) assert.equal(nameFault(name), null, name);
    else assert.match(nameFault(name) || '', fault, name);
  }
});
