// A small DevTools-protocol client for the browser tests: Chromium over its debugging pipe
// (file descriptors 3 and 4, one JSON message per NUL-terminated chunk), so no socket and no
// downloaded driver is needed.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Browser {
  // Starts headless Chromium with WebGL 2 on SwiftShader and a fresh profile.
  static launch({ width = 540, height = 960, binary = "/usr/bin/chromium", extraArgs = [] } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mz-chromium-"));
    const args = [
      "--headless", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist", "--remote-debugging-pipe", "--user-data-dir=" + profile,
      `--window-size=${width},${height}`, "--autoplay-policy=no-user-gesture-required", ...extraArgs, "about:blank",
    ];
    if (process.getuid?.() === 0) args.unshift("--no-sandbox");
    const child = spawn(binary, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    child.stderr.on("data", () => {});
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = "";
    this.out = child.stdio[3];
    child.stdio[4].on("data", (chunk) => this.receive(chunk.toString("utf8")));
  }

  receive(text) {
    this.buffer += text;
    let end;
    while ((end = this.buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of this.listeners) l(message);
      }
    }
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.out.write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  on(listener) { this.listeners.push(listener); }

  // A new page (tab) with its own session.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(this, sessionId, targetId);
  }

  async close() {
    try { await Promise.race([this.send("Browser.close"), sleep(2000)]); } catch (e) { /* gone */ }
    // The profile goes once Chromium has exited (it writes there until then).
    const exited = this.child.exitCode !== null || this.child.signalCode !== null ? Promise.resolve()
      : new Promise((r) => this.child.once("exit", r));
    this.child.kill("SIGKILL");
    await Promise.race([exited, sleep(3000)]);
    try { fs.rmSync(this.profile, { recursive: true, force: true }); } catch (e) { /* still in use: left to the system */ }
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  on(method, listener) {
    this.browser.on((m) => { if (m.sessionId === this.sessionId && m.method === method) listener(m.params); });
  }
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error("page: " + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }
  // Polls `expression` until it is truthy or `ms` pass; returns its value (or throws `what`).
  async waitFor(expression, ms, what) {
    const until = Date.now() + ms;
    for (;;) {
      const v = await this.evaluate(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > until) throw new Error("timed out waiting for " + what);
      await sleep(100);
    }
  }
  async screenshot() {
    // Headless Chromium may hand back its last composited picture, taken before the canvas' latest
    // frames; a change of the page's style makes it composite afresh.
    await this.evaluate("document.documentElement.classList.toggle('mz-shot')");
    await sleep(100);
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

module.exports = { Browser, Page, sleep };
