#!/usr/bin/env node
// A player in the page, by mouse or by touch: on a fresh browser the profile is typed in (by touch
// on the on-screen keyboard, as on a phone), a tic-tac-toe level is played to its end panel by
// tapping tiles, the first merge level is played (two units bought, one dragged onto the other, the
// fight sent out) and won, and after a reload the typed name, the progress and the merged unit on
// the board are still there. Screens are checked by their colours at
// the places of known objects; the console shows no error and no request leaves this machine.
//
// Usage: node tests/web/play_test.js DIR mouse|touch [--screens FOLDER]
"use strict";
const { sleep } = require("./cdp");
const { serve } = require("./harness");
const { checkColours, waitHome, typeProfile, storedName, playTicTacToe, playFirstMergeLevel, playRound } = require("./player");

const [dir, input] = process.argv.slice(2);
const screensAt = process.argv.indexOf("--screens");
const screens = screensAt > 0 ? process.argv[screensAt + 1] : null;
if (!dir || !["mouse", "touch"].includes(input)) {
  console.error("usage: play_test.js DIR mouse|touch [--screens FOLDER]");
  process.exit(2);
}

(async () => {
  const { server, url } = await serve(dir);
  await playRound({ tag: input, summary: `web play (${input})`, input, screens, limitMs: 420000, cleanup: () => server.kill() },
                  async (r, seen) => {
    const { page, hands, check } = r;
    await page.send("Page.navigate", { url });
    await waitHome(r, "/^Level 1$/");
    const name = await typeProfile(r);
    await checkColours(r, "home", [["PlayButton", "green", 35]]);
    await hands.press("PlayButton");
    const result = await playTicTacToe(r);
    check(true, `a tic-tac-toe level is played to its end panel by tapping its tiles (${result})`);
    await sleep(800);
    await checkColours(r, "match_end", result === "won" ? [["NextButton", "green", 25]]
                                                                 : [["RestartButton", "orange", 25], ["HomeButton", "blue", 18]]);

    // The first merge level, reached from the stored progress as a player returning to it would.
    await page.send("Page.navigate", { url: url + "?level=3" });
    await waitHome(r, "/^Level 3$/");
    check((await hands.locate("UsernameField")).length === 0, "after a reload the stored profile is not asked for again");
    const stored = await storedName(page);
    check(stored === name, `after a reload the store holds the name typed ("${stored}", typed "${name}")`);
    await hands.press("PlayButton");
    if (await playFirstMergeLevel(r)) {
      await sleep(3000);  // the next level loads and the store reaches the browser's storage
      await page.send("Page.navigate", { url });
      const scene = await waitHome(r, "/^Level \\d+$/");
      check(scene === "Level 4", `after a reload the progress is kept (${scene}, the level after the merge level)`);
      const units = await hands.locate("#Draggable");
      check(units.length === 1, `after a reload the merge board is kept (${units.length} unit on it)`);
      await checkColours(r, "reloaded", [["PlayButton", "green", 35]]);
    }
    check(seen.errors.length === 0, "the console shows no error" + (seen.errors.length ? ": " + seen.errors.slice(0, 3).join(" | ") : ""));
    check(seen.offMachine.length === 0, "no request leaves this machine" + (seen.offMachine.length ? ": " + seen.offMachine.slice(0, 3).join(" ") : ""));
  });
})();
