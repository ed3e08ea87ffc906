// The web tests: the game of build/web/site played in headless Chromium through its page.
//   - every scenario script of tests/scripts (and the restart pair, and the replay runs
//     compared with and without their replays), headless, arguments from the address, the
//     game log from the console, the exit code back from the page; the replay clips kept
//     in a window and downloaded;
//   - a won level kept across a reload (the page's own storage);
//   - the same seeded headless demo gives the same log as the desktop program (--desktop);
//   - window runs of the menu, the level list and a match at the touch moment, at a
//     phone's portrait and landscape sizes and at 16:9, screenshots checked against rough
//     expectations, and the start and frame report;
//   - a goal scored with a finger on the phone-sized page;
//   - the profile's name typed on a phone through the page's keyboard field;
//   - the page's bad input: no WebGL 2, a failed download, refused storage;
//   - installable and offline: the service worker serves the game with the server gone,
//     and a new version replaces the old.
//
//   node tests/web/run.mjs [--desktop PROGRAM] [--only REGEX] [--shots DIR] [-jN]
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { availableParallelism, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "../../web/serve.mjs";
import { Browser } from "./browser.mjs";
import { decodePng, describe } from "./png.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = join(root, "build/web/site");

// --- Options ------------------------------------------------------------------------
const opts = { desktop: null, only: null, shots: join(root, "build/web/shots"), jobs: 0 };
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a === "--desktop") opts.desktop = process.argv[++i];
  else if (a === "--only") opts.only = new RegExp(process.argv[++i]);
  else if (a === "--shots") opts.shots = process.argv[++i];
  else if (/^-j\d+$/.test(a)) opts.jobs = Number(a.slice(2));
  else {
    console.error("usage: node tests/web/run.mjs [--desktop PROGRAM] [--only REGEX] [--shots DIR] [-jN]");
    process.exit(2);
  }
}
const jobs = opts.jobs || Math.max(1, Math.min(4, availableParallelism()));

const kScriptMs = 240000;  // one scenario script, headless
const kWindowMs = 90000;   // one window run

// --- Running the game through the page ------------------------------------------------
// The page's address for a run: its arguments, and the files it copies in first.
function address(base, args, files = []) {
  const q = new URLSearchParams();
  for (const a of args) q.append("arg", a);
  for (const f of files) q.append("file", f);
  return `${base}index.html?${q}`;
}

// Plays one run; resolves with { code, log, lines } (lines: everything the console got).
async function play(page, base, args, files, ms, onLine) {
  if (onLine) page.onLine = onLine;
  await page.goto(address(base, args, files));
  try {
    const code = await page.exitCode(ms).catch((e) => {
      throw new Error(`${e.message}\n${tail(page.lines)}`);
    });
    // A WebGL call the browser refused draws nothing, or the wrong thing.
    const glError = page.lines.find((l) => l.kind.startsWith("browser-") && /GL_INVALID_/.test(l.text));
    if (glError) throw new Error(`the browser refused a WebGL call: ${glError.text}`);
    return { code, log: page.gameLog(), lines: page.lines.slice() };
  } finally {
    page.onLine = null;
  }
}

// The last lines a failed run wrote, for the report.
function tail(lines, n = 25) {
  return lines.slice(-n).map((l) => `      ${l.kind === "log" ? "" : l.kind + ": "}${l.text}`).join("\n");
}

// Reads a file of the finished run's file system (the runtime stays after the end).
function readFile(page, path, binary = false) {
  return page.evaluate(binary ? `Array.from(FS.readFile(${JSON.stringify(path)}))`
                              : `FS.readFile(${JSON.stringify(path)}, { encoding: "utf8" })`);
}

// --- The tests -------------------------------------------------------------------------
const tests = [];
function test(name, fn, { alone = false } = {}) {
  if (!opts.only || opts.only.test(name)) tests.push({ name, fn, alone });
}

function scriptArgs(path, extra = []) {
  return ["--headless", ...extra, "--script", "/" + path];
}

// Every scenario script, as CTest plays them on the desktop.
for (const f of readdirSync(join(root, "tests/scripts")).filter((f) => f.endsWith(".pl-script")).sort()) {
  const path = `tests/scripts/${f}`;
  test(`script.${f.replace(/\.pl-script$/, "")}`, async ({ page, base }) => {
    const r = await play(page, base, scriptArgs(path, ["--prefs-memory"]), [path], kScriptMs);
    if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
  });
}

