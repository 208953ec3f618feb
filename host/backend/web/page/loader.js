// The page's side of the game: where the program's stored data lives (IndexedDB, mounted at
// /data and synced after every write), the loading bar, the program's arguments from the
// page's address, and the pixel ratio the canvas renders at.
'use strict';

(function () {
  // Rendering at a phone's full pixel ratio (3 and more) costs more frames than it shows;
  // SDL reads the ratio from the window, so the cap applies to it.
  var MAX_PIXEL_RATIO = 2;
  var realRatio = window.devicePixelRatio || 1;
  try {
    Object.defineProperty(window, 'devicePixelRatio', {
      get: function () { return Math.min(realRatio, MAX_PIXEL_RATIO); },
      configurable: true,
    });
  } catch (e) { /* read-only in this browser: the full ratio is used */ }

  var DATA = '/data';
  var query = new URLSearchParams(window.location.search);
  var args = ['--data-dir', DATA];
  if (query.has('autoplay')) args.push('--autoplay');

  var canvas = document.getElementById('canvas');
  var bar = document.getElementById('loading-bar');
  var message = document.getElementById('message');
  var loading = document.getElementById('loading');

  function showProgress(fraction) {
    bar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  // Stored data: every file closed after writing, renamed, made or removed under /data marks
  // the folder changed; the next frame's end writes it to IndexedDB, one sync at a time.
  var dirty = false;
  var syncing = false;
  var syncWaiters = [];
  function underData(path) { return typeof path === 'string' && (path === DATA || path.indexOf(DATA + '/') === 0); }
  function syncData(done) {
    if (done) syncWaiters.push(done);
    if (syncing || !dirty) {
      if (!syncing) { var w = syncWaiters; syncWaiters = []; w.forEach(function (f) { f(); }); }
      return;
    }
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('pell: cannot store the data folder in the browser: ' + err);
      if (dirty) { syncData(); return; }
      var w = syncWaiters; syncWaiters = []; w.forEach(function (f) { f(err); });
    });
  }

  var Module = window.Module = {
    arguments: args,
    canvas: canvas,
    print: function (text) { console.log(text); },
    // The program logs every level to stderr, each line tagged with its level.
    printErr: function (text) {
      if (/^\[(error|fatal)\]/.test(text) || !/^\[\w+\]/.test(text)) console.error(text);
      else if (/^\[warning\]/.test(text)) console.warn(text);
      else console.log(text);
    },
    preRun: [function () {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('pell-data');
      FS.syncfs(true, function (err) {
        if (err) console.error('pell: cannot read the stored data: ' + err);
        removeRunDependency('pell-data');
      });
      // The program's file calls go through these, so wrapping them sees every change.
      function marking(name, changes) {
        var call = FS[name];
        FS[name] = function () {
          if (changes.apply(null, arguments)) dirty = true;
          return call.apply(this, arguments);
        };
      }
      marking('close', function (stream) { return stream && (stream.flags & 3) !== 0 && underData(stream.path); });
      marking('rename', function (from, to) { return underData(from) || underData(to); });
      marking('unlink', underData);
      marking('rmdir', underData);
      marking('mkdir', underData);
    }],
    postMainLoop: function () {
      window.pellFrames = (window.pellFrames || 0) + 1;
      if (dirty && !syncing) syncData();
    },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the packed assets arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showProgress(Number(m[1]) / Number(m[2]));
    },
    monitorRunDependencies: function () {},
    pellStarted: function () {
      loading.style.display = 'none';
      message.style.display = 'none';
      window.pellStarted = true;
    },
    // For the page's tests and benchmarks: when the first frame was drawn, and how many since.
    pellFirstFrame: function () { window.pellFirstFrameAt = performance.now(); },
    pellVisibilityChanged: function (hidden) { if (hidden) syncData(); },
    pellStopped: function () { syncData(); },
    onAbort: function (what) { message.textContent = 'The game stopped: ' + what; },
  };
  // For the page's tests and tools: write the data folder now, calling back when stored.
  window.pellSyncData = function (done) { dirty = true; syncData(done); };
  window.addEventListener('pagehide', function () { syncData(); });
  // Browsers keep sound off until a gesture; the first tap also gives the canvas the keys.
  canvas.addEventListener('pointerdown', function () { canvas.focus(); }, { once: true });
  if (!window.WebAssembly) message.textContent = 'This browser cannot run the game (no WebAssembly).';
})();
