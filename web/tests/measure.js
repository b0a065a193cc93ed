// The browser build's figures for docs/PERFORMANCE.md: download size of build/web (raw and
// gzip), navigation to the first drawn frame, and the page's cost of a frame (the game's update
// and the canvas drawing apart) on a level, in headless Chromium.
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

async function firstFrame(browser, server, viewport) {
  const times = [];
  for (let run = 0; run < RUNS; ++run) {
    const page = await game.openGame(browser, viewport);
    await page.page.goto(server.url);
    const ms = await game.waitFor('the first frame', () =>
      page.page.evaluate(() => window.stacksiegeStats.firstFrameMs));
    times.push(ms);
    await page.close();
  }
  return times;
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
  const frames = after.frames - before.frames;
  return {
    frames,
    updateMs: (after.updateMs - before.updateMs) / frames,
    drawMs: (after.drawMs - before.drawMs) / frames,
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
      const times = await firstFrame(browser, server, viewport);
      console.log(`first frame, ${name}: median ${median(times).toFixed(0)} ms ` +
                  `(${times.map((t) => t.toFixed(0)).join(', ')})`);
      for (const level of [0, 19]) {
        const cost = await frameCost(browser, server, viewport, level);
        console.log(`level ${level + 1}, ${name}: ${cost.frames} frames in 5 s, update ` +
                    `${(cost.updateMs * 1000).toFixed(0)} µs, drawing ${(cost.drawMs * 1000).toFixed(0)} µs a frame`);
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
