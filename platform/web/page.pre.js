// Runs before the game's main(). The player's files live in the browser's IndexedDB:
// /data is mounted from it and read back before main() starts, so the progress store
// opens on what the last visit saved; XDG_DATA_HOME points the game's data folder there.
// The assets are packed under /Assets; the game runs on WebGL 2, which is GLES 3.0.
Module.arguments = (Module.arguments || []).concat(["--gles", "--assets", "/Assets"]);
Module.preRun = (Module.preRun || []).concat([function () {
  ENV.XDG_DATA_HOME = "/data";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("stuntline-data");
  FS.syncfs(true, function (error) {
    if (error) console.error("stuntline: cannot read saved progress: " + error);
    removeRunDependency("stuntline-data");
  });
}]);

// Writes /data back to IndexedDB. The store calls it after every write; a call while
// one is under way runs once more after it, so the last write always reaches the disk.
Module.stuntlineSaves = 0;
Module.stuntlineSave = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error("stuntline: cannot save progress: " + error);
      else Module.stuntlineSaves++;
      if (again) { again = false; run(); }
    });
  }
  return function () { if (busy) again = true; else run(); };
})();

// One automation console line (docs/automation.md) → what the console printed.
Module.stuntlineConsole = function (line) {
  return Module.ccall("stuntline_console", "string", ["string"], [line]);
};
