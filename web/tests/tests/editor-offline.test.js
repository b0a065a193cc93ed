// The service worker keeps the editor as it keeps the game: once loaded, the editor opens with
// no network, its verdict worker and module come from what was kept, and its draft is there.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const site = servedGame();

test('a loaded editor reopens with its draft and its verdict with no network', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url + 'editor.html');
  await run.page.waitForFunction(() => window.stacksiegeEditor !== undefined);
  await game.waitFor('the service worker to control the page', () =>
    run.page.evaluate(() => navigator.serviceWorker.ready
      .then(() => navigator.serviceWorker.controller !== null)));
  const point = await run.page.evaluate(() => window.stacksiegeEditor.pointOf('add-tower'));
  await run.page.touchscreen.tap(point.x, point.y);
  const verdict = () => run.page.evaluate(() => window.stacksiegeEditor.verdictText());
  await game.waitFor('the verdict', async () => (await verdict()) === 'winnable in 1 moves');

  await site.server.close();
  site.server = null;
  await run.page.setOfflineMode(true);
  await run.page.reload();
  await run.page.waitForFunction(() => window.stacksiegeEditor !== undefined);
  await game.waitFor('the verdict offline', async () => (await verdict()) === 'winnable in 1 moves');
  assert.deepEqual(run.pageErrors, []);
  await run.close();
});
