// The page around the game: the command line from the address, the loading bar, saved progress in
// IndexedDB, sound that starts on the first tap, the back button and fullscreen, the summary of a run
// that ends, and the report of a run that stopped.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const report = $("report");
  // Where the game keeps its progress (the data folder under Emscripten's home), kept in IndexedDB.
  const dataFolder = "/home/web_user/.local/share/prairie";

  // index.html?autoplay&level=levels/2_the_saloon.json&seed=7 is `prairie --autoplay --level ... --seed 7`.
  function commandLine() {
    const args = [];
    const given = new Set();
    for (const [key, value] of new URLSearchParams(location.search)) {
      given.add(key);
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    // The browser's context is WebGL 2, which is OpenGL ES 3.0; the assets are packed at /assets.
    if (!given.has("gles")) args.push("--gles");
    if (!given.has("assets")) args.push("--assets", "/assets");
    if (!given.has("window")) {
      // The largest portrait 9:16 picture the screen holds, in CSS pixels.
      const height = Math.max(160, Math.floor(Math.min(innerHeight, (innerWidth * 16) / 9)));
      args.push("--window", Math.round((height * 9) / 16) + "x" + height);
    }
    return args;
  }

  // Sound may only start after a gesture: every audio context the game makes is resumed on the first
  // tap, click or key, and held while the page is hidden.
  const audioContexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = function (...options) {
      const context = new Original(...options);
      audioContexts.push(context);
      return context;
    };
    window[name].prototype = Original.prototype;
  }
  function resumeSound() {
    if (document.hidden) return;
    for (const context of audioContexts) if (context.state === "suspended") context.resume().catch(() => {});
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) addEventListener(type, resumeSound, true);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) for (const context of audioContexts) context.suspend().catch(() => {});
    else resumeSound();
  });

  // The browser's back button is the phone's back key (the pause screen): the page keeps one entry of
  // its own in the history to take it.
  history.pushState({ prairie: true }, "");
  addEventListener("popstate", () => {
    history.pushState({ prairie: true }, "");
    if (loopStarted) Module._prairie_back();
  });

  const fullscreen = $("fullscreen");
  if (document.fullscreenEnabled) fullscreen.hidden = false;
  fullscreen.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  });

  function showReport(text) {
    report.textContent = text;
    report.hidden = false;
  }

  // Saving to IndexedDB: one sync at a time, and one more after it when a save came in meanwhile.
  // `prairie.saved()` resolves once every save asked for so far is in IndexedDB.
  let syncing = null;
  let again = false;
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = new Promise((done) => {
      FS.syncfs(false, (error) => {
        if (error) console.warn("prairie: progress could not be saved to IndexedDB:", error);
        syncing = null;
        done();
        if (again) {
          again = false;
          persist();
        }
      });
    });
  }

  const errors = [];
  let loopStarted = false;
  let firstFrame = null;
  // What the page's tests and tools read of the running game; nothing until the game's loop runs.
  window.prairie = {
    saved: async () => {
      while (syncing || again) await (syncing || Promise.resolve());
    },
    firstFrame: () => firstFrame,
    frames: () => (loopStarted ? Module._prairie_frames() : 0),
    gameSeconds: () => (loopStarted ? Module._prairie_game_seconds() : 0),
    // Makes the next frame fail, to see the crash guard save progress and show its report.
    failNextFrame: () => loopStarted && Module._prairie_fail_next_frame(),
    // A file of the game's own file system as text (bytes with `binary`), or null.
    readFile: (path, binary) =>
      loopStarted && FS.analyzePath(path).exists ? FS.readFile(path, binary ? {} : { encoding: "utf8" }) : null,
  };

  function watchFirstFrame() {
    if (Module._prairie_frames() > 0) {
      firstFrame = performance.now();
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  }

  window.Module = {
    arguments: commandLine(),
    canvas,
    print(line) {
      console.log(line);
      // A run that ends by itself prints its summary, one JSON line.
      if (line.startsWith("{") && line.includes('"outcome"')) $("summary").textContent = line;
    },
    printErr(line) {
      errors.push(line);
      console.warn(line);
    },
    setStatus(text) {
      // "Downloading data... (done/total)" while the packed assets arrive.
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (progress) $("bar").firstElementChild.style.width = (100 * progress[1]) / progress[2] + "%";
    },
    preRun: [
      () => {
        FS.mkdirTree(dataFolder);
        FS.mount(IDBFS, {}, dataFolder);
        Module.addRunDependency("prairie-progress");
        FS.syncfs(true, (error) => {
          if (error) console.warn("prairie: saved progress could not be read from IndexedDB:", error);
          Module.removeRunDependency("prairie-progress");
        });
      },
    ],
    postRun: [
      () => {
        $("loading").hidden = true;
        // main came back without starting the game: a malformed address or a missing file; the page
        // shows what the desktop prints.
        if (!loopStarted) showReport(errors.join("\n"));
      },
    ],
    prairiePersist: persist,
    onRunStarted() {
      loopStarted = true;
      canvas.focus();
      requestAnimationFrame(watchFirstFrame);
    },
    onRunEnded() {},
    onCrash(text) {
      console.error(text);
      showReport(text);
    },
  };

  addEventListener("load", () => {
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch(() => {});
  });
})();
