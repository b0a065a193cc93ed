// A level carried in the game's address (#level=DATA) is checked as content before anything
// runs: a malformed or hostile link is refused with its one line, the desktop game's line for
// the same file with the link's name, on the page and with console.error, and never runs.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');
const { describe, test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const DESKTOP_BINARY = path.join(game.REPO, 'build', 'release', 'bin', 'stacksiege');

const site = servedGame({ mounts: () => ({ '/web-fixtures/': game.WEB_FIXTURES }) });

function linkData(text) {
  return Buffer.from(text, 'utf8').toString('base64url');
}

// The desktop game's refusal of the same level file, named as the link names it.
function desktopRefusal(text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-link-'));
  const file = path.join(folder, 'level.json');
  fs.writeFileSync(file, text);
  return new Promise((resolve) => {
    execFile(DESKTOP_BINARY, ['--headless', '--data-dir', path.join(folder, 'data'), '--level',
                              file],
             { env: { ...process.env, SDL_VIDEODRIVER: 'dummy' } }, (error, stdout, stderr) => {
               fs.rmSync(folder, { recursive: true, force: true });
               assert.equal(error && error.code, 2, stderr);
               const lines = stderr.split('\n').filter((line) => line !== '');
               assert.equal(lines.length, 1, stderr);
               resolve(lines[0].split(file).join('#level'));
             });
  });
}

async function openLink(fragment) {
  const run = await game.openGame(site.browser, PHONE);
  let dialogs = 0;
  run.page.on('dialog', (dialog) => {
    dialogs += 1;
    dialog.dismiss();
  });
  await run.page.goto(site.server.url + 'index.html' + fragment);
  const status = await game.waitForExit(run);
  const shown = await run.page.$eval('#message', (element) =>
    (element.hidden ? '' : element.querySelector('code')?.textContent ?? ''));
  const result = { status, errors: run.errors(), shown, started: run.log().length > 0,
                   dialogs, pageErrors: run.pageErrors };
  await run.close();
  return result;
}

const unit = (side, type, health) =>
  `{"initialUnitInfo": {"unitSide": "${side}", "unitType": "${type}", "startingHealth": ${health}}}`;
const level = (extra, playerType = 'SOLDIER') =>
  `{"playerTower": {"side": "PLAYER", "towerBlocks": [${unit('PLAYER', playerType, 7)}]},
    "enemyTowers": [{"side": "ENEMY", "towerBlocks": [${unit('ENEMY', 'SOLDIER', 5)}]}]${extra}}`;

describe('levels in links', () => {
  const malformed = [
    ['not base64url', '#level=ab$cd', "stacksiege: #level: '$' at 3 is not base64url"],
    ['cut in a character', '#level=abcde', 'stacksiege: #level: the text stops in the middle of a character'],
    ['empty', '#level=', 'stacksiege: #level: the link holds no level'],
  ];
  for (const [name, fragment, line] of malformed) {
    test(`a link that is ${name} is refused`, async () => {
      assert.deepEqual(await openLink(fragment), { status: 2, errors: [line], shown: line,
                                                   started: false, dialogs: 0, pageErrors: [] });
    });
  }

  const hostile = [
    ['not JSON', '{"playerTower": '],
    ['scenery outside the content', level(', "environmentSceneName": "../../../etc/passwd"')],
    ['a tutorial by absolute path', level(', "tutorial": "/etc/passwd"')],
    ['markup for a unit type', level('', '<img src=x onerror=alert(1)>')],
    ['a tower past the limit', `{"playerTower": {"side": "PLAYER", "towerBlocks": [${
      Array.from({ length: 1001 }, () => unit('PLAYER', 'SOLDIER', 1)).join(',')}]},
      "enemyTowers": [{"side": "ENEMY", "towerBlocks": [${unit('ENEMY', 'SOLDIER', 1)}]}]}`],
  ];
  for (const [name, text] of hostile) {
    test(`a link with ${name} gets the content check's line`, async () => {
      const line = await desktopRefusal(text);
      assert.match(line, /^#level: \$/);
      assert.deepEqual(await openLink('#level=' + linkData(text)),
                       { status: 2, errors: [line], shown: line, started: false, dialogs: 0,
                         pageErrors: [] });
    });
  }

  test('a good link plays its level and keeps no progress', async () => {
    const text = fs.readFileSync(path.join(game.FIXTURES, 'e2e', 'levels', 'win.json'), 'utf8');
    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(site.server.url + 'index.html?script=/web-fixtures/win.script#level=' +
                        linkData(text));
    assert.equal(await game.waitForExit(run), 0);
    assert.ok(run.log().includes('WIN'), run.log().join('\n'));
    const prefs = await run.page.evaluate(() => localStorage.getItem('stacksiege/prefs.json'));
    assert.ok(prefs === null || !prefs.includes('GameProfile'), prefs);
    await run.close();
  });
});
