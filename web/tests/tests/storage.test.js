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

// Red at the left end of the "Progress could not be saved" strip below the top band, blue sky
// where it does not.
async function saveNoticeShown(run) {
  const at = game.toViewport(PHONE, 78, 306);
  const [red, green] = await run.page.evaluate((cssX, cssY) => {
    const canvas = document.getElementById('game');
    const ratio = window.devicePixelRatio;
    return Array.from(canvas.getContext('2d')
      .getImageData(Math.round(cssX * ratio), Math.round(cssY * ratio), 1, 1).data);
  }, at.x, at.y);
  return red > green + 40;
}

async function tapMute(run) {
  const at = game.toViewport(PHONE, 44, 164);
  await run.page.touchscreen.tap(at.x, at.y);
}

// A localStorage with no room left refuses the copy of every save: the player is told once,
// in the game and on the console, the game goes on trying at every save, and the first copy
// kept once there is room again takes the notice away.
test('a full localStorage is told once and tried again at the next save', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.evaluateOnNewDocument(() => {
    if (sessionStorage.getItem('filled')) return;
    sessionStorage.setItem('filled', 'yes');
    for (let size = 1 << 20, n = 0; size >= 1; ) {
      try {
        localStorage.setItem(`filler-${n++}`, 'x'.repeat(size));
      } catch (e) {
        size = Math.floor(size / 2);
      }
    }
  });
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  await game.waitFor('the notice', () => saveNoticeShown(run));
  const refusals = () => run.warnings().filter((line) => line.includes('could not be saved'));
  assert.deepEqual(refusals(), [
    'stacksiege: progress could not be saved: localStorage refused stacksiege/prefs.json ' +
      '(QuotaExceededError)',
  ]);

  // Another save while the storage is still full says nothing more.
  await tapMute(run);
  await game.waitFor('the mute setting', () => run.page.evaluate(
    () => Module.FS.readFile('/data/prefs.json', { encoding: 'utf8' }).includes('SoundMuted')));
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(refusals().length, 1);
  assert.equal(await saveNoticeShown(run), true);
  assert.equal(await run.page.evaluate(() => localStorage.getItem('stacksiege/prefs.json')), null);

  // With room again, the next save is copied and the notice goes.
  await run.page.evaluate(() => {
    Object.keys(localStorage).filter((key) => key.startsWith('filler-'))
      .forEach((key) => localStorage.removeItem(key));
  });
  await tapMute(run);
  const kept = await game.waitFor('the copy', () => run.page.evaluate(
    () => localStorage.getItem('stacksiege/prefs.json')));
  assert.match(JSON.parse(kept).GameProfile, /"levelIndex":0/);
  await game.waitFor('the notice to go', async () => !(await saveNoticeShown(run)));
  assert.equal(refusals().length, 1);
  assert.deepEqual(run.pageErrors, []);
  await run.close();
});
