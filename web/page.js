// The page around the game: loading bar, WebGL 2 check, full screen and landscape on the
// first touch, the back gesture, a phone's keyboard for the game's text fields, storage
// in IndexedDB, and the run's end.
//
// The address may carry the program's arguments (?arg=--headless&arg=--seed&arg=3) and
// files of the same origin to copy into the program's file system before it starts, at
// the same path (?file=tests/scripts/x.pl-script is /tests/scripts/x.pl-script).
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const args = params.getAll("arg");
  const files = params.getAll("file");
  const testRun = args.length > 0;

  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const bar = $("bar").firstElementChild;

  function showMessage(text, retry) {
    $("loading").style.display = "none";
    $("message-text").textContent = text;
    $("retry").hidden = !retry;
    $("message").style.display = "flex";
  }
  $("retry").addEventListener("click", () => location.reload());

  let warningTimer = 0;
  function warn(text) {
    const w = $("warning");
    w.textContent = text;
    w.style.display = "block";
    clearTimeout(warningTimer);
    warningTimer = setTimeout(() => { w.style.display = "none"; }, 6000);
  }

  // --- Bad input: no WebGL 2 ------------------------------------------------------
  if (!document.createElement("canvas").getContext("webgl2")) {
    showMessage("Pitchline needs WebGL 2, which this browser does not offer. " +
                "Try a current Chrome, Firefox or Safari.", false);
    console.error("pitchline-page: no WebGL 2");
    return;
  }

  // --- The canvas: drawn at the device's pixel ratio, capped for speed ----------------
  // (The program reads window.devicePixelRatio when it sizes its drawing buffer.)
  const kMaxPixelRatio = 2;
  const realRatio = window.devicePixelRatio || 1;
  Object.defineProperty(window, "devicePixelRatio", {
    get: () => Math.min(realRatio, kMaxPixelRatio), configurable: true });

  // --- First touch: full screen, landscape, sound -----------------------------------
  const coarse = window.matchMedia("(pointer: coarse)").matches;
  let lockFailed = false;
  function checkOrientation() {
    const portrait = window.innerHeight > window.innerWidth;
    $("turn").style.display = coarse && lockFailed && portrait && !turnDismissed ? "flex" : "none";
  }
  let turnDismissed = false;
  $("turn-ok").addEventListener("click", () => { turnDismissed = true; checkOrientation(); });
  window.addEventListener("resize", checkOrientation);

  function firstTouch() {
    window.removeEventListener("pointerdown", firstTouch, true);
    if (testRun) return;
    const el = document.documentElement;
    const full = el.requestFullscreen ? el.requestFullscreen({ navigationUI: "hide" }) : Promise.reject();
    full.then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : Promise.reject())
        .catch(() => { lockFailed = true; checkOrientation(); });
    const ctx = window.SDL2 && SDL2.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
  }
  window.addEventListener("pointerdown", firstTouch, true);
  // A touch asks the sound to resume; when the run ends first, the closed sound device
  // refuses that request, which is harmless.
  window.addEventListener("unhandledrejection", (e) => {
    if (e.reason && e.reason.name === "InvalidStateError" && /AudioContext/.test(e.reason.message)) e.preventDefault();
  });

  // --- Back gesture: one history entry the game's back key consumes -----------------
  if (!testRun) {
    history.pushState({ pitchline: true }, "");
    window.addEventListener("popstate", () => {
      history.pushState({ pitchline: true }, "");
      if (Module._pl_web_back) Module._pl_web_back();
    });
  }

  // --- Typing: a field of the page stands in for the game's focused text field --------
  // A phone raises its keyboard only for a focused editable element of the page, so while
  // the game wants text this field holds the focus. What is typed into it goes to the game
  // and the field is emptied again. Phone keyboards send key code 229 and no key presses,
  // so the text is read from the field, not from the keys.
  const typing = $("typing");
  let textWanted = false;
  function takeTyping() {
    const text = typing.value;
    typing.value = "";
    if (!text || !Module._pl_web_text) return;
    Module.plPendingText = (Module.plPendingText || "") + text;
    Module._pl_web_text();
  }
  typing.addEventListener("beforeinput", (e) => {
    // An empty field has nothing to erase or end: the game's field does it.
    const key = { deleteContentBackward: 0, insertLineBreak: 1 }[e.inputType];
    if (key === undefined || !Module._pl_web_text_key) return;
    e.preventDefault();
    Module._pl_web_text_key(key);
  });
  // A word still being composed is taken when the keyboard commits it.
  typing.addEventListener("input", (e) => { if (!e.isComposing) takeTyping(); });
  typing.addEventListener("compositionend", takeTyping);
  // The game reads text as the field's input; a key press reaching the window would type
  // it a second time through the program's own keyboard handling.
  typing.addEventListener("keypress", (e) => e.stopPropagation());
  function focusTyping() {
    if (textWanted && document.activeElement !== typing) typing.focus({ preventScroll: true });
  }
  function textInput(on) {
    textWanted = on;
    if (on) focusTyping();
    else if (document.activeElement === typing) { takeTyping(); canvas.focus(); }
  }
  // Some browsers raise the keyboard only for a focus made inside the tap itself; a tap on
  // the canvas also moves the focus to it. Either way the end of the tap focuses the field
  // again while the game still wants text.
  window.addEventListener("pointerup", focusTyping);
  window.addEventListener("touchend", focusTyping);

  // --- Storage: SQLite's file under /persist, kept in IndexedDB ----------------------
  const kSyncDelayMs = 400;
  let syncTimer = 0, syncing = false, syncAgain = false, syncWaiters = [];
  function syncNow(done) {
    if (done) syncWaiters.push(done);
    clearTimeout(syncTimer);
    syncTimer = 0;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        console.warn("pitchline-page: storage sync failed: " + err);
        warn("Progress cannot be saved on this device right now (storage full or refused). " +
             "You can keep playing; it is saved again with your next change.");
      }
      if (syncAgain) { syncAgain = false; syncNow(); return; }
      const waiters = syncWaiters;
      syncWaiters = [];
      waiters.forEach((w) => w());
    });
  }
  function syncSoon() {
    clearTimeout(syncTimer);
    syncTimer = setTimeout(syncNow, kSyncDelayMs);
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && window.FS) syncNow();
  });
  window.addEventListener("pagehide", () => { if (window.FS) syncNow(); });

  // --- Files named in the address -----------------------------------------------------
  async function fetchFiles() {
    for (const f of files) {
      const url = new URL(f, location.href);
      if (url.origin !== location.origin) throw new Error("refused a file from another origin: " + f);
      const res = await fetch(url, { cache: "no-store" });
      if (!res.ok) throw new Error("cannot fetch " + f + ": " + res.status);
      const data = new Uint8Array(await res.arrayBuffer());
      const path = "/" + url.pathname.replace(/^\/+/, "");
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
      FS.writeFile(path, data);
    }
  }

  // --- The program -------------------------------------------------------------------
  let downloadFailed = false;
  function failed(why) {
    if (downloadFailed) return;
    downloadFailed = true;
    console.error("pitchline-page: " + why);
    showMessage("The game could not be loaded (" + why + "). Check the connection and try again.", true);
  }

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    },
    locateFile: (path) => path,
    preRun: [() => {
      FS.mkdir("/persist");
      FS.mount(IDBFS, {}, "/persist");
      Module.addRunDependency("pitchline-storage");
      FS.syncfs(true, (err) => {
        if (err) {
          console.warn("pitchline-page: stored progress cannot be read: " + err);
          warn("Stored progress cannot be read on this device; the game starts fresh.");
        }
        Module.removeRunDependency("pitchline-storage");
      });
      Module.addRunDependency("pitchline-files");
      fetchFiles().then(() => Module.removeRunDependency("pitchline-files"),
                        (e) => failed(e.message));
    }],
    onRuntimeInitialized: () => {
      // A window run keeps the loading bar over the canvas until the game's first frame.
      if (args.includes("--headless")) $("loading").style.display = "none";
      canvas.focus();
      console.log("pitchline-page: started after " + Math.round(performance.now()) + " ms");
      Module.callMain(args);
    },
    onAbort: (what) => failed(String(what)),
    plPrefsCommitted: syncSoon,
    plTextInput: textInput,
    plFirstFrame: () => { $("loading").style.display = "none"; },
    plExit: (code) => {
      // The store is closed; its last state goes to IndexedDB before the end is reported.
      syncNow(() => {
        console.log("pitchline-exit " + code);
        document.title = "pitchline exit " + code;
      });
    },
  };

  const script = document.createElement("script");
  script.src = "pitchline.js";
  script.async = true;
  script.onerror = () => failed("pitchline.js did not download");
  document.body.appendChild(script);

  if ("serviceWorker" in navigator && !testRun) {
    // The browser checks for a new version as the page starts; a new one installs beside
    // this one, takes over and is what the next start runs.
    navigator.serviceWorker.register("sw.js")
      .catch((e) => console.warn("pitchline-page: no offline copy: " + e));
  }
})();
