#!/usr/bin/env node
// The web build in headless Chromium: the page loads, boots to the home screen, draws it (its
// colours at known places), writes no error to the console and asks nothing of any address but
// this machine. Prints the goals it measures: time to the home screen and what the page downloads.
//
// Usage: node tests/web/smoke_test.js DIR [--screenshot FILE]   (DIR: the built page's folder)
"use strict";
const fs = require("fs");
const path = require("path");
const { sleep } = require("./cdp");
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
    // The splash stays on view for the game's own 4 s and covers the screen for 0.2 s more, as on the
    // desktop; what the page itself takes is the time to its first frame.
    const splashSeconds = 4.2;
    const first = scenes[0].ms / 1000, home = level.ms / 1000;
    console.log(`goal: navigation to the first screen drawn ${first.toFixed(2)} s (goal < 3 s); to the home screen ` +
                `(${level.name}) ${home.toFixed(2)} s, of which ${splashSeconds} s the splash's own time and ` +
                `${(home - splashSeconds).toFixed(2)} s besides it`);
    const plain = ["index.html", "mzfootball.js", "mzfootball.wasm", "mzfootball.data"]
      .reduce((sum, f) => sum + fs.statSync(path.join(dir, f)).size, 0);
    console.log(`goal: the page downloaded ${(watched.bytes / 1e6).toFixed(2)} MB as sent (goal <= 3 MB compressed), ` +
                `${(plain / 1e6).toFixed(2)} MB uncompressed (goal <= 8 MB)`);
  });
})();
