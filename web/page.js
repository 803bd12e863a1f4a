// The page's side of the game (runs before the program): one tab per save through the browser's
// locks, the save folder /save kept in IndexedDB (read before main, copied back on request),
// the sound once the player first touches the page, the problem message, and the moment of the
// first frame.
(function () {
  var page = (Module.page = Module.page || {});
  page.syncs = 0;
  page.syncing = false;
  page.syncAgain = false;

  Module.showProblem = function (text) {
    if (Module.setProblem) Module.setProblem(text);
    else console.warn(text);
  };

  Module.onFirstFrame = function () {
    page.firstFrameMs = performance.now();
    if (Module.firstFrameShown) Module.firstFrameShown(page.firstFrameMs);
  };

  // Copies the save folder to IndexedDB; a request while a copy runs makes one more copy after it,
  // so the last state always reaches the database.
  Module.syncSave = function () {
    if (!page.mounted) return;
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) console.warn('the save could not be kept: ' + err);
      else page.syncs++;
      if (page.syncAgain) {
        page.syncAgain = false;
        Module.syncSave();
      }
    });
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

  function mountSave() {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, function (err) {
      if (err) console.warn('the saved game could not be read: ' + err);
      page.mounted = true;
      removeRunDependency('save');
    });
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    addRunDependency('save');
    if (!navigator.locks) {
      mountSave();
      return;
    }
    // Held for as long as the page lives; a second tab finds it taken and does not start.
    navigator.locks.request('idleward-save', { ifAvailable: true }, function (lock) {
      if (!lock) {
        if (Module.setProblem) Module.setProblem('The game is already open in another tab. Close it there to play here.');
        page.otherTab = true;
        return;
      }
      mountSave();
      return new Promise(function () {});
    });
  });
})();
