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
  };

  // Sound starts with the player's first touch, click or key, as browsers require: a node of the
  // page's audio pulls the game's mixed samples (mono) through idleward_audio_pull.
  var gestures = ['touchend', 'mousedown', 'keydown'];
  Module.openAudioOnGesture = function (sampleRate) {
    var AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return 0;
    var open = function () {
      gestures.forEach(function (kind) { window.removeEventListener(kind, open, true); });
      if (Module.audio) return;
      try {
        var context = new AudioContext({ sampleRate: sampleRate });
        var node = context.createScriptProcessor(1024, 0, 1);
        node.onaudioprocess = function (e) {
          var out = e.outputBuffer.getChannelData(0);
          var at = Module._idleward_audio_pull(out.length);
          if (at) out.set(HEAPF32.subarray(at >> 2, (at >> 2) + out.length));
          else out.fill(0);
          Module.audio.pulled += out.length;
        };
        node.connect(context.destination);
        context.resume();
        Module.audio = { context: context, node: node, pulled: 0 };
      } catch (e) {
        console.warn('no sound: ' + e);
      }
    };
    gestures.forEach(function (kind) { window.addEventListener(kind, open, true); });
    return 1;
  };
  Module.closeAudio = function () {
    if (!Module.audio) return;
    Module.audio.node.disconnect();
    Module.audio.context.close();
    Module.audio = null;
  };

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
