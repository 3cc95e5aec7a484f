// A player's rounds in the page, shared by the browser tests, and the frame they run in
// (playRound). Each takes a round `r`:
// { page, hands (harness.Hands), check(ok, what), screens (a folder for the screenshots, or null),
// input ("mouse" or "touch") }. Screens are checked by their colours at the places of known objects.
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { watch, enable, Hands } = require("./harness");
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

// Types the profile in and submits it; resolves to the name typed. By mouse `name` is typed on a
// hardware keyboard; by touch, as a phone player, a name is typed on the on-screen keyboard.
async function typeProfile(r, name = "Ada") {
  const { hands, check, input } = r;
  await hands.waitFor("UsernameField", 20000);
  await sleep(1000);  // the panel has come to rest
  await checkColours(r, "profile", [["UsernameField", "light"], ["MaleButton", "blue", 60], ["FemaleButton", "pink", 60]]);
  await hands.tapObject("UsernameField");
  await sleep(300);
  if (input === "touch") name = await typeOnScreenKeyboard(r);
  else await hands.type(name);
  await sleep(300);
  await hands.tapObject("FemaleButton");
  await sleep(500);
  await hands.tapObject("SubmitButton");
  // Submitting needs the typed name: the panel goes away only once the field holds it.
  const until = Date.now() + 10000;
  while (Date.now() < until && (await hands.locate("UsernameField")).length) await sleep(200);
  check((await hands.locate("UsernameField")).length === 0, "the name typed on the keyboard reaches the profile field and the profile is stored");
  return name;
}

// A phone's on-screen keyboard on the name field. The tap on the field must have focused the
// page's text box (nothing else raises the keyboard); the keyboard then types as such keyboards
// do: inserted text, its own Backspace and Enter (which carry no hardware key's code), a
// composition committed, a paste. The game keeps the box in step with its field, so the box shows
// what the field holds after each step (the field's 16-letter cut too). Resolves to the name left.
async function typeOnScreenKeyboard(r) {
  const { page, hands, check } = r;
  const boxFocused = () => page.evaluate("document.activeElement && document.activeElement.id === 'mz-text-box'");
  const boxText = () => page.evaluate("document.getElementById('mz-text-box').value");
  const insert = (text) => page.send("Input.insertText", { text });
  const key = async (key, code) => {
    await page.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key, code: "", windowsVirtualKeyCode: code });
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", key, code: "", windowsVirtualKeyCode: code });
  };
  check(await boxFocused(), "a tap on the name field focuses the page's text box, so a phone raises its keyboard");
  const steps = [
    ["letter by letter", async () => { for (const ch of "Adam") { await insert(ch); await sleep(40); } }, "Adam"],
    ["its Backspace", () => key("Backspace", 8), "Ada"],
    ["a composition committed", async () => {
      await page.send("Input.imeSetComposition", { text: "lu", selectionStart: 2, selectionEnd: 2 });
      await sleep(100);
      await insert("Lu");
    }, "AdaLu"],
    ["a paste (its first line)", () => page.evaluate(`(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "Zed\\nsecond line");
      document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    })()`), "AdaLuZed"],
    ["past 16 letters (cut)", () => insert("ABCDEFGHIJKL"), "AdaLuZedABCDEFGH"],
    ["its Backspace after the cut", () => key("Backspace", 8), "AdaLuZedABCDEFG"],
  ];
  // The game answers in its next frames, which a loaded machine may draw slowly.
  const settle = async (probe, wanted) => {
    const until = Date.now() + 10000;
    let got = await probe();
    while (got !== wanted && Date.now() < until) { await sleep(100); got = await probe(); }
    return got;
  };
  const wrong = [];
  for (const [what, act, expected] of steps) {
    await act();
    const text = await settle(boxText, expected);
    if (text !== expected) wrong.push(`${what}: "${text}", not "${expected}"`);
  }
  check(wrong.length === 0, "the on-screen keyboard's typing reaches the field" + (wrong.length ? ": " + wrong.join("; ") : ""));
  const name = await boxText();

  // Enter ends the editing as on a desktop, and the keyboard goes away.
  await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "", windowsVirtualKeyCode: 13, text: "\r" });
  await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Enter", code: "", windowsVirtualKeyCode: 13 });
  const afterEnter = await settle(boxFocused, false);
  // The keyboard put away (the box blurred) ends the editing too: a key typed after it goes nowhere.
  await hands.tapObject("UsernameField");
  const again = await settle(boxFocused, true);
  await page.evaluate("document.activeElement.blur()");
  await sleep(1000);
  await hands.type("x");
  await sleep(1000);
  await hands.tapObject("UsernameField");
  await settle(boxFocused, true);
  await sleep(1000);
  const kept = await boxText();
  check(!afterEnter && again && kept === name,
        `Enter and the keyboard put away end the editing (box focused after Enter ${afterEnter}, after a tap ${again}; the field "${kept}")`);
  return name;
}

// The name in the stored profile (its JSON record), read from the store's files in the page's
// data folder; null when none is there.
async function storedName(page) {
  return page.evaluate(`(() => {
    const bytes = ["/data/mzfootball/store.db", "/data/mzfootball/store.db-wal"].map((f) => {
      try { return new TextDecoder("latin1").decode(FS.readFile(f)); } catch (e) { return ""; }
    }).join("");
    const names = [...bytes.matchAll(/"Name":"([^"]*)"/g)];
    return names.length ? names[names.length - 1][1] : null;
  })()`);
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


// The frame of a browser test's round: check lines tagged `[tag]` (when given), a fresh browser with one page
// watched (harness.watch) and enabled, hands of `input`, a watchdog of `limitMs`. Runs
// `play(r, seen)` with the round `r` (its `input` is the tag, which names the screenshots); a throw
// is a failed check. Then closes the browser, calls `cleanup`, prints "SUMMARY: N passed, M failed"
// and exits, 1 when a check failed.
async function playRound({ tag, summary, input, screens, limitMs, cleanup }, play) {
  const label = tag ? `[${tag}] ` : "";
  const failures = [];
  let passed = 0;
  function check(ok, what) {
    console.log((ok ? "ok   " : "FAIL ") + label + what);
    if (ok) passed++;
    else failures.push(what);
    return ok;
  }
  const browser = Browser.launch();
  let done = false;
  const watchdog = setTimeout(() => { if (!done) { console.log(`FAIL ${label}the test ran out of time`); process.exit(1); } }, limitMs);
  try {
    const page = await browser.newPage();
    const seen = watch(page);
    await enable(page);
    const hands = new Hands(page, input);
    await hands.start();
    await play({ page, hands, check, screens, input: tag }, seen);
  } catch (e) {
    check(false, e.message);
  } finally {
    done = true;
    clearTimeout(watchdog);
    await browser.close();
    cleanup();
  }
  console.log(`${summary}: ${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

module.exports = { looks, shot, checkColours, waitScene, waitHome, typeProfile, storedName, playTicTacToe, playFirstMergeLevel, playRound };
