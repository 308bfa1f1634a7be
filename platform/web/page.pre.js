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
// A copy can fail when a file it listed went away before it was read (SQLite's
// journal): it is tried again, a few times, a moment later.
Module.stuntlineSaves = 0;
Module.stuntlineSave = (function () {
  var busy = false, again = false, failures = 0;
  function run() {
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) {
        if (++failures > 5) {
          console.error("stuntline: cannot save progress: " + error);
          failures = 0;
        } else {
          again = true;
        }
      } else {
        failures = 0;
        Module.stuntlineSaves++;
      }
      if (again) {
        again = false;
        setTimeout(run, error ? 50 : 0);
      }
    });
  }
  var save = function () { if (busy) again = true; else run(); };
  // Whether a copy is under way or due: the page may close without losing anything when not.
  save.pending = function () { return busy || again; };
  return save;
})();

// SDL's audio asks for this: browsers start sound only after the player touches the
// page, so the sound's context is resumed on the first touch, click or key.
function autoResumeAudioContext(context) {
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, function resume() {
      if (context.state === "suspended") context.resume();
      if (context.state === "running") document.removeEventListener(type, resume, true);
    }, true);
  });
}

// One automation console line (docs/automation.md) → what the console printed.
Module.stuntlineConsole = function (line) {
  return Module.ccall("stuntline_console", "string", ["string"], [line]);
};

// SDL's audio calls dynCall(), which this emscripten's runtime leaves out unless asked
// for, and asking through CMake mangles the name: the plain form of it.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}

// A phone's life in a page. Out of sight (another app, the screen off) or being left,
// the page may be frozen or killed without another frame: the game hears of it at once
// (PageLifecycle), which pauses a level and saves, and the save is started here too.
(function () {
  function shown(visible) {
    if (Module.calledRun) Module.ccall("stuntline_page_shown", null, ["number"], [visible ? 1 : 0]);
    if (!visible && Module.calledRun) Module.stuntlineSave();
  }
  document.addEventListener("visibilitychange", function () { shown(document.visibilityState === "visible"); });
  window.addEventListener("pagehide", function () { shown(false); });
  window.addEventListener("pageshow", function (e) { if (e.persisted) shown(true); });
})();

// Fullscreen and landscape on the first tap, where the browser allows either: a phone's
// player expects the game to fill the screen. A mouse click asks for neither (a
// desktop's window is the player's to size); an installed app already fills it.
(function () {
  function landscape() {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
  }
  function firstTap(e) {
    if (e.pointerType !== "touch") return;
    document.removeEventListener("pointerup", firstTap, true);
    var page = document.documentElement;
    var filling = document.fullscreenElement || matchMedia("(display-mode: fullscreen)").matches;
    if (filling || !page.requestFullscreen) return landscape();
    page.requestFullscreen({ navigationUI: "hide" }).then(landscape, landscape);
  }
  document.addEventListener("pointerup", firstTap, true);
})();

// The screen wake lock while a level is driven (ScreenAwake). The browser lets it go when
// the page goes out of sight; it is asked for again on coming back if still wanted.
// Module.stuntlineWakeLock tells its state: off, asked, held, refused or missing.
(function () {
  var wanted = false, lock = null;
  Module.stuntlineWakeLock = "off";
  function ask() {
    if (lock || document.visibilityState !== "visible") return;
    if (!navigator.wakeLock) { Module.stuntlineWakeLock = "missing"; return; }
    Module.stuntlineWakeLock = "asked";
    navigator.wakeLock.request("screen").then(function (held) {
      if (!wanted) { held.release(); Module.stuntlineWakeLock = "off"; return; }
      lock = held;
      Module.stuntlineWakeLock = "held";
      held.addEventListener("release", function () { lock = null; Module.stuntlineWakeLock = "off"; });
    }, function () { Module.stuntlineWakeLock = "refused"; });
  }
  Module.stuntlineKeepAwake = function (on) {
    wanted = on;
    if (on) ask();
    else if (lock) lock.release();
    else Module.stuntlineWakeLock = "off";
  };
  document.addEventListener("visibilitychange", function () { if (wanted) ask(); });
})();
