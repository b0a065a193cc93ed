// The page's whole frame against the desktop's, on the same scripted play: level 20 with the
// player's bottom unit held and moved every frame (the scene changes every frame), on the
// fixed step. The page mixes its sound (the music and the effects) in every frame, as a window
// does; the desktop's headless frame mixes none, so it is also timed mixing the same. Each
// side runs a short and a long script in turns, fastest of RUNS; the difference of the two over
// the difference of their frames is one frame, start-up left out. The page's frame is given
// three ways: the whole run's time (turns and the browser's own work between them), the game's
// time in its turns (the canvas drawing left out, as the desktop's headless frame draws
// nothing), and the canvas drawing apart, per frame drawn.
//   node web/tests/measure-frames.js [RUNS]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const { launch, PHONE } = require('./lib/browser.js');
const { serve } = require('./lib/server.js');
const game = require('./lib/game.js');

const RUNS = Number(process.argv[2] || 3);
const SHORT = 1000;
const LONG = 15000;
const LEVEL_INDEX = 19;
const PREFS = JSON.stringify({ GameProfile: `{"levelIndex":${LEVEL_INDEX},"userLevelAttempts":0}` });

function script(moves) {
  const lines = ['frames 120', 'press player:1'];
  for (let i = 0; i < moves; ++i) lines.push(i % 2 ? 'move 150,700' : 'move 170,690');
  lines.push('release player:1', 'quit');
  return lines.join('\n') + '\n';
}

// The desktop's frame mixes no sound headless; `extra` may ask it to mix the page's (the music
// and the effects, written where nothing keeps them).
function desktopSeconds(file, extra = []) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-frames-'));
  fs.writeFileSync(path.join(data, 'prefs.json'), PREFS);
  const start = process.hrtime.bigint();
  execFileSync(path.join(game.REPO, 'build/release/bin/stacksiege'),
               ['--headless', '--data-dir', data, '--seed', '7', '--script', file, ...extra],
               { env: { ...process.env, SDL_VIDEODRIVER: 'dummy' }, stdio: 'ignore' });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(data, { recursive: true, force: true });
  return seconds;
}

async function pageSeconds(browser, server, name) {
  const run = await game.openGame(browser, PHONE);
  await run.page.evaluateOnNewDocument((text) => {
    localStorage.setItem('stacksiege/prefs.json', text);
  }, PREFS);
  await run.page.goto(`${server.url}?script=measure/${name}&seed=7`);
  await game.waitForExit(run, 120000);
  const measured = await run.page.evaluate(() => {
    const stats = window.stacksiegeStats;
    return { seconds: (performance.now() - stats.mainStartMs) / 1000,
             gameSeconds: (stats.turnMs - stats.drawMs) / 1000, drawMs: stats.drawMs,
             drawn: stats.frames };
  });
  await run.close();
  return measured;
}

(async () => {
  const folder = path.join(game.WEB_DIR, 'measure');
  fs.mkdirSync(folder, { recursive: true });
  const files = {};
  for (const moves of [SHORT, LONG]) {
    files[moves] = path.join(folder, `frames-${moves}.script`);
    fs.writeFileSync(files[moves], script(moves));
  }
  const server = await serve(game.WEB_DIR);
  const browser = await launch();
  const best = { desktop: {}, sounding: {}, page: {}, game: {}, drawing: {} };
  const keep = (side, moves, seconds) => {
    best[side][moves] = Math.min(best[side][moves] ?? Infinity, seconds);
  };
  try {
    for (let run = 0; run < RUNS; ++run) {
      for (const moves of [SHORT, LONG]) {
        keep('desktop', moves, desktopSeconds(files[moves]));
        keep('sounding', moves,
             desktopSeconds(files[moves], ['--music', '--audio-out', '/dev/null']));
        const page = await pageSeconds(browser, server, path.basename(files[moves]));
        keep('page', moves, page.seconds);
        keep('game', moves, page.gameSeconds);
        keep('drawing', moves, page.drawMs / page.drawn);
      }
    }
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  const frame = (side) => (best[side][LONG] - best[side][SHORT]) / (LONG - SHORT) * 1e6;
  const desktop = frame('desktop');
  const page = frame('page');
  const gameFrame = frame('game');
  const drawing = Math.min(best.drawing[SHORT], best.drawing[LONG]) * 1000;
  console.log(`level ${LEVEL_INDEX + 1}, a unit held and moved every frame, fastest of ${RUNS}:`);
  const sounding = frame('sounding');
  console.log(`desktop headless: ${desktop.toFixed(1)} µs a frame; mixing the page's sound ` +
              `as well: ${sounding.toFixed(1)} µs`);
  console.log(`page (phone 390x844 @3, fixed step), the whole run: ${page.toFixed(1)} µs a frame, ` +
              `ratio ${(page / desktop).toFixed(2)}`);
  console.log(`page, the game's time in its turns: ${gameFrame.toFixed(1)} µs a frame, ` +
              `ratio ${(gameFrame / desktop).toFixed(2)}; ${(gameFrame / sounding).toFixed(2)} ` +
              `against the desktop mixing its sound`);
  console.log(`page, the canvas drawing: ${drawing.toFixed(0)} µs a frame drawn (about one a turn)`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
