// A link to a moment draws the capture's picture: `#t=T&still&mono` in an 800 by 600 window
// is `zentrivo-capture --mono --at T` of the ES 2 build, pixel for pixel within the ES 2
// layer's tolerance (at least 35 dB, at most 1% of the pixels more than 8 levels off), for
// a moment of each scene, deep replays included (the exhausts at 105 s replay from the
// tunnel on), in both modes; `&anaglyph` and `&mono` answer the question beforehand.
// The finale's 2-pixel lines are the layer's quads on SwiftShader (its widest line is 1 pixel)
// and llvmpipe's own wide lines in the capture: the same pixels. One picture is the renderers'
// own apart (docs/web.md has the figures): the greetings' minified logos in anaglyph, whose
// texels SwiftShader's coarser vertex positions (4 bits below the pixel, llvmpipe's 8) pick
// apart here and there. It keeps a bound that a wrong picture (another moment, a scene's state
// not replayed, a missing picture) is far outside.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const strict = { psnr: 35, shareOff: 0.01 };
const renderersApart = { psnr: 30, shareOff: 0.03 };
const moments = {
  mono: [[20, strict], [40, strict], [65, strict], [105, strict], [125, strict], [150, strict],
    [178, strict]],
  anaglyph: [[40, strict], [105, strict], [150, renderersApart], [178, strict]],
};

test('each scene\'s still is the capture\'s picture, mono and anaglyph', async () => {
  const site = await h.startSite();
  const browser = await h.launchBrowser();
  const work = h.temporaryFolder('stills');
  try {
    const failures = [];
    for (const [mode, table] of Object.entries(moments)) {
      const times = table.map(([t]) => t);
      const captured = h.captureMoments(times, mode === 'mono', path.join(work, mode));
      for (let k = 0; k < times.length; ++k) {
        const bound = table[k][1];
        const page = await h.openPage(browser, site.url + '#t=' + times[k] + '&still&' + mode);
        await h.waitFor(page, 'the still of ' + times[k] + ' s, ' + mode, () => zentrivoPage.frames > 2);
        const state = await h.pageState(page);
        assert.strictEqual(state.box, null, 'the link answered the question');
        assert.strictEqual(state.audio, null, 'a still has no sound');
        const shot = await h.screenshot(page, path.join(work, mode + '-' + times[k] + '.png'));
        const [psnr, shareOff] = h.pictureCheck('compare', shot, captured[k]);
        console.log(mode + ' ' + times[k] + ' s: ' + psnr + ' dB, ' + (100 * shareOff).toFixed(3) +
                    '% of pixels more than 8 levels off');
        if (psnr < bound.psnr || shareOff > bound.shareOff) {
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
