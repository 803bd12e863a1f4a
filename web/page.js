// The page's side of the game (runs before the program, after save-store.js): one tab per save
// through the browser's locks, the save read before main, the sound once the player first
// touches the page, the problem message, and the moment of the first frame.
(function () {
  var page = (Module.page = Module.page || {});

  // One plain sentence for the player, with buttons when something can be done about it.
  Module.showProblem = function (text, actions) {
    if (Module.setProblem) Module.setProblem(text, actions);
    else console.warn(text);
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

  Module.preRun = (Module.preRun || []).concat(function () {
    addRunDependency('save');
    var start = function () {
      page.readSave(function () { removeRunDependency('save'); });
    };
    if (!navigator.locks) return start();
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
