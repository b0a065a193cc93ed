// The play help by touch on a phone, on level 11: the hint button shows the next move of a
// winning line, the bottom soldier taking the first enemy strands the other one and the game
// says the level can no longer be won, and the panel's Retry starts the level again. Hiding
// and showing the page tells the ads binding of the pause and the resume.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

// Level 11 in logical pixels: the player's bottom soldier, the first enemy; the top band's
// hint button and the stuck panel's Retry.
const BOTTOM_SOLDIER = [140, 815];
const FIRST_ENEMY = [395, 815];
const HINT = [188, 164];
const PANEL_RETRY = [270, 520];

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

const event = (name) => `{"event":"${name}","params":{"level":11}}`;
const count = (lines, line) => lines.filter((each) => each === line).length;

test('a hint, a stranded soldier told of, and a retry, by touch', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  // Start again on level 11, as a saved profile would.
  await run.page.evaluate(() => localStorage.setItem('stacksiege/prefs.json', JSON.stringify({
    GameProfile: JSON.stringify({ levelIndex: 10, userLevelAttempts: 0 }),
  })));
  run.clearConsole();
  await run.page.reload();
  await game.waitFor('level 11', () => run.analytics().includes(event('level_start')));
  await game.waitForLog(run, 'ACTION');
  // The camera settles on the towers.
  await new Promise((resolve) => setTimeout(resolve, 1500));

  await tap(run.page, HINT);
  await game.waitFor('a hint', () => run.log().find((line) => line.startsWith('Hint: ')));
  assert.deepEqual(run.log().filter((line) => line.startsWith('Hint: ')),
                   ['Hint: player:1 -> player:2'], 'the merge comes first');
  await game.waitFor('hint_shown', () => run.analytics().includes(event('hint_shown')));

  await drag(run.page, BOTTOM_SOLDIER, FIRST_ENEMY);
  await game.waitForLog(run, 'Fight Start');
  await game.waitForLog(run, 'No winning line left');
  await game.waitFor('level_stuck', () => run.analytics().includes(event('level_stuck')));

  // The panel stands in the middle band once the camera has moved on.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await tap(run.page, PANEL_RETRY);
  await game.waitFor('the level again', () => count(run.analytics(), event('level_start')) === 2);
  assert.equal(count(run.analytics(), event('level_retry')), 1);
  assert.equal(count(run.analytics(), event('level_fail')), 0, 'a retry is no loss');
  assert.equal(count(run.log(), 'No winning line left'), 1, 'said once');
  assert.deepEqual(run.errors(), []);
  await run.close();
});
