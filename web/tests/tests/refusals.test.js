// What the page refuses before the game starts (broken content, a bad script, a bad
// parameter) and a script step that fails: the one line of the desktop game, in the page's
// words, with console.error and on the page, and the title "stacksiege exit N".
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

describe('refusals in the page', () => {
  let broken;
  let good;

  before(() => {
    broken = game.fixtureContent(['win', 'broken']);
    good = game.fixtureContent(['win']);
  });
  const site = servedGame({
    mounts: () => ({ '/broken/': broken, '/good/': good, '/web-fixtures/': game.WEB_FIXTURES }),
  });
  after(() => {
    for (const folder of [broken, good]) fs.rmSync(folder, { recursive: true, force: true });
  });

  // Opens the page and gives its exit status, its console.error lines and the page's message.
  async function refusal(query) {
    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(site.server.url + query);
    const status = await game.waitForExit(run);
    const shown = await run.page.$eval('#message', (element) =>
      (element.hidden ? '' : element.querySelector('code')?.textContent ?? ''));
    const errors = run.errors();
    const started = run.log().length > 0;
    await run.close();
    return { status, errors, shown, started };
  }

  test('broken content gives the content error line', async () => {
    const desktop = await game.runDesktop({
      content: broken, script: path.join(game.WEB_FIXTURES, 'shot.script') });
    assert.equal(desktop.status, 2);
    assert.equal(desktop.stderr.length, 1);
    const page = await refusal('?content=/broken/');
    assert.deepEqual(page, { status: 2, errors: desktop.stderr, shown: desktop.stderr[0],
                             started: false });
  });

  test('a bad script gives its line, named by its URL', async () => {
    const script = path.join(game.WEB_FIXTURES, 'bad.script');
    const desktop = await game.runDesktop({ content: good, script });
    assert.equal(desktop.status, 2);
    const line = desktop.stderr[0].replace(script, '/web-fixtures/bad.script');
    assert.match(line, /^\/web-fixtures\/bad\.script:3: /);
    const page = await refusal('?content=/good/&script=/web-fixtures/bad.script');
    assert.deepEqual(page, { status: 2, errors: [line], shown: line, started: false });
  });

  test('a bad parameter names the parameter', async () => {
    const page = await refusal('?seed=abc');
    const line = "stacksiege: ?seed: 'abc' is not a non-negative whole number";
    assert.deepEqual(page, { status: 2, errors: [line], shown: line, started: false });
  });

  test('a script that cannot be fetched is refused', async () => {
    const page = await refusal('?script=/web-fixtures/missing.script');
    const line = "stacksiege: ?script: cannot read '/web-fixtures/missing.script'";
    assert.equal(page.status, 2);
    // The browser reports the failed fetch with console.error too.
    assert.ok(page.errors.includes(line), page.errors.join('\n'));
    assert.equal(page.shown, line);
  });

  test('a failing script step ends the run with exit 3 and its line', async () => {
    const script = path.join(game.WEB_FIXTURES, 'fails.script');
    const desktop = await game.runDesktop({ content: good, script });
    assert.equal(desktop.status, 3);
    const line = desktop.stderr[0].replace(script, '/web-fixtures/fails.script');
    const page = await refusal('?content=/good/&script=/web-fixtures/fails.script');
    assert.deepEqual(page, { status: 3, errors: [line], shown: line, started: true });
  });
});