// The restart pair: the first run's choices are there in the second, on one stored file.
for (const name of ["volume"]) {
  test(`script.restart_${name}`, async ({ page, base }) => {
    const prefs = ["--prefs", `/persist/restart_${name}.db`];
    for (const half of ["set", "kept"]) {
      const path = `tests/scripts/restart/${name}_${half}.pl-script`;
      const r = await play(page, base, scriptArgs(path, prefs), [path], kScriptMs);
      if (r.code !== 0) throw new Error(`${half}: exit ${r.code}\n${tail(r.lines)}`);
    }
  });
}

// Watching replays changes no game state: the script as written and without its replay
// lines give the same timed game log and the same file. The desktop test's CMake script
// writes the script without replays and compares what the page's two runs leave.
for (const name of ["replay_changes_no_state", "replay_tournament_no_state"]) {
  test(`script.${name}`, async ({ page, base, scratch }) => {
    const work = join(scratch, name);
    const compare = (step) => {
      const r = spawnSync("cmake", [`-DSTEP=${step}`, `-DSCRIPT=${join(root, `tests/scripts/replay/${name}.pl-script`)}`,
                                    `-DWORK=${work}`, "-P", join(root, "tests/scripts/replay/compare_runs.cmake")],
                          { encoding: "utf8" });
      if (r.status !== 0) throw new Error((r.stderr || r.stdout).trim());
      return (r.stdout || "").replace(/^-- /, "").trim();
    };
    compare("baseline");
    for (const [kind, path] of [["with_replay", `tests/scripts/replay/${name}.pl-script`],
                                ["without_replay", `scratch/${name}/without_replay.pl-script`]]) {
      const db = `/persist/${name}_${kind}.db`, log = `/${name}_${kind}.log`;
      const r = await play(page, base, ["--headless", "--ads", "off", "--prefs", db, "--log", log,
                                        "--log-game-time", "--script", "/" + path], [path], kScriptMs);
      if (r.code !== 0) throw new Error(`the run ${kind} failed: exit ${r.code}\n${tail(r.lines)}`);
      writeFileSync(join(work, `${kind}.log`), await readFile(page, log));
      writeFileSync(join(work, `${kind}.db`), Buffer.from(await readFile(page, db, true)));
    }
    return compare("compare");
  });
}

// Clips in a window, as the desktop test keeps them: the page offers each clip as a
// download, the browser saves it here, and the desktop test's CMake script checks the
// files and the log.
test("script.replay_keep_clip", async ({ page, browser, base, scratch }) => {
  const work = join(scratch, "replay_keep_clip");
  mkdirSync(work, { recursive: true });
  const saved = [];
  browser.listeners.set("", (method, p) => {
    if (method === "Browser.downloadProgress" && p.state === "completed") saved.push(p.guid);
  });
  await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: work, eventsEnabled: true });
  try {
    // The desktop test's window size: the script's drawn path is in pixels.
    await page.setViewport({ width: 640, height: 360, scale: 1, mobile: false });
    const path = "tests/scripts/replay/keep_clip.pl-script";
    const r = await play(page, base, ["--prefs-memory", "--ads", "off", "--clip", "auto_clip.webp",
                                      "--script", "/" + path], [path], kScriptMs);
    if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
    const offered = r.lines.filter((l) => l.text.startsWith("pitchline-page: download offered: ")).length;
    for (let i = 0; i < 100 && saved.length < offered; ++i) await new Promise((ok) => setTimeout(ok, 100));
    if (offered !== 2 || saved.length !== 2)
      throw new Error(`${offered} downloads offered and ${saved.length} saved, not 2\n${tail(r.lines)}`);
    writeFileSync(join(work, "game.log"), r.log.join("\n") + "\n");
    const c = spawnSync("cmake", [`-DWORK=${work}`, "-P", join(root, "tests/scripts/replay/keep_clip.cmake")],
                        { encoding: "utf8" });
    if (c.status !== 0) throw new Error((c.stderr || c.stdout).trim());
    return (c.stdout || "").replace(/^-- /gm, "").trim().split("\n").join("; ");
  } finally {
    await browser.send("Browser.setDownloadBehavior", { behavior: "default" });
    browser.listeners.delete("");
  }
}, { alone: true });

