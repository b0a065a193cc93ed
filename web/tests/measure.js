// The browser build's figures for docs/PERFORMANCE.md: download size of build/web (raw and
// gzip), navigation to the first drawn frame and its steps, and the page's cost of a frame (the
// game's turn and the canvas drawing apart) on a level at rest, in headless Chromium.
//   node web/tests/measure.js [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const { launch, PHONE, DESKTOP } = require('./lib/browser.js');
const { serve } = require('./lib/server.js');
const game = require('./lib/game.js');

const RUNS = Number(process.argv[2] || 5);

function sizes() {
  const groups = new Map();
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const full = path.join(folder, entry.name);
      if (entry.isDirectory()) {
        walk(full);
        continue;
      }
      const relative = path.relative(game.WEB_DIR, full);
      const group = relative.includes(path.sep) ? relative.split(path.sep)[0] + '/' : relative;
      const data = fs.readFileSync(full);
      const sum = groups.get(group) || { raw: 0, gzip: 0 };
      sum.raw += data.length;
      sum.gzip += zlib.gzipSync(data, { level: 9 }).length;
      groups.set(group, sum);
    }
  };
  walk(game.WEB_DIR);
  return groups;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// The first frame, and on its way there when the content, the fonts and the WebAssembly were
// ready and when main started (milliseconds since navigation began).
const STEPS = ['contentMs', 'fontsMs', 'runtimeMs', 'mainStartMs', 'firstFrameMs'];

async function firstFrame(browser, server, viewport) {
  const runs = [];
  for (let run = 0; run < RUNS; ++run) {
    const page = await game.openGame(browser, viewport);
    await page.page.goto(server.url);
    await game.waitFor('the first frame', () =>
      page.page.evaluate(() => window.stacksiegeStats.firstFrameMs));
    runs.push(await page.page.evaluate((steps) =>
      Object.fromEntries(steps.map((step) => [step, window.stacksiegeStats[step]])), STEPS));
    await page.close();
  }
  return runs;
}

// Frames of a level with nothing pressed: the camera settles, the units idle, the tutorial
// hint moves.
async function frameCost(browser, server, viewport, levelIndex) {
  const page = await game.openGame(browser, viewport);
  await page.page.evaluateOnNewDocument((index) => {
    localStorage.setItem('stacksiege/prefs.json', JSON.stringify(
      { GameProfile: `{"levelIndex":${index},"userLevelAttempts":0}` }));
  }, levelIndex);
  await page.page.goto(server.url);
  await game.waitForLog(page, 'ACTION');
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const before = await page.page.evaluate(() => ({ ...window.stacksiegeStats }));
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const after = await page.page.evaluate(() => ({ ...window.stacksiegeStats }));
  await page.close();
  const turns = after.turns - before.turns;
  const frames = after.frames - before.frames;
  const drawMs = after.drawMs - before.drawMs;
  return {
    turns,
    frames,
    // The game's part of a turn: the turn's time less its canvas drawing.
    gameMs: (after.turnMs - before.turnMs - drawMs) / turns,
    drawMs: frames > 0 ? drawMs / frames : 0,
  };
}

(async () => {
  console.log('| part of build/web | raw | gzip -9 |\n| --- | --- | --- |');
  let raw = 0;
  let gzip = 0;
  for (const [group, sum] of [...sizes()].sort((a, b) => b[1].raw - a[1].raw)) {
    raw += sum.raw;
    gzip += sum.gzip;
    console.log(`| ${group} | ${(sum.raw / 1024).toFixed(0)} KiB | ${(sum.gzip / 1024).toFixed(0)} KiB |`);
  }
  console.log(`| all | ${(raw / 1024).toFixed(0)} KiB | ${(gzip / 1024).toFixed(0)} KiB |\n`);

  const server = await serve(game.WEB_DIR);
  const browser = await launch();
  try {
    for (const [name, viewport] of [['phone 390x844 @3', PHONE], ['desktop 1280x800 @1', DESKTOP]]) {
      const runs = await firstFrame(browser, server, viewport);
      const times = runs.map((run) => run.firstFrameMs);
      console.log(`first frame, ${name}: median ${median(times).toFixed(0)} ms ` +
                  `(${times.map((t) => t.toFixed(0)).join(', ')}); medians of each step: ` +
                  STEPS.map((step) => `${step} ${median(runs.map((run) => run[step])).toFixed(0)}`)
                    .join(', '));
      for (const level of [0, 19]) {
        const cost = await frameCost(browser, server, viewport, level);
        console.log(`level ${level + 1}, ${name}: ${cost.turns} turns and ${cost.frames} ` +
                    `canvas drawings in 5 s, the game ${(cost.gameMs * 1000).toFixed(0)} µs a ` +
                    `turn, drawing ${(cost.drawMs * 1000).toFixed(0)} µs a drawn frame`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
