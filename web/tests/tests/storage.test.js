// Saved settings in localStorage follow the desktop store's rules: an unreadable text is kept
// aside under the first free "stacksiege/prefs.json.corrupt-N" key with one line of warning,
// and the game starts afresh and saves a readable store.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const site = servedGame();

test('an unreadable store is kept aside and the game starts afresh', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.evaluateOnNewDocument(() => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', 'yes');
    localStorage.setItem('stacksiege/prefs.json.corrupt-1', 'kept from before');
    localStorage.setItem('stacksiege/prefs.json', '{"GameProfile": not json');
  });
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  assert.equal(run.analytics()[0], '{"event":"level_start","params":{"level":1}}');
  const kept = await run.page.evaluate(() => Object.fromEntries(
    Object.keys(localStorage).sort().map((key) => [key, localStorage.getItem(key)])));
  assert.equal(kept['stacksiege/prefs.json.corrupt-1'], 'kept from before');
  assert.equal(kept['stacksiege/prefs.json.corrupt-2'], '{"GameProfile": not json');
  // The fresh store was saved when the level was built.
  assert.match(JSON.parse(kept['stacksiege/prefs.json']).GameProfile, /"levelIndex":0/);
  const notices = run.warnings().filter((line) => line.includes('prefs.json'));
  assert.equal(notices.length, 1, notices.join('\n'));
  assert.match(notices[0], /prefs\.json\.corrupt-2/);
  await run.close();
});
