// Runs the browser tests one file at a time (each file starts its own Chromium), and fails
// when any of them fails. Arguments narrow the run to files whose names contain them.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const folder = path.join(__dirname, 'tests');
const wanted = process.argv.slice(2);
const files = fs.readdirSync(folder)
  .filter((name) => name.endsWith('.test.js'))
  .filter((name) => wanted.length === 0 || wanted.some((part) => name.includes(part)))
  .sort();

let failed = 0;
for (const name of files) {
  const result = spawnSync(process.execPath, ['--test', path.join(folder, name)],
                           { stdio: 'inherit' });
  if (result.status !== 0) {
    failed += 1;
    console.error(`browser tests: ${name} failed`);
  }
}
console.log(`browser tests: ${files.length - failed} of ${files.length} files passed`);
process.exit(failed === 0 && files.length > 0 ? 0 : 1);