// A won level is kept across a reload: the first training level won headless on the
// player's own file in the page's storage, then the page loaded again as a player opens
// it (a window run on the default store) and the progress read back.
const kPlayerFile = "/persist/pitchline/prefs.db";
test("web.reload_keeps_won_level", async ({ page, base }) => {
  for (const [name, args] of [["win_first_level", ["--headless", "--prefs", kPlayerFile]],
                              ["progress_kept", []]]) {
    const path = `tests/web/scripts/${name}.pl-script`;
    const r = await play(page, base, [...args, "--script", "/" + path], [path], kScriptMs);
    if (r.code !== 0) throw new Error(`${name}: exit ${r.code}\n${tail(r.lines)}`);
  }
}, { alone: true });

// The seeded headless demo: line for line the desktop program's log.
test("web.demo_matches_desktop", async ({ page, base }) => {
  if (!opts.desktop) throw new Error("needs --desktop PROGRAM (the desktop build's pitchline)");
  const args = ["--headless", "--seed", "7"];
  const d = spawnSync(opts.desktop, args, { encoding: "utf8", timeout: 120000,
                                            env: { ...process.env, PITCHLINE_DATA: join(root, "data") } });
  if (d.status !== 0) throw new Error(`the desktop demo failed (exit ${d.status}): ${d.stderr}`);
  const want = d.stdout.split("\n").filter((l) => l !== "");
  const r = await play(page, base, args, [], kScriptMs);
  if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
  const got = r.log;
  const i = want.findIndex((l, k) => l !== got[k]);
  if (i >= 0 || got.length !== want.length)
    throw new Error(`the logs part at line ${i < 0 ? Math.min(got.length, want.length) : i}:\n` +
                    `  desktop: ${want[i] ?? "(end)"}\n  browser: ${got[i] ?? "(end)"}`);
  return `${want.length} lines alike`;
});

// Window runs: screenshots at each size, checked against rough expectations; the start
// and frame report.
const sizes = [
  { name: "portrait", width: 390, height: 844, scale: 3, mobile: true },
  { name: "landscape", width: 844, height: 390, scale: 3, mobile: true },
  { name: "16x9", width: 1280, height: 720, scale: 1, mobile: false },
];
const shots = {
  // green: the least share of pitch-green pixels (the menu's stadium backdrop is mostly
  // pitch; without its 3D image only the logo and PLAY are green, under 10%)
  menu: { green: 0.15 },
  levels: { green: 0.02 },
  match: { green: 0.15 },
};
const report = [];
for (const size of sizes) {
  for (const [shot, expect] of Object.entries(shots)) {
    test(`web.shot_${shot}_${size.name}`, async ({ page, base }) => {
      await page.setViewport(size);
      const path = `tests/web/scripts/shot_${shot}.pl-script`;
      let picture = null, frames = null, taking = null;
      const r = await play(page, base, ["--script", "/" + path], [path], kWindowMs, (line) => {
        if (!line.text.startsWith("pitchline-screenshot ") || taking) return;
        taking = (async () => {
          picture = await page.screenshot();
          // The frame rate and the game's own work per frame, over a second of the
          // still scene the script waits on.
          frames = await page.evaluate(`new Promise((done) => {
            Module._pl_web_take_busy_ms();
            const t0 = performance.now();
            let n = 0;
            const next = () => {
              const t = performance.now() - t0;
              if (t < 1000) { ++n; requestAnimationFrame(next); return; }
              done({ fps: n * 1000 / t, busyMs: Module._pl_web_take_busy_ms() });
            };
            requestAnimationFrame(next);
          })`);
        })();
      });
      if (taking) await taking;
      if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
      if (!picture) throw new Error(`the script took no screenshot\n${tail(r.lines)}`);
      mkdirSync(opts.shots, { recursive: true });
      const file = join(opts.shots, `${shot}_${size.name}.png`);
      writeFileSync(file, picture);
      const img = decodePng(picture);
      const want = [size.width * size.scale, size.height * size.scale];
      if (img.width !== want[0] || img.height !== want[1])
        throw new Error(`the screenshot is ${img.width}x${img.height}, not ${want.join("x")}`);
      const d = describe(img);
      const facts = `mean ${d.mean.toFixed(0)}, spread ${d.spread.toFixed(0)}, green ${(100 * d.greenShare).toFixed(0)}%`;
      if (d.spread < 12) throw new Error(`the screenshot is blank (${facts})`);
      if (d.greenShare < expect.green) throw new Error(`too little pitch green (${facts}; want ${100 * expect.green}%)`);
      const first = r.lines.find((l) => l.text.startsWith("pitchline-page: first frame after "));
      const start = first ? Number(/after (\d+)/.exec(first.text)[1]) : NaN;
      report.push({ shot, size: size.name, start, frames });
      return `${file}: ${facts}`;
    }, { alone: true });  // one window at a time: windows in parallel starve each other's frames
  }
}

