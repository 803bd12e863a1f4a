// The save folder /save, kept in the browser's IndexedDB (runs before the program). The folder
// lives in memory while the page plays; it is read from the database before main runs and
// copied back whenever the program asks (Module.syncSave, after each commit and when the page
// is hidden). The database has the layout emscripten's IDBFS gives it (database "/save", store
// "FILE_DATA", one record per file), so a save kept by an earlier page is read as it is.
//
// Nothing the browser does with the database is trusted to answer: every read and every write
// has a time limit. A write that fails (the storage is full, the browser refuses, no answer in
// time) leaves the database as it was, puts the reason on the game's save banner and is tried
// again every second until it goes through. A save that could not be read is never written
// over: the game does not start; the player may try again or play without saving.
//
// The browser may end a page before a copy started as it is hidden or closed has finished (the
// last second's payments would be lost with it). So at that moment the game's values are also
// put in the page's local storage, which is written at once: the journal. The next start
// applies it over what the database holds, and the first copy that goes through after it (so
// that the database holds all it holds) removes it.
(function () {
  var page = (Module.page = Module.page || {});
  var DB_NAME = '/save', DB_VERSION = 21, STORE = 'FILE_DATA', FOLDER = '/save';
  var READ_LIMIT_MS = 10000, WRITE_LIMIT_MS = 5000, RETRY_MS = 1000;

  page.syncs = 0;          // copies that went through
  page.syncing = false;    // a copy is on its way
  page.syncAgain = false;  // asked for again while one was on its way
  page.trouble = '';       // what the banner says about the copy ('' while it goes through)
  page.canWrite = false;   // the save was read (or there was none) and this tab may write it

  var JOURNAL = 'idleward.save.journal', JOURNAL_FILE = '/tmp/save-journal.json';
  page.journalId = '';        // the journal the game's values hold (written or applied)
  page.journalPending = false;  // it is still in local storage

  var db = null;
  var stored = {};       // path -> the file's time of change that the database holds
  var lastCopyAt = 0;    // when the last copy read the files (changes in that millisecond are copied again)
  var retryTimer = 0;

  // Calls back once: with the answer, or with a 'timeout' error after ms.
  function limited(ms, callback) {
    var done = false;
    var timer = setTimeout(function () { finish({ name: 'timeout' }); }, ms);
    function finish(err, value) {
      if (done) return;
      done = true;
      clearTimeout(timer);
      callback(err, value);
    }
    return finish;
  }

  // The banner's line for a failure.
  function reason(err) {
    var name = err && err.name;
    if (name === 'QuotaExceededError') return "The browser's storage for this page is full.";
    if (name === 'timeout') return "The browser's storage does not answer.";
    return 'The browser refuses to store it.';
  }

  function openDb(callback) {
    if (db) return callback(null, db);
    var request;
    try {
      request = indexedDB.open(DB_NAME, DB_VERSION);
    } catch (e) {
      return callback(e);
    }
    request.onupgradeneeded = function () {
      var opened = request.result;
      var files = opened.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                          : opened.createObjectStore(STORE);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      db = request.result;
      db.onclose = function () { db = null; };
      db.onversionchange = function () { db.close(); db = null; };
      callback(null, db);
    };
    request.onerror = function (e) {
      e.preventDefault();
      callback(request.error || { name: 'UnknownError' });
    };
  }

  function transaction(mode, callback) {
    openDb(function (err, opened) {
      if (err) return callback(err);
      try {
        callback(null, opened.transaction([STORE], mode));
      } catch (e) {
        db = null;  // a connection that refuses is opened again next time
        callback(e);
      }
    });
  }

  // Reads every file the database holds into the folder.
  function readSave(callback) {
    var finish = limited(READ_LIMIT_MS, callback);
    transaction('readonly', function (err, tx) {
      if (err) return finish(err);
      var found = {};
      tx.oncomplete = function () {
        try {
          Object.keys(found).sort().forEach(function (path) {
            var entry = found[path];
            if (FS.isDir(entry.mode)) {
              if (!FS.analyzePath(path).exists) FS.mkdir(path, entry.mode);
            } else {
              FS.writeFile(path, entry.contents, { canOwn: true });
              FS.chmod(path, entry.mode);
            }
            FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
            stored[path] = entry.timestamp.getTime();
          });
        } catch (e) {
          return finish(e);
        }
        finish(null);
      };
      tx.onerror = tx.onabort = function () { finish(tx.error || { name: 'AbortError' }); };
      var cursor = tx.objectStore(STORE).openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) return;
        if (String(at.key).indexOf(FOLDER + '/') === 0) found[at.key] = at.value;
        at.continue();
      };
    });
  }

  // What the folder holds below it (files and folders), path -> stat.
  function localFiles() {
    var files = {};
    var check = [FOLDER];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) check.push(path);
        files[path] = stat;
      });
    }
    return files;
  }

  // Copies every file changed since the last copy, and forgets those that are gone, in one
  // transaction: the database holds the old save or the new one, never a mixture.
  function writeSave(callback) {
    var finish = limited(WRITE_LIMIT_MS, callback);
    var files, now = Date.now();
    try {
      files = localFiles();
    } catch (e) {
      return finish(e);
    }
    var put = {}, gone = [];
    Object.keys(files).forEach(function (path) {
      var at = files[path].mtime.getTime();
      if (stored[path] !== at || at >= lastCopyAt - 1) put[path] = at;
    });
    Object.keys(stored).forEach(function (path) { if (!files[path]) gone.push(path); });
    if (!Object.keys(put).length && !gone.length) return finish(null);
    transaction('readwrite', function (err, tx) {
      if (err) return finish(err);
      var failed = function () { finish(tx.error || { name: 'AbortError' }); };
      tx.onerror = tx.onabort = failed;
      tx.oncomplete = function () {
        Object.keys(put).forEach(function (path) { stored[path] = put[path]; });
        gone.forEach(function (path) { delete stored[path]; });
        lastCopyAt = now;
        finish(null);
      };
      try {
        var records = tx.objectStore(STORE);
        Object.keys(put).forEach(function (path) {
          var mode = files[path].mode, entry = { timestamp: new Date(put[path]), mode: mode };
          if (!FS.isDir(mode)) entry.contents = FS.readFile(path);
          records.put(entry, path);
        });
        gone.forEach(function (path) { records.delete(path); });
      } catch (e) {
        try { tx.abort(); } catch (ignored) {}
        return finish(e);
      }
      // A copy that does not answer in time is given up, so that the next one is not queued
      // behind it.
      setTimeout(function () { try { tx.abort(); } catch (ignored) {} }, WRITE_LIMIT_MS);
    });
  }

  // Tells the game's banner (once the program runs) what keeps the save from being kept.
  function setTrouble(text, retrying) {
    if (page.trouble === text) return;
    page.trouble = text;
    page.retrying = retrying !== false;
    page.reportTrouble();
  }
  page.reportTrouble = function () {
    if (page.started) Module.ccall('idleward_copy_trouble', null, ['string', 'number'], [page.trouble, page.retrying ? 1 : 0]);
  };

  // Copies the folder to the database; a request while a copy runs makes one more copy after it,
  // so the last state always reaches the database. A failed copy is tried again every second.
  Module.syncSave = function () {
    if (!page.canWrite) return;
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    // Another tab took this save over (see page.js): nothing more is written from here.
    if (page.ownsSave && !page.ownsSave()) return;
    page.syncing = true;
    clearTimeout(retryTimer);
    var withJournal = page.journalPending ? page.journalId : '';
    writeSave(function (err) {
      page.syncing = false;
      if (!err && withJournal) dropJournal(withJournal);
      if (err) {
        console.warn('the save could not be kept: ' + (err.name || err) + (err.message ? ' (' + err.message + ')' : ''));
        setTrouble(reason(err));
        retryTimer = setTimeout(Module.syncSave, RETRY_MS);
      } else {
        page.syncs++;
        setTrouble('');
      }
      if (page.syncAgain) {
        page.syncAgain = false;
        Module.syncSave();
      }
    });
  };

  // The journal is "ID\nVALUES" (VALUES as idleward_save_dump gives them).
  page.keepJournal = function () {
    if (!page.started || !page.canWrite || page.lostTab || (page.ownsSave && !page.ownsSave())) return;
    try {
      var id = Date.now().toString(36) + Math.random().toString(36).slice(2);
      var values = Module.UTF8ToString(Module.ccall('idleward_save_dump', 'number', [], []));
      localStorage.setItem(JOURNAL, id + '\n' + values);
      page.journalId = id;
      page.journalPending = true;
    } catch (e) {
      console.warn('the save could not be kept in local storage: ' + e);
    }
  };
  function dropJournal(id) {
    try {
      var kept = localStorage.getItem(JOURNAL);
      if (kept && kept.slice(0, kept.indexOf('\n')) === id) localStorage.removeItem(JOURNAL);
      if (page.journalId === id) page.journalPending = false;
    } catch (e) {}
  }
  // Hidden or closing: the journal first (these listeners come before the game's own, which
  // commits and starts a copy).
  window.addEventListener('beforeunload', page.keepJournal);
  window.addEventListener('pagehide', page.keepJournal);
  document.addEventListener('visibilitychange', function () { if (document.hidden) page.keepJournal(); });
  // Once the game runs on the save with the journal applied, that is copied at once.
  page.copyJournal = function () {
    if (page.journalPending) Module.syncSave();
  };

  // Calls back once no copy is on its way (at once when none is), after at most WRITE_LIMIT_MS.
  Module.whenSaved = function (callback) {
    var until = Date.now() + WRITE_LIMIT_MS;
    (function wait() {
      if ((!page.syncing && !page.syncAgain) || Date.now() > until) return callback();
      setTimeout(wait, 50);
    })();
  };

  // Reads the save before main runs (the run waits for it); on failure the game does not start.
  page.readSave = function (started) {
    FS.mkdir(FOLDER);
    readSave(function (err) {
      if (!err) {
        page.canWrite = true;
        // The journal of the last time, for the program to apply before the game reads the save.
        try {
          var kept = localStorage.getItem(JOURNAL);
          if (kept && kept.indexOf('\n') > 0) {
            page.journalId = kept.slice(0, kept.indexOf('\n'));
            page.journalPending = true;
            FS.writeFile(JOURNAL_FILE, kept.slice(kept.indexOf('\n') + 1));
          }
        } catch (e) {
          console.warn('the journal of the save could not be read: ' + e);
        }
        return started();
      }
      console.warn('the saved game could not be read: ' + (err.name || err));
      Module.showProblem("Your saved game could not be read from this browser's storage. Nothing was changed.", [
        { label: 'Try again', run: function () { location.reload(); } },
        { label: 'Play without saving', run: function () {
          // Whatever was read is dropped; nothing is ever written.
          Object.keys(localFiles()).forEach(function (path) { FS.unlink(path); });
          setTrouble("This browser's storage could not be read.", false);
          started();
        } },
      ]);
    });
  };
})();
