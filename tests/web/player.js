// A player's rounds in the page, shared by the browser tests. Each takes a round `r`:
// { page, hands (harness.Hands), check(ok, what), screens (a folder for the screenshots, or null),
// input ("mouse" or "touch") }. Screens are checked by their colours at the places of known objects.
"use strict";
const fs = require("fs");
const path = require("path");
const { sleep } = require("./cdp");
const png = require("./png");

// Colour tests on a screenshot (RGB 0..255).
const looks = {
  light: ([r, g, b]) => r > 200 && g > 200 && b > 200,
  blue: ([r, g, b]) => b > r + 60 && b > g + 20,
  pink: ([r, g, b]) => r > 150 && r > g + 60 && b > g,
  green: ([r, g, b]) => g > r + 30 && g > b + 10,
  yellow: ([r, g, b]) => r > 200 && g > 170 && b < 150,
  orange: ([r, g, b]) => r > 200 && g > 110 && g < 200 && b < 90,
};

async function shot(r, name) {
  const { page, screens, input } = r;
  const data = await page.screenshot();
  if (screens) fs.writeFileSync(path.join(screens, `${input}_${name}.png`), data);
  return png.decode(data);
}

// Checks the colour at each object's place (`dy` CSS pixels below its centre).
async function checkColours(r, name, expectations) {
  const { page, hands, check } = r;
  const places = [];
  for (const [object, look, dy = 0] of expectations) places.push([object, look, (await hands.locate(object))[0], dy]);
  const image = await shot(r, name);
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
async function waitHome(r, pattern) {
  const { page, hands } = r;
  const scene = await waitScene(page, pattern, 60000, "a level scene");
  const frames = await page.evaluate("Module.mzFrames.length");
  await page.waitFor(`Module.mzFrames.length > ${frames + 30}`, 20000, "frames of the home screen");
  await hands.waitFor("PlayButton", 20000);
  await sleep(1200);
  return scene;
}

async function typeProfile(r, name = "Ada") {
  const { hands, check } = r;
  await hands.waitFor("UsernameField", 20000);
  await sleep(1000);  // the panel has come to rest
  await checkColours(r, "profile", [["UsernameField", "light"], ["MaleButton", "blue", 60], ["FemaleButton", "pink", 60]]);
  await hands.tapObject("UsernameField");
  await sleep(300);
  await hands.type(name);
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
async function playTicTacToe(r) {
  const { hands } = r;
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
  await shot(r, "match_stuck");
  throw new Error("no end panel after a minute of tapping tiles");
}

async function playFirstMergeLevel(r) {
  const { hands, check } = r;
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
  await checkColours(r, "merge_won", [["NextButton", "green", 25]]);
  await hands.press("NextButton");
  return true;
}


module.exports = { looks, shot, checkColours, waitScene, waitHome, typeProfile, playTicTacToe, playFirstMergeLevel };