// A place the script logged ("script: where ... at X Y of W H", in the game's pixels), or
// null for any other line.
function wherePlace(text) {
  const m = /^script: where .* at (-?\d+) (-?\d+) of (\d+) (\d+)$/.exec(text);
  return m ? { x: +m[1], y: +m[2], w: +m[3], h: +m[4] } : null;
}

// Where a place in the game's pixels is on the page (the canvas's own box, in page units).
async function toPage(page, { x, y, w, h }) {
  const r = await page.evaluate(`(() => { const b = document.getElementById("canvas").getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height }; })()`);
  return { x: r.left + (x / w) * r.width, y: r.top + (y / h) * r.height };
}

// Touch: a phone's finger on the page scores the first training level. The script logs
// where the ball and the target are in the game's pixels; the test touches the canvas
// there (in the page's units) and drags.
test("web.touch_scores_a_goal", async ({ page, base }) => {
  await page.setViewport({ width: 844, height: 390, scale: 3, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  const path = "tests/web/scripts/touch_goal.pl-script";
  const places = [];
  let drag = null;
  const touch = (type, points) => page.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const r = await play(page, base, ["--script", "/" + path], [path], kWindowMs, (line) => {
    const place = wherePlace(line.text);
    if (!place) return;
    places.push(place);
    if (places.length !== 2) return;
    drag = (async () => {
      const from = await toPage(page, places[0]), to = await toPage(page, places[1]);
      await touch("touchStart", [{ x: from.x, y: from.y, id: 1 }]);
      const steps = 18;
      for (let i = 1; i <= steps; ++i) {
        await new Promise((ok) => setTimeout(ok, 17));
        const u = i / steps;
        await touch("touchMove", [{ x: from.x + (to.x - from.x) * u, y: from.y + (to.y - from.y) * u, id: 1 }]);
      }
      await touch("touchEnd", []);
    })();
  });
  if (drag) await drag;
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: false });
  if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
}, { alone: true });

// Typing: a tap on the profile's name field focuses the page's own text field (which
// raises a phone's keyboard); text typed into it, an erase from a keyboard without key
// codes and a Backspace key all reach the game's field, and the page's field stays empty.
// The tap on start closes the panel and lets the page's field go.
test("web.profile_name_typed_on_phone", async ({ page, base }) => {
  const size = sizes[0];
  await page.setViewport(size);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  const path = "tests/web/scripts/type_name.pl-script";
  const places = [];
  let typing = null;
  const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
  const tap = async (at) => {
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
    await sleep(80);
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  const focused = () => page.evaluate("document.activeElement ? document.activeElement.id : ''");
  const until = async (want, what) => {
    for (let i = 0; i < 60; ++i, await sleep(50)) if (await focused() === want) return;
    throw new Error(`${what}: the focus is on #${await focused()}`);
  };
  const r = await play(page, base, ["--script", "/" + path], [path], kWindowMs, (line) => {
    const place = wherePlace(line.text);
    if (!place) return;
    places.push(place);
    if (places.length !== 2) return;
    typing = (async () => {
      if (await focused() === "typing") throw new Error("the page's field has the focus before the tap");
      await tap(await toPage(page, places[0]));
      await until("typing", "the tap on the name field");
      await page.send("Input.insertText", { text: "Kimxy" });
      await sleep(150);
      const left = await page.evaluate("document.getElementById('typing').value");
      if (left !== "") throw new Error(`the page's field keeps "${left}"`);
      await page.evaluate(`document.getElementById("typing").dispatchEvent(
        new InputEvent("beforeinput", { inputType: "deleteContentBackward", cancelable: true }))`);
      await sleep(150);
      await page.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Backspace", code: "Backspace",
                                                  windowsVirtualKeyCode: 8, nativeVirtualKeyCode: 8 });
      await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Backspace", code: "Backspace",
                                                  windowsVirtualKeyCode: 8, nativeVirtualKeyCode: 8 });
      await sleep(300);
      mkdirSync(opts.shots, { recursive: true });
      writeFileSync(join(opts.shots, `profile_typing_${size.name}.png`), await page.screenshot());
      await tap(await toPage(page, places[1]));
      await until("canvas", "the panel closed");
    })();
    typing.catch(() => {});  // reported when awaited below
  });
  try {
    if (typing) await typing;
  } finally {
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: false });
  }
  if (!typing) throw new Error(`the script named no places\n${tail(r.lines)}`);
  if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
}, { alone: true });

