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

  function push(kind, id, touch, x, y) {
    queue.push([kind, id, touch, x, y]);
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
    document.addEventListener('visibilitychange', function () {
      push(document.hidden ? HIDDEN : SHOWN, 0, 0, 0, 0);
    });
  }

  return {
    nextEvent: function (at) {
      install();
      var event = queue.shift() || [0, 0, 0, 0, 0];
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
      var canvas = Module.canvas;
      HEAPF64[at] = canvas.clientWidth;
      HEAPF64[at + 1] = canvas.clientHeight;
      HEAPF64[at + 2] = window.devicePixelRatio || 1;
    },
    fitCanvas: function (at) {
      var canvas = Module.canvas;
      var ratio = window.devicePixelRatio || 1;
      var width = canvas.clientWidth, height = canvas.clientHeight;
      var pixelsWide = Math.max(1, Math.round(width * ratio));
      var pixelsHigh = Math.max(1, Math.round(height * ratio));
      if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
      if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
      HEAPF64[at] = width;
      HEAPF64[at + 1] = height;
      HEAPF64[at + 2] = ratio;
      var safe = safeInsets();
      HEAPF64[at + 3] = safe.left;
      HEAPF64[at + 4] = safe.top;
      HEAPF64[at + 5] = safe.right;
      HEAPF64[at + 6] = safe.bottom;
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

  function css(color) {
    return 'rgba(' + (color >>> 24) + ',' + ((color >>> 16) & 255) + ',' + ((color >>> 8) & 255) +
           ',' + (color & 255) / 255 + ')';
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

  return {
    beginFrame: function (scale, left, top, width, height, clear) {
      drawStart = performance.now();
      context = context || Module.canvas.getContext('2d');
      context.setTransform(1, 0, 0, 1, 0, 0);
      // The world is drawn to every edge of the canvas, around the layout centred in it.
      context.save();
      context.fillStyle = css(clear);
      context.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
      context.setTransform(scale, 0, 0, scale, left, top);
      context.lineJoin = 'round';
    },
    endFrame: function () {
      context.restore();
      if (Module.onFrameDrawn) Module.onFrameDrawn(performance.now() - drawStart);
    },
    rect: function (cx, cy, width, height, radius, outline, top, bottom) {
      if (!(width > 0 && height > 0)) return;
      var left = cx - width / 2, upper = cy - height / 2;
      var half = Math.min(width, height) / 2;
      radius = Math.min(Math.max(radius, 0), half);
      if (top === bottom) {
        context.fillStyle = css(top);
      } else {
        var gradient = context.createLinearGradient(0, upper, 0, upper + height);
        gradient.addColorStop(0, css(top));
        gradient.addColorStop(1, css(bottom));
        context.fillStyle = gradient;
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
    },
    circle: function (cx, cy, radius, outline, color) {
      if (!(radius > 0)) return;
      context.fillStyle = css(color);
      context.beginPath();
      context.arc(cx, cy, radius, 0, 2 * Math.PI);
      if (outline > 0 && outline < radius) {
        context.moveTo(cx + radius - outline, cy);
        context.arc(cx, cy, radius - outline, 0, 2 * Math.PI);
        context.fill('evenodd');
      } else {
        context.fill();
      }
    },
    polygon: function (points, outline, color) {
      context.beginPath();
      context.moveTo(points[0], points[1]);
      for (var i = 2; i + 1 < points.length; i += 2) context.lineTo(points[i], points[i + 1]);
      context.closePath();
      if (outline > 0) {
        // Centred on the edges with round joints, as the window draws it.
        context.strokeStyle = css(color);
        context.lineWidth = outline;
        context.stroke();
      } else {
        context.fillStyle = css(color);
        context.fill();
      }
    },
    text: function (text, x, y, size, bold, align, color, maxWidth) {
      var pixels = Math.round(Math.min(size, 400));
      var face = bold ? 'bold ' : '';
      context.font = face + pixels + 'px "StackSiege Sans"';
      var lines = text.split('\n');
      var widest = 0;
      for (var w = 0; w < lines.length; ++w)
        widest = Math.max(widest, context.measureText(lines[w]).width);
      if (maxWidth > 0 && widest > maxWidth) {
        // A line too wide for its badge is set again in a smaller size, as the window does;
        // what rounding leaves over is squeezed by fillText's own limit below.
        pixels = Math.max(1, Math.floor(pixels * maxWidth / widest));
        context.font = face + pixels + 'px "StackSiege Sans"';
      }
      context.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
      context.textBaseline = 'alphabetic';
      context.fillStyle = css(color);
      var metrics = context.measureText('Hg');
      var ascent = metrics.fontBoundingBoxAscent || pixels * 0.928;
      var descent = metrics.fontBoundingBoxDescent || pixels * 0.236;
      var lineSkip = ascent + descent;
      // The block of lines is centred on the point, as the window's text textures are.
      var baseline = y - lines.length * lineSkip / 2 + ascent;
      for (var i = 0; i < lines.length; ++i) {
        if (maxWidth > 0)
          context.fillText(lines[i], x, baseline + i * lineSkip, maxWidth);
        else
          context.fillText(lines[i], x, baseline + i * lineSkip);
      }
    },
  };
})();
