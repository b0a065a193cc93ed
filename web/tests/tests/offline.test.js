// The service worker keeps the page, its WebAssembly, fonts and content: once loaded, the game
// starts and plays with no network at all, and it hears that the device is offline.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const SOLDIER = [140, 820];
const ENEMY = [395, 820];

const site = servedGame();

test('a loaded game reloads and plays with no network', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  await game.waitFor('the service worker to control the page', () =>
    run.page.evaluate(() => navigator.serviceWorker.ready
      .then(() => navigator.serviceWorker.controller !== null)));

  // No network: the browser is offline and the server is gone.
  await site.server.close();
  site.server = null;
  await run.page.setOfflineMode(true);
  run.clearConsole();
  await run.page.reload();
  await game.waitForLog(run, 'ACTION');
  assert.equal(await run.page.evaluate(() => navigator.onLine), false);
  // The game was told the device has no network (the banner's report says so).
  await game.waitFor('the offline banner report', () =>
    run.analytics().some((line) => line.includes('"connection":false')));

  await new Promise((resolve) => setTimeout(resolve, 1500));
  const start = game.toViewport(PHONE, ...SOLDIER);
  const end = game.toViewport(PHONE, ...ENEMY);
  await run.page.touchscreen.touchStart(start.x, start.y);
  for (let step = 1; step <= 10; ++step) {
    await run.page.touchscreen.touchMove(start.x + (end.x - start.x) * step / 10, start.y);
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await run.page.touchscreen.touchEnd();
  await game.waitForLog(run, 'WIN');
  assert.deepEqual(run.pageErrors, []);
  await run.close();
});