// Bad input. Each runs in a page of its own with the browser's abilities cut first.
async function withPage(browser, cut, fn) {
  const page = await browser.newPage({ width: 844, height: 390, scale: 1 });
  try {
    if (cut) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: cut });
    return await fn(page);
  } finally {
    await page.close();
  }
}
const shown = (id) => `(() => { const e = document.getElementById(${JSON.stringify(id)});
  return getComputedStyle(e).display !== "none" && !e.hidden ? e.textContent : null; })()`;

test("web.no_webgl2_message", ({ browser, base }) => withPage(browser,
  `HTMLCanvasElement.prototype.getContext = function () { return null; };`, async (page) => {
    await page.goto(`${base}index.html`);
    await page.waitFor((l) => l.text === "pitchline-page: no WebGL 2", 20000);
    const text = await page.evaluate(shown("message"));
    if (!text || !/WebGL 2/.test(text)) throw new Error(`no message about WebGL 2 (shown: ${text})`);
  }), { alone: true });

test("web.failed_download_offers_retry", ({ browser, broken }) => withPage(browser, null, async (page) => {
  await page.goto(`${broken}index.html`);
  await page.waitFor((l) => l.kind === "error" && l.text.startsWith("pitchline-page: "), 30000);
  const text = await page.evaluate(shown("message"));
  const retry = await page.evaluate(shown("retry"));
  if (!text || !/could not be loaded/.test(text) || retry === null)
    throw new Error(`no retry offered (message: ${text}, retry: ${retry})`);
}), { alone: true });

test("web.refused_storage_keeps_playing", ({ browser, base }) => withPage(browser,
  `Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("refused", "SecurityError"); } });`,
  async (page) => {
    const path = "tests/web/scripts/win_first_level.pl-script";
    const r = await play(page, base, ["--headless", "--prefs", kPlayerFile, "--script", "/" + path], [path], kScriptMs);
    if (r.code !== 0) throw new Error(`exit ${r.code}\n${tail(r.lines)}`);
    if (!r.lines.some((l) => l.kind === "warning" && l.text.startsWith("pitchline-page: ")))
      throw new Error("no storage warning");
    const text = await page.evaluate(shown("warning"));
    if (!text) throw new Error("the page shows no warning");
  }), { alone: true });

