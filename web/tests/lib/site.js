// What every browser test file starts from: build/web served on a loopback port and one
// headless Chromium, both started before the file's tests (or a describe block's) and closed
// after them.
'use strict';

const { after, before } = require('node:test');

const { launch } = require('./browser.js');
const { serve } = require('./server.js');
const { WEB_DIR } = require('./game.js');

// Registers the hooks where it is called and gives the object the tests read `browser` and
// `server` from once they run. `mounts` gives the further folders to serve (URL prefix to
// folder); it is called when the server starts, after the hooks registered before this call,
// so those may make the folders.
function servedGame({ mounts = () => ({}) } = {}) {
  const site = { browser: null, server: null };
  before(async () => {
    site.server = await serve(WEB_DIR, mounts());
    site.browser = await launch();
  });
  after(async () => {
    if (site.browser) await site.browser.close();
    if (site.server) await site.server.close();
  });
  return site;
}

module.exports = { servedGame };
