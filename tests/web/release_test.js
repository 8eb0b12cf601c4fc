// zentrivo-web.zip (scripts/release) unpacks to one folder that plays from a static host:
// the page's files, data/ byte for byte the generator's, a readme, nothing else; served from
// a subfolder, its link to a moment draws the ES 2 build's capture of it.
'use strict';
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

test('the web release unpacks and plays', async () => {
  const zip = path.join(process.env.ZENTRIVO_DATA_ROOT, 'release', 'zentrivo-web.zip');
  assert.ok(fs.existsSync(zip), zip + ' is missing: make it with scripts/release');
  const work = h.temporaryFolder('release');
  try {
    execFileSync('unzip', ['-q', zip, '-d', work]);
    assert.deepStrictEqual(fs.readdirSync(work), ['zentrivo-web']);
    const unpacked = path.join(work, 'zentrivo-web');
    assert.deepStrictEqual(fs.readdirSync(unpacked).sort(), [...h.pageFiles, 'data', 'readme.txt'].sort());
    const generated = path.join(process.env.ZENTRIVO_DATA_ROOT, 'data');
    assert.deepStrictEqual(fs.readdirSync(path.join(unpacked, 'data')).sort(), fs.readdirSync(generated).sort());
    for (const name of fs.readdirSync(generated)) {
      assert.ok(fs.readFileSync(path.join(unpacked, 'data', name)).equals(fs.readFileSync(path.join(generated, name))),
        'data/' + name + ' as the generator wrote it');
    }
    const listed = JSON.parse(fs.readFileSync(path.join(unpacked, 'files.json'), 'utf8'));
    for (const file of listed) {
      assert.strictEqual(fs.statSync(path.join(unpacked, file.name)).size, file.size, file.name + ' as listed');
    }

    const site = await h.startSite([], unpacked);
    const browser = await h.launchBrowser();
    try {
      const [captured] = h.captureMoments([40], true, path.join(work, 'capture'));
      const page = await h.openPage(browser, site.url + '#t=40&still&mono');
      await h.waitFor(page, 'the still of 40 s', () => zentrivoPage.frames > 2);
      const [psnr, shareOff] = h.pictureCheck('compare', await h.screenshot(page, path.join(work, 'still.png')), captured);
      assert.ok(psnr >= 35 && shareOff <= 0.01, 'the release\'s still: ' + psnr + ' dB, ' + shareOff + ' off');
    } finally {
      await browser.close();
      site.close();
    }
  } finally {
    h.removeFolder(work);
  }
});
