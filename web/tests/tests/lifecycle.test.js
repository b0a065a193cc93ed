// Hiding the page (another tab in front) pauses the game and stops its drawing; showing it
// again resumes it, and the attribution start-up hears the resume and connects again, as on
// the desktop; the ads binding is told of the pause and of the resume.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const CONNECT = '{"sdk":"attribution","call":"connect"}';
const connects = (run) => run.sdkCalls().filter((line) => line === CONNECT).length;
const adsPauses = (run) => run.sdkCalls()
  .filter((line) => line.startsWith('{"sdk":"ads","call":"onApplicationPause"'))
  .map((line) => JSON.parse(line).paused);
const framesDrawn = (run) => run.page.evaluate(() => window.stacksiegeStats.frames);

const site = servedGame();

test('hiding the page pauses the game and showing it resumes it', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  // The start connects once.
  await game.waitFor('the first connect', () => connects(run) === 1);

  const other = await run.context.newPage();
  await other.bringToFront();
  await game.waitFor('the page to hide', () => run.page.evaluate(() => document.hidden));
  const framesWhenHidden = await framesDrawn(run);
  await new Promise((resolve) => setTimeout(resolve, 700));
  assert.equal(await framesDrawn(run), framesWhenHidden, 'frames were drawn while hidden');
  assert.equal(connects(run), 1, 'the pause connected');
  await game.waitFor('the ads binding to hear the pause', () => adsPauses(run).length === 1);
  assert.deepEqual(adsPauses(run), [true]);

  await run.page.bringToFront();
  await game.waitFor('the resume to connect', () => connects(run) === 2);
  await game.waitFor('frames drawn again', async () => (await framesDrawn(run)) > framesWhenHidden);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(connects(run), 2, 'one resume connected more than once');
  assert.deepEqual(adsPauses(run), [true, false]);
  assert.deepEqual(run.errors(), []);
  await other.close();
  await run.close();
});
