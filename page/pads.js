// Gamepads on the page, as in the window program: read at every animation
// frame, plugged and unplugged at any time, every button of the standard
// mapping and the left stick passed on as they change. The program's pad
// steering gives them their meaning, from the one table of bindings the
// window reads too (platform/input/pad_buttons.h).
'use strict';
(() => {
  const page = window.zoltPage;
  if (!page || !navigator.getGamepads) return;
  const note = document.getElementById('pads-note');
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
        const player = Module.zoltHost ? Module.zoltHost.pad(pad.index, 'attached') : 0;
        state = {player, name: pad.id.split('(')[0].trim() || 'A gamepad', held: [], stick: 0};
        known.set(pad.index, state);
        if (player) showPlayers();
        if (!player) continue;  // the program has not started, or two pads play already
      }
      pad.buttons.forEach((button, index) => {
        const down = Boolean(button && button.pressed);
        if (down === Boolean(state.held[index])) return;
        state.held[index] = down;
        Module.zoltHost.pad(pad.index, 'button', index, down ? 1 : 0);
      });
      const stick = Math.round(Math.max(-1, Math.min(1, pad.axes[0] || 0)) * 32767);
      if (stick !== state.stick) {
        state.stick = stick;
        Module.zoltHost.pad(pad.index, 'stick', 0, stick);
      }
    }
    for (const [index, state] of known) {
      if (seen.has(index)) continue;
      if (state.player) Module.zoltHost.pad(index, 'detached');
      known.delete(index);
      showPlayers();
    }
    requestAnimationFrame(poll);
  }
  requestAnimationFrame(poll);
})();
