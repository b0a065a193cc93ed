// The page on a phone and on a landscape desktop: the canvas fills the viewport at the
// device's pixel ratio, the portrait screen is letterboxed with the page's sky in the bars,
// the loading indicator is gone once the first frame is drawn. The screenshots are kept in
// build/web-screenshots/ to look at.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { before, test } = require('node:test');

const { PHONE, DESKTOP } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const SHOTS = path.join(game.REPO, 'build', 'web-screenshots');

const site = servedGame();

before(() => fs.mkdirSync(SHOTS, { recursive: true }));

// The canvas's alpha at a point in CSS pixels: 0 in the bars, 255 on the game's screen.
function alphaAt(page, x, y) {
  return page.evaluate((cssX, cssY) => {
    const canvas = document.getElementById('game');
    const ratio = window.devicePixelRatio;
    return canvas.getContext('2d')
      .getImageData(Math.round(cssX * ratio), Math.round(cssY * ratio), 1, 1).data[3];
  }, x, y);
}

const ROWS = [
  // A portrait phone: bars above and below.
  { name: 'phone', viewport: PHONE, bar: [195, 30], screen: [195, 420] },
  // A landscape desktop window: bars on the left and right.
  { name: 'desktop', viewport: DESKTOP, bar: [150, 400], screen: [640, 400] },
];

for (const row of ROWS) {
  test(`the page on a ${row.name} viewport`, async () => {
    const run = await game.openGame(site.browser, row.viewport);
    await run.page.goto(site.server.url);
    await game.waitForLog(run, 'ACTION');
    // The camera's opening move settles before the picture.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const layout = await run.page.evaluate(() => {
      const canvas = document.getElementById('game');
      return {
        canvas: [canvas.width, canvas.height],
        loading: document.getElementById('loading').hidden,
        message: document.getElementById('message').hidden,
        title: document.title,
        theme: document.querySelector('meta[name=theme-color]').content,
        touchAction: getComputedStyle(canvas).touchAction,
      };
    });
    const { width, height, deviceScaleFactor } = row.viewport;
    assert.deepEqual(layout, {
      canvas: [width * deviceScaleFactor, height * deviceScaleFactor], loading: true,
      message: true, title: 'Stack Siege', theme: '#7ec8f2', touchAction: 'none',
    });
    assert.equal(await alphaAt(run.page, ...row.bar), 0);
    assert.equal(await alphaAt(run.page, ...row.screen), 255);
    await run.page.screenshot({ path: path.join(SHOTS, `${row.name}.png`) });
    await run.close();
  });
}

test('the manifest lets a phone install the game full-screen', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  const manifest = await run.page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const status = await run.page.evaluate(async (src) => (await fetch(src)).status, icon.src);
    assert.equal(status, 200, icon.src);
  }
  await run.close();
});

// A phone held sideways: the game plays on under a notice to turn it back upright; upright,
// and on a desktop, there is no notice.
const SIDEWAYS = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
for (const row of [
  { name: 'a sideways phone', viewport: SIDEWAYS, shown: true },
  { name: 'an upright phone', viewport: PHONE, shown: false },
  { name: 'a desktop', viewport: DESKTOP, shown: false },
]) {
  test(`the turn-your-phone notice on ${row.name}`, async () => {
    const run = await game.openGame(site.browser, row.viewport);
    await run.page.goto(site.server.url);
    await game.waitForLog(run, 'ACTION');
    const notice = await run.page.evaluate(() => {
      const turn = document.getElementById('turn');
      const box = turn.getBoundingClientRect();
      return { display: getComputedStyle(turn).display, width: box.width, height: box.height,
               text: turn.innerText };
    });
    assert.equal(notice.display !== 'none', row.shown, JSON.stringify(notice));
    if (row.shown) {
      assert.equal(notice.width, row.viewport.width);
      assert.equal(notice.height, row.viewport.height);
      assert.match(notice.text, /Turn your phone upright/);
      await run.page.screenshot({ path: path.join(SHOTS, 'sideways-phone.png') });
    }
    await run.close();
  });
}
