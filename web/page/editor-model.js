// The level being edited: the level file's own JSON (the draft may hold what the game would
// refuse, such as an empty floor or no enemy tower yet, and the verdict says so), the edits
// that change it, and their undo history.
var StackSiegeLevelModel = (function () {
  'use strict';

  var DEFAULT_CAMERA = { position: [0, 9, -132], FieldOfView: 10 };
  // What a new floor holds: the weakest soldier of its tower's side.
  var NEW_UNIT_HEALTH = 1;
  // Health is a 32-bit number in the game; the editor keeps to what a player can read.
  var MAX_HEALTH = 999999999;
  // The game's own limits on a level (data/ContentLoader.h).
  var MAX_FLOORS = 1000;
  var MAX_ENEMY_TOWERS = 100;
  var HISTORY_LIMIT = 200;

  function clone(value) { return JSON.parse(JSON.stringify(value)); }

  function unit(side, type, health) {
    return { unitSide: side, unitType: type, startingHealth: health };
  }

  function tower(side, units) {
    return { side: side, towerBlocks: units.map(function (held) { return { initialUnitInfo: held }; }) };
  }

  // A level to start from: the player's tower with one soldier and nothing to fight yet.
  function emptyLevel() {
    return {
      playerTower: tower('PLAYER', [unit('PLAYER', 'SOLDIER', NEW_UNIT_HEALTH)]),
      enemyTowers: [],
      gameplayCameraSettings: clone(DEFAULT_CAMERA),
      showPreview: false,
      previewCameraSettings: clone(DEFAULT_CAMERA),
      tutorial: null,
      environmentSceneName: '',
    };
  }

  // A level file the game accepted, in the editor's shape: the members the game fills in when
  // they are missing are written out, and the par is left to the verdict.
  function fromLevelFile(json) {
    var level = emptyLevel();
    level.playerTower = json.playerTower;
    level.enemyTowers = json.enemyTowers || [];
    [level.playerTower].concat(level.enemyTowers).forEach(function (t) {
      t.towerBlocks.forEach(function (block) {
        var held = block.initialUnitInfo;
        if (!held) return;
        held.unitSide = held.unitSide || 'PLAYER';
        held.unitType = held.unitType || 'SOLDIER';
        held.startingHealth = held.startingHealth || 0;
      });
    });
    ['gameplayCameraSettings', 'previewCameraSettings'].forEach(function (name) {
      var given = json[name] || {};
      level[name] = { position: given.position || DEFAULT_CAMERA.position.slice(),
                       FieldOfView: given.FieldOfView === undefined ? DEFAULT_CAMERA.FieldOfView
                                                                    : given.FieldOfView };
    });
    level.showPreview = !!json.showPreview;
    level.tutorial = json.tutorial === undefined ? null : json.tutorial;
    level.environmentSceneName = json.environmentSceneName || '';
    return level;
  }

  // The level file's text, with its par when one is known.
  function toText(level, par) {
    var file = clone(level);
    if (par) file.par = par;
    return JSON.stringify(file, null, 2) + '\n';
  }

  // Towers by index: 0 is the player's, 1 + T enemy tower T.
  function towers(level) { return [level.playerTower].concat(level.enemyTowers); }
  function sideOf(towerIndex) { return towerIndex === 0 ? 'PLAYER' : 'ENEMY'; }

  function clampHealth(value) {
    var number = Math.floor(Number(value));
    if (!isFinite(number) || number < 0) return 0;
    return Math.min(number, MAX_HEALTH);
  }

  // The level with its history. Every edit is a function of the level that may refuse (return
  // false); an accepted one is kept for undo. Edits of one kind on one place in a row (typing a
  // number digit by digit) are one step of the history.
  function Model(level, onChange) {
    this.level = level;
    this.undoStack = [];
    this.redoStack = [];
    this.lastEditKey = null;
    this.revision = 0;
    this.onChange = onChange;
  }

  Model.prototype.apply = function (key, change) {
    var before = JSON.stringify(this.level);
    var next = JSON.parse(before);
    if (change(next) === false) return false;
    var after = JSON.stringify(next);
    if (after === before) return false;
    if (!(key && key === this.lastEditKey)) {
      this.undoStack.push(before);
      if (this.undoStack.length > HISTORY_LIMIT) this.undoStack.shift();
    }
    this.redoStack = [];
    this.lastEditKey = key;
    this.level = next;
    this.changed();
    return true;
  };

  Model.prototype.changed = function () {
    this.revision += 1;
    if (this.onChange) this.onChange(this);
  };

  Model.prototype.undo = function () {
    if (this.undoStack.length === 0) return false;
    this.redoStack.push(JSON.stringify(this.level));
    this.level = JSON.parse(this.undoStack.pop());
    this.lastEditKey = null;
    this.changed();
    return true;
  };

  Model.prototype.redo = function () {
    if (this.redoStack.length === 0) return false;
    this.undoStack.push(JSON.stringify(this.level));
    this.level = JSON.parse(this.redoStack.pop());
    this.lastEditKey = null;
    this.changed();
    return true;
  };

  // Replaces the whole level (an import, a link, a new level) as one undoable step.
  Model.prototype.replace = function (level) {
    return this.apply(null, function (next) {
      Object.keys(next).forEach(function (key) { delete next[key]; });
      Object.assign(next, clone(level));
    });
  };

  Model.prototype.towerCount = function () { return 1 + this.level.enemyTowers.length; };
  Model.prototype.floors = function (towerIndex) {
    var t = towers(this.level)[towerIndex];
    return t ? t.towerBlocks : null;
  };
  Model.prototype.unitAt = function (towerIndex, floor) {
    var blocks = this.floors(towerIndex);
    var block = blocks && blocks[floor];
    return block ? block.initialUnitInfo : null;
  };

  // A floor on top of a tower, holding a new soldier of the tower's side.
  Model.prototype.addFloor = function (towerIndex) {
    return this.apply(null, function (level) {
      var t = towers(level)[towerIndex];
      if (!t || t.towerBlocks.length >= MAX_FLOORS) return false;
      var side = sideOf(towerIndex);
      t.towerBlocks.push({ initialUnitInfo: unit(side, 'SOLDIER', NEW_UNIT_HEALTH) });
    });
  };

  // An enemy tower at the end of the row, with one floor.
  Model.prototype.addTower = function () {
    return this.apply(null, function (level) {
      if (level.enemyTowers.length >= MAX_ENEMY_TOWERS) return false;
      level.enemyTowers.push(tower('ENEMY', [unit('ENEMY', 'SOLDIER', NEW_UNIT_HEALTH)]));
    });
  };

  // Removes a floor; the floors above come down. A tower keeps at least one floor.
  Model.prototype.removeFloor = function (towerIndex, floor) {
    return this.apply(null, function (level) {
      var t = towers(level)[towerIndex];
      if (!t || !t.towerBlocks[floor] || t.towerBlocks.length <= 1) return false;
      t.towerBlocks.splice(floor, 1);
    });
  };

  // Removes an enemy tower; the player's tower always stays.
  Model.prototype.removeTower = function (towerIndex) {
    return this.apply(null, function (level) {
      if (towerIndex < 1 || towerIndex > level.enemyTowers.length) return false;
      level.enemyTowers.splice(towerIndex - 1, 1);
    });
  };

  // Puts a unit of this type on a floor (its side is the tower's), keeping the health of the
  // unit it replaces; 'EMPTY' leaves the floor empty.
  Model.prototype.setUnitType = function (towerIndex, floor, type) {
    return this.apply(null, function (level) {
      var block = (towers(level)[towerIndex] || { towerBlocks: [] }).towerBlocks[floor];
      if (!block) return false;
      if (type === 'EMPTY') {
        block.initialUnitInfo = null;
        return;
      }
      var health = block.initialUnitInfo ? block.initialUnitInfo.startingHealth : NEW_UNIT_HEALTH;
      block.initialUnitInfo = unit(sideOf(towerIndex), type, health);
    });
  };

  Model.prototype.setHealth = function (towerIndex, floor, health) {
    return this.apply('health ' + towerIndex + ' ' + floor, function (level) {
      var block = (towers(level)[towerIndex] || { towerBlocks: [] }).towerBlocks[floor];
      if (!block || !block.initialUnitInfo) return false;
      block.initialUnitInfo.startingHealth = clampHealth(health);
    });
  };

  // Moves the unit of one floor onto another: onto an empty floor it moves, onto a unit the
  // two change places. A unit takes the side of the tower it lands in. `to.floor` equal to the
  // tower's height is a new floor on top; the floor the unit left then goes, unless it was the
  // last of its tower.
  Model.prototype.moveUnit = function (from, to) {
    return this.apply(null, function (level) {
      var all = towers(level);
      var source = all[from.tower], target = all[to.tower];
      if (!source || !target || !source.towerBlocks[from.floor]) return false;
      var moving = source.towerBlocks[from.floor].initialUnitInfo;
      if (!moving) return false;
      if (from.tower === to.tower && from.floor === to.floor) return false;
      var onTop = to.floor === target.towerBlocks.length;
      if (onTop) {
        if (target.towerBlocks.length >= MAX_FLOORS) return false;
        target.towerBlocks.push({ initialUnitInfo: moving });
        if (source.towerBlocks.length > 1 || from.tower === to.tower)
          source.towerBlocks.splice(from.floor, 1);
        else
          source.towerBlocks[from.floor].initialUnitInfo = null;
      } else {
        var block = target.towerBlocks[to.floor];
        if (!block) return false;
        source.towerBlocks[from.floor].initialUnitInfo = block.initialUnitInfo;
        block.initialUnitInfo = moving;
      }
      all.forEach(function (t, index) {
        t.towerBlocks.forEach(function (b) {
          if (b.initialUnitInfo) b.initialUnitInfo.unitSide = sideOf(index);
        });
      });
    });
  };

  Model.prototype.setCamera = function (camera) {
    return this.apply(null, function (level) {
      level.gameplayCameraSettings = clone(camera);
      level.previewCameraSettings = clone(camera);
    });
  };

  Model.prototype.setScenery = function (name) {
    return this.apply(null, function (level) { level.environmentSceneName = name; });
  };

  return {
    Model: Model, emptyLevel: emptyLevel, fromLevelFile: fromLevelFile, toText: toText,
    clampHealth: clampHealth, DEFAULT_CAMERA: DEFAULT_CAMERA,
  };
})();
