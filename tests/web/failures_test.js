// Never a blank page: a missing data file ends the run with the desktop's own message in
// the page; a browser without WebGL is told so before anything starts; sound that cannot
// start (no Web Audio at all, or a context the browser never lets run) is said in the page
// while the piece plays on, silently, on a real-time clock.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

// Answers Yes and waits for what the page then shows.
async function answerYes(page) {
  await h.waitFor(page, 'the question', () => !document.getElementById('box').hidden);
  await page.keyboard.press('Enter');
}

// The music clock against the page's own clock over a second: it runs in real time.
async function clockRate(page) {
  const read = () => page.evaluate(() => [zentrivoPage.module._zentrivo_music_time(), performance.now() / 1000]);
  const [music0, real0] = await read();
  await new Promise((r) => setTimeout(r, 1200));
  const [music1, real1] = await read();
  return (music1 - music0) / (real1 - real0);
}

test('a missing data file, no WebGL, sound that cannot start', async () => {
  const browser = await h.launchBrowser();
  const work = h.temporaryFolder('failures');
  const sites = [];
  try {
    // A missing file: the desktop's text, in the page, over a page that is not blank.
    for (const file of ['data/RKV - Velmora (Ztv Democut).ogg', 'data/rinkeli.AML']) {
      const site = await h.startSite([file]);
      sites.push(site);
      const page = await h.openPage(browser, site.url);
      await answerYes(page);
      await h.waitFor(page, 'the message of the missing ' + file,
        () => !document.getElementById('message').hidden);
      const state = await h.pageState(page);
      assert.strictEqual(state.message.text, 'File ' + file + ' not found!');
      const [lit] = h.pictureCheck('lit', await h.screenshot(page, path.join(work, 'missing.png')));
      assert.ok(lit > 0.005, 'the message is shown: ' + lit + ' of the pixels lit');
      await page.close();
    }
    const site = await h.startSite();
    sites.push(site);

    // No WebGL: said before the question, which would lead nowhere.
    const noGL = await h.openPage(browser, site.url, () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    });
    await h.waitFor(noGL, 'the message that WebGL is missing', () => !document.getElementById('message').hidden);
    assert.match((await h.pageState(noGL)).message.text, /draws with WebGL, which this browser does not offer/);
    assert.strictEqual((await h.pageState(noGL)).box, null);
    await noGL.close();

    // No Web Audio: the music layer's own silent clock, said in the page.
    const noAudio = await h.openPage(browser, site.url, () => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
    await answerYes(noAudio);
    await h.waitFor(noAudio, 'frames without sound', () => zentrivoPage.frames > 30);
    let state = await h.pageState(noAudio);
    assert.ok(state.notes.includes('No sound: this browser offers no Web Audio. The piece plays silently, on time.'),
      'the page says there is no sound: ' + JSON.stringify(state.notes));
    let rate = await clockRate(noAudio);
    assert.ok(rate > 0.9 && rate < 1.1, 'the silent clock runs in real time: rate ' + rate);
    await noAudio.close();

    // A context the browser never lets run: after a wait, the same, from the output's clock.
    const heldAudio = await h.openPage(browser, site.url, () => {
      const Real = window.AudioContext;
      window.AudioContext = function (options) {
        const context = new Real(options);
        context.suspend();
        context.resume = () => new Promise(() => {});
        return context;
      };
    });
    await answerYes(heldAudio);
    await h.waitFor(heldAudio, 'the note that sound could not start',
      () => zentrivoPage.soundProblem !== '' && zentrivoPage.frames > 10);
    state = await h.pageState(heldAudio);
    assert.ok(state.notes.includes('No sound: the browser did not let sound start. The piece plays silently, on time.'),
      'the page says the sound did not start: ' + JSON.stringify(state.notes));
    rate = await clockRate(heldAudio);
    assert.ok(rate > 0.9 && rate < 1.1, 'the silent clock runs in real time: rate ' + rate);
    await heldAudio.close();
  } finally {
    await browser.close();
    for (const site of sites) site.close();
    h.removeFolder(work);
  }
});
