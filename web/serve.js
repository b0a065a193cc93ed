// Serves a folder (build/web) on 127.0.0.1 for a quick look: node web/serve.js FOLDER [PORT].
'use strict';

const path = require('path');
const { serve } = require('./tests/lib/server.js');

const folder = path.resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] || 8000);
serve(folder, {}, port).then((server) => {
  console.log(`Stack Siege is served at ${server.url} (Ctrl+C stops it)`);
}, (error) => {
  console.error(`serve-web: ${error.message}`);
  process.exit(1);
});
