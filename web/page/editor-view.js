// The editor's picture of the level, in the game's look: the sky and its scenery, the player's
// tower on the left and the enemy towers in a row to its right, stone floors with a unit on
// each and its health on a badge. It also says what stands under a point, for the pointer.
var StackSiegeEditorView = (function () {
  'use strict';

  // Sizes in CSS pixels.
  var FLOOR_HEIGHT = 56;
  var TOWER_WIDTH = 78;
  var TOWER_GAP = 30;
  var PLINTH_HEIGHT = 16;
  var ROOF_HEIGHT = 30;
  var ADD_SLOT = 40;
  var MARGIN = 22;
  var GROUND = 64;

  var BLOCK_LOOKS = [
    { face: '#a4abb5', edge: '#6b717a', slit: '#2b2f3a', moss: null },
    { face: '#e2c184', edge: '#a9884e', slit: '#4a3520', moss: null },
    { face: '#8d9a86', edge: '#5a6656', slit: '#262d26', moss: '#5f9a48' },
  ];
  var SIDES = {
    PLAYER: { body: '#2f6fdc', dark: '#1b3f86', light: '#9cc3ff', roof: '#2f6fdc', roofDark: '#1b3f86' },
    ENEMY: { body: '#d23a3a', dark: '#7a1f1f', light: '#f2e6c8', roof: '#d23a3a', roofDark: '#7a1f1f' },
  };
  var SCENERY = {
    '': { sky: ['#7ec8f2', '#e3f4fc'], ground: ['#5dae4a', '#3f8a36'], hills: [] },
    meadow: { sky: ['#7ec8f2', '#e3f4fc'], ground: ['#6aa84f', '#3d8b3d'],
              hills: ['#9fd18b', '#7ab85f'], trees: '#4ea24a' },
    desert: { sky: ['#8fd0f0', '#fff1b8'], ground: ['#e6c27a', '#c8834a'],
              hills: ['#e8c98a', '#dcb877'], trees: '#5a9a4a' },
    snow: { sky: ['#9fc4e6', '#eef4f8'], ground: ['#f4f8fb', '#e2ecf3'],
            hills: ['#e9eef3', '#9fb3c8'], trees: '#2f6b4f' },
    autumn: { sky: ['#8fc1e3', '#f6e7c8'], ground: ['#b5893a', '#8a6428'],
              hills: ['#d9a55b', '#b8763a'], trees: '#d9481f' },
    coast: { sky: ['#6fb8ea', '#dff2fb'], ground: ['#f0d9a0', '#d9b978'],
             hills: ['#2f86c4', '#57b0dd'], trees: '#3f9a4a' },
    dusk: { sky: ['#3b2f6b', '#f59a5c'], ground: ['#4a3b55', '#2e2538'],
            hills: ['#7a4f7d', '#5a3d63'], trees: '#3a2c45' },
    jungle: { sky: ['#7fc7b0', '#e6f5d8'], ground: ['#4f7d2e', '#35591e'],
              hills: ['#3f8f5a', '#2f7a3f'], trees: '#1f7a34' },
    canyon: { sky: ['#f2a65a', '#fde3b0'], ground: ['#d98a4e', '#b86b3a'],
              hills: ['#b8552e', '#cf7f4a'], trees: '#7d8f4a' },
    blossom: { sky: ['#bfe0f5', '#fde8ef'], ground: ['#8cc47a', '#6aa84f'],
               hills: ['#a6cf8e', '#7fb86a'], trees: '#f6a9c4' },
    tundra: { sky: ['#1f3350', '#6a8fa8'], ground: ['#b8b89a', '#8f9078'],
              hills: ['#5f7487', '#9a9c84'], trees: '#c9b370' },
    swamp: { sky: ['#56705a', '#b9c79a'], ground: ['#4a5a32', '#323f22'],
             hills: ['#4f6b4a', '#45603a'], trees: '#3b3326' },
    savanna: { sky: ['#f7c46a', '#fdeec2'], ground: ['#d9b75a', '#b8953e'],
               hills: ['#c9a55a', '#c79a45'], trees: '#6b8a32' },
    ramparts: { sky: ['#9cc6e8', '#eef3f4'], ground: ['#9aa07a', '#7a8060'],
                hills: ['#c9b896', '#82a86a'], trees: '#3e6b3a' },
    night: { sky: ['#0b1330', '#2a3f6e'], ground: ['#25304a', '#161d30'],
             hills: ['#1f2c4d', '#1a2540'], trees: '#1f2a44' },
    alpine: { sky: ['#5aa5e6', '#d8ecfa'], ground: ['#7fbf5a', '#5a9a3e'],
              hills: ['#7a8699', '#5f9a4a'], trees: '#2f6b3a' },
    farm: { sky: ['#86cdf2', '#eaf7fc'], ground: ['#c9a650', '#a98838'],
            hills: ['#7fb85a', '#8aae3e'], trees: '#e6c25a' },
    volcano: { sky: ['#2a1a22', '#7a3a2e'], ground: ['#3a3030', '#241c1c'],
               hills: ['#4a3634', '#3e302e'], trees: '#1f1818' },
  };

  function View(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.width = 0;
    this.height = 0;
    this.scrollX = 0;
    this.scrollY = 0;
  }

  View.prototype.resize = function () {
    var ratio = window.devicePixelRatio || 1;
    var box = this.canvas.getBoundingClientRect();
    this.width = box.width;
    this.height = box.height;
    this.canvas.width = Math.round(box.width * ratio);
    this.canvas.height = Math.round(box.height * ratio);
    this.ratio = ratio;
  };

  // Where things stand, in CSS pixels of the canvas, for a level of `towerCount` towers.
  View.prototype.groundY = function () { return this.height - GROUND + this.scrollY; };
  View.prototype.towerLeft = function (tower) {
    return MARGIN + tower * (TOWER_WIDTH + TOWER_GAP) - this.scrollX;
  };
  View.prototype.floorRect = function (tower, floor) {
    return { x: this.towerLeft(tower), y: this.groundY() - PLINTH_HEIGHT - (floor + 1) * FLOOR_HEIGHT,
             w: TOWER_WIDTH, h: FLOOR_HEIGHT };
  };
  // The button over a tower's roof that adds a floor (and takes a unit dragged onto it).
  View.prototype.addSlotRect = function (tower, floors) {
    var top = this.floorRect(tower, floors - 1).y - ROOF_HEIGHT - 8 - ADD_SLOT;
    return { x: this.towerLeft(tower) + (TOWER_WIDTH - ADD_SLOT) / 2, y: top, w: ADD_SLOT, h: ADD_SLOT };
  };
  View.prototype.addTowerRect = function (towerCount) {
    var left = this.towerLeft(towerCount);
    return { x: left, y: this.groundY() - PLINTH_HEIGHT - FLOOR_HEIGHT, w: TOWER_WIDTH,
             h: FLOOR_HEIGHT + PLINTH_HEIGHT };
  };
  View.prototype.plinthRect = function (tower) {
    return { x: this.towerLeft(tower) - 4, y: this.groundY() - PLINTH_HEIGHT, w: TOWER_WIDTH + 8,
             h: PLINTH_HEIGHT };
  };
  // How far the view may scroll for this level.
  View.prototype.contentSize = function (model) {
    var tallest = 0;
    for (var t = 0; t < model.towerCount(); ++t) tallest = Math.max(tallest, model.floors(t).length);
    return { width: MARGIN * 2 + (model.towerCount() + 1) * (TOWER_WIDTH + TOWER_GAP),
             height: GROUND + PLINTH_HEIGHT + tallest * FLOOR_HEIGHT + ROOF_HEIGHT + ADD_SLOT + 40 };
  };
  View.prototype.clampScroll = function (model) {
    var size = this.contentSize(model);
    this.scrollX = Math.max(0, Math.min(this.scrollX, size.width - this.width));
    this.scrollY = Math.max(0, Math.min(this.scrollY, size.height - this.height));
  };
  // Scrolls so that a floor is in view.
  View.prototype.reveal = function (model, tower, floor) {
    var rect = this.floorRect(tower, floor);
    if (rect.x < 0) this.scrollX += rect.x - MARGIN;
    if (rect.x + rect.w > this.width) this.scrollX += rect.x + rect.w - this.width + MARGIN;
    if (rect.y - ADD_SLOT < 0) this.scrollY -= rect.y - ADD_SLOT - 20;
    if (rect.y + rect.h > this.height) this.scrollY -= rect.y + rect.h - this.height;
    this.clampScroll(model);
  };

  function inside(rect, x, y) {
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
  }

  // What a point of the canvas is over: {kind: 'floor', tower, floor}, {kind: 'add-floor',
  // tower}, {kind: 'add-tower'}, {kind: 'tower', tower} (its plinth or roof) or {kind: 'sky'}.
  View.prototype.hit = function (model, x, y) {
    var count = model.towerCount();
    for (var t = 0; t < count; ++t) {
      var left = this.towerLeft(t);
      if (x < left - TOWER_GAP / 2 || x >= left + TOWER_WIDTH + TOWER_GAP / 2) continue;
      var floors = model.floors(t).length;
      if (inside(this.addSlotRect(t, floors), x, y)) return { kind: 'add-floor', tower: t };
      if (x >= left && x < left + TOWER_WIDTH) {
        var fromGround = this.groundY() - PLINTH_HEIGHT - y;
        var floor = Math.floor(fromGround / FLOOR_HEIGHT);
        if (floor >= 0 && floor < floors) return { kind: 'floor', tower: t, floor: floor };
        if (floor >= floors && fromGround < floors * FLOOR_HEIGHT + ROOF_HEIGHT)
          return { kind: 'tower', tower: t };
      }
      if (inside(this.plinthRect(t), x, y)) return { kind: 'tower', tower: t };
    }
    if (count < 101 && inside(this.addTowerRect(count), x, y)) return { kind: 'add-tower' };
    return { kind: 'sky' };
  };

  // Draws the level. `state`: selection {tower, floor} or {tower}, the drag {from, x, y, over},
  // and the winning line to show as arrows (moves of "player:F" / "enemy:T:F" references).
  View.prototype.draw = function (model, state) {
    var g = this.context;
    g.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
    var scenery = SCENERY[model.level.environmentSceneName] || SCENERY[''];
    this.drawWorld(g, scenery);
    var count = model.towerCount();
    var firstTower = Math.max(0, Math.floor((this.scrollX - MARGIN) / (TOWER_WIDTH + TOWER_GAP)) - 1);
    var lastTower = Math.min(count - 1,
                             Math.ceil((this.scrollX + this.width) / (TOWER_WIDTH + TOWER_GAP)));
    for (var t = firstTower; t <= lastTower; ++t) this.drawTower(g, model, t, state);
    if (count < 101) this.drawAddTower(g, count);
    if (state.line) this.drawLine(g, model, state.line);
    if (state.drag && state.drag.moved) this.drawDrag(g, model, state.drag);
  };

  View.prototype.drawWorld = function (g, scenery) {
    var sky = g.createLinearGradient(0, 0, 0, this.height);
    sky.addColorStop(0, scenery.sky[0]);
    sky.addColorStop(1, scenery.sky[1]);
    g.fillStyle = sky;
    g.fillRect(0, 0, this.width, this.height);
    var ground = this.groundY();
    if (scenery.hills.length) {
      for (var layer = 0; layer < scenery.hills.length; ++layer) {
        g.fillStyle = scenery.hills[layer];
        g.beginPath();
        var shift = (this.scrollX * (0.3 + 0.3 * layer)) % 240;
        for (var x = -240 - shift; x < this.width + 240; x += 240) {
          g.moveTo(x, ground);
          g.quadraticCurveTo(x + 120, ground - 90 + layer * 34, x + 240, ground);
        }
        g.fill();
      }
      g.fillStyle = scenery.trees;
      var offset = (this.scrollX * 0.8) % 170;
      for (var tx = 60 - offset; tx < this.width + 170; tx += 170) {
        g.beginPath();
        g.arc(tx, ground - 22, 14, 0, Math.PI * 2);
        g.fill();
        g.fillRect(tx - 2, ground - 12, 4, 12);
      }
    }
    var soil = g.createLinearGradient(0, ground, 0, ground + GROUND);
    soil.addColorStop(0, scenery.ground[0]);
    soil.addColorStop(1, scenery.ground[1]);
    g.fillStyle = soil;
    g.fillRect(0, ground, this.width, Math.max(GROUND, this.height - ground));
  };

  function roundRect(g, x, y, w, h, r) {
    g.beginPath();
    g.moveTo(x + r, y);
    g.arcTo(x + w, y, x + w, y + h, r);
    g.arcTo(x + w, y + h, x, y + h, r);
    g.arcTo(x, y + h, x, y, r);
    g.arcTo(x, y, x + w, y, r);
    g.closePath();
  }

  View.prototype.drawTower = function (g, model, t, state) {
    var blocks = model.floors(t);
    var side = t === 0 ? 'PLAYER' : 'ENEMY';
    var plinth = this.plinthRect(t);
    g.fillStyle = '#3a3d45';
    g.fillRect(plinth.x, plinth.y, plinth.w, plinth.h);
    g.fillStyle = '#4b4f59';
    g.fillRect(plinth.x, plinth.y, plinth.w, 4);
    var first = Math.max(0, Math.floor((this.groundY() - PLINTH_HEIGHT - this.height) / FLOOR_HEIGHT));
    var last = Math.min(blocks.length - 1,
                        Math.ceil((this.groundY() - PLINTH_HEIGHT) / FLOOR_HEIGHT));
    // The stones first, then what stands on them: a badge reaches over the floor above.
    for (var f = first; f <= last; ++f) {
      var rect = this.floorRect(t, f);
      var look = BLOCK_LOOKS[(t * 7 + f * 3) % BLOCK_LOOKS.length];
      g.fillStyle = look.edge;
      g.fillRect(rect.x, rect.y, rect.w, rect.h);
      g.fillStyle = look.face;
      g.fillRect(rect.x + 3, rect.y + 3, rect.w - 6, rect.h - 6);
      if (look.moss) {
        g.fillStyle = look.moss;
        g.fillRect(rect.x, rect.y, rect.w, 5);
      }
      g.fillStyle = look.slit;
      g.fillRect(rect.x + 8, rect.y + rect.h / 2 - 2, 8, 4);
      g.fillRect(rect.x + rect.w - 16, rect.y + rect.h / 2 - 2, 8, 4);
    }
    this.drawRoof(g, model, t, side);
    var dragged = state.drag && state.drag.moved ? state.drag : null;
    for (var u = first; u <= last; ++u) {
      var place = this.floorRect(t, u);
      var held = blocks[u].initialUnitInfo;
      if (held && !(dragged && dragged.from.tower === t && dragged.from.floor === u))
        drawUnit(g, held, place.x + place.w / 2, place.y + place.h - 4);
      if (dragged && dragged.over && dragged.over.kind === 'floor' && dragged.over.tower === t &&
          dragged.over.floor === u) {
        g.strokeStyle = '#22c55e';
        g.lineWidth = 4;
        g.strokeRect(place.x + 2, place.y + 2, place.w - 4, place.h - 4);
      }
      var selection = state.selection;
      if (selection && selection.tower === t && selection.floor === u) {
        g.strokeStyle = '#ffd23f';
        g.lineWidth = 4;
        g.strokeRect(place.x - 1, place.y - 1, place.w + 2, place.h + 2);
      }
    }
    if (blocks.length > 0) {
      var top = this.floorRect(t, blocks.length - 1);
      if (state.selection && state.selection.tower === t && state.selection.floor === undefined) {
        g.strokeStyle = '#ffd23f';
        g.lineWidth = 3;
        g.strokeRect(top.x - 8, top.y - ROOF_HEIGHT - 2, top.w + 16,
                     this.groundY() - top.y + ROOF_HEIGHT + 2);
      }
      var slot = this.addSlotRect(t, blocks.length);
      var over = state.drag && state.drag.moved && state.drag.over;
      drawAddButton(g, slot, over && over.kind === 'add-floor' && over.tower === t);
    }
  };

  View.prototype.drawRoof = function (g, model, t, side) {
    var blocks = model.floors(t);
    if (blocks.length === 0) return;
    var top = this.floorRect(t, blocks.length - 1);
    var colors = SIDES[side];
    g.fillStyle = colors.roofDark;
    g.fillRect(top.x - 4, top.y - 6, top.w + 8, 6);
    g.fillStyle = colors.roof;
    g.beginPath();
    g.moveTo(top.x - 6, top.y - 6);
    g.lineTo(top.x + top.w / 2, top.y - ROOF_HEIGHT);
    g.lineTo(top.x + top.w + 6, top.y - 6);
    g.closePath();
    g.fill();
    if (side === 'PLAYER') {
      g.fillStyle = '#4a4a4a';
      g.fillRect(top.x + top.w / 2 - 1, top.y - ROOF_HEIGHT - 14, 2, 14);
      g.fillStyle = '#ffd23f';
      g.fillRect(top.x + top.w / 2 + 1, top.y - ROOF_HEIGHT - 14, 12, 7);
    }
  };

  function drawAddButton(g, rect, highlighted) {
    g.fillStyle = highlighted ? '#22c55e' : 'rgba(15, 23, 42, 0.55)';
    g.beginPath();
    g.arc(rect.x + rect.w / 2, rect.y + rect.h / 2, rect.w / 2 - 2, 0, Math.PI * 2);
    g.fill();
    g.fillStyle = '#ffffff';
    g.fillRect(rect.x + rect.w / 2 - 9, rect.y + rect.h / 2 - 2, 18, 4);
    g.fillRect(rect.x + rect.w / 2 - 2, rect.y + rect.h / 2 - 9, 4, 18);
  }

  View.prototype.drawAddTower = function (g, count) {
    var rect = this.addTowerRect(count);
    g.setLineDash([6, 5]);
    g.strokeStyle = 'rgba(15, 23, 42, 0.6)';
    g.lineWidth = 2;
    g.strokeRect(rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2);
    g.setLineDash([]);
    drawAddButton(g, { x: rect.x + rect.w / 2 - ADD_SLOT / 2, y: rect.y + rect.h / 2 - ADD_SLOT / 2 - 4,
                       w: ADD_SLOT, h: ADD_SLOT }, false);
    g.fillStyle = '#0f172a';
    g.font = 'bold 11px "StackSiege Sans", sans-serif';
    g.textAlign = 'center';
    g.fillText('tower', rect.x + rect.w / 2, rect.y + rect.h - 3);
  };

  // A soldier or a giant standing at (x, bottom): the player's blue with a round shield, the
  // enemy's red with a horned helmet, and the health on a badge over the head.
  function drawUnit(g, held, x, bottom) {
    var colors = SIDES[held.unitSide] || SIDES.PLAYER;
    var giant = held.unitType === 'GIANT';
    var scale = giant ? 1.3 : 1;
    var bodyW = 14 * scale * (giant ? 1.25 : 1), bodyH = 14 * scale, head = 5.5 * scale;
    var legs = 5 * scale;
    g.fillStyle = 'rgba(0, 0, 0, 0.33)';
    g.beginPath();
    g.ellipse(x, bottom, bodyW * 0.8, 2.5, 0, 0, Math.PI * 2);
    g.fill();
    g.fillStyle = '#1f2533';
    g.fillRect(x - bodyW / 2 + 1, bottom - legs, bodyW / 2 - 2, legs);
    g.fillRect(x + 1, bottom - legs, bodyW / 2 - 2, legs);
    g.fillStyle = colors.body;
    roundRect(g, x - bodyW / 2, bottom - legs - bodyH, bodyW, bodyH, 3);
    g.fill();
    g.fillStyle = '#f1c27d';
    g.beginPath();
    g.arc(x, bottom - legs - bodyH - head + 1, head, 0, Math.PI * 2);
    g.fill();
    var headY = bottom - legs - bodyH - head + 1;
    if (held.unitSide === 'ENEMY') {
      g.fillStyle = '#8d8d95';
      g.beginPath();
      g.arc(x, headY - 1, head, Math.PI, 0);
      g.fill();
      g.fillStyle = '#f2e6c8';
      g.beginPath();
      g.moveTo(x - head, headY - 2); g.lineTo(x - head - 4, headY - head - 5); g.lineTo(x - head + 3, headY - 3);
      g.moveTo(x + head, headY - 2); g.lineTo(x + head + 4, headY - head - 5); g.lineTo(x + head - 3, headY - 3);
      g.fill();
      drawWeapon(g, giant, x + bodyW / 2 + 2, bottom - legs, bodyH);
    } else {
      drawWeapon(g, giant, x + bodyW / 2 + 2, bottom - legs, bodyH);
      g.fillStyle = colors.dark;
      g.beginPath();
      g.arc(x - bodyW / 2, bottom - legs - bodyH / 2, 5.5 * scale, 0, Math.PI * 2);
      g.fill();
      g.fillStyle = '#f2c230';
      g.beginPath();
      g.arc(x - bodyW / 2, bottom - legs - bodyH / 2, 2 * scale, 0, Math.PI * 2);
      g.fill();
    }
    drawBadge(g, held.startingHealth, x, headY - head - 11, colors);
  }

  // A soldier's sword, or a giant's club, held upright beside the body.
  function drawWeapon(g, giant, x, hand, bodyHeight) {
    if (giant) {
      g.fillStyle = '#7b5a36';
      g.fillRect(x - 1.5, hand - bodyHeight - 8, 3, bodyHeight + 6);
      g.fillStyle = '#6a4a2a';
      g.beginPath();
      g.arc(x, hand - bodyHeight - 9, 4, 0, Math.PI * 2);
      g.fill();
    } else {
      g.fillStyle = '#dcdcdc';
      g.fillRect(x - 1, hand - bodyHeight - 6, 2.5, bodyHeight + 4);
      g.fillStyle = '#8a6a2a';
      g.fillRect(x - 3, hand - 6, 6.5, 2);
    }
  }

  function drawBadge(g, health, x, y, colors) {
    var text = String(health);
    g.font = 'bold 12px "StackSiege Sans", sans-serif';
    var width = Math.max(22, g.measureText(text).width + 10);
    g.fillStyle = '#1f2533';
    g.strokeStyle = '#ffffff';
    g.lineWidth = 2;
    if (health >= 50) {
      g.beginPath();
      g.moveTo(x - width / 2, y - 9);
      g.lineTo(x + width / 2, y - 9);
      g.lineTo(x + width / 2, y + 3);
      g.lineTo(x, y + 11);
      g.lineTo(x - width / 2, y + 3);
      g.closePath();
    } else {
      roundRect(g, x - width / 2, y - 9, width, 18, 9);
    }
    g.fill();
    g.stroke();
    g.fillStyle = '#ffffff';
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.fillText(text, x, y + 0.5);
    g.textBaseline = 'alphabetic';
  }

  // The centre of the floor a line's reference names on the level as it starts; a floor the
  // player's tower gains during play stands where it will be built, over the roof.
  View.prototype.referenceCentre = function (model, reference) {
    var parts = reference.split(':');
    var tower = parts[0] === 'player' ? 0 : 1 + Number(parts[1]);
    var floor = Number(parts[parts.length - 1]) - 1;
    var rect = this.floorRect(tower, floor);
    var floors = model.floors(tower) ? model.floors(tower).length : 0;
    if (floor >= floors) rect.y -= ROOF_HEIGHT;
    return { x: rect.x + rect.w / 2, y: rect.y + rect.h / 2 };
  };

  View.prototype.drawLine = function (g, model, line) {
    var self = this;
    line.forEach(function (move, index) {
      var refs = move.split(' ');
      var from = self.referenceCentre(model, refs[0]);
      var to = self.referenceCentre(model, refs[1]);
      var lift = 36 + 10 * (index % 3);
      // A move within a tower bows out beside it, clear of the badges it passes.
      var mid = Math.abs(to.x - from.x) < 1
        ? { x: from.x + TOWER_WIDTH * 0.75 + 8 * (index % 3), y: (from.y + to.y) / 2 }
        : { x: (from.x + to.x) / 2, y: Math.min(from.y, to.y) - lift };
      g.strokeStyle = '#f97316';
      g.lineWidth = 4;
      g.lineCap = 'round';
      g.beginPath();
      g.moveTo(from.x, from.y);
      g.quadraticCurveTo(mid.x, mid.y, to.x, to.y);
      g.stroke();
      var angle = Math.atan2(to.y - mid.y, to.x - mid.x);
      g.fillStyle = '#f97316';
      g.beginPath();
      g.moveTo(to.x, to.y);
      g.lineTo(to.x - 13 * Math.cos(angle - 0.45), to.y - 13 * Math.sin(angle - 0.45));
      g.lineTo(to.x - 13 * Math.cos(angle + 0.45), to.y - 13 * Math.sin(angle + 0.45));
      g.closePath();
      g.fill();
      var labelX = (from.x + 2 * mid.x + to.x) / 4, labelY = (from.y + 2 * mid.y + to.y) / 4;
      g.fillStyle = '#ffffff';
      g.beginPath();
      g.arc(labelX, labelY, 10, 0, Math.PI * 2);
      g.fill();
      g.strokeStyle = '#f97316';
      g.lineWidth = 2;
      g.stroke();
      g.fillStyle = '#0f172a';
      g.font = 'bold 12px "StackSiege Sans", sans-serif';
      g.textAlign = 'center';
      g.textBaseline = 'middle';
      g.fillText(String(index + 1), labelX, labelY + 0.5);
      g.textBaseline = 'alphabetic';
    });
  };

  View.prototype.drawDrag = function (g, model, drag) {
    var held = model.unitAt(drag.from.tower, drag.from.floor);
    if (!held) return;
    g.globalAlpha = 0.9;
    drawUnit(g, held, drag.x, drag.y - 12);
    g.globalAlpha = 1;
  };

  return { View: View };
})();
