// Numbers of every length stay inside the shapes that hold them when the page's canvas draws
// them, as in the window: the road map's level circles at levels 1, 100, 1000 and 99999 and
// the units' health badges of one to six digits, with the shipped templates' sizes and width
// limits. Each holder is drawn alone on the game's canvas between two of its frames.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');

const { PHONE } = require('../lib/browser.js');
const game = require('../lib/game.js');
const { servedGame } = require('../lib/site.js');

const site = servedGame();

function template(name) {
  return JSON.parse(fs.readFileSync(path.join(game.CONTENT, 'templates', name), 'utf8'));
}

function child(node, name) {
  const found = (node.children || []).find((entry) => entry.name === name);
  if (!found) throw new Error(`no child ${name}`);
  return found;
}

function component(node, type) {
  return node.components.find((entry) => entry.type === type);
}

// A holder in logical pixels: its outer outline (a circle, or a polygon with y down) and its
// label's size and width limit.
function roadMapCircle(name) {
  const node = child(child(template('ui_road_map.json'), 'Strip'), name);
  const label = component(child(node, 'Label'), 'TextShape');
  return { name: `road map ${name}`, radius: component(node, 'CircleShape').radius,
           fontSize: label.fontSize, maxWidth: label.maxWidth };
}

function badge(name, pixelsPerUnit) {
  const node = child(child(template('unit_player_soldier.json'), 'badges'), name);
  const label = component(node, 'TextShape');
  const outer = node.components[0];
  const holder = { name: `${name} badge at ${pixelsPerUnit} px`,
                   fontSize: label.fontSize * pixelsPerUnit,
                   maxWidth: label.maxWidth * pixelsPerUnit };
  if (outer.type === 'CircleShape') holder.radius = outer.radius * pixelsPerUnit;
  else holder.points = outer.points.map(([x, y]) => [x * pixelsPerUnit, -y * pixelsPerUnit]);
  return holder;
}

function rows() {
  const list = [];
  for (const level of [1, 100, 1000, 99999]) {
    list.push({ holder: roadMapCircle('Current'), text: String(level) });
    list.push({ holder: roadMapCircle('Next'), text: String(level + 1) });
  }
  for (const scale of [44, 120]) {
    for (const health of ['7', '49']) list.push({ holder: badge('round', scale), text: health });
    for (const health of ['50', '999', '4096', '65536', '999999'])
      list.push({ holder: badge('shield', scale), text: health });
  }
  return list;
}

// In the page: draws every row through the game's own canvas calls and counts, per row, the
// letters' pixels and those of them outside the holder (give or take the antialiased edge).
function measureInPage(cases) {
  /* global StackSiegeCanvas */
  const canvas = document.getElementById('game');
  const ratio = window.devicePixelRatio;
  const at = [270, 480];
  const white = 0xffffffff;
  const blue = 0x285ac8ff;
  const edge = 1.5;
  function distanceToSegment(p, a, b) {
    const dx = b[0] - a[0], dy = b[1] - a[1];
    const t = Math.max(0, Math.min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) /
                                          (dx * dx + dy * dy)));
    return Math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
  }
  function inside(holder, p) {
    if (!holder.points) return Math.hypot(p[0], p[1]) <= holder.radius + edge;
    const points = holder.points;
    let within = false;
    for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
      if (distanceToSegment(p, points[j], points[i]) <= edge) return true;
      if ((points[i][1] > p[1]) !== (points[j][1] > p[1]) &&
          p[0] < (points[j][0] - points[i][0]) * (p[1] - points[i][1]) /
                  (points[j][1] - points[i][1]) + points[i][0]) {
        within = !within;
      }
    }
    return within;
  }
  return cases.map(({ holder, text }) => {
    StackSiegeCanvas.beginFrame(ratio, 0, 0, canvas.width, canvas.height, 0x000000ff);
    if (holder.points) {
      const flat = new Float32Array(holder.points.flatMap(([x, y]) => [at[0] + x, at[1] + y]));
      StackSiegeCanvas.polygon(flat, 0, blue);
    } else {
      StackSiegeCanvas.circle(at[0], at[1], holder.radius, 0, blue);
    }
    StackSiegeCanvas.text(text, at[0], at[1], holder.fontSize, 1, 1, white, holder.maxWidth);
    StackSiegeCanvas.endFrame();
    // Only the box around the holder can hold its letters or a spill from it.
    const half = 140;
    const left = Math.round((at[0] - half) * ratio), top = Math.round((at[1] - half) * ratio);
    const size = Math.round(2 * half * ratio);
    const pixels = canvas.getContext('2d').getImageData(left, top, size, size).data;
    let ink = 0, outside = 0;
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        if (pixels[(y * size + x) * 4] < 110) continue;
        ++ink;
        const p = [(left + x + 0.5) / ratio - at[0], (top + y + 0.5) / ratio - at[1]];
        if (!inside(holder, p)) ++outside;
      }
    }
    return { ink, outside };
  });
}

test('every glyph of a number lies inside its road map circle or badge', async () => {
  const run = await game.openGame(site.browser, PHONE);
  await run.page.goto(site.server.url);
  await game.waitForLog(run, 'ACTION');
  const cases = rows();
  const results = await run.page.evaluate(measureInPage, cases);
  cases.forEach((row, index) => {
    const { ink, outside } = results[index];
    const where = `${row.text} in the ${row.holder.name}`;
    assert.ok(ink > 6, `${where} is drawn`);
    assert.equal(outside, 0, `${where}: pixels outside the shape`);
  });
  await run.close();
});
