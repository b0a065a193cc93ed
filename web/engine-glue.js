// The game's side of the page, in the module's scope: drawing on the canvas, the queue of
// pointer and visibility events, the waits that give the browser its turn, screenshots and the
// end of a run. The page (page/app.js) supplies Module.canvas and the Module.on... hooks.

var StackSiegePage = (function () {
  // Event kinds, as the engine's QueuedEvent::Kind numbers them.
  var DOWN = 1, MOVE = 2, UP = 3, HIDDEN = 4, SHOWN = 5;
  var queue = [];
  // Set while the game's turns run: a hidden page gets no animation frames, so hiding it
  // runs a turn at once.
  var hiddenTurn = null;
  var installed = false;
  // An invisible element padded by the device's safe-area insets (a notch, a home bar), read
  // back in CSS pixels; all 0 where the device keeps no edges.
  var safeProbe = null;
  function safeInsets() {
    if (!safeProbe) {
      safeProbe = document.createElement('div');
      safeProbe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
        'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(safeProbe);
    }
    var style = getComputedStyle(safeProbe);
    return { left: parseFloat(style.paddingLeft) || 0, top: parseFloat(style.paddingTop) || 0,
             right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0 };
  }

  // Where the game reads how many events wait (a word of its memory, 0 until it says where),
  // so that a frame with none makes no call to ask.
  var countAt = 0;
  function counted() {
    if (countAt) HEAP32[countAt >> 2] = queue.length;
  }

  // The canvas's size in CSS pixels, the pixel ratio and the safe insets as last read, or null
  // once the window or the canvas has changed size: reading them forces the page's layout and
  // style, which a frame at rest has no need to pay for.
  var layout = null;
  function readLayout() {
    install();
    if (!layout) {
      var canvas = Module.canvas;
      layout = { width: canvas.clientWidth, height: canvas.clientHeight,
                 ratio: window.devicePixelRatio || 1, safe: safeInsets() };
    }
    return layout;
  }
  function layoutChanged() { layout = null; }

  function push(kind, id, touch, x, y) {
    queue.push([kind, id, touch, x, y]);
    counted();
    if (kind === HIDDEN && hiddenTurn) hiddenTurn();
  }

  function pointer(kind, event) {
    var canvas = Module.canvas;
    var box = canvas.getBoundingClientRect();
    push(kind, event.pointerId, event.pointerType === 'mouse' ? 0 : 1,
         event.clientX - box.left, event.clientY - box.top);
  }

  // A browser keeps the game's audio context (Emscripten's OpenAL) suspended until the
  // player's first gesture; every touch or click until then resumes it.
  function resumeSound() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended')
        context.audioCtx.resume();
    }
  }

  function install() {
    if (installed) return;
    installed = true;
    var canvas = Module.canvas;
    canvas.addEventListener('pointerdown', function (event) {
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      event.preventDefault();
      // Moves and the release keep coming to the canvas when the finger leaves it.
      if (canvas.setPointerCapture) {
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* already gone */ }
      }
      resumeSound();
      pointer(DOWN, event);
    });
    canvas.addEventListener('pointermove', function (event) { pointer(MOVE, event); });
    canvas.addEventListener('pointerup', function (event) {
      // A touch counts as a gesture only once it ends.
      resumeSound();
      pointer(UP, event);
    });
    canvas.addEventListener('pointercancel', function (event) { pointer(UP, event); });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    // A new viewport, orientation or zoom (which changes the pixel ratio) comes with a resize
    // before the next animation frame; the observer catches the canvas changing on its own.
    window.addEventListener('resize', layoutChanged);
    window.addEventListener('orientationchange', layoutChanged);
    if (typeof ResizeObserver === 'function') new ResizeObserver(layoutChanged).observe(canvas);
    document.addEventListener('visibilitychange', function () {
      push(document.hidden ? HIDDEN : SHOWN, 0, 0, 0, 0);
    });
  }

  return {
    countEventsAt: function (at) {
      install();
      countAt = at;
      counted();
    },
    nextEvent: function (at) {
      install();
      var event = queue.shift() || [0, 0, 0, 0, 0];
      counted();
      for (var i = 0; i < 5; ++i) HEAPF64[at + i] = event[i];
    },
    // Runs the game's turns: one from every animation frame, and one at once when the page
    // is hidden, since a hidden page gets no animation frames and the game must still hear
    // of it. After each turn the page copies what the game saved (Module.onTurn). The turns
    // stop once the game answers that it is over.
    runTurns: function () {
      install();
      var over = false;
      function turn() {
        if (over) return false;
        var start = performance.now();
        var more = 0;
        try {
          more = Module._ss_page_turn();
        } catch (error) {
          // The game's exit at the end of its last turn.
          if (!(error instanceof ExitStatus) && error !== 'unwind') throw error;
        }
        if (Module.onTurnDone) Module.onTurnDone(performance.now() - start);
        if (!more) {
          over = true;
          return false;
        }
        if (Module.onTurn) Module.onTurn();
        return true;
      }
      function animationFrame() {
        if (turn()) requestAnimationFrame(animationFrame);
      }
      hiddenTurn = function () { setTimeout(turn, 0); };
      requestAnimationFrame(animationFrame);
    },
    canvasSize: function (at) {
      var now = readLayout();
      HEAPF64[at] = now.width;
      HEAPF64[at + 1] = now.height;
      HEAPF64[at + 2] = now.ratio;
    },
    fitCanvas: function (at) {
      var canvas = Module.canvas;
      var now = readLayout();
      var pixelsWide = Math.max(1, Math.round(now.width * now.ratio));
      var pixelsHigh = Math.max(1, Math.round(now.height * now.ratio));
      if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
      if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
      HEAPF64[at] = now.width;
      HEAPF64[at + 1] = now.height;
      HEAPF64[at + 2] = now.ratio;
      HEAPF64[at + 3] = now.safe.left;
      HEAPF64[at + 4] = now.safe.top;
      HEAPF64[at + 5] = now.safe.right;
      HEAPF64[at + 6] = now.safe.bottom;
    },
    vibrate: function (pattern) {
      // Nothing where the browser or the device has no vibration, nor before the player has
      // touched the page (a scripted run): the browser refuses it then, with a warning.
      var activation = navigator.userActivation;
      if (activation && !activation.hasBeenActive) return;
      if (typeof navigator.vibrate === 'function') {
        try { navigator.vibrate(pattern); } catch (e) { /* refused by the browser */ }
      }
    },
    keepScreenshot: function (name) {
      Module.screenshots[name] = Module.canvas.toDataURL('image/png');
    },
    reportExit: function (status, line) {
      if (Module.onGameExit) Module.onGameExit(status, line);
    },
    // Called by the game after every save of its settings, which the page copies to
    // localStorage; the page answers with Module._stacksiege_storage_kept or _refused.
    settingsSaved: function () {
      if (Module.onSettingsSaved) Module.onSettingsSaved();
    },
  };
})();

