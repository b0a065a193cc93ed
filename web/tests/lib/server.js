// A static file server on a loopback port for the browser tests: build/web at the root, and
// any folder of the test's own (fixture content, scripts) mounted under a path.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Serves `root` on `port` (any free one when 0), with `mounts` mapping URL prefixes
// ("/fixtures/") to other folders.
// Resolves to { url, close() } once listening.
function serve(root, mounts = {}, port = 0) {
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    let folder = root;
    let rest = pathname;
    for (const [prefix, mounted] of Object.entries(mounts)) {
      if (pathname.startsWith(prefix)) {
        folder = mounted;
        rest = pathname.slice(prefix.length - 1);
        break;
      }
    }
    if (rest.endsWith('/')) rest += 'index.html';
    const file = path.join(folder, path.normalize(rest));
    if (!file.startsWith(path.resolve(folder) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        // Ends open connections too: after close nothing of the page can be fetched.
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

module.exports = { serve };
