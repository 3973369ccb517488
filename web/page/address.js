// What the page's address asks for: the program, the display adapter, a key script, the
// pauses skipped, the on-screen keys shown. A plain function of the query string.

export const programNames = { glystart: 'maker', glyviewr: 'viewer' };
export const adapters = ['all', 'vga', 'ega', 'cga', 'hercules', 'mda'];

// The settings in `search` (location.search), and the arguments the program is started with.
export function settingsOf(search) {
  const params = new URLSearchParams(search);
  const program = params.get('program') === 'glyviewr' ? 'glyviewr' : 'glystart';
  const adapter = adapters.indexOf(params.get('display')) > 0 ? params.get('display') : 'all';
  // A key script in the address runs in a folder of its own, never in the stored one: a link
  // must not be able to type Del at the user's files.
  const scripted = params.has('keys');
  const args = [program];
  if (scripted) args.push('--keys', params.get('keys'));
  if (params.get('pauses') === 'skip') args.push('--skip-pauses');
  if (adapter !== 'all') args.push('--display', adapter);
  return {
    program,
    name: programNames[program],  // 'maker' or 'viewer', as the page's texts call it
    adapter,
    scripted,
    keysShown: params.get('keys-shown') === 'yes',
    args,
    // Where "start again" leads: the same address, but a scripted run only to the program.
    again: scripted ? '?program=' + program : (search || '?program=' + program),
  };
}

// The address with another display adapter (`adapter`, 'all' for every one).
export function withAdapter(search, adapter) {
  const query = new URLSearchParams(search);
  if (adapter === 'all') query.delete('display'); else query.set('display', adapter);
  return query.toString();
}
