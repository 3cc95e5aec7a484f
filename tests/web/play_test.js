#!/usr/bin/env node
// A player in the page, by mouse or by touch: on a fresh browser the profile is typed in, a
// tic-tac-toe level is played to its end panel by tapping tiles, the first merge level is played
// (two units bought, one dragged onto the other, the fight sent out) and won, and after a reload the
// progress and the merged unit on the board are still there. Screens are checked by their colours at
// the places of known objects; the console shows no error and no request leaves this machine.
//
// Usage: node tests/web/play_test.js DIR mouse|touch [--screens FOLDER]
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { serve, watch, enable, Hands } = require("./harness");
const png = require("./png");

const [dir, input] = process.argv.slice(2);
const screensAt = process.argv.indexOf("--screens");
const screens = screensAt > 0 ? process.argv[screensAt + 1] : null;
if (!dir || !["mouse", "touch"].includes(input)) {
  console.error("usage: play_test.js DIR mouse|touch [--screens FOLDER]");
  process.exit(2);
}
const failures = [];
let passed = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + `[${input}] ` + what);
  if (ok) passed++;
  else failures.push(what);
  return ok;
}

// Colour tests on a screenshot (RGB 0..255).
const looks = {
  light: ([r, g, b]) => r > 200 && g > 200 && b > 200,
  blue: ([r, g, b]) => b > r + 60 && b > g + 20,
  pink: ([r, g, b]) => r > 150 && r > g + 60 && b > g,
  green: ([r, g, b]) => g > r + 30 && g > b + 10,
  orange: ([r, g, b]) => r > 200 && g > 110 && g < 200 && b < 90,
};

async function shot(page, name) {
  const data = await page.screenshot();
  if (screens) fs.writeFileSync(path.join(screens, `${input}_${name}.png`), data);
  return png.decode(data);
}

// Checks the colour at each object's place (`dy` CSS pixels below its centre).
async function checkColours(page, hands, name, expectations) {
  const places = [];
  for (const [object, look, dy = 0] of expectations) places.push([object, look, (await hands.locate(object))[0], dy]);
  const image = await shot(page, name);
  const k = image.width / (await page.evaluate("window.innerWidth"));
  const wrong = [];
  for (const [object, look, at, dy] of places) {
    const colour = at ? image.at(at.x * k, (at.y + dy) * k) : null;
    if (!colour || !looks[look](colour)) wrong.push(`${object} ${colour ? colour.slice(0, 3).join(",") : "not on screen"} is not ${look}`);
  }
  check(wrong.length === 0, `the ${name} screen shows its colours in their places` + (wrong.length ? ": " + wrong.join("; ") : ""));
}

async function waitScene(page, pattern, ms, what) {
  return page.waitFor(`Module.mzScenes && Module.mzScenes.length && (${pattern}).test(Module.mzScenes[Module.mzScenes.length - 1].name) && Module.mzScenes[Module.mzScenes.length - 1].name`, ms, what);
}

// The home screen is up once the level scene has drawn a few frames and its buttons are still.
async function waitHome(page, hands, pattern) {
  const scene = await waitScene(page, pattern, 60000, "a level scene");
  const frames = await page.evaluate("Module.mzFrames.length");
  await page.waitFor(`Module.mzFrames.length > ${frames + 30}`, 20000, "frames of the home screen");
  await hands.waitFor("PlayButton", 20000);
  await sleep(1200);
  return scene;
}

async function typeProfile(page, hands) {
  await hands.waitFor("UsernameField", 20000);
  await sleep(1000);  // the panel has come to rest
  await checkColours(page, hands, "profile", [["UsernameField", "light"], ["MaleButton", "blue", 60], ["FemaleButton", "pink", 60]]);
  await hands.tapObject("UsernameField");
  await sleep(300);
  await hands.type("Ada");
  await sleep(300);
  await hands.tapObject("FemaleButton");
  await sleep(500);
  await hands.tapObject("SubmitButton");
  // Submitting needs the typed name: the panel goes away only once the field holds it.
  const until = Date.now() + 10000;
  while (Date.now() < until && (await hands.locate("UsernameField")).length) await sleep(200);
  return check((await hands.locate("UsernameField")).length === 0, "the name typed on the keyboard reaches the profile field and the profile is stored");
}

