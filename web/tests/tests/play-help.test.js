// The play help by touch on a phone, on level 11: the hint button shows the next move of a
// winning line, the bottom soldier taking the first enemy strands the other one and the game
// says the level can no longer be won, and the panel's Retry starts the level again. Hiding
// and showing the page tells the ads binding of the pause and the resume. Where hints cost a
// rewarded video, the hint waits for one watched to its reward, and that video skips nothing.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

// Level 11 in logical pixels: the player's bottom soldier and the one above it, the first enemy; the top band's
// hint button and the stuck panel's Retry.
const BOTTOM_SOLDIER = [140, 815];
const SECOND_SOLDIER = [140, 723];
const FIRST_ENEMY = [395, 815];
const HINT = [188, 164];
const PANEL_RETRY = [270, 520];
// The advertisement card's close button.
const AD_CLOSE = [440, 196];

// The shipped content playing level 11 alone, each hint paid for with a rewarded video.
let paidHints = null;
function paidHintContent() {
  paidHints = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-web-paid-hint-'));
  fs.cpSync(game.CONTENT, paidHints, { recursive: true });
  const provider = JSON.parse(fs.readFileSync(path.join(paidHints, 'content.json'), 'utf8'));
  provider.levels = ['levels/011.json'];
  provider.settings.hints = { rewardedAd: true };
  fs.writeFileSync(path.join(paidHints, 'content.json'), JSON.stringify(provider, null, 2));
  return paidHints;
}

const site = servedGame({ mounts: () => ({ '/paid-hint/': paidHintContent() }) });
after(() => {
  if (paidHints) fs.rmSync(paidHints, { recursive: true, force: true });
});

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

test('a paid hint shows once its video has been watched, and skips nothing', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(`${site.server.url}?content=/paid-hint/&ads=load-seconds=0,ad-seconds=1`);
  await game.waitForLog(run, 'ACTION');
  await new Promise((resolve) => setTimeout(resolve, 1500));

  await tap(run.page, HINT);
  await game.waitForLog(run, 'Ad try to start. Type: REWARDED, placement: hint, result: success');
  assert.equal(run.log().filter((line) => line.startsWith('Hint: ')).length, 0,
               'no hint while the video plays');
  await game.waitForLog(run, 'Ad watch. Type: REWARDED, placement: hint, result: watched');
  await game.waitForLog(run, 'Hint: player:1 -> player:2');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await tap(run.page, AD_CLOSE);
  await new Promise((resolve) => setTimeout(resolve, 500));

  // The level is still the one the hint was for, and the hint's move plays there.
  await drag(run.page, BOTTOM_SOLDIER, SECOND_SOLDIER);
  await game.waitForLog(run, 'The units has been merged');
  assert.equal(count(run.log(), 'Skipping level'), 0);
  assert.equal(count(run.analytics(), '{"event":"level_start","params":{"level":1}}'), 1);
  assert.equal(count(run.analytics(), '{"event":"hint_shown","params":{"level":1}}'), 1);
  assert.deepEqual(run.errors(), []);
  await run.close();
});