var StackSiegeCanvas = (function () {
  var context = null;
  var drawStart = 0;
  // What the context was last set to within the frame, so that a style the next shape shares
  // is not parsed again: the fill's and the stroke's colour (0xRRGGBBAA, null after a
  // gradient or at a frame's start), the line width, the font and the alignment.
  var fill = null, stroke = null, lineWidth = null, font = null, align = null;
  // CSS colours by their 0xRRGGBBAA, line widths by font and text, and the font's ascent and
  // descent: the same few of each come back in every frame. Each is emptied when it grows
  // past a bound no frame needs.
  var CACHE_BOUND = 4096;
  var colors = new Map(), widths = new Map(), metricsByFont = new Map();
  // The game's texts by id (see paint), each with its lines.
  var texts = [];
  // A face that arrives late (or a fallback replaced) measures differently.
  if (typeof document !== 'undefined' && document.fonts && document.fonts.addEventListener) {
    document.fonts.addEventListener('loadingdone', function () {
      widths.clear();
      metricsByFont.clear();
    });
  }

  function css(color) {
    var text = colors.get(color);
    if (text === undefined) {
      if (colors.size >= CACHE_BOUND) colors.clear();
      text = 'rgba(' + (color >>> 24) + ',' + ((color >>> 16) & 255) + ',' +
             ((color >>> 8) & 255) + ',' + (color & 255) / 255 + ')';
      colors.set(color, text);
    }
    return text;
  }

  function setFill(color) {
    if (fill === color) return;
    context.fillStyle = css(color);
    fill = color;
  }

  function setFont(text) {
    if (font === text) return;
    context.font = text;
    font = text;
  }

  function lineWidthOf(line) {
    var key = font + '\n' + line;
    var width = widths.get(key);
    if (width === undefined) {
      if (widths.size >= CACHE_BOUND) widths.clear();
      width = context.measureText(line).width;
      widths.set(key, width);
    }
    return width;
  }

  function fontMetrics(pixels) {
    var metrics = metricsByFont.get(font);
    if (metrics === undefined) {
      if (metricsByFont.size >= CACHE_BOUND) metricsByFont.clear();
      var measured = context.measureText('Hg');
      metrics = { ascent: measured.fontBoundingBoxAscent || pixels * 0.928,
                  descent: measured.fontBoundingBoxDescent || pixels * 0.236 };
      metricsByFont.set(font, metrics);
    }
    return metrics;
  }

  function roundedPath(left, top, width, height, radius) {
    if (radius <= 0) {
      context.rect(left, top, width, height);
      return;
    }
    var right = left + width, bottom = top + height;
    context.moveTo(left + radius, top);
    context.arcTo(right, top, right, bottom, radius);
    context.arcTo(right, bottom, left, bottom, radius);
    context.arcTo(left, bottom, left, top, radius);
    context.arcTo(left, top, right, top, radius);
    context.closePath();
  }

  function beginFrame(scale, left, top, width, height, clear) {
    drawStart = performance.now();
    context = context || Module.canvas.getContext('2d');
    context.setTransform(1, 0, 0, 1, 0, 0);
    // The world is drawn to every edge of the canvas, around the layout centred in it.
    context.save();
    fill = stroke = lineWidth = font = align = null;
    setFill(clear);
    context.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
    context.setTransform(scale, 0, 0, scale, left, top);
    context.lineJoin = 'round';
    context.textBaseline = 'alphabetic';
  }

  function endFrame() {
    context.restore();
    fill = stroke = lineWidth = font = align = null;
    if (Module.onFrameDrawn) Module.onFrameDrawn(performance.now() - drawStart);
  }

  function rect(cx, cy, width, height, radius, outline, top, bottom) {
    if (!(width > 0 && height > 0)) return;
    var left = cx - width / 2, upper = cy - height / 2;
    var half = Math.min(width, height) / 2;
    radius = Math.min(Math.max(radius, 0), half);
    if (top === bottom) {
      setFill(top);
    } else {
      var gradient = context.createLinearGradient(0, upper, 0, upper + height);
      gradient.addColorStop(0, css(top));
      gradient.addColorStop(1, css(bottom));
      context.fillStyle = gradient;
      fill = null;
    }
    context.beginPath();
    roundedPath(left, upper, width, height, radius);
    // An outline lies inside the shape; one as wide as the shape fills it.
    if (outline > 0 && outline < half) {
      roundedPath(left + outline, upper + outline, width - 2 * outline, height - 2 * outline,
                  Math.max(radius - outline, 0));
      context.fill('evenodd');
    } else {
      context.fill();
    }
  }

  function circle(cx, cy, radius, outline, color) {
    if (!(radius > 0)) return;
    setFill(color);
    context.beginPath();
    context.arc(cx, cy, radius, 0, 2 * Math.PI);
    if (outline > 0 && outline < radius) {
      context.moveTo(cx + radius - outline, cy);
      context.arc(cx, cy, radius - outline, 0, 2 * Math.PI);
      context.fill('evenodd');
    } else {
      context.fill();
    }
  }

  // `points` holds x and y of each corner in turn, `count` of them from `at`.
  function polygon(points, outline, color, at, count) {
    at = at || 0;
    var end = at + 2 * (count === undefined ? points.length / 2 : count);
    context.beginPath();
    context.moveTo(points[at], points[at + 1]);
    for (var i = at + 2; i + 1 < end; i += 2) context.lineTo(points[i], points[i + 1]);
    context.closePath();
    if (outline > 0) {
      // Centred on the edges with round joints, as the window draws it.
      if (stroke !== color) {
        context.strokeStyle = css(color);
        stroke = color;
      }
      if (lineWidth !== outline) {
        context.lineWidth = outline;
        lineWidth = outline;
      }
      context.stroke();
    } else {
      setFill(color);
      context.fill();
    }
  }

  function textLines(text, lines, x, y, size, bold, alignCode, color, maxWidth) {
    var pixels = Math.round(Math.min(size, 400));
    var face = bold ? 'bold ' : '';
    setFont(face + pixels + 'px "StackSiege Sans"');
    var widest = 0;
    for (var w = 0; w < lines.length; ++w) widest = Math.max(widest, lineWidthOf(lines[w]));
    if (maxWidth > 0 && widest > maxWidth) {
      // A line too wide for its badge is set again in a smaller size, as the window does;
      // what rounding leaves over is squeezed by fillText's own limit below.
      pixels = Math.max(1, Math.floor(pixels * maxWidth / widest));
      setFont(face + pixels + 'px "StackSiege Sans"');
    }
    var textAlign = alignCode === 0 ? 'left' : alignCode === 2 ? 'right' : 'center';
    if (align !== textAlign) {
      context.textAlign = textAlign;
      align = textAlign;
    }
    setFill(color);
    var metrics = fontMetrics(pixels);
    var lineSkip = metrics.ascent + metrics.descent;
    // The block of lines is centred on the point, as the window's text textures are.
    var baseline = y - lines.length * lineSkip / 2 + metrics.ascent;
    for (var i = 0; i < lines.length; ++i) {
      if (maxWidth > 0)
        context.fillText(lines[i], x, baseline + i * lineSkip, maxWidth);
      else
        context.fillText(lines[i], x, baseline + i * lineSkip);
    }
  }

  function text(value, x, y, size, bold, alignCode, color, maxWidth) {
    textLines(value, value.split('\n'), x, y, size, bold, alignCode, color, maxWidth);
  }

  // Shape kinds in the game's command list (src/engine/web/CanvasPainter.cpp).
  var RECT = 0, CIRCLE = 1, POLYGON = 2, TEXT = 3;

  return {
    beginFrame: beginFrame,
    endFrame: endFrame,
    rect: rect,
    circle: circle,
    polygon: polygon,
    text: text,
    // A text the game's commands name by `id` from now on (UTF-8 at `at`, `length` bytes).
    defineText: function (id, at, length) {
      var value = UTF8ToString(at, length);
      texts[id] = { value: value, lines: value.split('\n') };
    },
    forgetTexts: function () { texts = []; },
    // A whole frame in one call: the layout's placement and the clear colour, then `words`
    // 32-bit words of commands from `at` (a word index), each its kind and then its numbers,
    // colours as 0xRRGGBBAA.
    paint: function (scale, left, top, width, height, clear, at, words) {
      beginFrame(scale, left, top, width, height, clear >>> 0);
      var f32 = HEAPF32, u32 = HEAPU32;
      var end = at + words;
      while (at < end) {
        switch (u32[at]) {
          case RECT:
            rect(f32[at + 1], f32[at + 2], f32[at + 3], f32[at + 4], f32[at + 5], f32[at + 6],
                 u32[at + 7], u32[at + 8]);
            at += 9;
            break;
          case CIRCLE:
            circle(f32[at + 1], f32[at + 2], f32[at + 3], f32[at + 4], u32[at + 5]);
            at += 6;
            break;
          case POLYGON: {
            var count = u32[at + 1];
            polygon(f32, f32[at + 2], u32[at + 3], at + 4, count);
            at += 4 + 2 * count;
            break;
          }
          case TEXT: {
            var shown = texts[u32[at + 1]];
            textLines(shown.value, shown.lines, f32[at + 2], f32[at + 3], f32[at + 4],
                      u32[at + 5], u32[at + 6], u32[at + 7], f32[at + 8]);
            at += 9;
            break;
          }
          default:
            throw new Error('stacksiege: unknown drawing command ' + u32[at]);
        }
      }
      endFrame();
    },
  };
})();
