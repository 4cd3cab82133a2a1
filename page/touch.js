// The touch controls: on a coarse pointer (or on request, ?touch or the
// page's button) the screen, the menu's keys and each player's left and
// right fill the first screenful. A touch types what the key it stands for
// types, through the same repeat: held, it repeats as a held key does. On a
// tablet both players have theirs, on their own side; on a phone the one
// person's, with the computer a tap away on the other bike.
'use strict';
(() => {
  const page = window.zoltPage;
  if (!page) return;
  const touch = document.getElementById('touch');
  const toggle = document.getElementById('touch-toggle');
  const computerButton = document.getElementById('touch-computer');
  const query = new URLSearchParams(location.search);
  const coarse = matchMedia('(pointer: coarse)');

  // Room for two players' keys beside the screen: a tablet, not a phone.
  const roomForTwo = () => Math.min(innerWidth, innerHeight) >= 600;
  // The player the phone's one pair of keys steers: the one a person rides.
  const personPlayer = () => (page.riderLevel(1) !== 0 && page.riderLevel(2) === 0 ? 2 : 1);

  function layOut() {
    const on = toggle.getAttribute('aria-pressed') === 'true';
    touch.hidden = !on;
    const two = on && roomForTwo();
    document.body.classList.toggle('touch', on);
    document.body.classList.toggle('touch-two', two);
    document.body.classList.toggle('touch-one', on && !two);
    for (const player of [1, 2]) {
      const zones = document.getElementById(`zones-${player}`);
      zones.hidden = two ? page.riderLevel(player) !== 0 : player !== personPlayer();
    }
    const other = 3 - personPlayer();
    computerButton.setAttribute('aria-pressed', String(page.riderLevel(other) !== 0));
    computerButton.textContent = page.riderLevel(other) !== 0 ? 'Against a person' : 'Against the computer';
    showMenuKeys(page.screen);
    page.fitPicture();
  }
  function showMenuKeys(screen) {
    for (const button of document.querySelectorAll('#menu-pad button')) {
      button.hidden = !['unknown', 'ended'].includes(screen) && !button.dataset.on.split(' ').includes(screen);
    }
  }
  function setTouch(on) {
    toggle.setAttribute('aria-pressed', String(on));
    layOut();
  }
  toggle.addEventListener('click', () => setTouch(toggle.getAttribute('aria-pressed') !== 'true'));
  page.onScreen(layOut);
  addEventListener('resize', layOut);
  coarse.addEventListener('change', () => setTouch(coarse.matches));

  // Each control holds its key from the touch that pressed it down to the
  // touch's end, wherever the finger goes meanwhile.
  function holdWhilePressed(control, code, id) {
    const pressedBy = new Set();
    control.addEventListener('pointerdown', event => {
      event.handledMs = performance.now();
      event.preventDefault();
      control.setPointerCapture(event.pointerId);
      if (pressedBy.size === 0) {
        page.key(id, code, true, event);
        control.classList.add('held');
      }
      pressedBy.add(event.pointerId);
    });
    const lifted = event => {
      if (!pressedBy.delete(event.pointerId) || pressedBy.size > 0) return;
      page.key(id, code, false, event);
      control.classList.remove('held');
    };
    control.addEventListener('pointerup', lifted);
    control.addEventListener('pointercancel', lifted);
    // From the keyboard (Enter or Space on the focused button): one press.
    control.addEventListener('click', event => {
      if (event.detail !== 0) return;
      page.key(id, code, true, event);
      page.key(id, code, false, event);
    });
    control.addEventListener('contextmenu', event => event.preventDefault());
  }
  for (const zone of document.querySelectorAll('.zone')) {
    const code = page.steeringPlaces[zone.dataset.player][zone.dataset.side];
    holdWhilePressed(zone, code, `touch-${zone.dataset.player}-${zone.dataset.side}`);
  }
  for (const button of document.querySelectorAll('#menu-pad button[data-code]')) {
    holdWhilePressed(button, button.dataset.code, `touch-${button.dataset.code}`);
  }
  computerButton.addEventListener('click', () => {
    const other = 3 - personPlayer();
    page.chooseRider(other, page.riderLevel(other) !== 0 ? 0 : page.defaultLevel);
  });

  setTouch(query.has('touch') || coarse.matches);
})();
