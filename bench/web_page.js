// The page in headless chromium on SwiftShader (scripts/bench web): the time from the
// answer to the first frame shown, and the frames per second of each scene in both modes,
// drawn as fast as the browser lets a page draw (no frame-rate limit, no vertical sync),
// over a stretch of each scene from its start with the sound playing.
//   node bench/web_page.js first|fps   (NODE_PATH: the page tests' tooling)
// Prints one line per figure ("fps SCENE MODE FPS PROGRAM-MS MUSIC-S" for each scene and
// mode); scripts/bench sets them beside the native ES 2 build's.
'use strict';
const h = require('../tests/web/harness.js');

// Where each scene's stretch starts: bench_frame_cost's rows (bench/support/demo_harness.cpp).
const scenes = [['intro', 0], ['tunnel', 27.4168], ['landscape', 58.243], ['landscape+trails', 72],
  ['ring', 113.146], ['greetings', 140.548], ['finale', 168]];
const kSettle = 500;    // ms after the first frame before counting
const kCount = 2500;    // ms counted
const kRuns = 5;        // answers timed

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function firstFrame(site, browser) {
  const times = [];
  for (let k = 0; k < kRuns; ++k) {
    const page = await h.openPage(browser, site.url);
    await h.waitFor(page, 'the question', () => !document.getElementById('box').hidden);
    await page.keyboard.press('Enter');
    await h.waitFor(page, 'the first frame', () => zentrivoPage.firstFrameAt > 0);
    times.push(await page.evaluate(() => zentrivoPage.firstFrameAt - zentrivoPage.answeredAt));
    await page.close();
  }
  console.log('answer to first frame: median ' + median(times).toFixed(0) + ' ms of ' + kRuns +
              ' (' + times.map((t) => t.toFixed(0)).join(', ') + ' ms)');
}

async function framesPerSecond(site, browser) {
  for (const mode of ['mono', 'anaglyph']) {
    for (const [name, from] of scenes) {
      const page = await h.openPage(browser, site.url + '#t=' + from + '&' + mode);
      // The link answers; where the browser still wants a gesture for the sound, one key.
      await h.waitFor(page, 'the piece or the gesture box', () =>
        zentrivoPage.frames > 0 || !document.getElementById('box').hidden);
      if (await page.evaluate(() => zentrivoPage.frames === 0)) await page.keyboard.press('Enter');
      await h.waitFor(page, 'frames of ' + name, () => zentrivoPage.frames > 0);
      await sleep(kSettle);
      const [f0, t0, p0] = await page.evaluate(() => [zentrivoPage.frames, performance.now(),
        zentrivoPage.programMs]);
      await sleep(kCount);
      const [f1, t1, p1, music] = await page.evaluate(() => [zentrivoPage.frames, performance.now(),
        zentrivoPage.programMs, zentrivoPage.module._zentrivo_music_time()]);
      // scene mode fps program-ms-a-frame music-seconds-at-the-end
      console.log(['fps', name, mode, ((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1),
        ((p1 - p0) / (f1 - f0)).toFixed(2), music.toFixed(1)].join(' '));
      await page.close();
    }
  }
}

(async () => {
  const site = await h.startSite();
  const browser = await h.launchBrowser(process.argv[2] === 'fps'
    ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []);
  try {
    if (process.argv[2] === 'first') await firstFrame(site, browser);
    else await framesPerSecond(site, browser);
  } finally {
    await browser.close();
    site.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
