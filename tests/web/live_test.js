// The piece live in the page, as a viewer meets it: the question in the page's own box;
// Yes (Return) gives red/cyan pictures in fullscreen with the sound running and the clock
// following what the audio context has played (held while the context is held); a hidden
// tab draws nothing while the music plays on and comes back at the music's moment; F1
// switches between fullscreen and the page and starts the piece again; Escape ends it and
// the page offers to play again, which plays. No (a click) gives a plain picture; the
// canvas keeps 4:3 in any window. A link to a moment that answers the question asks for a
// key before the sound, then plays from there.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

// The share of pixels with red and green apart: red/cyan shows plenty, the intro's plain
// grey next to none.
const kRedCyan = 0.05;
const kPlain = 0.01;
// How far the clock may run ahead of what the context has played (counted from the
// stream's first buffer, the music's start here): the picture's lead
// (a frame or two at 60 Hz) and two of the output's 46 ms steps, as on the desktop.
const kMostLead = 0.25 + 2 * 2048 / 44100;

test('the question, Yes in fullscreen with the clock of the sound, a hidden tab, F1, Escape, again; No', async () => {
  const site = await h.startSite();
  const browser = await h.launchBrowser();
  const work = h.temporaryFolder('live');
  try {
    const page = await h.openPage(browser, site.url);
    await h.waitFor(page, 'the question', () => !document.getElementById('box').hidden);
    const asked = await h.pageState(page);
    assert.deepStrictEqual(asked.box, { title: 'Anaglyphic Mode',
      text: 'Anaglyphic Mode(highly recommended)?', buttons: ['Yes', 'No'] });
    assert.strictEqual(asked.frames, 0, 'nothing drawn before the answer');

    // Yes: the sound starts with the answer, the page goes fullscreen.
    await page.keyboard.press('Enter');
    await h.waitFor(page, 'frames with the audio context running',
      () => zentrivoPage.frames > 30 && zentrivoPage.audioContext &&
            zentrivoPage.audioContext.state === 'running' && zentrivoPage.heardSeconds() > 0.5);
    const playing = await h.pageState(page);
    assert.strictEqual(playing.box, null);
    assert.ok(await page.evaluate(() => zentrivoPage.trace.includes('Reading Mesh 0:')),
      'the mesh trace of the desktop builds is kept in the page');
    assert.strictEqual(playing.fullscreen, 'stage', 'fullscreen at the answer');
    const [redCyan] = h.pictureCheck('colour', await h.screenshot(page, path.join(work, 'yes.png')));
    assert.ok(redCyan > kRedCyan, 'Yes gives red/cyan: ' + redCyan + ' of the pixels coloured');

    // The clock is what has been heard: never ahead by more than the lead, and moving with it.
    const samples = [];
    for (let k = 0; k < 8; ++k) {
      samples.push(await h.pageState(page));
      await new Promise((r) => setTimeout(r, 150));
    }
    for (const s of samples) {
      assert.ok(s.music <= s.heard + kMostLead, 'music ' + s.music + ' s, heard ' + s.heard + ' s');
      assert.ok(s.music >= s.heard - 0.5, 'music ' + s.music + ' s lags heard ' + s.heard + ' s');
    }
    const moved = samples[7].music - samples[0].music;
    const heardMoved = samples[7].heard - samples[0].heard;
    assert.ok(moved > 0.5 && Math.abs(moved - heardMoved) < 0.15,
      'the clock moved ' + moved + ' s while ' + heardMoved + ' s were heard');
    // The context held, the clock holds within a step or two; let go, it goes on.
    await page.evaluate(() => zentrivoPage.audioContext.suspend());
    const held = await h.pageState(page);
    await new Promise((r) => setTimeout(r, 700));
    const stillHeld = await h.pageState(page);
    assert.ok(stillHeld.music - held.music < kMostLead,
      'the clock ran on ' + (stillHeld.music - held.music) + ' s with the sound held');
    await page.evaluate(() => zentrivoPage.audioContext.resume());
    await h.waitFor(page, 'the clock going on with the sound', (t) =>
      zentrivoPage.module._zentrivo_music_time() > t + 0.5, stillHeld.music);

    // A hidden tab draws nothing while the music plays on, and shows the music's moment
    // when it is back; the browser leaves fullscreen with it, and the piece plays on.
    const shown = await h.pageState(page);
    // The frames drawn up to the moment the tab is hidden (opening the other tab takes a
    // while on a busy machine, and the piece draws on until then).
    await page.evaluate(() => document.addEventListener('visibilitychange', () => {
      if (document.hidden) window.framesWhenHidden = zentrivoPage.frames;
    }, { once: true }));
    const other = await browser.newPage();
    await other.bringToFront();
    await h.waitFor(page, 'the tab hidden with the music going on', (t) =>
      document.visibilityState === 'hidden' && zentrivoPage.heardSeconds() > t + 1.5, shown.heard);
    const hidden = await h.pageState(page);
    await page.bringToFront();
    await other.close();
    await h.waitFor(page, 'frames again in the tab shown', (n) => zentrivoPage.frames > n + 10, hidden.frames);
    const back = await h.pageState(page);
    const whenHidden = await page.evaluate(() => window.framesWhenHidden);
    assert.ok(hidden.frames - whenHidden <= 1, (hidden.frames - whenHidden) + ' frames drawn while hidden');
    assert.ok(back.music > hidden.heard && back.music <= back.heard + kMostLead,
      'back at the music\'s moment: music ' + back.music + ' s, heard ' + back.heard + ' s, ' +
      hidden.heard + ' s when hidden');
    assert.strictEqual(back.fullscreen, null, 'fullscreen left with the tab');

    // F1: fullscreen again, and the piece from its start; F1 again: the page, from the start.
    for (const fullscreen of ['stage', null]) {
      await h.waitFor(page, 'the piece under way', () => zentrivoPage.module._zentrivo_music_time() > 1.5);
      const before = (await h.pageState(page)).music;
      await page.keyboard.press('F1');
      await h.waitFor(page, 'the piece started again, fullscreen ' + fullscreen, (t, f) =>
        (document.fullscreenElement ? document.fullscreenElement.id : null) === f &&
        zentrivoPage.module._zentrivo_music_time() < t - 1 && zentrivoPage.frames > 0, before, fullscreen);
    }

    // Escape ends it; the page offers to play again, and does.
    await page.keyboard.press('Escape');
    await h.waitFor(page, 'the end of the piece', () => zentrivoPage.ended);
    const ended = await h.pageState(page);
    assert.strictEqual(ended.status, 0);
    assert.deepStrictEqual(ended.message, { text: 'The piece has ended.', buttons: ['Play again'] });
    const [lit] = h.pictureCheck('lit', await h.screenshot(page, path.join(work, 'ended.png')));
    assert.ok(lit > 0.005, 'the end shows its message, not a blank page');
    await page.click('#message-buttons button');
    await h.waitFor(page, 'the piece playing again', () =>
      !zentrivoPage.ended && zentrivoPage.frames > 30 && zentrivoPage.module._zentrivo_music_time() > 0.3);
    const [again] = h.pictureCheck('colour', await h.screenshot(page, path.join(work, 'again.png')));
    assert.ok(again > kRedCyan, 'played again with the same answer: ' + again + ' coloured');
    await page.close();

    // No, with a click: a plain picture.
    const plain = await h.openPage(browser, site.url);
    await h.waitFor(plain, 'the question', () => !document.getElementById('box').hidden);
    await plain.click('#box-buttons button:nth-child(2)');
    await h.waitFor(plain, 'frames after No', () => zentrivoPage.frames > 30 &&
      zentrivoPage.module._zentrivo_music_time() > 0.5);
    const [coloured] = h.pictureCheck('colour', await h.screenshot(plain, path.join(work, 'no.png')));
    assert.ok(coloured < kPlain, 'No gives a plain picture: ' + coloured + ' of the pixels coloured');
    const [drawn] = h.pictureCheck('lit', path.join(work, 'no.png'));
    assert.ok(drawn > 0.3, 'the plain picture is drawn: ' + drawn + ' of the pixels lit');

    // The canvas keeps 4:3 in any window, letterboxed: wide, then tall.
    for (const [width, height, box] of [[1200, 600, [200, 0, 800, 600]], [800, 900, [0, 150, 800, 600]]]) {
      await plain.setViewport({ width, height });
      const placed = await plain.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.x, r.y, r.width, r.height].map(Math.round);
      });
      assert.deepStrictEqual(placed, box, 'the canvas in a ' + width + ' by ' + height + ' window');
    }
    await plain.close();

    // A link to a live moment that answers the question: where the page holds no gesture
    // yet, one key for the sound (puppeteer's own calls into the page count as gestures, so
    // the box may not come), then the piece from that moment, heard.
    const moment = await h.openPage(browser, site.url + '#t=105&anaglyph');
    await h.waitFor(moment, 'the box that asks for a gesture, or the piece',
      () => !document.getElementById('box').hidden || zentrivoPage.frames > 0);
    const first = await h.pageState(moment);
    if (first.box !== null) {
      assert.deepStrictEqual(first.box, { title: 'Zentrivo', text: 'The piece plays with sound.', buttons: ['Play'] });
      await moment.keyboard.press('Enter');
    }
    await h.waitFor(moment, 'the piece at 105 s with its sound', () => zentrivoPage.frames > 30 &&
      zentrivoPage.audioContext.state === 'running' && zentrivoPage.heardSeconds() > 0.5);
    // What the context has played counts from the stream's first buffer, at 105 s here.
    const at = await h.pageState(moment);
    assert.ok(at.music >= 105.3 && at.music <= 105 + at.heard + kMostLead && at.music < 110,
      'music ' + at.music + ' s, ' + at.heard + ' s heard from 105 s');
  } finally {
    await browser.close();
    site.close();
    h.removeFolder(work);
  }
});
