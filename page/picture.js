// The picture in its box: a smooth 4:3 fit, as a monitor showed it, or
// every pixel a block of whole device pixels, by the window's own rules
// (the choice kept in this browser).
import {page} from './page.js';

(() => {
  const screenBox = document.getElementById('screen-box');
  const canvas = document.getElementById('screen');
  const scaling = document.getElementById('scaling');
  scaling.value = page.stored('zoltScaling', 'smooth') === 'integer' ? 'integer' : 'smooth';
  function fitPicture() {
    if (!Module.zoltHost || !Module.zoltHost.pictureBox) return;
    const ratio = window.devicePixelRatio || 1;
    const outer = screenBox.getBoundingClientRect();
    const box = Module.zoltHost.pictureBox(scaling.value === 'integer', canvas.width, canvas.height,
                                           Math.floor(outer.width * ratio), Math.floor(outer.height * ratio));
    if (!box) return;
    Object.assign(canvas.style, {left: `${box.x / ratio}px`, top: `${box.y / ratio}px`,
                                 width: `${box.width / ratio}px`, height: `${box.height / ratio}px`});
    canvas.classList.toggle('sharp', scaling.value === 'integer');
  }
  scaling.addEventListener('change', () => {
    page.store('zoltScaling', scaling.value);
    fitPicture();
    // A whole factor may leave much of the box empty: say how to fill it.
    if (scaling.value === 'integer' && canvas.offsetWidth < 0.7 * screenBox.offsetWidth) {
      page.say(document.body.classList.contains('touch')
        ? 'Sharp pixels are small at this size; held across, the screen may show them larger.'
        : 'Sharp pixels are small at this size; a larger window shows them larger.', true);
    }
  });
  new ResizeObserver(fitPicture).observe(screenBox);
  page.fitPicture = fitPicture;
})();
