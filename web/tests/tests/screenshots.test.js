// The page on a phone, upright and sideways, and on a landscape desktop: the canvas fills the
// viewport at the device's pixel ratio, the game's world is drawn to its every edge around
// the whole portrait layout, the loading indicator is gone once the first frame is drawn. The screenshots are kept in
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

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The settings panel's gear in the top right corner of the layout, in logical pixels.
const GEAR = [496, 72];
// The top of the advertisement banner along the layout's bottom, in logical pixels.
const BANNER_TOP = 900;
// A phone held sideways.
const SIDEWAYS = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const WIDE = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// Keeps the canvas's brightness (r + g + b) of every pixel under `name` in the page, and
// answers how many pixels are not opaque.
function keepBrightness(page, name) {
  return page.evaluate((key) => {
    const canvas = document.getElementById('game');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const brightness = new Uint16Array(pixels.length / 4);
    let seeThrough = 0;
    for (let at = 0; at < brightness.length; ++at) {
      brightness[at] = pixels[4 * at] + pixels[4 * at + 1] + pixels[4 * at + 2];
      if (pixels[4 * at + 3] !== 255) ++seeThrough;
    }
    window[key] = brightness;
    return seeThrough;
  }, name);
}

// The canvas pixels outside the layout's box (given in canvas pixels) that are not at least a
// third darker in `dark` than in `bright`; with the box's own top strip of `strip` rows, the
// part of the layout no panel covers, and its advertisement banner's strip, from `banner` down,
// which the panel dims like everything else.
function undimmed(page, box, strip, banner) {
  return page.evaluate((layout, rows, bannerTop) => {
    const canvas = document.getElementById('game');
    const { bright, dark } = window;
    let count = 0;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const inside = x >= layout.left && x < layout.right && y >= layout.top + rows &&
                       y < bannerTop;
        if (inside) continue;
        const at = y * canvas.width + x;
        if (dark[at] * 3 > bright[at] * 2) ++count;
      }
    }
    return count;
  }, box, strip, banner);
}

for (const row of [
  { name: 'phone', viewport: PHONE },
  { name: 'sideways-phone', viewport: SIDEWAYS },
  { name: 'desktop', viewport: WIDE },
]) {
  test(`the world fills the ${row.name} viewport around the whole layout`, async () => {
    const run = await game.openGame(site.browser, row.viewport);
    await run.page.goto(site.server.url);
    await game.waitForLog(run, 'ACTION');
    // The camera's opening move settles before the picture.
    await pause(2000);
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
    const { width, height, deviceScaleFactor: ratio } = row.viewport;
    assert.deepEqual(layout, {
      canvas: [width * ratio, height * ratio], loading: true,
      message: true, title: 'Stack Siege', theme: '#7ec8f2', touchAction: 'none',
    });
    assert.equal(await keepBrightness(run.page, 'bright'), 0,
                 'canvas pixels that show the page behind');
    await run.page.screenshot({ path: path.join(SHOTS, `${row.name}.png`) });

    // The gear, where the whole layout's letterbox puts it, opens the settings panel, whose
    // dimming covers every pixel around the layout, the layout's top bar and the banner's
    // strip.
    const gear = game.toViewport(row.viewport, ...GEAR);
    if (row.viewport.hasTouch) await run.page.touchscreen.tap(gear.x, gear.y);
    else await run.page.mouse.click(gear.x, gear.y);
    await pause(1000);
    assert.equal(await keepBrightness(run.page, 'dark'), 0);
    await run.page.screenshot({ path: path.join(SHOTS, `${row.name}-settings.png`) });
    const corner = game.toViewport(row.viewport, 0, 0);
    const end = game.toViewport(row.viewport, 540, 960);
    const box = { left: Math.ceil(corner.x * ratio), top: Math.ceil(corner.y * ratio),
                  right: Math.floor(end.x * ratio), bottom: Math.floor(end.y * ratio) };
    const rows = (logical) => Math.floor(logical * (box.bottom - box.top) / 960);
    assert.equal(await undimmed(run.page, box, rows(120), box.top + rows(BANNER_TOP)), 0,
                 'pixels the settings panel left bright');
    assert.deepEqual(run.pageErrors, []);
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
