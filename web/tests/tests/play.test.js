// Playing the shipped game by touch on a phone: the first level is won by dragging the
// player's soldier onto the enemy, Continue leads to the next level, and a reload keeps the
// progress (saved settings in localStorage).
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

// The first shipped level in logical pixels: the player's soldier on the left tower, the
// enemy on the right one; the win screen's Continue button in the middle band.
const SOLDIER = [140, 820];
const ENEMY = [395, 820];
const CONTINUE = [270, 540];

const site = servedGame();

async function drag(page, from, to) {
  const start = game.toViewport(PHONE, ...from);
  const end = game.toViewport(PHONE, ...to);
  await page.touchscreen.touchStart(start.x, start.y);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(start.x + (end.x - start.x) * step / 10,
                                     start.y + (end.y - start.y) * step / 10);
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await page.touchscreen.touchEnd();
}

async function tap(page, at) {
  const point = game.toViewport(PHONE, ...at);
  await page.touchscreen.tap(point.x, point.y);
}

test('the first level is won by touch, and a reload starts the next one', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  assert.deepEqual(run.analytics().slice(0, 1), ['{"event":"level_start","params":{"level":1}}']);
  // The camera settles on the towers before the drag.
  await new Promise((resolve) => setTimeout(resolve, 1500));

  const soundState = () => run.page.evaluate(() =>
    Object.values(window.AL.contexts).map((context) => context.audioCtx.state));
  assert.deepEqual(await soundState(), ['suspended'], 'the sound started before a gesture');
  await drag(run.page, SOLDIER, ENEMY);
  await game.waitForLog(run, 'Fight Start');
  await game.waitForLog(run, 'WIN');
  // The first touch let the sound start.
  assert.deepEqual(await soundState(), ['running']);

  // Continue shows once the win screen is up.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await tap(run.page, CONTINUE);
  await game.waitFor('the second level', () =>
    run.analytics().includes('{"event":"level_start","params":{"level":2}}'));
  const saved = await run.page.evaluate(() => localStorage.getItem('stacksiege/prefs.json'));
  assert.match(JSON.parse(saved).GameProfile, /"levelIndex":1/);

  run.clearConsole();
  await run.page.reload();
  await game.waitForLog(run, 'ACTION');
  assert.equal(run.analytics()[0], '{"event":"level_start","params":{"level":2}}');
  assert.deepEqual(run.errors(), []);
  assert.deepEqual(run.pageErrors, []);
  await run.close();
});

test('a second finger is ignored while the first holds the pointer', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  await new Promise((resolve) => setTimeout(resolve, 1500));

  const session = await run.page.createCDPSession();
  const point = (at, id) => ({ ...game.toViewport(PHONE, ...at), id });
  const touch = (type, points) => session.send('Input.dispatchTouchEvent',
                                               { type, touchPoints: points });
  const pause = () => new Promise((resolve) => setTimeout(resolve, 50));
  // The first finger holds the soldier and a second one lands on the enemy: the second is
  // no press of the game. The soldier follows the first finger onto the enemy and is dropped
  // when the fingers lift.
  await touch('touchStart', [point(SOLDIER, 1)]);
  await pause();
  await touch('touchStart', [point(SOLDIER, 1), point(ENEMY, 2)]);
  await pause();
  for (let step = 1; step <= 10; ++step) {
    const x = SOLDIER[0] + (ENEMY[0] - SOLDIER[0]) * step / 10;
    await touch('touchMove', [point([x, SOLDIER[1]], 1), point(ENEMY, 2)]);
    await pause();
  }
  assert.ok(!run.log().includes('Fight Start'), 'a fight started before the fingers lifted');
  await touch('touchEnd', []);
  await game.waitForLog(run, 'Fight Start');
  await run.close();
});
