// What the browser tests share: the page served on a loopback port, the watch over a page (console
// errors, requests that leave this machine, bytes downloaded), and a player's hands on the page —
// taps, drags and typing through the DevTools protocol's input events, by mouse or by touch, at
// the places the page's object locator gives.
"use strict";
const { spawn } = require("child_process");
const path = require("path");
const { sleep } = require("./cdp");

// Serves `folder` (scripts/web_server.py); resolves to { server, url }.
function serve(folder, extraArgs = []) {
  const server = spawn("python3", [path.join(__dirname, "../../scripts/web_server.py"), folder, ...extraArgs],
                       { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve({ server, url: d.toString().trim() }));
    server.once("exit", () => reject(new Error("the page server did not start")));
  });
}

function isLoopback(url) {
  try {
    const u = new URL(url);
    if (u.protocol === "data:" || u.protocol === "blob:" || u.protocol === "about:") return true;
    return u.hostname === "localhost" || u.hostname === "[::1]" || /^127\.\d+\.\d+\.\d+$/.test(u.hostname);
  } catch (e) {
    return false;
  }
}

// Collects what the page says and asks for; call before enabling the domains.
function watch(page) {
  const seen = { errors: [], offMachine: [], bytes: 0, lines: [], requests: [] };
  page.on("Runtime.consoleAPICalled", (p) => {
    const text = p.args.map((a) => a.value ?? a.description ?? "").join(" ");
    seen.lines.push(text);
    if (p.type === "error" || p.type === "assert") seen.errors.push(text);
  });
  page.on("Runtime.exceptionThrown", (p) => seen.errors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text));
  page.on("Log.entryAdded", (p) => {
    if (p.entry.level === "error" && !/favicon|settings\.json/.test(p.entry.url || "")) seen.errors.push(p.entry.text);
  });
  page.on("Network.requestWillBeSent", (p) => {
    seen.requests.push(p.request.method + " " + p.request.url);
    if (!isLoopback(p.request.url)) seen.offMachine.push(p.request.url);
  });
  page.on("Network.loadingFinished", (p) => { seen.bytes += p.encodedDataLength; });
  return seen;
}

async function enable(page) {
  for (const domain of ["Runtime", "Log", "Network", "Page"]) await page.send(domain + ".enable");
}

// A player's hands: `input` is "mouse" or "touch". Places are in the page's CSS pixels.
class Hands {
  constructor(page, input) {
    this.page = page;
    this.input = input;
  }

  async start() {
    if (this.input === "touch")
      await this.page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  }

  // Where the active objects called `name` are ("#Tag" for a tag), in CSS pixels, on screen only.
  async locate(name) {
    return this.page.evaluate(`(() => {
      if (!Module.ccall || !Module.calledRun) return [];
      const c = Module.canvas, k = c.clientWidth / c.width;
      return JSON.parse(Module.ccall("mz_locate", "string", ["string"], [${JSON.stringify(name)}]))
        .filter((p) => p.onScreen).map((p) => ({ x: p.x * k, y: p.y * k }));
    })()`);
  }

  async point(kind, at) {
    if (this.input === "touch") {
      const type = { down: "touchStart", move: "touchMove", up: "touchEnd" }[kind];
      await this.page.send("Input.dispatchTouchEvent", { type, touchPoints: kind === "up" ? [] : [{ x: at.x, y: at.y }] });
    } else {
      const type = { down: "mousePressed", move: "mouseMoved", up: "mouseReleased" }[kind];
      await this.page.send("Input.dispatchMouseEvent", { type, x: at.x, y: at.y, button: kind === "move" ? "none" : "left",
                                                         buttons: kind === "up" ? 0 : 1, clickCount: 1 });
    }
  }

  async tap(at) {
    if (this.input === "mouse") await this.point("move", at);
    await this.point("down", at);
    await sleep(60);
    await this.point("up", at);
  }

  // Presses down on `from`, glides to `to` over a few frames, holds, lets go.
  async drag(from, to, steps = 12) {
    if (this.input === "mouse") await this.point("move", from);
    await this.point("down", from);
    await sleep(80);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.point("move", { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
      await sleep(30);
    }
    await sleep(250);
    await this.point("up", to);
  }

  // Types `text` key by key as a keyboard does: each key down carries the character it writes.
  async type(text) {
    for (const ch of text) {
      const upper = ch.toUpperCase();
      const key = { key: ch, code: /[a-z]/i.test(ch) ? "Key" + upper : "", windowsVirtualKeyCode: upper.charCodeAt(0) };
      await this.page.send("Input.dispatchKeyEvent", { type: "keyDown", text: ch, unmodifiedText: ch, ...key });
      await this.page.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
      await sleep(40);
    }
  }

  // Taps the first on-screen object called `name`; throws when none shows up within `ms`.
  async tapObject(name, ms = 15000) {
    const at = await this.waitFor(name, ms);
    await this.tap(at[0]);
    return at[0];
  }

  // Taps the object called `name` until it leaves the screen (a button whose press moves the game
  // on); a tap while a panel is still on its way is not a press. Throws when it stays.
  async press(name, ms = 15000) {
    await this.waitFor(name, ms);
    const until = Date.now() + ms;
    for (;;) {
      const at = await this.locate(name);
      if (!at.length) return;
      if (Date.now() > until) throw new Error(`${name} stays on screen however often it is tapped`);
      await this.tap(at[0]);
      await sleep(700);
    }
  }

  async waitFor(name, ms = 15000) {
    const until = Date.now() + ms;
    for (;;) {
      const at = await this.locate(name).catch(() => []);
      if (at.length) return at;
      if (Date.now() > until) throw new Error(`timed out waiting for ${name} on screen`);
      await sleep(100);
    }
  }
}

module.exports = { serve, isLoopback, watch, enable, Hands };
