#!/usr/bin/env node
// The bot plays 16 levels in the page (?autoplay=1&levels=16&seed=13, headless on the virtual
// clock) and its result lines are compared with the desktop build's for the same seed, level by
// level. Reports the goals measured on the way: the wasm heap after the run, the frame work in the
// page next to the same run's native figure and the native frame benchmarks, and one frame of a
// 24-fighter fight timed in the page (?time-fight) next to bench_merger's FightFrame24.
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
// The merge levels' scenes (content/merger/level.cpp); the others are tic-tac-toe.
const MERGE_LEVELS = new Set([3, 4, 6, 7, 9, 11, 13, 15]);

(async () => {
  const server = spawn("python3", [path.join(__dirname, "../../scripts/web_server.py"), dir], { stdio: ["ignore", "pipe", "ignore"] });
  const url = await new Promise((r) => server.stdout.once("data", (d) => r(d.toString().trim())));
  const browser = Browser.launch();
  const watchdog = setTimeout(() => { console.log("FAIL the bot run ran out of time"); process.exit(1); }, 240000);
  try {
    const lines = [], errors = [], timedLines = [];
    let ended = false;
    const page = await browser.newPage();
    page.on("Runtime.consoleAPICalled", (p) => {
      const text = p.args.map((a) => a.value ?? a.description ?? "").join(" ");
      if (p.type === "error") errors.push(text);
      if (/^level \d+: /.test(text)) lines.push(text);
      if (/^(match|fight) frame: /.test(text)) timedLines.push(text);
      if (text === "mzfootball: run ended") ended = true;
    });
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    const began = Date.now();
    await page.send("Page.navigate", { url: url + query });
    while (!ended && Date.now() - began < 200000) await sleep(200);
    check(ended, `the bot's run in the page ended (${((Date.now() - began) / 1000).toFixed(1)} s)`);
    const heap = await page.evaluate("Module.HEAP8.length");
    const slices = await page.evaluate("Module.mzSlices.slice()");
    check(errors.length === 0, "the console shows no error" + (errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""));

    const t0 = Date.now();
    const nativeLines = execFileSync(native, ["--headless", "--autoplay", "--levels", "16", "--seed", "13", "--fresh"],
                                     { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] })
      .split("\n").filter((l) => /^level \d+: /.test(l));
    const nativeSeconds = (Date.now() - t0) / 1000;
    check(lines.length === 16 && nativeLines.length === 16, `both builds print 16 result lines (page ${lines.length}, desktop ${nativeLines.length})`);
    // Both builds draw the same random numbers for a seed (the game's and the bot's own streams),
    // so the same run plays out level by level.
    const firstDiff = nativeLines.findIndex((l, i) => lines[i] !== l);
    check(firstDiff < 0, firstDiff < 0 ? "all 16 result lines are the same in both builds"
      : `the builds part at line ${firstDiff + 1}: page "${lines[firstDiff]}", desktop "${nativeLines[firstDiff]}"`);
    check(heap < 128 * 1024 * 1024, `goal: wasm heap after 16 bot levels ${(heap / 1048576).toFixed(0)} MB (goal < 128 MB)`);

    // Frame work in the page, timed by slices of frames on the virtual clock (one frame is below
    // the page clock's grain), by the mode of the level scene the slice ran in.
    const mode = (scene) => { const n = +(/^Level (\d+)$/.exec(scene) || [])[1]; return !n ? "other" : MERGE_LEVELS.has(n) ? "merge" : "tic-tac-toe"; };
    const sum = {};
    for (const sl of slices) { const m = mode(sl.scene); sum[m] = sum[m] || { frames: 0, ms: 0 }; sum[m].frames += sl.frames; sum[m].ms += sl.ms; }
    const all = slices.reduce((a, sl) => ({ frames: a.frames + sl.frames, ms: a.ms + sl.ms }), { frames: 0, ms: 0 });
    const us = (x) => (x && x.frames ? (1000 * x.ms / x.frames).toFixed(1) : "-");
    const benchDir = path.join(path.dirname(native), "../../bench");
    // A native benchmark's median over five repetitions, microseconds.
    const benchUs = (exe, filter) => {
      try {
        const out = execFileSync(path.join(benchDir, exe), [`--benchmark_filter=^${filter}$`, "--benchmark_min_time=0.1",
                                                            "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                                                            "--benchmark_format=json"],
                                 { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
        const b = JSON.parse(out).benchmarks.find((x) => x.aggregate_name === "median");
        return b.cpu_time * { ns: 1e-3, us: 1, ms: 1e3 }[b.time_unit];
      } catch (e) { return NaN; }
    };
    const nativeFrameUs = 1e6 * nativeSeconds / Math.max(1, all.frames);
    // Frames of the game timed inside the page by the game's own run (mzfootball --time-match,
    // --time-fight: the median of five parts, each timed by performance.now() a stretch of frames
    // at a time), beside the native benchmark of the same frames taken just before.
    const timedInPage = async (what, query, line, exe, bench) => {
      const nativeUs = benchUs(exe, bench);
      const said = () => timedLines.find((l) => line.test(l)) || null;
      await page.send("Page.navigate", { url: url + query });
      const until = Date.now() + 60000;
      while (!said() && Date.now() < until) await sleep(200);
      const pageUs = said() ? +/([\d.]+) us a frame/.exec(said())[1] : NaN;
      check(said() !== null, `${what} is timed in the page (${said() || "no line"})`);
      const ratio = pageUs / nativeUs;
      check(ratio <= 2.5, `goal: ${what} in the page ${pageUs.toFixed(1)} us, natively (${bench}) ${nativeUs.toFixed(1)} us: ` +
                          `${ratio.toFixed(2)}x (goal <= 2.5x)`);
      return nativeUs;
    };
    const matchUs = await timedInPage("a tic-tac-toe match frame", "?time-match=6000", /^match frame: /, "bench_tictactoe", "MatchFrame");
    const fightUs = await timedInPage("a 24-fighter fight frame", "?time-fight=1800", /^fight frame: /, "bench_merger", "FightFrame24");
    console.log(`goal: frame work in the page (mean over ${all.frames} frames): tic-tac-toe levels ${us(sum["tic-tac-toe"])} us, ` +
                `merge levels ${us(sum.merge)} us, all ${us(all)} us; the desktop build's whole run ${nativeFrameUs.toFixed(1)} us a frame ` +
                `(its start-up included), page/desktop ${(1000 * all.ms / all.frames / nativeFrameUs).toFixed(2)}x (goal <= 2.5x); ` +
                `native benches in this run: MatchFrame ${matchUs.toFixed(1)} us, FightFrame24 ${fightUs.toFixed(1)} us`);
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
