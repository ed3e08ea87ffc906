// Headless Chromium driven over the DevTools protocol on a pipe (no port, no packages):
// pages that load the game, collect its console lines and report its exit code.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function chromiumPath() {
  return process.env.PITCHLINE_CHROMIUM || "chromium";
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), "pitchline-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
      `--user-data-dir=${profile}`, "--remote-debugging-pipe", "about:blank",
    ];
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    const child = spawn(chromiumPath(), args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (d) => { stderr = (stderr + d).slice(-4000); });
    const b = new Browser(child, profile, () => stderr);
    await b.send("Target.setDiscoverTargets", { discover: false });
    return b;
  }

  constructor(child, profile, stderr) {
    this.child = child;
    this.profile = profile;
    this.stderr = stderr;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();  // sessionId -> handler(method, params)
    let buffer = "";
    child.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(msg);
      }
    });
    child.on("exit", (code) => {
      for (const { reject } of this.pending.values()) reject(new Error(`chromium exited (${code}): ${this.stderr()}`));
      this.pending.clear();
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    const handler = this.listeners.get(msg.sessionId || "");
    if (handler) handler(msg.method, msg.params);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(msg) + "\0");
    });
  }

  async newPage(viewport) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    this.listeners.set(sessionId, (m, p) => page.onEvent(m, p));
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Log.enable");  // the browser's own messages (WebGL errors among them)
    if (viewport) await page.setViewport(viewport);
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
    } catch {
      // already gone
    }
    const gone = new Promise((r) => (this.child.exitCode !== null ? r() : this.child.once("exit", r)));
    this.child.kill("SIGKILL");
    await gone;
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // a child process of the browser still writing; the folder is in the temporary one
    }
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.lines = [];      // { kind: "log" | "error" | ..., text, at }
    this.waiters = [];
    this.onLine = null;   // called with every line as it comes
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  onEvent(method, params) {
    if (method === "Runtime.consoleAPICalled") {
      const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
      this.push(params.type, text);
    } else if (method === "Log.entryAdded") {
      this.push(`browser-${params.entry.level}`, params.entry.text);
    } else if (method === "Runtime.exceptionThrown") {
      const d = params.exceptionDetails;
      this.push("exception", (d.exception && d.exception.description) || d.text);
    }
  }

  push(kind, text) {
    const line = { kind, text, at: Date.now() };
    this.lines.push(line);
    if (this.onLine) this.onLine(line);
    this.waiters = this.waiters.filter((w) => !w.check());
  }

  setViewport({ width, height, scale = 1, mobile = false }) {
    return this.send("Emulation.setDeviceMetricsOverride",
                     { width, height, deviceScaleFactor: scale, mobile, screenWidth: width, screenHeight: height });
  }

  async goto(url) {
    this.lines = [];
    this.navigatedAt = Date.now();
    await this.send("Page.navigate", { url });
  }

  // Resolves with the first line (after `from`) that `test` accepts; rejects after `ms`.
  waitFor(test, ms, from = 0) {
    return new Promise((resolve, reject) => {
      const w = {
        check: () => {
          for (let i = from; i < this.lines.length; ++i)
            if (test(this.lines[i])) {
              clearTimeout(w.timer);
              resolve(this.lines[i]);
              return true;
            }
          return false;
        },
      };
      if (w.check()) return;
      w.timer = setTimeout(() => {
        this.waiters = this.waiters.filter((x) => x !== w);
        reject(new Error(`timed out after ${ms} ms`));
      }, ms);
      this.waiters.push(w);
    });
  }

  // The game's exit code (from "pitchline-exit N", logged once storage is synced).
  async exitCode(ms) {
    // The page reports what stops a run (a failed download, no WebGL 2) as errors;
    // its storage warnings leave the game running.
    const line = await this.waitFor((l) => /^pitchline-exit -?\d+$/.test(l.text) ||
                                         l.kind === "error" && l.text.startsWith("pitchline-page: ") ||
                                         l.kind === "exception", ms);
    const m = /^pitchline-exit (-?\d+)$/.exec(line.text);
    if (!m) throw new Error(line.text);
    return Number(m[1]);
  }

  // The game's log: what it printed to stdout, in order.
  gameLog() {
    return this.lines.filter((l) => l.kind === "log" && !l.text.startsWith("pitchline-")).map((l) => l.text);
  }

  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
    return r.result.value;
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  close() {
    this.browser.listeners.delete(this.sessionId);
    return this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
}