// Taps tiles as a player who likes the centre, then the corners, until the match's end panel.
async function playTicTacToe(page, hands) {
  const order = ["11", "00", "22", "02", "20", "01", "10", "12", "21"];
  const until = Date.now() + 60000;
  let i = 0;
  while (Date.now() < until) {
    const next = await hands.locate("NextButton");
    const restart = await hands.locate("RestartButton");
    if (next.length || restart.length) return next.length ? "won" : "not won";
    const tile = await hands.locate("Tile " + order[i % order.length]);
    if (tile.length) await hands.tap(tile[0]);
    i++;
    await sleep(450);
  }
  await shot(page, "match_stuck");
  throw new Error("no end panel after a minute of tapping tiles");
}

async function playFirstMergeLevel(page, hands) {
  for (let bought = 0; bought < 2; bought++) {
    await hands.tapObject("SpawnButton");
    await sleep(1200);
  }
  const units = await hands.waitFor("#Draggable");
  check(units.length === 2, `two units bought stand on the board (${units.length})`);
  if (units.length < 2) return false;
  await hands.drag({ x: units[1].x, y: units[1].y - 15 }, { x: units[0].x, y: units[0].y - 15 });
  const until = Date.now() + 8000;
  while (Date.now() < until && (await hands.locate("#Draggable")).length !== 1) await sleep(200);
  check((await hands.locate("#Draggable")).length === 1, "dragged onto its equal, the unit merges into one");
  await sleep(1500);
  await hands.tapObject("FightButton");
  await hands.waitFor("NextButton", 90000);
  check(true, "the fight is won and the level's end panel shows");
  await sleep(800);
  await checkColours(page, hands, "merge_won", [["NextButton", "green", 25]]);
  await hands.press("NextButton");
  return true;
}

(async () => {
  const { server, url } = await serve(dir);
  const browser = Browser.launch();
  let done = false;
  const watchdog = setTimeout(() => { if (!done) { console.log(`FAIL [${input}] the test ran out of time`); process.exit(1); } }, 420000);
  try {
    const page = await browser.newPage();
    const seen = watch(page);
    await enable(page);
    const hands = new Hands(page, input);
    await hands.start();

    await page.send("Page.navigate", { url });
    await waitHome(page, hands, "/^Level 1$/");
    await typeProfile(page, hands);
    await checkColours(page, hands, "home", [["PlayButton", "green", 35]]);
    await hands.press("PlayButton");
    const result = await playTicTacToe(page, hands);
    check(true, `a tic-tac-toe level is played to its end panel by tapping its tiles (${result})`);
    await sleep(800);
    await checkColours(page, hands, "match_end", result === "won" ? [["NextButton", "green", 25]]
                                                                 : [["RestartButton", "orange", 25], ["HomeButton", "blue", 18]]);

    // The first merge level, reached from the stored progress as a player returning to it would.
    await page.send("Page.navigate", { url: url + "?level=3" });
    await waitHome(page, hands, "/^Level 3$/");
    check((await hands.locate("UsernameField")).length === 0, "after a reload the stored profile is not asked for again");
    await hands.press("PlayButton");
    if (await playFirstMergeLevel(page, hands)) {
      await sleep(3000);  // the next level loads and the store reaches the browser's storage
      await page.send("Page.navigate", { url });
      const scene = await waitHome(page, hands, "/^Level \\d+$/");
      check(scene === "Level 4", `after a reload the progress is kept (${scene}, the level after the merge level)`);
      const units = await hands.locate("#Draggable");
      check(units.length === 1, `after a reload the merge board is kept (${units.length} unit on it)`);
      await checkColours(page, hands, "reloaded", [["PlayButton", "green", 35]]);
    }
    check(seen.errors.length === 0, "the console shows no error" + (seen.errors.length ? ": " + seen.errors.slice(0, 3).join(" | ") : ""));
    check(seen.offMachine.length === 0, "no request leaves this machine" + (seen.offMachine.length ? ": " + seen.offMachine.slice(0, 3).join(" ") : ""));
  } catch (e) {
    check(false, e.message);
  } finally {
    done = true;
    clearTimeout(watchdog);
    await browser.close();
    server.kill();
  }
  console.log(`web play (${input}): ${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
})();
