// Opening the game's page in a test and reading what it says: the console by level, the title
// a run ends with, and the desktop build's headless run of the same script to compare with.
'use strict';

const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const REPO = path.resolve(__dirname, '..', '..', '..');
const WEB_DIR = path.join(REPO, 'build', 'web');
const DESKTOP_BINARY = path.join(REPO, 'build', 'release', 'bin', 'stacksiege');
const CONTENT = path.join(REPO, 'content');
const FIXTURES = path.join(REPO, 'tests', 'fixtures');
// The browser tests' own scripts.
const WEB_FIXTURES = path.join(__dirname, '..', 'fixtures');

// A page of the game with every console call kept by level, in order. Each page has a
// browser context of its own: its own localStorage and service worker, as a new visitor.
async function openGame(browser, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const consoleLines = [];
  const pageErrors = [];
  page.on('console', (message) => consoleLines.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => pageErrors.push(error.message));
  const lines = (type) => consoleLines.filter((line) => line.type === type).map((line) => line.text);
  return {
    page,
    context,
    close: () => context.close(),
    pageErrors,
    consoleLines,
    // console.log: the debug log; console.info: analytics; console.debug: SDK calls.
    log: () => lines('log'),
    analytics: () => lines('info'),
    sdkCalls: () => lines('debug'),
    warnings: () => lines('warn'),
    errors: () => lines('error'),
    clearConsole: () => consoleLines.splice(0),
  };
}

async function waitFor(what, test, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Waits for the title a finished run sets and gives its exit status.
async function waitForExit(game, timeoutMs = 60000) {
  const title = await waitFor('the run to end', async () => {
    const text = await game.page.title();
    return text.startsWith('stacksiege exit ') ? text : null;
  }, timeoutMs);
  return Number(title.slice('stacksiege exit '.length));
}

function waitForLog(game, line, timeoutMs) {
  return waitFor(`the log line "${line}"`, () => game.log().includes(line), timeoutMs);
}

// The logical 540x960 screen letterboxed in a viewport, as the game maps the pointer.
function toViewport(viewport, x, y) {
  const scale = Math.min(viewport.width / 540, viewport.height / 960);
  const left = (viewport.width - 540 * scale) / 2;
  const top = (viewport.height - 960 * scale) / 2;
  return { x: left + x * scale, y: top + y * scale };
}

// A content folder made of the shipped content with its level list replaced by fixture
// levels (tests/fixtures/e2e/levels), as the desktop end-to-end tests make one.
function fixtureContent(levels) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-web-content-'));
  fs.cpSync(CONTENT, folder, { recursive: true });
  const provider = JSON.parse(fs.readFileSync(path.join(folder, 'content.json'), 'utf8'));
  provider.levels = levels.map((level) => {
    fs.copyFileSync(path.join(FIXTURES, 'e2e', 'levels', `${level}.json`),
                    path.join(folder, 'levels', `e2e_${level}.json`));
    return `levels/e2e_${level}.json`;
  });
  fs.writeFileSync(path.join(folder, 'content.json'), JSON.stringify(provider, null, 2));
  return folder;
}

// The desktop game's headless run of a script on a content folder, with a data folder of its
// own (holding `prefs` as prefs.json when given) and `env` on top of this process's
// environment: its exit status, standard error, and the lines of its debug log, analytics and
// SDK calls.
function runDesktop({ content, script, seed = 7, prefs = null, extraArgs = [], env = {} }) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-web-desktop-'));
  if (prefs !== null) fs.writeFileSync(path.join(data, 'prefs.json'), prefs);
  const log = path.join(data, 'log.txt');
  const args = ['--headless', '--content', content, '--data-dir', data, '--log', log,
                '--seed', String(seed), '--script', script, ...extraArgs];
  const read = (file) => {
    const full = path.join(data, file);
    if (!fs.existsSync(full)) return [];
    return fs.readFileSync(full, 'utf8').split('\n').filter((line) => line !== '');
  };
  return new Promise((resolve) => {
    execFile(DESKTOP_BINARY, args, { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', ...env } },
             (error, stdout, stderr) => {
               resolve({
                 status: error ? error.code : 0,
                 stderr: stderr.split('\n').filter((line) => line !== ''),
                 log: read('log.txt'),
                 analytics: read('analytics.jsonl'),
                 sdkCalls: read('sdk-calls.jsonl'),
               });
               fs.rmSync(data, { recursive: true, force: true });
             });
  });
}

module.exports = {
  REPO, WEB_DIR, CONTENT, FIXTURES, WEB_FIXTURES, openGame, waitFor, waitForExit, waitForLog, toViewport,
  fixtureContent, runDesktop,
};
