// The player's own copy of the save (runs before the program; the settings panel's "Your save"
// buttons call it). Export downloads the save as "idleward-save.db", the same SQLite file the
// desktop game keeps (`idleward --import` reads it). Import reads a file the player chooses; the
// game checks it as hostile input before it replaces anything (not a save of this game, a newer
// format, damaged or cut off, far too large, a row the game never writes: one sentence, nothing
// changed), keeps the save it replaces as this browser's backup, and the page starts again from
// the imported save once its copy is in the browser's storage. Restore brings the backup back
// (and keeps the save it replaces as the backup, so a second Restore undoes the first).
(function () {
  var page = (Module.page = Module.page || {});
  var BACKUP = '/save/backup.db', EXPORT = '/tmp/export.db', IMPORT = '/tmp/import.db';
  var LARGEST = 64 << 20;  // no save is near this; a larger file is not even read
  var NOTHING = ' Nothing was changed.';
  var refusals = {
    Unreadable: 'This file could not be read.',
    Empty: 'This file holds no saved game.',
    TooLarge: 'This file is far too large to be a saved game.',
    NotASave: 'This file is not a saved game of Idleward, or it is damaged.',
    Newer: 'This game was saved by a newer version of Idleward. Update the game to play it.',
    Malformed: 'This saved game holds values the game never writes (it was changed or damaged).',
    SaveItself: 'This file is the save itself.',
    NotWritable: 'The save cannot be replaced just now.',
  };
  var ok = { label: 'OK', run: function () {} };

  function tell(text) {
    Module.showProblem(text, [ok]);
  }

  Module.exportSave = function () {
    var why = Module.ccall('idleward_export_save', 'string', ['string'], [EXPORT]);
    if (why) {
      console.warn('the save could not be exported: ' + why);
      return tell('The save could not be exported just now. Try again.');
    }
    var bytes = FS.readFile(EXPORT);
    FS.unlink(EXPORT);
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/vnd.sqlite3' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = 'idleward-save.db';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    page.exportedBytes = bytes.length;
  };

  // Replaces the save with the one at path (checked by the game first); on success the game has
  // stopped, and the page starts again once the new save is in the browser's storage.
  function bringIn(path, done) {
    if (!page.canWrite || page.lostTab) {
      return tell("This browser's storage cannot keep a save here, so nothing was imported.");
    }
    var answer = Module.ccall('idleward_import_save', 'string', ['string', 'string'], [path, BACKUP]);
    if (path === IMPORT) FS.unlink(IMPORT);
    if (answer !== 'ok') {
      var kind = answer.split('|')[0];
      console.warn('the save was not imported: ' + answer);
      return tell((refusals[kind] || refusals.NotWritable) + NOTHING);
    }
    page.importing = true;
    Module.showProblem(done);
    var before = page.syncs;
    Module.syncSave();
    (function wait() {
      if (page.syncs > before && !page.syncing && !page.syncAgain) return location.reload();
      if (page.trouble) Module.showProblem(done + ' ' + page.trouble + ' Still trying…');
      setTimeout(wait, 100);
    })();
  }

  Module.chooseImport = function () {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.db,.sqlite,application/vnd.sqlite3,application/x-sqlite3,application/octet-stream';
    input.onchange = function () {
      var file = input.files && input.files[0];
      if (!file) return;
      if (file.size > LARGEST) return tell(refusals.TooLarge + NOTHING);
      file.arrayBuffer().then(function (buffer) {
        FS.writeFile(IMPORT, new Uint8Array(buffer));
        bringIn(IMPORT, 'Your save was replaced by the imported one; the earlier one is kept (Restore brings it back). Starting again…');
      }, function (e) {
        console.warn('the chosen file could not be read: ' + e);
        tell(refusals.Unreadable + NOTHING);
      });
    };
    input.click();
  };

  Module.restoreBackup = function () {
    if (!FS.analyzePath(BACKUP).exists) return tell('There is no earlier save in this browser to go back to.');
    bringIn(BACKUP, 'The earlier save is back; the one it replaced is kept (Restore again brings it back). Starting again…');
  };
})();
