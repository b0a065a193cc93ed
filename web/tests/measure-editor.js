// The level editor's figures for the performance notes (after `make web`): for a few levels
// opened by an edit link, the time from navigation to the first verdict, and for one edit of a
// unit's health the time until it is drawn and until its verdict is shown, medians of N runs.
//   node web/tests/measure-editor.js [N]
'use strict';

const fs = require('fs');
const path = require('path');

const { launch, PHONE } = require('./lib/browser.js');
const { serve } = require('./lib/server.js');
const { REPO, WEB_DIR } = require('./lib/game.js');

const runs = Number(process.argv[2] || 3);

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function bigLevel() {
  const floor = (side, health) => ({ initialUnitInfo: { unitSide: side, unitType: 'SOLDIER',
                                                        startingHealth: health } });
  return JSON.stringify({
    playerTower: { side: 'PLAYER', towerBlocks: Array.from({ length: 1000 },
                                                          () => floor('PLAYER', 1)) },
    enemyTowers: [{ side: 'ENEMY', towerBlocks: [floor('ENEMY', 900)] }],
  });
}

async function measure(browser, server, text) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const start = Date.now();
  await page.goto(server.url + 'editor.html#level=' + Buffer.from(text).toString('base64url'));
  await page.waitForFunction(() => {
    const editor = window.stacksiegeEditor;
    return editor && editor.model.level.enemyTowers.length > 0 &&
      editor.state.verdictRevision === editor.model.revision;
  }, { timeout: 300000, polling: 20 });
  const opened = Date.now() - start;
  const edit = await page.evaluate(() => new Promise((resolve) => {
    const editor = window.stacksiegeEditor;
    editor.state.selection = { tower: 1, floor: 0 };
    const begun = performance.now();
    let drawn = null;
    document.getElementById('health-up').click();
    const revision = editor.model.revision;
    requestAnimationFrame(function check() {
      if (drawn === null && editor.state.drawnRevision === revision) drawn = performance.now() - begun;
      if (editor.state.verdictRevision === revision) {
        resolve({ drawn, judged: performance.now() - begun, verdict: editor.verdictText() });
        return;
      }
      requestAnimationFrame(check);
    });
  }));
  await context.close();
  return { opened, ...edit };
}

(async () => {
  const server = await serve(WEB_DIR);
  const browser = await launch();
  const levels = [
    ['level 20', fs.readFileSync(path.join(REPO, 'content', 'levels', '020.json'), 'utf8')],
    ['level 30', fs.readFileSync(path.join(REPO, 'content', 'levels', '030.json'), 'utf8')],
    ['1,000 floors', bigLevel()],
  ];
  for (const [name, text] of levels) {
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await measure(browser, server, text));
    const figure = (key) => median(results.map((result) => result[key])).toFixed(1);
    console.log(`${name}: opened with its verdict in ${figure('opened')} ms; an edit drawn in ` +
                `${figure('drawn')} ms, judged in ${figure('judged')} ms (${results[0].verdict})`);
  }
  await browser.close();
  await server.close();
})();
