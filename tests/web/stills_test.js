// A link to a moment draws the capture's picture: `#t=T&still&mono` in an 800 by 600 window
// is `zentrivo-capture --mono --at T` of the ES 2 build, pixel for pixel within the ES 2
// layer's tolerance (at least 35 dB, at most 1% of the pixels more than 8 levels off), for
// a moment of each scene, deep replays included (the exhausts at 105 s replay from the
// tunnel on), in both modes; `&anaglyph` and `&mono` answer the question beforehand.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const kLeastPsnr = 35;
const kMostShareOff = 0.01;
const moments = {
  mono: [20, 40, 65, 105, 125, 150, 178],
  anaglyph: [40, 105],
};

test('each scene\'s still is the capture\'s picture, mono and anaglyph', async () => {
  const site = await h.startSite();
  const browser = await h.launchBrowser();
  const work = h.temporaryFolder('stills');
  try {
    const failures = [];
    for (const [mode, times] of Object.entries(moments)) {
      const captured = h.captureMoments(times, mode === 'mono', path.join(work, mode));
      for (let k = 0; k < times.length; ++k) {
        const page = await h.openPage(browser, site.url + '#t=' + times[k] + '&still&' + mode);
        await h.waitFor(page, 'the still of ' + times[k] + ' s, ' + mode, () => zentrivoPage.frames > 2);
        const state = await h.pageState(page);
        assert.strictEqual(state.box, null, 'the link answered the question');
        assert.strictEqual(state.audio, null, 'a still has no sound');
        const shot = await h.screenshot(page, path.join(work, mode + '-' + times[k] + '.png'));
        const [psnr, shareOff] = h.pictureCheck('compare', shot, captured[k]);
        if (psnr < kLeastPsnr || shareOff > kMostShareOff) {
          failures.push(mode + ' ' + times[k] + ' s: ' + psnr + ' dB, ' + (100 * shareOff).toFixed(3) +
                        '% of pixels more than 8 levels off (' + shot + ' against ' + captured[k] + ')');
        }
        await page.close();
      }
    }
    assert.deepStrictEqual(failures, []);
  } finally {
    await browser.close();
    site.close();
    h.removeFolder(work);
  }
});
