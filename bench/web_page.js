// The page in headless chromium on SwiftShader (scripts/bench web): the time from the
// answer to the first frame shown, and the frames per second of each scene in both modes,
// drawn as fast as the browser lets a page draw (no frame-rate limit, no vertical sync),
// over a stretch of each scene from its start with the sound playing.
//   node bench/web_page.js first|fps [BASE]   (NODE_PATH: the page tests' tooling)
// BASE: another build of the page (a build-web/ folder of an earlier tree), whose frames per
// second are measured beside this one's, the two taking turns (ABBA) over kRounds runs of each
// scene, medians. Prints one line per figure ("fps SCENE MODE FPS PROGRAM-MS MUSIC-S", then
// "BASE-FPS BASE-PROGRAM-MS" with a base, for each scene and mode); scripts/bench sets them
// beside the native ES 2 build's.
'use strict';
const h = require('../tests/web/harness.js');

// Where each scene's stretch starts: bench_frame_cost's rows (bench/support/demo_harness.cpp).
const scenes = [['intro', 0], ['tunnel', 27.4168], ['landscape', 58.243], ['landscape+trails', 72],
  ['ring', 113.146], ['greetings', 140.548], ['finale', 168]];
const kSettle = 500;    // ms after the first frame before counting
const kCount = 2500;    // ms counted
const kRuns = 5;        // answers timed
const kRounds = 3;      // runs of each scene, each page, beside a base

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

// One stretch of a scene on a page of the site: [fps, program ms a frame, music seconds at the end].
async function sceneStretch(site, browser, name, from, mode) {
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
  await page.close();
  return [(f1 - f0) / ((t1 - t0) / 1000), (p1 - p0) / (f1 - f0), music];
}

async function framesPerSecond(site, base, browser) {
  for (const mode of ['mono', 'anaglyph']) {
    for (const [name, from] of scenes) {
      const runs = { site: [], base: [] };
      for (let round = 0; round < (base ? kRounds : 1); ++round) {
        const order = round % 2 === 0 ? ['site', 'base'] : ['base', 'site'];
        for (const which of order) {
          if (which === 'base' && !base) continue;
          runs[which].push(await sceneStretch(which === 'site' ? site : base, browser, name, from, mode));
        }
      }
      const at = (which, k) => median(runs[which].map((r) => r[k]));
      // scene mode fps program-ms-a-frame music-seconds-at-the-end [base-fps base-program-ms]
      const line = ['fps', name, mode, at('site', 0).toFixed(1), at('site', 1).toFixed(2),
        at('site', 2).toFixed(1)];
      if (base) line.push(at('base', 0).toFixed(1), at('base', 1).toFixed(2));
      console.log(line.join(' '));
    }
  }
}

(async () => {
  const site = await h.startSite();
  const base = process.argv[3] ? await h.startSite([], process.argv[3]) : null;
  const browser = await h.launchBrowser(process.argv[2] === 'fps'
    ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []);
  try {
    if (process.argv[2] === 'first') await firstFrame(site, browser);
    else await framesPerSecond(site, base, browser);
  } finally {
    await browser.close();
    site.close();
    if (base) base.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
