#!/usr/bin/env node
// The bot plays 16 levels in the page (?autoplay=1&levels=16&seed=13, headless on the virtual
// clock) and its result lines are compared with the desktop build's for the same seed, level by
// level. Reports the goals measured on the way: the wasm heap after the run, and the median time
// of a frame's work in the page next to the same run's native figure.
//
// Usage: node tests/web/bot_test.js DIR NATIVE_EXE
"use strict";
const { spawn, execFileSync } = require("child_process");
const path = require("path");
const { Browser, sleep } = require("./cdp");

const [dir, native] = process.argv.slice(2);
const query = "?autoplay=1&levels=16&seed=13&fresh=1";
let passed = 0, failed = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  ok ? passed++ : failed++;
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };

(async () => {
  const server = spawn("python3", [path.join(__dirname, "../../scripts/web_server.py"), dir], { stdio: ["ignore", "pipe", "ignore"] });
  const url = await new Promise((r) => server.stdout.once("data", (d) => r(d.toString().trim())));
  const browser = Browser.launch();
  const watchdog = setTimeout(() => { console.log("FAIL the bot run ran out of time"); process.exit(1); }, 240000);
  try {
    const lines = [], errors = [];
    let ended = false;
    const page = await browser.newPage();
    page.on("Runtime.consoleAPICalled", (p) => {
      const text = p.args.map((a) => a.value ?? a.description ?? "").join(" ");
      if (p.type === "error") errors.push(text);
      if (/^level \d+: /.test(text)) lines.push(text);
      if (text === "mzfootball: run ended") ended = true;
    });
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    const began = Date.now();
    await page.send("Page.navigate", { url: url + query });
    while (!ended && Date.now() - began < 200000) await sleep(200);
    check(ended, `the bot's run in the page ended (${((Date.now() - began) / 1000).toFixed(1)} s)`);
    const heap = await page.evaluate("Module.HEAP8.length");
    const frames = await page.evaluate("Module.mzFrames.slice()");
    check(errors.length === 0, "the console shows no error" + (errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""));

    const t0 = Date.now();
    const nativeLines = execFileSync(native, ["--headless", "--autoplay", "--levels", "16", "--seed", "13", "--fresh"],
                                     { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] })
      .split("\n").filter((l) => /^level \d+: /.test(l));
    const nativeSeconds = (Date.now() - t0) / 1000;
    check(lines.length === 16 && nativeLines.length === 16, `both builds print 16 result lines (page ${lines.length}, desktop ${nativeLines.length})`);
    // The game's own random numbers (engine::Random) are the same in both builds, but the bot draws
    // its hesitations and slips through the C++ library's distributions, which libstdc++ (desktop)
    // and libc++ (emscripten) implement differently: the runs agree until the first level those
    // draws decide.
    const firstDiff = nativeLines.findIndex((l, i) => lines[i] !== l);
    check(lines[0] === nativeLines[0], `level 1 plays out the same in both builds ("${lines[0]}")`);
    console.log(firstDiff < 0 ? "note: all 16 result lines are equal"
      : `note: equal up to line ${firstDiff}; line ${firstDiff + 1}: page "${lines[firstDiff]}", desktop "${nativeLines[firstDiff]}"`);
    check(heap < 128 * 1024 * 1024, `goal: wasm heap after 16 bot levels ${(heap / 1048576).toFixed(0)} MB (goal < 128 MB)`);
    const mean = frames.reduce((a, b) => a + b, 0) / Math.max(1, frames.length);
    console.log(`goal: frame work in the page over its last ${frames.length} frames: median ${median(frames).toFixed(3)} ms, ` +
                `mean ${mean.toFixed(3)} ms (the page's clock is coarse); ` +
                `the desktop build ran the same 16 levels in ${nativeSeconds.toFixed(2)} s`);
  } catch (e) {
    check(false, e.message);
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.kill();
  }
  console.log(`web bot: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
