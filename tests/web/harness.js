// What the page's tests share: the site served from a subfolder on 127.0.0.1, Debian's
// chromium headless through puppeteer-core, waits for evidence with a generous deadline
// and a message that says what was missing, screenshots, and the pictures' figures
// (web_picture_check) and captures (the ES 2 build's zentrivo-capture).
// Settings (browser.cmake sets them): ZENTRIVO_WEB_SITE (the built page), ZENTRIVO_CHROMIUM
// (else chromium on PATH), ZENTRIVO_WEB_PICTURE_CHECK, ZENTRIVO_WEB_CAPTURE, ZENTRIVO_DATA_ROOT
// (the folder whose data/ the capture reads).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const site = process.env.ZENTRIVO_WEB_SITE || path.join(__dirname, '../../build-web');
const deadline = 90000;
// The page's own files beside data/ (scripts/web).
const pageFiles = ['index.html', 'page.js', 'zentrivo.js', 'zentrivo.wasm', 'files.json'];  // ms: a busy two-core machine is slow, never this slow

function temporaryFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zentrivo-web-' + name + '-'));
}

// Removed unless ZENTRIVO_WEB_KEEP=1 asks to keep the pictures for a look.
function removeFolder(folder) {
  if (process.env.ZENTRIVO_WEB_KEEP === '1') {
    console.log('kept ' + folder);
    return;
  }
  fs.rmSync(folder, { recursive: true, force: true });
}

// The site under /zentrivo/ of a server of its own (a subfolder, as on a shared host),
// with the data files named in `without` left out; `from`: another built page (an
// unpacked release). Resolves to { url, close }.
async function startSite(without = [], from = site) {
  const root = temporaryFolder('site');
  const folder = path.join(root, 'zentrivo');
  fs.mkdirSync(folder);
  for (const name of pageFiles) {
    if (!fs.existsSync(path.join(from, name))) {
      throw new Error(path.join(from, name) + ' is missing: build the page with scripts/web');
    }
    fs.symlinkSync(path.join(from, name), path.join(folder, name));
  }
  fs.mkdirSync(path.join(folder, 'data'));
  for (const name of fs.readdirSync(path.join(from, 'data'))) {
    if (!without.includes('data/' + name)) {
      fs.symlinkSync(path.join(from, 'data', name), path.join(folder, 'data', name));
    }
  }
  const server = await new Promise((resolve) => {
    const s = serve(root, 0, (url) => resolve({ s, url }));
  });
  return {
    url: server.url + 'zentrivo/',
    close: () => {
      server.s.close();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

function chromiumPath() {
  if (process.env.ZENTRIVO_CHROMIUM) return process.env.ZENTRIVO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set ZENTRIVO_CHROMIUM)');
}

// Headless chromium with software WebGL and a running audio context, in an 800 by 600
// window, with a new empty profile; no sandbox only as root (CI), where it cannot run one.
// `more`: further switches (the benchmarks').
async function launchBrowser(more = []) {
  const profile = temporaryFolder('profile');
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--window-size=800,600'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...more);
  const options = { executablePath: chromiumPath(), userDataDir: profile, args, headless: true,
    defaultViewport: { width: 800, height: 600 }, protocolTimeout: deadline };
  let browser;
  try {
    browser = await puppeteer.launch(options);
  } catch (first) {
    // Starting a helper program may fail once on a loaded machine: one more try.
    browser = await puppeteer.launch(options);
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the browser with its console kept (the trace, the warnings) and `url` open.
async function openPage(browser, url, beforeLoad) {
  const page = await browser.newPage();
  page.log = [];
  page.on('console', (m) => {
    if (m.type() !== 'log') page.log.push(m.type() + ': ' + m.text());
  });
  page.on('pageerror', (e) => page.log.push('page error: ' + e.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  return page;
}

// Waits until `condition` (run in the page) holds; on the deadline fails saying what was
// awaited and what the page logged.
async function waitFor(page, what, condition, ...args) {
  try {
    await page.waitForFunction(condition, { timeout: deadline, polling: 50 }, ...args);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({
      box: document.getElementById('box').hidden ? null : document.getElementById('box-text').textContent,
      message: document.getElementById('message').hidden ? null : document.getElementById('message-text').textContent,
      progress: document.getElementById('progress').hidden ? null : document.getElementById('progress-text').textContent,
      frames: window.zentrivoPage && zentrivoPage.frames,
    })).catch(() => '(page gone)');
    throw new Error('waited ' + deadline / 1000 + ' s for ' + what + '; the page: ' + state +
                    '\n' + page.log.slice(-15).join('\n'));
  }
}

// The page's state as the tests read it: the box, the message, the music clock, the audio.
function pageState(page) {
  return page.evaluate(() => {
    const p = window.zentrivoPage;
    const shown = (id) => !document.getElementById(id).hidden;
    return {
      box: shown('box') ? { title: document.getElementById('box-title').textContent,
                            text: document.getElementById('box-text').textContent,
                            buttons: [...document.querySelectorAll('#box-buttons button')].map((b) => b.textContent) } : null,
      message: shown('message') ? { text: document.getElementById('message-text').textContent,
                                    buttons: [...document.querySelectorAll('#message-buttons button')].map((b) => b.textContent) } : null,
      notes: [...document.querySelectorAll('#note div')].map((line) => line.textContent),
      frames: p.frames,
      ended: p.ended,
      status: p.status,
      music: p.module && p.module._zentrivo_music_time ? p.module._zentrivo_music_time() : -1,
      heard: p.heardSeconds ? p.heardSeconds() : -1,
      audio: p.audioContext ? p.audioContext.state : null,
      fullscreen: document.fullscreenElement ? document.fullscreenElement.id : null,
      soundProblem: p.soundProblem,
    };
  });
}

// The page as shown, 800 by 600, as a PNG file.
async function screenshot(page, file) {
  await page.screenshot({ path: file });
  return file;
}

function pictureCheck(...args) {
  const tool = process.env.ZENTRIVO_WEB_PICTURE_CHECK;
  if (!tool) throw new Error('ZENTRIVO_WEB_PICTURE_CHECK is not set (browser.cmake sets it)');
  return execFileSync(tool, args, { encoding: 'utf8' }).trim().split(/\s+/).map(Number);
}

// zentrivo-capture of the ES 2 build at those moments, one mode, into a folder of PNGs
// (frame-000000.png ... in the order given).
function captureMoments(moments, mono, folder) {
  const capture = process.env.ZENTRIVO_WEB_CAPTURE;
  if (!capture || !fs.existsSync(capture)) {
    throw new Error('the ES 2 build\'s zentrivo-capture is missing (' + capture + '): ' +
                    'cmake -B build-es2 -DZENTRIVO_GL=es2 && cmake --build build-es2 --target zentrivo-capture');
  }
  const args = ['--root', process.env.ZENTRIVO_DATA_ROOT, '--png', folder + '/'];
  if (mono) args.push('--mono');
  for (const t of moments) args.push('--at', String(t));
  execFileSync(capture, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return moments.map((_, k) => path.join(folder, 'frame-' + String(k).padStart(6, '0') + '.png'));
}

module.exports = { startSite, launchBrowser, openPage, waitFor, pageState, screenshot, pictureCheck,
  captureMoments, temporaryFolder, removeFolder, pageFiles };
