// The level editor's page: the level drawn as the game draws it, edited by touch, mouse or
// keyboard, with the solver's verdict coming from a worker after every edit; the draft kept in
// localStorage, play-tested in the game, exported as a level file and shared as a link.
(function () {
  'use strict';

  var Model = StackSiegeLevelModel;
  var DRAFT_KEY = 'stacksiege-editor/draft';
  // A press that moves less than this is a tap.
  var TAP_SLOP = 8;
  // A verdict still being searched for an older level is given up after this long once a newer
  // level waits (the worker cannot be interrupted, only replaced).
  var STALE_SEARCH_MS = 1500;

  function $(id) { return document.getElementById(id); }
  var canvas = $('level');
  var view = new StackSiegeEditorView.View(canvas);

  // -- The verdict worker ---------------------------------------------------------------------

  // Asks the worker about levels: the draft's verdict (only the newest draft matters, so one
  // waiting replaces another) and one-off questions (an import, a link), which all get their
  // answer.
  function VerdictClient(onDraftVerdict) {
    this.onDraftVerdict = onDraftVerdict;
    this.nextId = 1;
    this.running = null;
    this.waitingDraft = null;
    this.waitingOnce = [];
    this.start();
  }
  VerdictClient.prototype.start = function () {
    var self = this;
    this.worker = new Worker('verdict-worker.js');
    this.worker.onmessage = function (event) { self.answered(event.data); };
    this.worker.onerror = function (event) {
      console.warn('stacksiege editor: the verdict worker failed: ' + (event.message || event));
    };
  };
  VerdictClient.prototype.judgeDraft = function (text, revision) {
    this.waitingDraft = { id: this.nextId++, text: text, name: 'level.json', revision: revision };
    if (this.running && this.running.revision !== undefined &&
        performance.now() - this.running.sentAt > STALE_SEARCH_MS) {
      this.worker.terminate();
      this.running = null;
      this.start();
    }
    this.send();
  };
  VerdictClient.prototype.judgeOnce = function (text, name) {
    var self = this;
    return new Promise(function (resolve) {
      self.waitingOnce.push({ id: self.nextId++, text: text, name: name, resolve: resolve });
      self.send();
    });
  };
  VerdictClient.prototype.send = function () {
    if (this.running) return;
    var next = this.waitingOnce.shift();
    if (!next) {
      next = this.waitingDraft;
      this.waitingDraft = null;
    }
    if (!next) return;
    next.sentAt = performance.now();
    this.running = next;
    this.worker.postMessage({ id: next.id, text: next.text, name: next.name });
  };
  VerdictClient.prototype.answered = function (message) {
    var request = this.running;
    if (!request || request.id !== message.id) return;
    this.running = null;
    if (request.resolve) request.resolve(message.verdict);
    else this.onDraftVerdict(request.revision, message.verdict);
    this.send();
  };

  // -- State ----------------------------------------------------------------------------------

  var storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(DRAFT_KEY);
  } catch (e) {
    storage = null;
    console.warn('stacksiege editor: this browser keeps no draft (localStorage is not available)');
  }

  var state = {
    selection: null,
    drag: null,
    showLine: false,
    // The verdict on the draft as it is now, or null while it is being found.
    verdict: null,
    verdictRevision: -1,
    drawnRevision: -1,
    typingFresh: true,
  };
  var waitingForVerdict = [];
  var shipped = { cameras: [], sceneries: [''] };

  var model = new Model.Model(Model.emptyLevel(), function () { edited(); });
  var verdicts = new VerdictClient(function (revision, verdict) {
    if (revision !== model.revision) return;
    state.verdict = verdict;
    state.verdictRevision = revision;
    showVerdict();
    redraw();
    var waiting = waitingForVerdict.splice(0);
    waiting.forEach(function (resolve) { resolve(verdict); });
  });

  function draftText() { return Model.toText(model.level); }

  // The level file as the game accepts it: with its par once the verdict knows it.
  function levelFileText() {
    var verdict = state.verdictRevision === model.revision ? state.verdict : null;
    return Model.toText(model.level, verdict && verdict.kind === 'winnable' ? verdict.moves : 0);
  }

  function currentVerdict() {
    if (state.verdictRevision === model.revision) return Promise.resolve(state.verdict);
    return new Promise(function (resolve) { waitingForVerdict.push(resolve); });
  }

  function saveDraft() {
    if (!storage) return;
    try {
      storage.setItem(DRAFT_KEY, draftText());
    } catch (e) {
      console.warn('stacksiege editor: the draft could not be kept: ' + e);
    }
  }

  function edited() {
    state.verdict = null;
    saveDraft();
    keepSelection();
    verdicts.judgeDraft(draftText(), model.revision);
    showVerdict();
    showInspector();
    redraw();
  }

  function keepSelection() {
    var s = state.selection;
    if (!s) return;
    if (s.tower >= model.towerCount()) {
      state.selection = null;
      return;
    }
    if (s.floor !== undefined) {
      var floors = model.floors(s.tower).length;
      if (s.floor >= floors) s.floor = floors - 1;
    }
  }

  // -- Drawing --------------------------------------------------------------------------------

  var frameAsked = false;
  function redraw() {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(function () {
      frameAsked = false;
      view.clampScroll(model);
      var line = state.showLine && state.verdict && state.verdict.kind === 'winnable'
        ? state.verdict.line : null;
      view.draw(model, { selection: state.selection, drag: state.drag, line: line });
      state.drawnRevision = model.revision;
    });
  }

  function resize() {
    view.resize();
    redraw();
  }
  window.addEventListener('resize', resize);

  // -- The verdict line -----------------------------------------------------------------------

  function verdictText(verdict) {
    if (!verdict) return 'Checking…';
    switch (verdict.kind) {
      case 'winnable': return 'winnable in ' + verdict.moves + ' moves';
      case 'no-winning-line': return 'no winning line';
      case 'too-large': return 'too large to search: no verdict';
      default: return verdict.refusal;
    }
  }

  function showVerdict() {
    var verdict = state.verdictRevision === model.revision ? state.verdict : null;
    var box = $('verdict');
    box.className = verdict ? verdict.kind : 'checking';
    $('verdict-text').textContent = verdictText(verdict);
    var line = $('show-line');
    line.hidden = !(verdict && verdict.kind === 'winnable');
    line.setAttribute('aria-pressed', String(state.showLine));
    line.textContent = state.showLine ? 'Hide line' : 'Show line';
    var framing = $('framing');
    var framed = verdict && verdict.kind === 'winnable' ? verdict.framing : null;
    framing.textContent = !framed ? 'The frame is checked along a winning line.'
      : framed.inFrame ? 'In frame: every tower stays in view along the winning line.'
      : 'Out of frame: ' + framed.problem + '.';
    framing.classList.toggle('out', !!(framed && !framed.inFrame));
    var figures = verdict && verdict.kind === 'winnable' ? verdict.difficulty : null;
    $('verdict-score').textContent = figures ? 'difficulty ' + figures.score : '';
    $('difficulty').textContent = figures ? difficultyText(figures) : '';
  }

  // The level generator's figures: the score of 100 and what it is made of.
  function difficultyText(figures) {
    var text = 'Difficulty ' + figures.score + ' of 100: par ' + figures.par + ', the search ' +
               figures.searchBits + ' bits wide, ' + figures.enemyTowers + ' enemy ' +
               (figures.enemyTowers === 1 ? 'tower' : 'towers') + ' of ' + figures.enemyFloors +
               ' floors, ' + figures.playerUnits + ' of your floors';
    if (figures.firstMoves !== undefined) {
      text += '; of ' + figures.firstMoves + ' first moves ' + figures.winningFirstMoves +
              ' can still win and ' + figures.losingFirstMoves + ' lose at once';
    }
    return text + '.';
  }

  $('show-line').addEventListener('click', function () {
    state.showLine = !state.showLine;
    showVerdict();
    redraw();
  });

  // -- What is selected -----------------------------------------------------------------------

  function select(selection) {
    state.selection = selection;
    state.typingFresh = true;
    if (selection && selection.floor !== undefined)
      view.reveal(model, selection.tower, selection.floor);
    showInspector();
    redraw();
  }

  function selectedUnit() {
    var s = state.selection;
    return s && s.floor !== undefined ? model.unitAt(s.tower, s.floor) : null;
  }

  function showInspector() {
    var s = state.selection;
    var onFloor = !!(s && s.floor !== undefined);
    $('floor-panel').hidden = !onFloor;
    $('tower-panel').hidden = !(s && s.floor === undefined);
    $('level-panel').hidden = !!s;
    $('undo').disabled = model.undoStack.length === 0;
    $('redo').disabled = model.redoStack.length === 0;
    if (onFloor) {
      var held = selectedUnit();
      ['unit-soldier', 'unit-giant', 'unit-empty'].forEach(function (id) {
        var button = $(id);
        var chosen = held ? held.unitType === button.dataset.type : button.dataset.type === 'EMPTY';
        button.classList.toggle('chosen', chosen);
        button.setAttribute('aria-pressed', String(chosen));
      });
      var health = $('health');
      health.disabled = !held;
      if (document.activeElement !== health) health.value = held ? String(held.startingHealth) : '';
      $('health-down').disabled = $('health-up').disabled = !held;
      $('remove-floor').disabled = model.floors(s.tower).length <= 1;
    } else if (s) {
      $('tower-name').textContent = s.tower === 0 ? 'Your tower' : 'Enemy tower ' + s.tower;
      $('remove-tower').disabled = s.tower === 0;
    } else {
      showLevelChoices();
    }
  }

  ['unit-soldier', 'unit-giant', 'unit-empty'].forEach(function (id) {
    $(id).addEventListener('click', function () {
      var s = state.selection;
      if (s && s.floor !== undefined) model.setUnitType(s.tower, s.floor, $(id).dataset.type);
    });
  });
  function stepHealth(by) {
    var s = state.selection, held = selectedUnit();
    if (held) model.setHealth(s.tower, s.floor, held.startingHealth + by);
  }
  $('health-down').addEventListener('click', function () { stepHealth(-1); });
  $('health-up').addEventListener('click', function () { stepHealth(1); });
  $('health').addEventListener('input', function () {
    var s = state.selection;
    if (s && s.floor !== undefined && this.value !== '') model.setHealth(s.tower, s.floor, this.value);
  });
  $('health').addEventListener('change', function () { showInspector(); });
  $('remove-floor').addEventListener('click', function () {
    var s = state.selection;
    if (s && s.floor !== undefined) model.removeFloor(s.tower, s.floor);
  });
  $('add-floor').addEventListener('click', function () {
    var s = state.selection;
    if (s && model.addFloor(s.tower)) select({ tower: s.tower, floor: model.floors(s.tower).length - 1 });
  });
  $('remove-tower').addEventListener('click', function () {
    var s = state.selection;
    if (s && model.removeTower(s.tower)) select(null);
  });

  // -- Camera and scenery ---------------------------------------------------------------------

  function cameraKey(camera) {
    return JSON.stringify([camera.position, camera.FieldOfView]);
  }
  function cameraLabel(camera, index) {
    var p = camera.position;
    return (index === 0 ? 'Standard' : 'Camera ' + (index + 1)) + ': (' + p.join(', ') + '), ' +
           camera.FieldOfView + '°';
  }
  function showLevelChoices() {
    var cameraSelect = $('camera'), scenerySelect = $('scenery');
    var current = cameraKey(model.level.gameplayCameraSettings);
    cameraSelect.textContent = '';
    var known = false;
    shipped.cameras.forEach(function (camera, index) {
      var option = new Option(cameraLabel(camera, index), String(index));
      if (cameraKey(camera) === current) {
        option.selected = true;
        known = true;
      }
      cameraSelect.appendChild(option);
    });
    if (!known) {
      var own = new Option('This level\'s own: (' + model.level.gameplayCameraSettings.position.join(', ') +
                           '), ' + model.level.gameplayCameraSettings.FieldOfView + '°', 'own');
      own.selected = true;
      cameraSelect.appendChild(own);
    }
    scenerySelect.textContent = '';
    var sceneries = shipped.sceneries.slice();
    if (sceneries.indexOf(model.level.environmentSceneName) < 0)
      sceneries.push(model.level.environmentSceneName);
    sceneries.forEach(function (name) {
      var option = new Option(name ? name.charAt(0).toUpperCase() + name.slice(1) : 'None', name);
      option.selected = name === model.level.environmentSceneName;
      scenerySelect.appendChild(option);
    });
  }
  $('camera').addEventListener('change', function () {
    var camera = shipped.cameras[Number(this.value)];
    if (camera) model.setCamera(camera);
  });
  $('scenery').addEventListener('change', function () { model.setScenery(this.value); });

  // The shipped levels' cameras and sceneries are the ones to choose from.
  function loadShippedChoices() {
    shipped.cameras = [Model.DEFAULT_CAMERA];
    return fetch('content/content.json').then(function (response) { return response.json(); })
      .then(function (content) {
        return Promise.all((content.levels || []).map(function (name) {
          return fetch('content/' + name).then(function (response) { return response.json(); })
            .catch(function () { return null; });
        }));
      }).then(function (levels) {
        var seen = new Set([cameraKey(Model.DEFAULT_CAMERA)]);
        levels.forEach(function (level) {
          if (!level) return;
          var camera = level.gameplayCameraSettings;
          if (camera && camera.position && !seen.has(cameraKey(camera))) {
            seen.add(cameraKey(camera));
            shipped.cameras.push({ position: camera.position, FieldOfView: camera.FieldOfView });
          }
          var scenery = level.environmentSceneName || '';
          if (shipped.sceneries.indexOf(scenery) < 0) shipped.sceneries.push(scenery);
        });
        shipped.cameras.sort(function (a, b) { return a.position[2] < b.position[2] ? 1 : -1; });
        showInspector();
      }).catch(function (error) {
        console.warn('stacksiege editor: the shipped levels could not be read: ' + error);
      });
  }

  // -- Pointer: tap to select or add, drag a unit to move it, drag the sky to look around -----

  var pointer = null;
  function canvasPoint(event) {
    var box = canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
  }
  canvas.addEventListener('pointerdown', function (event) {
    if (pointer) return;
    var at = canvasPoint(event);
    pointer = { id: event.pointerId, start: at, last: at, moved: false,
                hit: view.hit(model, at.x, at.y) };
    canvas.setPointerCapture(event.pointerId);
    canvas.focus({ preventScroll: true });
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', function (event) {
    if (!pointer || event.pointerId !== pointer.id) return;
    var at = canvasPoint(event);
    if (!pointer.moved && Math.hypot(at.x - pointer.start.x, at.y - pointer.start.y) < TAP_SLOP) return;
    pointer.moved = true;
    var hit = pointer.hit;
    if (hit.kind === 'floor' && model.unitAt(hit.tower, hit.floor)) {
      state.drag = { from: hit, x: at.x, y: at.y, moved: true, over: view.hit(model, at.x, at.y) };
    } else {
      view.scrollX -= at.x - pointer.last.x;
      view.scrollY += at.y - pointer.last.y;
    }
    pointer.last = at;
    redraw();
  });
  function endPointer(event, cancelled) {
    if (!pointer || event.pointerId !== pointer.id) return;
    var done = pointer;
    pointer = null;
    var drag = state.drag;
    state.drag = null;
    if (cancelled) {
      redraw();
      return;
    }
    if (!done.moved) {
      tapped(done.hit);
    } else if (drag && drag.over) {
      var over = drag.over;
      if (over.kind === 'floor' && model.moveUnit(drag.from, over)) {
        select({ tower: over.tower, floor: over.floor });
      } else if (over.kind === 'add-floor') {
        var target = { tower: over.tower, floor: model.floors(over.tower).length };
        if (model.moveUnit(drag.from, target))
          select({ tower: over.tower, floor: model.floors(over.tower).length - 1 });
      }
    }
    redraw();
  }
  canvas.addEventListener('pointerup', function (event) { endPointer(event, false); });
  canvas.addEventListener('pointercancel', function (event) { endPointer(event, true); });
  canvas.addEventListener('wheel', function (event) {
    view.scrollX += event.shiftKey ? event.deltaY : event.deltaX;
    view.scrollY -= event.shiftKey ? 0 : event.deltaY;
    redraw();
    event.preventDefault();
  }, { passive: false });

  function tapped(hit) {
    switch (hit.kind) {
      case 'floor':
        select({ tower: hit.tower, floor: hit.floor });
        break;
      case 'add-floor':
        if (model.addFloor(hit.tower))
          select({ tower: hit.tower, floor: model.floors(hit.tower).length - 1 });
        break;
      case 'add-tower':
        if (model.addTower()) select({ tower: model.towerCount() - 1, floor: 0 });
        break;
      case 'tower':
        select({ tower: hit.tower });
        break;
      default:
        select(null);
    }
  }

  // -- Keyboard -------------------------------------------------------------------------------

  function typeDigit(digit) {
    var s = state.selection, held = selectedUnit();
    if (!held) return;
    var health = state.typingFresh ? digit : held.startingHealth * 10 + digit;
    state.typingFresh = false;
    model.setHealth(s.tower, s.floor, health);
  }

  function moveSelection(towerStep, floorStep) {
    var s = state.selection;
    if (!s) {
      select({ tower: 0, floor: 0 });
      return;
    }
    var tower = Math.max(0, Math.min(model.towerCount() - 1, s.tower + towerStep));
    var floors = model.floors(tower).length;
    var floor = s.floor === undefined ? 0 : s.floor + floorStep;
    select({ tower: tower, floor: Math.max(0, Math.min(floors - 1, floor)) });
  }

  document.addEventListener('keydown', function (event) {
    var target = event.target;
    var inField = target && (target.tagName === 'TEXTAREA' || target.tagName === 'SELECT' ||
                             (target.tagName === 'INPUT' && target.id !== 'health'));
    if (inField || document.querySelector('dialog[open]')) return;
    var key = event.key;
    var command = event.ctrlKey || event.metaKey;
    if (command && (key === 'z' || key === 'Z')) {
      if (event.shiftKey) model.redo(); else model.undo();
      showInspector();
      event.preventDefault();
      return;
    }
    if (command && (key === 'y' || key === 'Y')) {
      model.redo();
      showInspector();
      event.preventDefault();
      return;
    }
    if (command || event.altKey || target.id === 'health') return;
    var s = state.selection;
    var handled = true;
    if (/^[0-9]$/.test(key)) {
      typeDigit(Number(key));
    } else if (key === 'Backspace') {
      var held = selectedUnit();
      if (held) {
        state.typingFresh = false;
        model.setHealth(s.tower, s.floor, Math.floor(held.startingHealth / 10));
      }
    } else if (key === 'Delete') {
      if (s && s.floor !== undefined) {
        if (selectedUnit()) model.setUnitType(s.tower, s.floor, 'EMPTY');
        else model.removeFloor(s.tower, s.floor);
      } else if (s && model.removeTower(s.tower)) {
        select(null);
      }
    } else if (key === 'ArrowUp') {
      moveSelection(0, 1);
    } else if (key === 'ArrowDown') {
      moveSelection(0, -1);
    } else if (key === 'ArrowLeft') {
      moveSelection(-1, 0);
    } else if (key === 'ArrowRight') {
      moveSelection(1, 0);
    } else if (key === '+' || key === '=') {
      stepHealth(1);
    } else if (key === '-') {
      stepHealth(-1);
    } else if ((key === 's' || key === 'g') && s && s.floor !== undefined) {
      model.setUnitType(s.tower, s.floor, key === 's' ? 'SOLDIER' : 'GIANT');
    } else if ((key === 'a' || key === 'Insert') && s) {
      if (model.addFloor(s.tower)) select({ tower: s.tower, floor: model.floors(s.tower).length - 1 });
    } else if (key === 'Escape') {
      select(null);
    } else {
      handled = false;
    }
    if (handled) event.preventDefault();
  });

  $('undo').addEventListener('click', function () { model.undo(); showInspector(); });
  $('redo').addEventListener('click', function () { model.redo(); showInspector(); });
  $('new-level').addEventListener('click', function () {
    model.replace(Model.emptyLevel());
    select(null);
  });

  // -- Play-test, share, export, import -------------------------------------------------------

  function pageLink(page, text) {
    return new URL(page + '#level=' + StackSiegeLevelLink.encode(text), location.href).href;
  }

  $('play-test').addEventListener('click', function () {
    saveDraft();
    currentVerdict().then(function () { location.href = pageLink('index.html', levelFileText()); });
  });

  function copyText(text, input, status) {
    var done = function () { status.textContent = 'Copied.'; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, function () {
        input.select();
        status.textContent = document.execCommand('copy') ? 'Copied.' : 'Select the text and copy it.';
      });
    } else {
      input.select();
      status.textContent = document.execCommand('copy') ? 'Copied.' : 'Select the text and copy it.';
    }
  }

  $('share').addEventListener('click', function () {
    currentVerdict().then(function () {
      var text = levelFileText();
      $('share-link').value = pageLink('index.html', text);
      $('edit-link').value = pageLink('editor.html', text);
      $('share-status').textContent = '';
      $('send-link').hidden = !navigator.share;
      $('share-dialog').showModal();
    });
  });
  $('copy-link').addEventListener('click', function () {
    copyText($('share-link').value, $('share-link'), $('share-status'));
  });
  $('send-link').addEventListener('click', function () {
    navigator.share({ title: 'A Stack Siege level', url: $('share-link').value }).catch(function () {});
  });

  $('export').addEventListener('click', function () {
    $('export-status').textContent = 'Checking…';
    $('export-text').value = '';
    $('export-dialog').showModal();
    currentVerdict().then(function (verdict) {
      $('export-text').value = levelFileText();
      $('export-status').textContent = verdict.kind === 'refused'
        ? 'The game refuses this level as it is: ' + verdict.refusal
        : verdict.kind === 'winnable' ? 'With its par of ' + verdict.moves + ' moves.'
        : 'Without a par: ' + verdictText(verdict) + '.';
    });
  });
  $('download').addEventListener('click', function () {
    var blob = new Blob([$('export-text').value], { type: 'application/json' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'level.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  });
  $('copy-text').addEventListener('click', function () {
    copyText($('export-text').value, $('export-text'), $('export-status'));
  });

  var importName = 'level.json';
  $('import').addEventListener('click', function () {
    $('import-refusal').textContent = '';
    $('import-dialog').showModal();
  });
  $('import-file').addEventListener('change', function () {
    var file = this.files && this.files[0];
    if (!file) return;
    file.text().then(function (text) {
      importName = file.name;
      $('import-text').value = text;
      openLevel(text, importName);
    });
  });
  $('import-text').addEventListener('input', function () { importName = 'level.json'; });
  $('import-load').addEventListener('click', function () {
    openLevel($('import-text').value, importName);
  });

  // Opens a level file, or shows the content check's refusal and keeps the draft.
  function openLevel(text, name) {
    $('import-refusal').textContent = 'Checking…';
    return verdicts.judgeOnce(text, name).then(function (verdict) {
      if (verdict.kind === 'refused') {
        $('import-refusal').textContent = verdict.refusal;
        return false;
      }
      $('import-refusal').textContent = '';
      $('import-dialog').close();
      model.replace(Model.fromLevelFile(JSON.parse(text)));
      select(null);
      return true;
    });
  }

  // -- Start: a level in the address, else the kept draft, else a new level -------------------

  function start() {
    var kept = storage && storage.getItem(DRAFT_KEY);
    var level = null;
    if (kept) {
      try {
        level = JSON.parse(kept);
      } catch (e) {
        console.warn('stacksiege editor: the kept draft is not a level file; starting afresh');
      }
    }
    if (level && level.playerTower && Array.isArray(level.playerTower.towerBlocks)) {
      try {
        model.level = Model.fromLevelFile(level);
      } catch (e) {
        console.warn('stacksiege editor: the kept draft cannot be read (' + e + '); starting afresh');
        model.level = Model.emptyLevel();
      }
    }
    var linked = null;
    try {
      linked = StackSiegeLevelLink.fromFragment(location.hash);
    } catch (error) {
      console.error(error.message);
      showLinkRefusal(error.message);
    }
    model.changed();
    select(null);
    if (linked) {
      var text = new TextDecoder().decode(linked);
      verdicts.judgeOnce(text, '#level').then(function (verdict) {
        if (verdict.kind === 'refused') {
          console.error(verdict.refusal);
          showLinkRefusal(verdict.refusal);
          return;
        }
        // The draft it replaces stays one undo away.
        model.replace(Model.fromLevelFile(JSON.parse(text)));
        select(null);
        history.replaceState(null, '', location.pathname + location.search);
      });
    }
  }

  // A link that is not a level: its line stays on the page until the next edit.
  function showLinkRefusal(line) {
    $('import-refusal').textContent = line;
    $('import-text').value = '';
    $('import-dialog').showModal();
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('stacksiege editor: offline use is not available: ' + error);
    });
  }

  // What the browser tests read: the model, the state, and where things are on the page.
  window.stacksiegeEditor = {
    model: model,
    state: state,
    verdictText: function () { return $('verdict-text').textContent; },
    // The centre of a floor, a tower's add button or the add-tower slot, in page pixels.
    pointOf: function (kind, tower, floor) {
      var box = canvas.getBoundingClientRect();
      var rect = kind === 'floor' ? view.floorRect(tower, floor)
        : kind === 'add-floor' ? view.addSlotRect(tower, model.floors(tower).length)
        : kind === 'add-tower' ? view.addTowerRect(model.towerCount())
        : view.plinthRect(tower);
      return { x: box.left + rect.x + rect.w / 2, y: box.top + rect.y + rect.h / 2 };
    },
  };

  resize();
  loadShippedChoices();
  start();
})();
