// The page around the game (run before the game's own code): it checks that the browser can run
// the game, keeps one tab at a time on the player's store, mounts the data folder on IndexedDB,
// turns the page's address query (and an optional settings.json beside the page) into the game's
// command line, and copies written files back to IndexedDB when the game asks.
//
// Query: ?leaderboard=URL&leaderboard-key=KEY   the board to use (over settings.json's)
//        ?autoplay=1&levels=N&seed=S             the bot plays N levels on the virtual clock
//        ?time-fight=FRAMES                      times a 24-fighter fight's frames, prints the figure
//        ?time-match=FRAMES                      the same for a running tic-tac-toe match
//        ?level=N  ?fresh=1  ?offline=1  ?dev=1
var Module = typeof Module !== "undefined" ? Module : {};

// SDL's Web Audio backend hands its audio context to this helper, which later emscripten releases
// have built in: browsers start a page's audio only after the player's first tap or key, so the
// context is resumed then.
function autoResumeAudioContext(ctx) {
  var events = ["pointerdown", "touchstart", "mousedown", "keydown"];
  function resume() {
    if (ctx.state === "suspended") ctx.resume();
    if (ctx.state !== "suspended") events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
}
// ... and calls the game's audio callback through this one: a function of the wasm's table.
function dynCall(sig, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
}
(function () {
  "use strict";
  var DATA = "/data";       // XDG_DATA_HOME: the store and the analytics log
  var CONFIG = "/config";   // XDG_CONFIG_HOME: settings.json
  var notice = document.getElementById("notice");

  function tell(text) {
    notice.textContent = text;
    notice.className = "shown";
  }

  Module.canvas = document.getElementById("canvas");
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    // The game's error lines say "error: ...", everything else on its stderr is plain news.
    if (/^error: /.test(text)) console.error(text); else console.log(text);
  };
  Module.mzScenes = [];
  Module.mzFrames = [];
  Module.mzSlices = [];

  // The game's command line from the address query.
  function argumentsOf(query) {
    var args = [];
    var flags = { autoplay: "--autoplay", fresh: "--fresh", offline: "--offline", dev: "--dev" };
    var valued = { levels: "--levels", seed: "--seed", level: "--level", leaderboard: "--leaderboard",
                   "leaderboard-key": "--leaderboard-key", seconds: "--seconds", "time-fight": "--time-fight",
                   "time-match": "--time-match" };
    query.forEach(function (value, key) {
      if (flags[key] && value !== "0" && value !== "false") args.push(flags[key]);
      else if (valued[key]) args.push(valued[key], value);
    });
    // The bot plays as on the desktop: headless on the virtual clock, so a seed gives the same run.
    if (args.indexOf("--autoplay") >= 0) args.push("--headless");
    return args;
  }
  Module.arguments = argumentsOf(new URLSearchParams(location.search));

  // Copies the data folder to IndexedDB; false when a copy is already on its way (ask again).
  var syncing = false, syncFailedSaid = false, storageOk = false;
  Module.mzSyncStorage = function () {
    if (!storageOk) return 1;
    if (syncing) return 0;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !syncFailedSaid) {
        syncFailedSaid = true;
        console.error("error: Store could not be copied to the browser's storage (" + err + "); progress may not survive a reload");
      }
    });
    return 1;
  };
  Module.mzRunEnded = function () { console.log("mzfootball: run ended"); };

  // The game starts when the page is ready for it: one tab, settings read, storage mounted.
  var pageReady = new Promise(function (resolve) { Module.mzPageReady = resolve; });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency("mz-page");
    pageReady.then(function () {
      ENV.XDG_DATA_HOME = DATA;
      ENV.XDG_CONFIG_HOME = CONFIG;
      FS.mkdir(CONFIG);
      FS.mkdir(CONFIG + "/mzfootball");
      if (Module.mzSettings !== undefined)
        FS.writeFile(CONFIG + "/mzfootball/settings.json", Module.mzSettings);
      if (!Module.mzIndexedDb) {
        // No IndexedDB (a private window, storage switched off): the data folder is left
        // unusable, so the store says so in its own words and keeps the progress in memory, as it
        // does on a desktop whose disk cannot be written.
        FS.writeFile(DATA, "");
        removeRunDependency("mz-page");
        return;
      }
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      FS.syncfs(true, function (err) {
        if (err) console.log("The browser's storage could not be read (" + err + "): starting with what is in it");
        else storageOk = true;
        removeRunDependency("mz-page");
      });
    });
  });

  // Written files reach IndexedDB when the game asks after a write; leaving the page copies once
  // more in case a write came after the last copy.
  window.addEventListener("pagehide", function () { if (storageOk && !syncing) FS.syncfs(false, function () {}); });

  function hasIndexedDb(done) {
    try {
      var probe = indexedDB.open("mzfootball-probe");
      probe.onsuccess = function () { probe.result.close(); done(true); };
      probe.onerror = function () { done(false); };
    } catch (e) {
      done(false);
    }
  }

  function readSettings(done) {
    fetch("settings.json", { cache: "no-store" }).then(function (r) {
      return r.ok ? r.text() : undefined;
    }).then(done, function () { done(undefined); });
  }

  // WebGL 2 is asked of the browser once, by the game's own context: the first context of a
  // browser starts its graphics process, a few tenths of a second on the page's thread, and a
  // trial context before the game's would pay for a second one. A browser without WebGL 2 at all
  // is told so at once; one that has it but cannot make a context (switched off, no usable
  // graphics) says so on the canvas when the game asks, and the game stops there.
  var noWebGl2 = "Mz Football needs WebGL 2, which this browser does not offer (or has switched off). " +
                 "Please open the page in a current browser with hardware acceleration on.";
  if (typeof WebGL2RenderingContext === "undefined") {
    tell(noWebGl2);
    Module.mzBlocked = "webgl2";
    return;
  }
  Module.canvas.addEventListener("webglcontextcreationerror", function () {
    tell(noWebGl2);
    Module.mzBlocked = "webgl2";
  });

  // Ready to play once this tab holds the store and the settings and storage have been looked at;
  // none of these waits for another.
  var holdsStore = new Promise(function (resolve) { Module.mzHoldsStore = resolve; });
  var settingsRead = new Promise(function (resolve) {
    readSettings(function (settings) { Module.mzSettings = settings; resolve(); });
  });
  var storageProbed = new Promise(function (resolve) {
    hasIndexedDb(function (ok) { Module.mzIndexedDb = ok; resolve(); });
  });
  Promise.all([holdsStore, settingsRead, storageProbed]).then(function () { Module.mzPageReady(); });

  // One tab at a time plays on the player's store: a second tab would keep its own copy and the
  // two copies would overwrite each other's progress.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("mzfootball-store", { ifAvailable: true }, function (lock) {
      if (!lock) {
        tell("Mz Football is already open in another tab or window. Close it there, then reload this page.");
        Module.mzBlocked = "other-tab";
        return undefined;
      }
      Module.mzHoldsStore();
      return new Promise(function () {});  // held as long as the page lives
    });
  } else {
    Module.mzHoldsStore();
  }
})();
