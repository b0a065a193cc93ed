// The editor's verdict worker: it fetches the content a level names (content.json for the
// settings, the tutorial's templates, the scenery's scene), writes each level it is asked about
// to a file, and runs the content check and the solver on it in the verdict module
// (stacksiege-verdict.js), off the editor's page so that an edit never waits for it.
'use strict';

var CONTENT = '/content';
var LEVELS = '/levels';
var runtimeReady;
var whenRuntimeReady = new Promise(function (resolve) { runtimeReady = resolve; });

self.Module = {
  print: function (text) { console.warn(text); },
  printErr: function (text) { console.warn(text); },
  onRuntimeInitialized: function () { runtimeReady(); },
};
importScripts('stacksiege-verdict.js');

var contentBase = new URL('content/', self.location.href);
var fetched = new Map();

// A file of the content folder, fetched once; names that leave the folder are not fetched, so
// that the content check refuses them by their names.
function contentFile(name) {
  var url = new URL(name, contentBase);
  if (url.origin !== contentBase.origin || !url.pathname.startsWith(contentBase.pathname))
    return Promise.resolve(null);
  var relative = decodeURIComponent(url.pathname.slice(contentBase.pathname.length));
  if (fetched.has(relative)) return fetched.get(relative);
  var done = fetch(url).then(function (response) {
    if (!response.ok) return null;
    return response.arrayBuffer();
  }).then(function (buffer) {
    if (!buffer) return null;
    var bytes = new Uint8Array(buffer);
    var path = CONTENT + '/' + relative;
    self.Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    self.Module.FS.writeFile(path, bytes);
    var json = parse(bytes);
    return Promise.all(namedFiles(json).map(contentFile)).then(function () { return bytes; });
  }, function () { return null; });
  fetched.set(relative, done);
  return done;
}

function parse(bytes) {
  try {
    return JSON.parse(new TextDecoder().decode(bytes));
  } catch (e) {
    return null;
  }
}

// The content files a level or a template names: templates by their .json names, scenery by
// its scene's name.
function namedFiles(json) {
  var names = [];
  (function walk(value) {
    if (typeof value === 'string') {
      if (/\.json$/.test(value) && !/^[a-z]+:/i.test(value)) names.push(value);
    } else if (Array.isArray(value)) {
      value.forEach(walk);
    } else if (value && typeof value === 'object') {
      Object.keys(value).forEach(function (key) {
        if (key === 'environmentSceneName' && typeof value[key] === 'string' && value[key])
          names.push('scenes/' + value[key] + '.json');
        walk(value[key]);
      });
    }
  })(json);
  return names;
}

// A level's file name as the check names it: the name it was given, kept to plain letters.
function fileName(name) {
  var plain = String(name || '').replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9._#-]/g, '_');
  return plain && plain !== '.' && plain !== '..' ? plain.slice(0, 80) : 'level.json';
}

var queue = Promise.all([whenRuntimeReady]).then(function () {
  self.Module.FS.mkdirTree(CONTENT);
  self.Module.FS.mkdirTree(LEVELS);
  self.Module.FS.chdir(LEVELS);
  return contentFile('content.json');
});

self.onmessage = function (event) {
  var request = event.data;
  queue = queue.then(function () {
    var bytes = new TextEncoder().encode(request.text);
    return Promise.all(namedFiles(parse(bytes)).map(contentFile)).then(function () {
      var name = fileName(request.name);
      self.Module.FS.writeFile(LEVELS + '/' + name, bytes);
      var answer = self.Module.ccall('ss_judge_level', 'string', ['string'], [name]);
      self.Module.FS.unlink(LEVELS + '/' + name);
      self.postMessage({ id: request.id, verdict: JSON.parse(answer) });
    });
  }).catch(function (error) {
    self.postMessage({ id: request.id,
                       verdict: { kind: 'refused', refusal: 'stacksiege: ' + error } });
  });
};