// Installable and offline, on a server of its own: the manifest and its icons are there;
// a new version replaces the old (its cache alone is left); after a visit the game starts
// with the server gone.
test("web.offline_and_update", async ({ browser }) => {
  const manifest = JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8"));
  for (const icon of manifest.icons) readFileSync(join(site, icon.src));
  if (!manifest.icons.some((i) => i.sizes === "512x512") || manifest.display !== "fullscreen")
    throw new Error("the manifest lacks a 512 icon or full screen display");
  const version = (dir) => /const VERSION = "([^"]+)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];
  const waitCaches = async (page, want) => {
    let keys = [];
    for (let i = 0; i < 100; ++i) {
      keys = await page.evaluate("navigator.serviceWorker.ready.then(() => caches.keys())");
      if (keys.length === 1 && keys[0] === want) return;
      await new Promise((r) => setTimeout(r, 200));
    }
    throw new Error(`the caches are ${JSON.stringify(keys)}, not [${want}]`);
  };
  const started = (page) => page.waitFor((l) => l.text.startsWith("pitchline-page: first frame after "), 30000);
  const stop = (server) => new Promise((ok) => {
    server.close(ok);
    server.closeAllConnections();
  });
  // The next version: the same files with a service worker of another version.
  let nextSw = null;
  const server = await serve(site, 0, {}, (path) => (path === "/sw.js" ? nextSw : null));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const t0 = Date.now(), at = [];
  const mark = (what) => at.push(`${what} ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  let serving = true;
  try {
    await withPage(browser, null, async (page) => {
      await page.goto(base);
      const first = await started(page);
      at.push(`a first visit's first frame ${/after (\d+ ms)/.exec(first.text)[1]} after navigation`);
      await waitCaches(page, `pitchline-${version(site)}`);
      mark("cached");
      nextSw = Buffer.from(readFileSync(join(site, "sw.js"), "utf8")
        .replace(/const VERSION = "[^"]+"/, 'const VERSION = "next-version"'));
      // A start that only asks the program its version (a playing page holds the check
      // back for a minute in this browser); the browser checks for a new version on its
      // own schedule, the test asks at once.
      await page.goto(address(base, ["--version"]));
      await page.exitCode(30000);
      await page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())");
      await waitCaches(page, "pitchline-next-version");
      mark("replaced");
      await stop(server);
      serving = false;
      await page.goto(base);
      await started(page);
      mark("started offline");
    });
  } finally {
    if (serving) await stop(server);
  }
  return at.join(", ");
}, { alone: true });

// --- The run -----------------------------------------------------------------------------
const scratch = mkdtempSync(join(tmpdir(), "pitchline-web-tests-"));
const brokenSite = mkdtempSync(join(tmpdir(), "pitchline-broken-"));
for (const f of readdirSync(site)) if (f !== "pitchline.wasm") symlinkSync(join(site, f), join(brokenSite, f));
const server = await serve(site, 0, { "/tests": join(root, "tests"), "/scratch": scratch });
const broken = await serve(brokenSite, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const brokenBase = `http://127.0.0.1:${broken.address().port}/`;
const browser = await Browser.launch();
const sizeReport = JSON.parse(readFileSync(join(site, "size-report.json"), "utf8"));

const began = Date.now();
const failures = [];
async function runOne(t, page) {
  const t0 = Date.now();
  try {
    const note = await t.fn({ page, browser, base, broken: brokenBase, scratch });
    console.log(`ok   ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${note ? ": " + note : ""}`);
  } catch (e) {
    failures.push(t.name);
    console.log(`FAIL ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
  }
}
try {
  const queue = tests.filter((t) => !t.alone);
  await Promise.all(Array.from({ length: jobs }, async () => {
    const page = await browser.newPage({ width: 844, height: 390, scale: 1 });
    for (let t; (t = queue.shift());) await runOne(t, page);
    await page.close();
  }));
  for (const t of tests.filter((x) => x.alone)) {
    const page = await browser.newPage({ width: 844, height: 390, scale: 1 });
    await runOne(t, page);
    await page.close();
  }
} finally {
  await browser.close();
  await new Promise((ok) => server.close(ok));
  await new Promise((ok) => broken.close(ok));
  rmSync(scratch, { recursive: true, force: true });
  rmSync(brokenSite, { recursive: true, force: true });
}

// The size and start report.
const mb = sizeReport.gzipped_total / 1e6;
console.log(`web: download ${mb.toFixed(2)} MB gzipped (budget 3 MB)`);
for (const r of report) {
  const f = r.frames ? `${(1000 / r.frames.fps).toFixed(1)} ms a frame (${r.frames.fps.toFixed(0)} fps), ` +
                       `the game's own work ${r.frames.busyMs.toFixed(2)} ms` : "no frame figures";
  console.log(`web: ${r.shot} at ${r.size}: first frame ${r.start} ms after navigation; ${f}`);
}
if (mb > 3) {
  console.log("FAIL web.size: the download is over 3 MB");
  failures.push("web.size");
}
console.log(`web tests: ${tests.length - failures.length} of ${tests.length} passed in ` +
            `${((Date.now() - began) / 1000).toFixed(0)} s`);
process.exit(failures.length ? 1 : 0);
