// Vibration in the page: a short one when a unit is lifted, a double one for a drop that does
// nothing, a firmer one for a fight, and none once the player turns vibration off in the
// settings panel. navigator.vibrate is counted in place of the device's motor.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

// The first shipped level in logical pixels, the sky above it, and the settings panel's gear,
// vibration switch and close button.
const SOLDIER = [140, 820];
const ENEMY = [395, 820];
const SKY = [140, 420];
const GEAR = [496, 72];
const VIBRATION = [400, 590];
const DONE = [270, 680];

const site = servedGame();

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function drag(page, from, to) {
  const start = game.toViewport(PHONE, ...from);
  const end = game.toViewport(PHONE, ...to);
  await page.touchscreen.touchStart(start.x, start.y);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(start.x + (end.x - start.x) * step / 10,
                                     start.y + (end.y - start.y) * step / 10);
    await pause(16);
  }
  await page.touchscreen.touchEnd();
  // The unit settles and the drop's outcome is drawn.
  await pause(600);
}

async function tap(page, at) {
  const point = game.toViewport(PHONE, ...at);
  await page.touchscreen.tap(point.x, point.y);
  await pause(400);
}

test('vibrations mark a pick-up, a refused drop and a fight, until turned off', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  await pause(2000);
  const vibrations = () => run.page.evaluate(() => window.vibrations.splice(0));
  // A browser lets a page vibrate only once the player has touched it.
  await tap(run.page, SKY);
  assert.deepEqual(await vibrations(), []);

  await drag(run.page, SOLDIER, SKY);
  assert.deepEqual(await vibrations(), [[12], [25, 60, 25]], 'lifted, then refused');

  await tap(run.page, GEAR);
  await tap(run.page, VIBRATION);
  await tap(run.page, DONE);
  assert.equal(await run.page.evaluate(() =>
    JSON.parse(localStorage.getItem('stacksiege/prefs.json')).HapticsOn), 'false');
  await drag(run.page, SOLDIER, SKY);
  assert.deepEqual(await vibrations(), [], 'off: nothing');

  await tap(run.page, GEAR);
  await tap(run.page, VIBRATION);
  await tap(run.page, DONE);
  await drag(run.page, SOLDIER, ENEMY);
  assert.deepEqual(await vibrations(), [[12], [35]], 'lifted, then the fight');
  await game.waitForLog(run, 'WIN');
  assert.deepEqual(run.pageErrors, []);
  await run.close();
});
