// The shipped content's bundle: one download holding every content file, which the page
// fetches for its own content folder instead of asking for the files one by one.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, before, describe, test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const SHIPPED = path.join(game.WEB_DIR, 'content');

// The bundle's files by name, read as its header says.
function bundleFiles(bytes) {
  const files = new Map();
  let at = 0;
  const lines = [];
  for (;;) {
    const end = bytes.indexOf(10, at);
    const line = bytes.subarray(at, end).toString('utf8');
    at = end + 1;
    if (line === '') break;
    lines.push(line);
  }
  assert.equal(lines.shift(), 'stacksiege content bundle 1');
  for (const line of lines) {
    const space = line.indexOf(' ');
    const length = Number(line.slice(0, space));
    files.set(line.slice(space + 1), bytes.subarray(at, at + length));
    at += length;
  }
  assert.equal(at, bytes.length, 'the bundle ends where its last file does');
  return files;
}

function contentFiles(folder, prefix = '') {
  return fs.readdirSync(path.join(folder, prefix), { withFileTypes: true }).flatMap((entry) => {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) return contentFiles(folder, name);
    return name.endsWith('.json') ? [name] : [];
  });
}

test('the bundle holds every shipped content file, byte for byte', () => {
  const bundled = bundleFiles(fs.readFileSync(path.join(SHIPPED, 'content.bundle')));
  const names = contentFiles(SHIPPED).sort();
  assert.deepEqual([...bundled.keys()].sort(), names);
  for (const name of names)
    assert.ok(bundled.get(name).equals(fs.readFileSync(path.join(SHIPPED, name))), name);
});

describe('a bundle that is not whole', () => {
  let cut;
  before(() => {
    cut = fs.mkdtempSync(path.join(os.tmpdir(), 'stacksiege-web-bundle-'));
    fs.cpSync(SHIPPED, cut, { recursive: true });
    const bundle = fs.readFileSync(path.join(cut, 'content.bundle'));
    fs.writeFileSync(path.join(cut, 'content.bundle'), bundle.subarray(0, bundle.length - 100));
  });
  // In place of the page's own content folder: the bundle is the shipped content's alone.
  const site = servedGame({ mounts: () => ({ '/content/': cut }) });
  after(() => fs.rmSync(cut, { recursive: true, force: true }));

  test('is passed over for the files themselves', async () => {
    const run = await game.openGame(site.browser, PHONE);
    await run.page.goto(site.server.url);
    await game.waitForLog(run, 'ACTION');
    assert.deepEqual(run.analytics().slice(0, 1), ['{"event":"level_start","params":{"level":1}}']);
    assert.deepEqual(run.errors(), []);
    assert.deepEqual(run.pageErrors, []);
    await run.close();
  });
});
