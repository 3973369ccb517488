// The address's settings: the program, the adapter, a key script, and the arguments.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { settingsOf, withAdapter } from '../../../web/page/address.js';

test('the address gives the program, its adapter and its arguments', () => {
  const cases = [
    ['', { program: 'glystart', name: 'maker', adapter: 'all', scripted: false, args: ['glystart'] }],
    ['?program=glyviewr', { program: 'glyviewr', name: 'viewer', args: ['glyviewr'] }],
    ['?program=other', { program: 'glystart', args: ['glystart'] }],
    ['?display=ega', { adapter: 'ega', args: ['glystart', '--display', 'ega'] }],
    ['?display=all', { adapter: 'all', args: ['glystart'] }],
    ['?display=vga2', { adapter: 'all', args: ['glystart'] }],
    ['?pauses=skip', { args: ['glystart', '--skip-pauses'] }],
    ['?program=glyviewr&keys=Esc%20%22q%22&display=mda',
     { scripted: true, args: ['glyviewr', '--keys', 'Esc "q"', '--display', 'mda'] }],
    ['?keys=', { scripted: true, args: ['glystart', '--keys', ''] }],
    ['?keys-shown=yes', { keysShown: true, scripted: false }],
  ];
  for (const [search, expected] of cases) {
    const settings = settingsOf(search);
    for (const key in expected) assert.deepEqual(settings[key], expected[key], `${search}: ${key}`);
  }
});

test('starting again keeps the address, but a scripted run starts only its program', () => {
  assert.equal(settingsOf('').again, '?program=glystart');
  assert.equal(settingsOf('?program=glyviewr&display=cga').again, '?program=glyviewr&display=cga');
  assert.equal(settingsOf('?program=glyviewr&keys=Esc').again, '?program=glyviewr');
});

test('another adapter changes only the display in the address', () => {
  assert.equal(withAdapter('?program=glyviewr', 'ega'), 'program=glyviewr&display=ega');
  assert.equal(withAdapter('?program=glyviewr&display=ega', 'all'), 'program=glyviewr');
  assert.equal(withAdapter('?display=ega&pauses=skip', 'cga'), 'display=cga&pauses=skip');
});
