// Gamepads on the page, as in the window program: read at every animation
// frame, plugged and unplugged at any time; the program's pad steering
// (the first pad plays player 2, a second player 1; left and right on the
// d-pad, the shoulders or the left stick type the player's steering keys,
// with repeat; south and start type Enter, east Esc).
'use strict';
(() => {
  const page = window.zoltPage;
  if (!page || !navigator.getGamepads) return;
  const note = document.getElementById('pads-note');
  // PadSteering's controls, by the standard mapping's buttons.
  const controls = [
    {control: 0, buttons: [14, 4]},  // left: d-pad left, left shoulder
    {control: 1, buttons: [15, 5]},  // right: d-pad right, right shoulder
    {control: 2, buttons: [0]},      // south
    {control: 3, buttons: [1]},      // east
    {control: 4, buttons: [9]},      // start
  ];
  const padEvent = {attached: 0, detached: 1, control: 2, stick: 3};
  const known = new Map();  // pad index: {player, held: [...], stick}

  function showPlayers() {
    const lines = [...known.values()].filter(pad => pad.player).map(pad => `${pad.name} plays player ${pad.player}.`);
    note.textContent = lines.join(' ');
    note.hidden = lines.length === 0;
  }
  function poll() {
    const seen = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected) continue;
      seen.add(pad.index);
      let state = known.get(pad.index);
      if (!state || !state.player) {
        const player = Module.zoltHost ? Module.zoltHost.pad(pad.index, padEvent.attached) : 0;
        state = {player, name: pad.id.split('(')[0].trim() || 'A gamepad', held: controls.map(() => false), stick: 0};
        known.set(pad.index, state);
        if (player) showPlayers();
        if (!player) continue;  // the program has not started, or two pads play already
      }
      controls.forEach(({control, buttons}, i) => {
        const down = buttons.some(button => pad.buttons[button] && pad.buttons[button].pressed);
        if (down === state.held[i]) return;
        state.held[i] = down;
        Module.zoltHost.pad(pad.index, padEvent.control, control, down ? 1 : 0);
      });
      const stick = Math.round(Math.max(-1, Math.min(1, pad.axes[0] || 0)) * 32767);
      if (stick !== state.stick) {
        state.stick = stick;
        Module.zoltHost.pad(pad.index, padEvent.stick, 0, stick);
      }
    }
    for (const [index, state] of known) {
      if (seen.has(index)) continue;
      if (state.player) Module.zoltHost.pad(index, padEvent.detached);
      known.delete(index);
      showPlayers();
    }
    requestAnimationFrame(poll);
  }
  requestAnimationFrame(poll);
})();
