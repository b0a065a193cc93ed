// The daily level is made from the date alone: the page makes the same level as the desktop
// game for the same day, so the desktop's winning line wins it in the page too, with the same
// debug log and analytics line for line, and the day's result is kept.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { describe, test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const DAILY = path.join(game.FIXTURES, 'daily');

// The level list's "Daily" entry opened from a running game, then the day's winning line.
const FROM_THE_LIST = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-web-daily-'));
fs.writeFileSync(path.join(FROM_THE_LIST, 'from-the-list.script'),
                 'wait 0.5\ntap levels\ntap daily\n' +
                 fs.readFileSync(path.join(DAILY, '2027-01-03.script'), 'utf8'));

// Makes the page's clock say it is 2027-01-03 where the player is, time still running.
function onTheThirdOfJanuary2027() {
  const RealDate = Date;
  const offset = new RealDate(2027, 0, 3, 12).getTime() - RealDate.now();
  class ShiftedDate extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(RealDate.now() + offset);
      else super(...args);
    }
    static now() { return RealDate.now() + offset; }
  }
  globalThis.Date = ShiftedDate;
}

describe('the daily level in the page', () => {
  const site = servedGame({ mounts: () => ({ '/daily/': DAILY, '/list/': FROM_THE_LIST }) });

  test('?daily=DATE is the desktop game\'s level of that day', async () => {
    const script = path.join(DAILY, '2027-01-03.script');
    const desktop = await game.runDesktop({
      content: path.join(game.REPO, 'content'), script, extraArgs: ['--daily', '2027-01-03'],
    });
    assert.equal(desktop.status, 0, desktop.stderr.join('\n'));
    assert.ok(desktop.analytics.includes(
      '{"event":"daily_complete","params":{"date":"2027-01-03","moves":11}}'));

    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(
      `${site.server.url}?daily=2027-01-03&script=/daily/2027-01-03.script&seed=7`);
    assert.equal(await game.waitForExit(run), 0, run.errors().join('\n'));
    assert.deepEqual(run.log(), desktop.log);
    assert.deepEqual(run.analytics(), desktop.analytics);
    const prefs = await run.page.evaluate(() => localStorage.getItem('stacksiege/prefs.json'));
    assert.deepEqual(JSON.parse(prefs), { DailyResults: '{"2027-01-03":11}' });
    await run.close();
  });

  test('?daily alone plays the device\'s own day', async () => {
    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(`${site.server.url}?daily&script=/daily/starts.script`);
    assert.equal(await game.waitForExit(run), 0, run.errors().join('\n'));
    await run.close();
  });

  test('the level list\'s Daily entry plays the device\'s day in the running game', async () => {
    const script = path.join(FROM_THE_LIST, 'from-the-list.script');
    const desktop = await game.runDesktop({
      content: path.join(game.REPO, 'content'), script, env: { STACKSIEGE_TODAY: '2027-01-03' },
    });
    assert.equal(desktop.status, 0, desktop.stderr.join('\n'));
    assert.ok(desktop.analytics.includes(
      '{"event":"daily_complete","params":{"date":"2027-01-03","moves":11}}'));

    const run = await game.openGame(site.browser, PHONE);
    await run.page.evaluateOnNewDocument(onTheThirdOfJanuary2027);
    await run.page.goto(`${site.server.url}?script=/list/from-the-list.script&seed=7`);
    assert.equal(await game.waitForExit(run), 0, run.errors().join('\n'));
    assert.deepEqual(run.log(), desktop.log);
    assert.deepEqual(run.analytics(), desktop.analytics);
    const prefs = JSON.parse(
      await run.page.evaluate(() => localStorage.getItem('stacksiege/prefs.json')));
    assert.equal(prefs.DailyResults, '{"2027-01-03":11}');
    assert.equal(prefs.GameProfile, '{"levelIndex":0,"userLevelAttempts":0}');
    assert.equal(prefs.LevelStars, undefined);
    await run.close();
  });

  test('a ?daily that is no date is refused in its own words', async () => {
    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(`${site.server.url}?daily=2027-02-30`);
    assert.equal(await game.waitForExit(run), 2);
    assert.deepEqual(run.errors(), ["stacksiege: ?daily: '2027-02-30' is not a date (YYYY-MM-DD)"]);
    await run.close();
  });
});
