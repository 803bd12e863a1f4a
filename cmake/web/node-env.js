// Test programs under Node see Node's environment (IDLEWARD_CONTENT, TMPDIR, HOME, ...).
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
