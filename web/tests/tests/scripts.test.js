// Scripts of the desktop end-to-end tests played in the page on fixture content: the page's
// debug log, analytics and SDK calls must equal the desktop headless run's, line for line.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const SCRIPTS = path.join(game.FIXTURES, 'e2e');

// A saved profile that starts the game at the second level.
const SECOND_LEVEL = JSON.stringify({ GameProfile: '{"levelIndex":1,"userLevelAttempts":0}' });

const ROWS = [
  { script: 'win.script', levels: ['win', 'lose'] },
  { script: 'merge.script', levels: ['merge'] },
  { script: 'lose-restart.script', levels: ['win', 'lose'], prefs: SECOND_LEVEL },
  { script: 'pause-resume.script', levels: ['win'], folder: game.WEB_FIXTURES },
];

describe('scripts in the page', () => {
  const folders = {};

  before(() => {
    for (const row of ROWS) {
      const name = row.levels.join('-');
      folders[name] = folders[name] || game.fixtureContent(row.levels);
    }
  });
  const site = servedGame({
    mounts: () => {
      const mounts = { '/scripts/': SCRIPTS, '/web-fixtures/': game.WEB_FIXTURES };
      for (const [name, folder] of Object.entries(folders)) mounts[`/fixture-${name}/`] = folder;
      return mounts;
    },
  });
  after(() => {
    for (const folder of Object.values(folders)) fs.rmSync(folder, { recursive: true, force: true });
  });

  for (const row of ROWS) {
    test(`${row.script} on ${row.levels.join(', ')} equals the desktop run`, async () => {
      const name = row.levels.join('-');
      const desktop = await game.runDesktop({
        content: folders[name], script: path.join(row.folder ?? SCRIPTS, row.script),
        prefs: row.prefs ?? null,
      });
      assert.equal(desktop.status, 0, desktop.stderr.join('\n'));
      assert.ok(desktop.log.length > 0 && desktop.analytics.length > 0);

      const scriptUrl = `${row.folder ? '/web-fixtures/' : '/scripts/'}${row.script}`;
      const run = await game.openGame(site.browser, PHONE);
      if (row.prefs) {
        // Saved progress lives in localStorage: put it there before the page's scripts run.
        await run.page.evaluateOnNewDocument((text) => {
          localStorage.setItem('stacksiege/prefs.json', text);
        }, row.prefs);
      }
      await run.page.goto(
        `${site.server.url}?content=/fixture-${name}/&script=${scriptUrl}&seed=7`);
      const status = await game.waitForExit(run);
      assert.equal(status, 0, run.errors().join('\n'));
      assert.deepEqual(run.log(), desktop.log);
      assert.deepEqual(run.analytics(), desktop.analytics);
      assert.deepEqual(run.sdkCalls(), desktop.sdkCalls);
      assert.deepEqual(run.errors(), []);
      assert.deepEqual(run.pageErrors, []);
      await run.close();
    });
  }

  test('screenshot FILE keeps the canvas PNG under that name', async () => {
    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(
      `${site.server.url}?content=/fixture-win-lose/&script=/web-fixtures/shot.script`);
    assert.equal(await game.waitForExit(run), 0, run.errors().join('\n'));
    const kept = await run.page.evaluate(() => Object.keys(window.stacksiegeScreenshots));
    assert.deepEqual(kept, ['shots/first.png']);
    const size = await run.page.evaluate(() => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve([image.width, image.height]);
      image.src = window.stacksiegeScreenshots['shots/first.png'];
    }));
    // The canvas's own pixels: the phone's CSS size times its pixel ratio.
    assert.deepEqual(size, [PHONE.width * PHONE.deviceScaleFactor,
                            PHONE.height * PHONE.deviceScaleFactor]);
    await run.close();
  });
});
