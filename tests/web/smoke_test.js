#!/usr/bin/env node
// The web build in headless Chromium: the page loads, boots to the home screen, draws it (its
// colours at known places), writes no error to the console and asks nothing of any address but
// this machine; a browser without WebGL 2 gets the page's message. Prints the goals it measures:
// where the time to the home screen goes and what the page downloads.
//
// Usage: node tests/web/smoke_test.js DIR [--screenshot FILE]   (DIR: the built page's folder)
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const png = require("./png");
const { serve } = require("./harness");
const { playRound } = require("./player");

const dir = process.argv[2];
const shotAt = process.argv.indexOf("--screenshot");
const shotFile = shotAt > 0 ? process.argv[shotAt + 1] : null;

(async () => {
  const { server, url } = await serve(dir);
  await playRound({ tag: "", summary: "web", input: "mouse", screens: null, limitMs: 120000, cleanup: () => server.kill() },
                  async ({ page, check }, watched) => {
    const { errors, offMachine } = watched;
    await page.send("Page.navigate", { url });
    const scenes = await page.waitFor("Module.mzScenes && Module.mzScenes.some(s => /^Level /.test(s.name)) && Module.mzScenes", 60000, "a level scene");
    const level = scenes.find((s) => /^Level /.test(s.name));
    // The home screen is up once the level scene has drawn a few frames.
    const frames = await page.evaluate("Module.mzFrames.length");
    await page.waitFor(`Module.mzFrames.length > ${frames + 30}`, 20000, "frames of the home screen");
    await sleep(1500);
    const shot = await page.screenshot();
    if (shotFile) fs.writeFileSync(shotFile, shot);
    const image = png.decode(shot);
    // Not one flat colour: the pitch, the board and the buttons differ from the page's background.
    const seen = new Set();
    for (let y = 0.1; y < 1; y += 0.1) for (let x = 0.1; x < 1; x += 0.2) seen.add(image.at(image.width * x, image.height * y).join(","));
    check(seen.size >= 8, `the home screen is drawn (${seen.size} different colours at 45 places)`);
    check(errors.length === 0, "the console shows no error" + (errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""));
    check(offMachine.length === 0, "no request leaves this machine" + (offMachine.length ? ": " + offMachine.slice(0, 3).join(" ") : ""));
    // Where the time to the home screen goes. The splash stays on view for the game's own 4 s and
    // covers the screen for 0.2 s more, as on every platform; what the page adds is the time to its
    // first frame, and after the splash the frame that loads the level and draws its home screen.
    const splashSeconds = 4.2;
    const first = scenes[0].ms / 1000, home = level.ms / 1000;
    const splashOn = home - first - level.work / 1000, levelLoad = level.work / 1000;
    console.log(`goal: navigation to the home screen (${level.name}) drawn ${home.toFixed(2)} s (goal < 3 s): navigation to ` +
                `the first screen drawn ${first.toFixed(2)} s, the splash on view ${splashOn.toFixed(2)} s (its rule: ` +
                `${splashSeconds} s of the game's clock), splash end to the home screen drawn ${levelLoad.toFixed(2)} s ` +
                `(the frame that loads the level and draws it); beyond the splash's ${splashSeconds} s the page takes ` +
                `${(home - splashSeconds).toFixed(2)} s`);
    const plain = ["index.html", "mzfootball.js", "mzfootball.wasm", "mzfootball.data"]
      .reduce((sum, f) => sum + fs.statSync(path.join(dir, f)).size, 0);
    console.log(`goal: the page downloaded ${(watched.bytes / 1e6).toFixed(2)} MB as sent (goal <= 3 MB compressed), ` +
                `${(plain / 1e6).toFixed(2)} MB uncompressed (goal <= 8 MB)`);

    // A browser without WebGL 2, switched off or not offered at all, shows the page's message
    // instead of a blank canvas, and no game runs.
    for (const { how, flag, script } of [{ how: "switched off", flag: "--disable-webgl2" },
                                         { how: "not offered", script: "delete window.WebGL2RenderingContext;" }]) {
      const bare = Browser.launch({ extraArgs: flag ? [flag] : [] });
      try {
        const p = await bare.newPage();
        await p.send("Runtime.enable");
        await p.send("Page.enable");
        if (script) await p.send("Page.addScriptToEvaluateOnNewDocument", { source: script });
        await p.send("Page.navigate", { url });
        const notice = await p.waitFor(`Module.mzBlocked === "webgl2" && document.getElementById("notice").className === "shown" && document.getElementById("notice").textContent`,
                                       20000, "the page's message").catch(() => "");
        await sleep(500);
        const drawn = await p.evaluate("(Module.mzScenes || []).length");
        check(/needs WebGL 2/.test(notice) && drawn === 0, `WebGL 2 ${how}: the page says "${notice.slice(0, 40)}...", ${drawn} scenes drawn`);
      } finally {
        await bare.close();
      }
    }
  });
})();
