// The level editor on a phone: a level built by touch from nothing gets its verdict, is
// play-tested and won in the game, exported and played by the desktop game, and shared as a
// link that plays it; the mouse and keyboard edit as touch does; a 1,000-floor level stays
// responsive while its verdict is searched.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');
const { describe, test } = require('node:test');

const { DESKTOP, PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const DESKTOP_BINARY = path.join(game.REPO, 'build', 'release', 'bin', 'stacksiege');
const LEVELS = path.join(game.FIXTURES, 'e2e', 'levels');

// The level built below, in logical pixels of the game: the player's two soldiers on the left
// tower (floor 2 one floor gap above floor 1) and the enemy on the right one.
const PLAYER_1 = [140, 820];
const PLAYER_2 = [140, 728];
const ENEMY_1 = [395, 820];

const site = servedGame();

function linkData(text) {
  return Buffer.from(text, 'utf8').toString('base64url');
}

async function openEditor(viewport, address = 'editor.html') {
  const run = await game.openGame(site.browser, viewport);
  await run.page.goto(site.server.url + address);
  await run.page.waitForFunction(() => window.stacksiegeEditor !== undefined);
  return run;
}

function verdictText(run) {
  return run.page.evaluate(() => window.stacksiegeEditor.verdictText());
}

function waitForVerdict(run, text, timeoutMs = 30000) {
  return game.waitFor(`the verdict "${text}"`, async () => (await verdictText(run)) === text,
                      timeoutMs);
}

async function pointOf(run, kind, tower, floor) {
  return run.page.evaluate((k, t, f) => window.stacksiegeEditor.pointOf(k, t, f), kind, tower,
                           floor);
}

async function tapAt(run, point) {
  await run.page.touchscreen.tap(point.x, point.y);
}

async function tapThing(run, kind, tower, floor) {
  await tapAt(run, await pointOf(run, kind, tower, floor));
}

async function tapButton(run, id, times = 1) {
  for (let i = 0; i < times; ++i) await run.page.tap('#' + id);
}

function floorsOf(run) {
  return run.page.evaluate(() => {
    const level = window.stacksiegeEditor.model.level;
    return [level.playerTower].concat(level.enemyTowers).map((tower) => tower.towerBlocks.map(
      (block) => block.initialUnitInfo &&
        `${block.initialUnitInfo.unitType} ${block.initialUnitInfo.startingHealth}`));
  });
}

async function dragInGame(page, from, to) {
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

function runDesktopLevel(file, script) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-editor-desktop-'));
  const args = ['--headless', '--data-dir', data, '--seed', '3', '--level', file,
                '--script', script];
  return new Promise((resolve) => {
    execFile(DESKTOP_BINARY, args, { env: { ...process.env, SDL_VIDEODRIVER: 'dummy' } },
             (error, stdout, stderr) => {
               const prefs = path.join(data, 'prefs.json');
               resolve({ status: error ? error.code : 0, stdout, stderr,
                         prefs: fs.existsSync(prefs) ? fs.readFileSync(prefs, 'utf8') : null });
               fs.rmSync(data, { recursive: true, force: true });
             });
  });
}

describe('the level editor', () => {
  test('a level built by touch is judged, won in the game, exported and shared', async () => {
    const run = await openEditor(PHONE);
    // A new visitor starts from the player's tower alone, which the game does not take yet.
    await waitForVerdict(run, 'level.json: $.enemyTowers: must hold at least one tower');

    await tapThing(run, 'add-floor', 0);
    await tapThing(run, 'floor', 0, 0);
    await tapButton(run, 'health-up', 2);
    await tapThing(run, 'floor', 0, 1);
    await tapButton(run, 'health-up', 3);
    await tapThing(run, 'add-tower');
    await tapButton(run, 'health-up', 5);
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'SOLDIER 4'], ['SOLDIER 6']]);
    await waitForVerdict(run, 'winnable in 2 moves');
    // Steps of one unit's health in a row are one edit: undo takes them back, then the tower.
    await tapButton(run, 'undo');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'SOLDIER 4'], ['SOLDIER 1']]);
    await waitForVerdict(run, 'winnable in 1 moves');
    await tapButton(run, 'undo');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'SOLDIER 4']]);
    await tapButton(run, 'redo', 2);
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'SOLDIER 4'], ['SOLDIER 6']]);
    await waitForVerdict(run, 'winnable in 2 moves');

    // A giant cannot merge with a soldier nor fight one; a finger drags a unit onto another
    // floor, and the two change places. Both are taken back.
    await tapThing(run, 'floor', 0, 1);
    await tapButton(run, 'unit-giant');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'GIANT 4'], ['SOLDIER 6']]);
    await waitForVerdict(run, 'no winning line');
    await tapButton(run, 'unit-soldier');
    const upper = await pointOf(run, 'floor', 0, 1);
    const lower = await pointOf(run, 'floor', 0, 0);
    await run.page.touchscreen.touchStart(upper.x, upper.y);
    for (let step = 1; step <= 6; ++step)
      await run.page.touchscreen.touchMove(upper.x, upper.y + (lower.y - upper.y) * step / 6);
    await run.page.touchscreen.touchEnd();
    assert.deepEqual(await floorsOf(run), [['SOLDIER 4', 'SOLDIER 3'], ['SOLDIER 6']]);
    // Chromium takes a tap that follows a lifted finger at once as part of the drag's gesture;
    // a person's next tap comes later.
    await new Promise((resolve) => setTimeout(resolve, 400));
    await tapButton(run, 'undo');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'SOLDIER 4'], ['SOLDIER 6']]);
    await waitForVerdict(run, 'winnable in 2 moves');

    assert.equal(await run.page.$eval('#framing', (note) => note.textContent),
                 'In frame: every tower stays in view along the winning line.');
    assert.match(await run.page.$eval('#difficulty', (note) => note.textContent),
                 /^Difficulty \d+ of 100: par 2, .* of 4 first moves 2 can still win and 2 lose/);
    await tapButton(run, 'show-line');
    assert.deepEqual(await run.page.evaluate(() => window.stacksiegeEditor.state.verdict.line),
                     ['player:1 player:2', 'player:2 enemy:0:1']);
    await run.page.screenshot({ path: path.join(os.tmpdir(), 'stacksiege-editor-phone.png') });

    // The exported file is the game's own: the desktop game plays it with --level.
    await tapButton(run, 'export');
    await run.page.waitForFunction(() => document.getElementById('export-text').value !== '');
    const exported = await run.page.$eval('#export-text', (area) => area.value);
    assert.equal(JSON.parse(exported).par, 2);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-editor-export-'));
    const file = path.join(folder, 'made.json');
    const script = path.join(folder, 'win.script');
    fs.writeFileSync(file, exported);
    fs.writeFileSync(script, 'wait 0.5\ndrag player:2 player:1\nwait 0.5\n' +
                             'drag player:1 enemy:0:1\nwait 1\nexpect-state WIN\n');
    const desktop = await runDesktopLevel(file, script);
    assert.equal(desktop.status, 0, desktop.stderr);
    assert.ok(desktop.prefs === null || !desktop.prefs.includes('GameProfile'), desktop.prefs);
    fs.rmSync(folder, { recursive: true, force: true });
    await run.page.tap('#export-dialog button[value="close"]');

    // Play-test: the game plays the level by touch, and keeps no progress of it.
    await tapButton(run, 'play-test');
    await run.page.waitForNavigation();
    assert.match(run.page.url(), /\/index\.html#level=[A-Za-z0-9_-]+$/);
    await game.waitForLog(run, 'ACTION');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await dragInGame(run.page, PLAYER_2, PLAYER_1);
    await new Promise((resolve) => setTimeout(resolve, 800));
    await dragInGame(run.page, PLAYER_1, ENEMY_1);
    await game.waitForLog(run, 'WIN');
    const prefs = await run.page.evaluate(() => localStorage.getItem('stacksiege/prefs.json'));
    assert.ok(prefs === null || !/GameProfile|LevelStars/.test(prefs), prefs);

    // Coming back finds the level as it was left.
    await run.page.goBack();
    await run.page.waitForFunction(() => window.stacksiegeEditor !== undefined);
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3', 'SOLDIER 4'], ['SOLDIER 6']]);
    await waitForVerdict(run, 'winnable in 2 moves');

    // Its share link plays the same level for anyone.
    await tapButton(run, 'share');
    const link = await run.page.$eval('#share-link', (input) => input.value);
    const friend = await game.openGame(site.browser, PHONE);
    await friend.page.goto(link);
    await game.waitForLog(friend, 'ACTION');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await dragInGame(friend.page, PLAYER_2, PLAYER_1);
    await new Promise((resolve) => setTimeout(resolve, 800));
    await dragInGame(friend.page, PLAYER_1, ENEMY_1);
    await game.waitForLog(friend, 'WIN');
    assert.deepEqual(friend.errors(), []);
    await friend.close();

    assert.deepEqual(run.pageErrors, []);
    await run.close();
  });

  test('an edit link opens its level, and an unwinnable one says so', async () => {
    const text = fs.readFileSync(path.join(LEVELS, 'lose.json'), 'utf8');
    const run = await openEditor(PHONE, 'editor.html#level=' + linkData(text));
    await waitForVerdict(run, 'no winning line');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 3'], ['SOLDIER 5']]);
    assert.deepEqual(run.pageErrors, []);
    await run.close();
  });

  test('an edit link that is not a level shows its line and keeps the draft', async () => {
    const broken = fs.readFileSync(path.join(LEVELS, 'broken.json'), 'utf8');
    const links = [
      ['ab$cd', "stacksiege: #level: '$' at 3 is not base64url"],
      [linkData(broken), '#level: $.playerTower.towerBlocks[0].initialUnitInfo.unitType: ' +
                         'unknown UnitType "ARCHER"'],
    ];
    for (const [data, line] of links) {
      const run = await openEditor(PHONE, 'editor.html#level=' + data);
      await run.page.waitForFunction((expected) =>
        document.getElementById('import-refusal').textContent === expected, {}, line);
      assert.ok(run.errors().includes(line), run.errors().join('\n'));
      assert.deepEqual(await floorsOf(run), [['SOLDIER 1']]);
      assert.deepEqual(run.pageErrors, []);
      await run.close();
    }
  });

  test('an opened level file replaces the draft, and one the game refuses keeps it', async () => {
    const run = await openEditor(PHONE);
    await tapThing(run, 'add-tower');
    const draft = await floorsOf(run);
    // The same line as the desktop game gives for the file, named as it was chosen.
    const desktopLine = await new Promise((resolve) => {
      execFile(DESKTOP_BINARY, ['--headless', '--data-dir', fs.mkdtempSync(path.join(os.tmpdir(),
        'stacksiege-editor-import-')), '--level', 'broken.json'],
               { cwd: LEVELS, env: { ...process.env, SDL_VIDEODRIVER: 'dummy' } },
               (error, stdout, stderr) => resolve(stderr.trim()));
    });
    assert.match(desktopLine, /^broken\.json: \$\.playerTower/);
    await tapButton(run, 'import');
    const chooser = await run.page.$('#import-file');
    await chooser.uploadFile(path.join(LEVELS, 'broken.json'));
    await run.page.waitForFunction((line) =>
      document.getElementById('import-refusal').textContent === line, {}, desktopLine);
    assert.deepEqual(await floorsOf(run), draft);

    await run.page.$eval('#import-text', (area) => { area.value = ''; });
    await run.page.type('#import-text', fs.readFileSync(path.join(LEVELS, 'merge.json'), 'utf8'));
    await tapButton(run, 'import-load');
    await game.waitFor('the opened level', async () =>
      JSON.stringify(await floorsOf(run)) !== JSON.stringify(draft));
    assert.deepEqual(await floorsOf(run), [['SOLDIER 4', 'SOLDIER 3'], ['SOLDIER 6']]);
    await waitForVerdict(run, 'winnable in 2 moves');
    assert.equal(await run.page.$eval('#import-dialog', (dialog) => dialog.open), false);
    assert.deepEqual(run.pageErrors, []);
    await run.close();
  });

  test('a mouse and the keyboard edit as touch does', async () => {
    const run = await openEditor(DESKTOP);
    await run.page.mouse.click(...Object.values(await pointOf(run, 'add-tower')));
    await run.page.keyboard.type('12');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 1'], ['SOLDIER 12']]);
    await run.page.keyboard.press('g');
    await run.page.keyboard.press('ArrowLeft');
    await run.page.keyboard.type('20');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 20'], ['GIANT 12']]);
    await run.page.keyboard.press('Delete');
    assert.deepEqual(await floorsOf(run), [[null], ['GIANT 12']]);
    // Typing a number digit by digit is one step back.
    await run.page.keyboard.down('Control');
    await run.page.keyboard.press('z');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 20'], ['GIANT 12']]);
    await run.page.keyboard.press('z');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 1'], ['GIANT 12']]);
    await run.page.keyboard.down('Shift');
    await run.page.keyboard.press('Z');
    await run.page.keyboard.up('Shift');
    await run.page.keyboard.up('Control');
    assert.deepEqual(await floorsOf(run), [['SOLDIER 20'], ['GIANT 12']]);

    // Dragging a unit with the mouse onto another changes their places; onto a tower's +, it
    // goes up on a new top floor.
    const giant = await pointOf(run, 'floor', 1, 0);
    const soldier = await pointOf(run, 'floor', 0, 0);
    await run.page.mouse.move(giant.x, giant.y);
    await run.page.mouse.down();
    await run.page.mouse.move(soldier.x, soldier.y, { steps: 8 });
    await run.page.mouse.up();
    assert.deepEqual(await floorsOf(run), [['GIANT 12'], ['SOLDIER 20']]);
    const add = await pointOf(run, 'add-floor', 0);
    const enemy = await pointOf(run, 'floor', 1, 0);
    await run.page.keyboard.press('Escape');
    await run.page.mouse.click(add.x, add.y);
    await run.page.mouse.move(enemy.x, enemy.y);
    await run.page.mouse.down();
    const top = await pointOf(run, 'add-floor', 0);
    await run.page.mouse.move(top.x, top.y, { steps: 8 });
    await run.page.mouse.up();
    assert.deepEqual(await floorsOf(run), [['GIANT 12', 'SOLDIER 1', 'SOLDIER 20'], [null]]);
    assert.deepEqual(run.pageErrors, []);
    await run.close();
  });

  test('a 1,000-floor level answers every edit at once and its verdict later', async () => {
    const floor = (side, health) => ({ initialUnitInfo: { unitSide: side, unitType: 'SOLDIER',
                                                          startingHealth: health } });
    const level = {
      playerTower: { side: 'PLAYER', towerBlocks: Array.from({ length: 1000 },
                                                            () => floor('PLAYER', 1)) },
      enemyTowers: [{ side: 'ENEMY', towerBlocks: [floor('ENEMY', 900)] }],
    };
    const run = await openEditor(PHONE, 'editor.html#level=' + linkData(JSON.stringify(level)));
    await game.waitFor('the big level', async () =>
      (await floorsOf(run))[0].length === 1000, 30000);
    await tapThing(run, 'floor', 1, 0);
    for (let edit = 0; edit < 5; ++edit) {
      // The edit is drawn by the next animation frame, while its verdict is still to come.
      const answered = await run.page.evaluate(() => new Promise((resolve) => {
        const editor = window.stacksiegeEditor;
        document.getElementById('health-down').click();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve({
          drawn: editor.state.drawnRevision === editor.model.revision,
          judged: editor.state.verdictRevision === editor.model.revision,
          shown: editor.verdictText(),
        })));
      }));
      assert.deepEqual(answered, { drawn: true, judged: false, shown: 'Checking…' });
    }
    assert.deepEqual((await floorsOf(run))[1], ['SOLDIER 895']);
    await game.waitFor('the verdict', async () => (await verdictText(run)) !== 'Checking…',
                       120000);
    assert.match(await verdictText(run), /^(winnable in \d+ moves|no winning line|too large)/);
    assert.deepEqual(run.pageErrors, []);
    await run.close();
  });
});
