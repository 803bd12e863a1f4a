// The page's side of the game (runs before the program, after save-store.js): one tab per save,
// the save read before main, the sound once the player first touches the page, the problem
// message, and the moment of the first frame.
(function () {
  var page = (Module.page = Module.page || {});

  // One plain sentence for the player, with buttons when something can be done about it.
  Module.showProblem = function (text, actions) {
    if (Module.setProblem) Module.setProblem(text, actions);
    else console.warn(text);
  };

  // The game could not start (the console says why): one sentence and a button to try again.
  Module.cannotStart = function () {
    Module.showProblem('The game could not start. Try again, or reload the page later.',
                       [{ label: 'Try again', run: function () { location.reload(); } }]);
  };

  // The picture was lost: the program keeps the save at once and stops its frames.
  Module.onContextLost = function () {
    page.contextLost = true;
    if (page.started) Module.ccall('idleward_context_lost', null, [], []);
  };

  Module.onFirstFrame = function () {
    page.firstFrameMs = performance.now();
    if (Module.firstFrameShown) Module.firstFrameShown(page.firstFrameMs);
  };

  // Called by the program once the game runs: the banner learns what the save's copy is up to.
  Module.onGameStarted = function () {
    page.started = true;
    page.reportTrouble();
    page.copyJournal();
  };

  // Sound starts with the player's first touch, click or key, as browsers require. An audio
  // worklet plays the game's mixed samples (mono), which the page pulls through
  // idleward_audio_pull and sends it a little ahead of time; where worklets are missing (a page
  // that is not served securely) a script processor pulls them instead. Paused while hidden.
  var gestures = ['touchend', 'mousedown', 'keydown'];
  var AHEAD_S = 0.12, CHUNK = 1024;
  var worklet =
    'class Feed extends AudioWorkletProcessor {' +
    '  constructor() { super(); this.queue = []; this.at = 0; this.port.onmessage = (e) => this.queue.push(e.data); }' +
    '  process(inputs, outputs) {' +
    '    const out = outputs[0][0]; let i = 0;' +
    '    while (i < out.length && this.queue.length) {' +
    '      const chunk = this.queue[0], n = Math.min(out.length - i, chunk.length - this.at);' +
    '      out.set(chunk.subarray(this.at, this.at + n), i); i += n; this.at += n;' +
    '      if (this.at === chunk.length) { this.queue.shift(); this.at = 0; }' +
    '    }' +
    '    out.fill(0, i); return true;' +
    '  }' +
    '}' +
    'registerProcessor("idleward-feed", Feed);';

  function pull(count) {
    var at = Module._idleward_audio_pull(count);
    var samples = new Float32Array(count);
    if (at) samples.set(HEAPF32.subarray(at >> 2, (at >> 2) + count));
    Module.audio.pulled += count;
    return samples;
  }

  function startWorklet(context) {
    var url = URL.createObjectURL(new Blob([worklet], { type: 'text/javascript' }));
    return context.audioWorklet.addModule(url).then(function () {
      var node = new AudioWorkletNode(context, 'idleward-feed', { numberOfInputs: 0, outputChannelCount: [1] });
      node.connect(context.destination);
      var sent = 0;
      // Keeps the worklet's queue AHEAD_S ahead of what it plays.
      var feed = function () {
        if (!Module.audio || context.state !== 'running') return;
        var ahead = Math.ceil(AHEAD_S * context.sampleRate);
        var want = Math.ceil(context.currentTime * context.sampleRate) + ahead - sent;
        // After a stall the worklet has played silence meanwhile: what was missed is skipped,
        // so the sound never lags behind the game by more than AHEAD_S.
        if (want > 2 * ahead) {
          sent += want - ahead;
          want = ahead;
        }
        while (want > 0) {
          var chunk = pull(CHUNK);
          node.port.postMessage(chunk, [chunk.buffer]);
          sent += CHUNK;
          want -= CHUNK;
        }
      };
      Module.audio.node = node;
      Module.audio.timer = setInterval(feed, 20);
      feed();
    });
  }

  function startScriptProcessor(context) {
    var node = context.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = function (e) { e.outputBuffer.getChannelData(0).set(pull(e.outputBuffer.length)); };
    node.connect(context.destination);
    Module.audio.node = node;
  }

  Module.openAudioOnGesture = function (sampleRate) {
    var AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return 0;
    var open = function () {
      gestures.forEach(function (kind) { window.removeEventListener(kind, open, true); });
      if (Module.audio) return;
      try {
        var context = new AudioContext({ sampleRate: sampleRate });
        Module.audio = { context: context, node: null, pulled: 0, timer: 0 };
        if (context.audioWorklet && window.AudioWorkletNode) {
          startWorklet(context).catch(function (e) { console.warn('no sound: ' + e); });
        } else {
          startScriptProcessor(context);
        }
        if (!document.hidden) context.resume();
      } catch (e) {
        console.warn('no sound: ' + e);
      }
    };
    gestures.forEach(function (kind) { window.addEventListener(kind, open, true); });
    return 1;
  };
  Module.closeAudio = function () {
    if (!Module.audio) return;
    clearInterval(Module.audio.timer);
    if (Module.audio.node) Module.audio.node.disconnect();
    Module.audio.context.close();
    Module.audio = null;
  };
  document.addEventListener('visibilitychange', function () {
    if (!Module.audio) return;
    if (document.hidden) Module.audio.context.suspend();
    else Module.audio.context.resume();
  });

  // One tab per save. Where the browser has locks (secure pages), one held for as long as the
  // page lives. Elsewhere (a page served over plain http on a network address) a claim in the
  // page's local storage that the playing tab renews every second: a tab that finds a fresh claim
  // of another does not start, and a tab that finds its claim gone or taken (it was hidden long
  // enough for another tab to start, which may have played and closed since) stops writing and
  // asks for a reload, so that it never writes its older state over the other tab's.
  var CLAIM = 'idleward.tab', BEAT_MS = 1000, STALE_MS = 5000, SETTLE_MS = 200;
  var me = Date.now().toString(36) + Math.random().toString(36).slice(2);

  function otherTab() {
    page.otherTab = true;
    Module.showProblem('The game is already open in another tab. Close it there to play here.');
  }
  function readClaim() {
    try {
      return JSON.parse(localStorage.getItem(CLAIM));
    } catch (e) {
      return null;
    }
  }
  function othersFresh(claim) {
    return !!claim && claim.id !== me && Date.now() - claim.at < STALE_MS;
  }
  function beat() {
    localStorage.setItem(CLAIM, JSON.stringify({ id: me, at: Date.now() }));
  }
  function claimByHeartbeat(ready) {
    try {
      if (othersFresh(readClaim())) return otherTab();
      beat();
    } catch (e) {
      return Module.showProblem('This browser cannot keep the game to one tab here. Open the game over https.');
    }
    // Two tabs that claimed at once: the later claim wins, the other finds it taken.
    setTimeout(function () {
      var claim = readClaim();
      if (!claim || claim.id !== me) return otherTab();
      page.ownsSave = function () {
        if (page.lostTab) return false;
        var now = readClaim();
        if (!now || now.id !== me) {
          page.lostTab = true;
          Module.showProblem('The game was played in another tab meanwhile. Reload to go on from there.',
                             [{ label: 'Reload', run: function () { location.reload(); } }]);
          return false;
        }
        try {
          beat();
        } catch (e) {}
        return true;
      };
      setInterval(page.ownsSave, BEAT_MS);
      var release = function () {
        var claim = readClaim();
        if (claim && claim.id === me) localStorage.removeItem(CLAIM);
      };
      window.addEventListener('pagehide', release);
      ready();
    }, SETTLE_MS);
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    addRunDependency('save');
    var start = function () {
      page.readSave(function () { removeRunDependency('save'); });
    };
    if (!navigator.locks) return claimByHeartbeat(start);
    // Held for as long as the page lives; a second tab finds it taken and does not start.
    navigator.locks.request('idleward-save', { ifAvailable: true }, function (lock) {
      if (!lock) {
        page.otherTab = true;
        Module.showProblem('The game is already open in another tab. Close it there to play here.');
        return;
      }
      start();
      return new Promise(function () {});
    });
  });
})();
