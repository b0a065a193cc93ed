// The page: checks that the browser can run the game, fetches the content (checked whole by
// the game before it starts), the fonts and any script, mirrors the saved settings between
// localStorage and the game's data folder, routes the game's outputs to the console and
// starts the WebAssembly.
(function () {
  'use strict';

  var canvas = document.getElementById('game');
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');

  // Where the game finds what the page fetched (main/web/WebHost.h).
  var CONTENT = '/content';
  var DATA = '/data';
  var SCRIPT = '/page/script.txt';
  var LEVEL = '/page/level.json';
  // The module's file system, once the WebAssembly is running.
  var FS = null;
  // The saved settings' files and their localStorage keys: "stacksiege/" + file name.
  var STORAGE_PREFIX = 'stacksiege/';
  var KEPT_FILE = /^prefs\.json(\.corrupt-\d+)?$/;

  function showMessage(title, line) {
    loading.hidden = true;
    message.textContent = '';
    var heading = document.createElement('strong');
    heading.textContent = title;
    message.appendChild(heading);
    if (line) {
      var text = document.createElement('code');
      text.textContent = line;
      message.appendChild(text);
    }
    message.hidden = false;
  }

  // A refusal before the game could start: the one line on the page and the console.
  function refuse(line) {
    console.error(line);
    showMessage('Stack Siege cannot start', line);
    document.title = 'stacksiege exit 2';
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('Stack Siege needs a newer browser',
                'This browser cannot run WebAssembly. Open the game in a current Chrome, ' +
                'Firefox, Safari or Edge.');
    return;
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('stacksiege: offline play is not available: ' + error);
    });
  }

  var parameters = new URLSearchParams(location.search);

  function folderUrl(name, value) {
    var url = new URL(value.endsWith('/') ? value : value + '/', location.href);
    if (url.origin !== location.origin)
      throw new Error('stacksiege: ?' + name + ": '" + value + "' is not on this page's origin");
    return url;
  }

  function fileUrl(name, value) {
    var url = new URL(value, location.href);
    if (url.origin !== location.origin)
      throw new Error('stacksiege: ?' + name + ": '" + value + "' is not on this page's origin");
    return url;
  }

  // The device's own date, YYYY-MM-DD.
  function localDate() {
    var now = new Date();
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    return now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate());
  }

  function fetchBytes(url) {
    return fetch(url, { cache: 'no-cache' }).then(function (response) {
      if (!response.ok) return null;
      return response.arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
    }, function () { return null; });
  }

  // The files of the shipped content's bundle (web/AssemblePage.cmake writes it), by name;
  // null when it is not whole, and the files are then fetched one by one. Another content
  // folder (?content) has no bundle, and asking for one would put a refused fetch on the
  // console.
  var BUNDLE_FORMAT = 'stacksiege content bundle 1';
  function readBundle(bytes) {
    if (!bytes) return null;
    var newline = 10;
    var lines = [];
    var at = 0;
    for (;;) {
      var end = bytes.indexOf(newline, at);
      if (end < 0) return null;
      var line = new TextDecoder().decode(bytes.subarray(at, end));
      at = end + 1;
      if (line === '') break;
      lines.push(line);
    }
    if (lines.shift() !== BUNDLE_FORMAT) return null;
    var files = new Map();
    for (var i = 0; i < lines.length; ++i) {
      var space = lines[i].indexOf(' ');
      var length = Number(lines[i].slice(0, space));
      if (space < 1 || !Number.isInteger(length) || at + length > bytes.length) return null;
      files.set(lines[i].slice(space + 1), bytes.subarray(at, at + length));
      at += length;
    }
    return at === bytes.length ? files : null;
  }

  function fetchContent(base, bundled) {
    if (!bundled) return fetchContentFiles(base);
    return fetchBytes(new URL('content.bundle', base)).then(function (bundle) {
      return readBundle(bundle) || fetchContentFiles(base);
    });
  }

  // Every file the content names: content.json, what it lists, what those files name in
  // turn (templates naming effect templates), the levels' scenery scenes and the start scene.
  // A file that cannot be fetched is left out, so the game refuses it as a missing file.
  function fetchContentFiles(base) {
    var files = new Map();
    var asked = new Set();
    function relative(path) {
      var url = new URL(path, base);
      if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return null;
      return decodeURIComponent(url.pathname.slice(base.pathname.length));
    }
    function named(json, into) {
      if (typeof json === 'string') {
        if (/\.json$/.test(json) && !/^[a-z]+:/i.test(json)) into.push(json);
      } else if (Array.isArray(json)) {
        json.forEach(function (item) { named(item, into); });
      } else if (json && typeof json === 'object') {
        Object.keys(json).forEach(function (key) {
          var value = json[key];
          if (key === 'environmentSceneName' && typeof value === 'string' && value)
            into.push('scenes/' + value + '.json');
          named(value, into);
        });
      }
    }
    function fetchFile(path) {
      var name = relative(path);
      if (name === null || asked.has(name)) return Promise.resolve();
      asked.add(name);
      return fetchBytes(new URL(name, base)).then(function (bytes) {
        if (!bytes) return;
        files.set(name, bytes);
        var json;
        try {
          json = JSON.parse(new TextDecoder().decode(bytes));
        } catch (e) {
          return;  // the game reports where the file stops being JSON
        }
        var more = [];
        named(json, more);
        return Promise.all(more.map(fetchFile));
      });
    }
    return Promise.all([fetchFile('content.json'), fetchFile('scenes/start.json')])
      .then(function () { return files; });
  }

  function loadFonts() {
    if (!document.fonts || !document.fonts.load) return Promise.resolve();
    // The game's text is drawn in these faces from the first frame on: no fallback font flashes.
    return Promise.all([document.fonts.load('20px "StackSiege Sans"'),
                        document.fonts.load('bold 20px "StackSiege Sans"')])
      .catch(function () {});
  }

  // A device file of the data folder whose every line is one console call.
  var nextDevice = 0;
  function consoleDevice(path, print) {
    var id = FS.makedev(64 + nextDevice++, 0);
    var pending = [];
    FS.registerDevice(id, {
      open: function () {},
      close: function () {},
      read: function () { return 0; },
      // Appending asks for the end first; a stream of lines has no positions.
      llseek: function () { return 0; },
      write: function (stream, buffer, offset, length) {
        for (var i = 0; i < length; ++i) {
          var byte = buffer[offset + i];
          if (byte === 10) {
            print(new TextDecoder().decode(new Uint8Array(pending)));
            pending = [];
          } else {
            pending.push(byte);
          }
        }
        return length;
      },
    });
    FS.mkdev(path, id);
  }

  var storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(STORAGE_PREFIX + 'prefs.json');
  } catch (e) {
    storage = null;
    console.warn('stacksiege: this browser keeps no saved settings (localStorage is not available)');
  }
  // What each kept file held when it was last mirrored: its time and size, and its text.
  var mirrored = new Map();

  function readKeptFiles() {
    if (!storage) return;
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (!key.startsWith(STORAGE_PREFIX)) continue;
      var name = key.slice(STORAGE_PREFIX.length);
      if (!KEPT_FILE.test(name)) continue;
      var text = storage.getItem(key);
      FS.writeFile(DATA + '/' + name, text);
      var stat = FS.stat(DATA + '/' + name);
      mirrored.set(name, { stamp: stat.mtime.getTime() + ':' + stat.size, text: text });
    }
  }

  // Copies the saved settings' files that changed since the last copy into localStorage, and
  // drops the keys of files that are gone (an unreadable prefs.json renamed aside). The game
  // asks for it after every save it makes, whatever drives its frames, and once more when it
  // ends. A copy the browser refuses (its storage is full) is told to the game, which says so
  // once and shows its notice, and is tried again at the next save; the next copy kept clears
  // the notice.
  var gameEnded = false;
  function syncKeptFiles() {
    if (!storage) return;
    var refusal = null;
    var present = new Set();
    FS.readdir(DATA).forEach(function (name) {
      if (!KEPT_FILE.test(name)) return;
      present.add(name);
      var stat = FS.stat(DATA + '/' + name);
      var stamp = stat.mtime.getTime() + ':' + stat.size;
      var known = mirrored.get(name);
      // Two saves in one millisecond can leave the same time and size (a level index going
      // from 0 to 1), so the text itself decides; the files are a few hundred bytes.
      var text = FS.readFile(DATA + '/' + name, { encoding: 'utf8' });
      if (known && known.stamp === stamp && known.text === text) return;
      if (!known || known.text !== text) {
        try {
          storage.setItem(STORAGE_PREFIX + name, text);
        } catch (e) {
          refusal = refusal || 'localStorage refused ' + STORAGE_PREFIX + name + ' (' +
                               ((e && e.name) || String(e)) + ')';
          return;
        }
      }
      mirrored.set(name, { stamp: stamp, text: text });
    });
    mirrored.forEach(function (value, name) {
      if (present.has(name)) return;
      storage.removeItem(STORAGE_PREFIX + name);
      mirrored.delete(name);
    });
    if (gameEnded) return;
    if (refusal) Module.ccall('stacksiege_storage_refused', null, ['string'], [refusal]);
    else Module.ccall('stacksiege_storage_kept', null, [], []);
  }

  function writeFile(path, bytes) {
    var folder = path.slice(0, path.lastIndexOf('/'));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(path, bytes);
  }

  // Measurements the performance notes read back (milliseconds since navigation began): when
  // the content, the fonts and the WebAssembly were ready, main's start and the first drawn
  // frame; the game's turns and the time spent in them, and the frames drawn on the canvas and
  // the time the drawing took (part of the turns' time).
  var stats = { contentMs: null, fontsMs: null, runtimeMs: null, mainStartMs: null,
                firstFrameMs: null, turns: 0, turnMs: 0, frames: 0, drawMs: 0 };
  window.stacksiegeStats = stats;
  var screenshots = {};
  window.stacksiegeScreenshots = screenshots;

  var runtimeReady;
  var whenRuntimeReady = new Promise(function (resolve) { runtimeReady = resolve; });

  window.Module = {
    canvas: canvas,
    screenshots: screenshots,
    // Whatever else the game prints goes to console.warn: log, info and debug carry only
    // the debug log, the analytics lines and the SDK stand-ins' calls.
    print: function (text) { console.warn(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      stats.runtimeMs = performance.now();
      runtimeReady();
    },
    onSettingsSaved: function () { syncKeptFiles(); },
    onTurnDone: function (ms) {
      stats.turns += 1;
      stats.turnMs += ms;
    },
    onFrameDrawn: function (drawMs) {
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now();
        loading.hidden = true;
      }
      stats.frames += 1;
      stats.drawMs += drawMs;
    },
    onGameExit: function (status, line) {
      gameEnded = true;
      syncKeptFiles();
      loading.hidden = true;
      if (line) {
        console.error(line);
        showMessage(status === 2 ? 'Stack Siege cannot start' : 'Stack Siege stopped', line);
      }
      document.title = 'stacksiege exit ' + status;
    },
  };

  var contentBase, scriptUrl = null, sharedLevel = null;
  try {
    contentBase = folderUrl('content', parameters.get('content') || 'content/');
    if (parameters.has('script')) scriptUrl = fileUrl('script', parameters.get('script'));
    sharedLevel = StackSiegeLevelLink.fromFragment(location.hash);
  } catch (error) {
    refuse(error.message);
    return;
  }

  var engine = document.createElement('script');
  engine.src = 'stacksiege.js';
  engine.onerror = function () { refuse('stacksiege: stacksiege.js could not be loaded'); };
  document.body.appendChild(engine);

  Promise.all([
    fetchContent(contentBase, !parameters.has('content')).then(function (files) {
      stats.contentMs = performance.now();
      return files;
    }),
    scriptUrl ? fetchBytes(scriptUrl) : Promise.resolve(null),
    loadFonts().then(function () { stats.fontsMs = performance.now(); }),
    whenRuntimeReady,
  ]).then(function (loaded) {
    var files = loaded[0], script = loaded[1];
    FS = Module.FS;
    FS.mkdirTree(CONTENT);
    files.forEach(function (bytes, name) { writeFile(CONTENT + '/' + name, bytes); });
    FS.mkdirTree(DATA);
    consoleDevice(DATA + '/debug.log', function (line) { console.log(line); });
    consoleDevice(DATA + '/analytics.jsonl', function (line) { console.info(line); });
    consoleDevice(DATA + '/sdk-calls.jsonl', function (line) { console.debug(line); });
    readKeptFiles();
    // A script that could not be fetched is not written, and the game refuses it as unreadable.
    if (script) writeFile(SCRIPT, script);
    var args = [navigator.onLine === false ? 'offline' : 'online'];
    parameters.forEach(function (value, name) {
      if (name.startsWith('#')) return;
      // ?daily alone plays the day it is where the player is.
      if (name === 'daily' && value === '') value = localDate();
      args.push(name, value);
    });
    // A shared level is a file the game checks as content; its name in messages is #level.
    if (sharedLevel) {
      writeFile(LEVEL, sharedLevel);
      args.push('#level', LEVEL);
    }
    stats.mainStartMs = performance.now();
    Module.callMain(args);
  }).catch(function (error) {
    refuse('stacksiege: ' + (error && error.message ? error.message : error));
  });
})();
