#!/usr/bin/env node
// The page on a real leaderboard: a local mzleaderboard that allows the page's origin
// (--allow-origin), a player who types a profile and wins the first merge level, whose upload
// reaches the board and whose row RANKING then shows; then, with the service stopped, a level
// still plays to its end panel. No request leaves this machine.
//
// Usage: node tests/web/leaderboard_test.js DIR MZLEADERBOARD [--screens FOLDER]
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const { sleep } = require("./cdp");
const { serve } = require("./harness");
const { checkColours, waitHome, typeProfile, playTicTacToe, playFirstMergeLevel, playRound } = require("./player");

const [dir, leaderboardExe] = process.argv.slice(2);
const screensAt = process.argv.indexOf("--screens");
const screens = screensAt > 0 ? process.argv[screensAt + 1] : null;
if (!dir || !leaderboardExe) {
  console.error("usage: leaderboard_test.js DIR MZLEADERBOARD [--screens FOLDER]");
  process.exit(2);
}
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// A board in a fresh SQLite store, served plain on loopback for the page's origin only.
function startBoard(folder, origin) {
  const db = path.join(folder, "board.db");
  const key = execFileSync(leaderboardExe, ["board", "create", "web", "--db", db], { encoding: "utf8" }).split(/\r?\n/)[0].trim();
  const server = spawn(leaderboardExe, ["serve", "--db", db, "--host", "127.0.0.1", "--port", "0", "--allow-origin", origin],
                       { stdio: ["ignore", "pipe", "pipe"] });
  server.stderr.on("data", () => {});
  return new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (d) => {
      out += d.toString();
      const m = /listening on (\S+)/.exec(out);
      if (m) resolve({ server, url: m[1].replace(/\/$/, ""), key });
    });
    server.once("exit", (code) => reject(new Error(`mzleaderboard exited (${code}) before it listened`)));
  });
}

// The board's entries as an identity of the test's own sees them.
async function boardEntries(board) {
  board.guid = board.guid || (await (await fetch(`${board.url}/authorize`)).text()).trim();
  const r = await fetch(`${board.url}/get?publicKey=${encodeURIComponent(board.key)}&userGuid=${board.guid}&isInAscendingOrder=false`);
  return r.ok ? r.json() : [];
}

(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "mz-web-board-"));
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}`;
  const board = await startBoard(folder, origin);
  const { server, url } = await serve(dir, ["--port", String(port)]);
  const cleanup = () => {
    server.kill();
    board.server.kill("SIGKILL");
    fs.rmSync(folder, { recursive: true, force: true });
  };
  await playRound({ tag: "board", summary: "web board", input: "mouse", screens, limitMs: 360000, cleanup }, async (r, seen) => {
    const { page, hands, check } = r;
    const query = `leaderboard=${encodeURIComponent(board.url)}&leaderboard-key=${encodeURIComponent(board.key)}`;

    await page.send("Page.navigate", { url: `${url}?level=3&${query}` });
    await waitHome(r, "/^Level 3$/");
    await typeProfile(r, "Ada");
    await hands.press("PlayButton");
    if (await playFirstMergeLevel(r)) {
      const until = Date.now() + 20000;
      let entries = [];
      while (Date.now() < until && !(entries = await boardEntries(board)).some((e) => e.Username.startsWith("Ada"))) await sleep(300);
      const mine = entries.find((e) => e.Username.startsWith("Ada"));
      if (!check(!!mine && mine.Score > 0, `the won level's upload arrives on the board (${mine ? mine.Username + ", " + mine.Score : "no entry"})`))
        console.log(seen.requests.filter((q) => q.includes(board.url)).join("\n"));

      await sleep(2000);
      await page.send("Page.navigate", { url: `${url}?${query}` });
      await waitHome(r, "/^Level 4$/");
      await hands.tapObject("LeaderboardButton");
      await hands.waitFor("Row", 15000).catch(() => []);
      await sleep(1500);  // the panel has come in and the rows hold the fetched entries
      const rows = await hands.locate("Row");
      check(rows.length >= 1 && !(await hands.locate("EmptyBoard")).length, `RANKING shows the board's row (${rows.length} row)`);
      await checkColours(r, "ranking", [["Row", "yellow"], ["CloseButton", "blue", 26]]);
      await hands.press("CloseButton");
    }
    check(seen.errors.length === 0, "the console shows no error while the board answers" + (seen.errors.length ? ": " + seen.errors.slice(0, 3).join(" | ") : ""));

    // The service goes away: the game still plays, its uploads fail quietly in the background.
    board.server.kill("SIGTERM");
    await sleep(500);
    await page.send("Page.navigate", { url: `${url}?level=1&${query}` });
    await waitHome(r, "/^Level 1$/");
    await hands.press("PlayButton");
    const result = await playTicTacToe(r);
    check(true, `with the board stopped a level still plays to its end panel (${result})`);
    check(seen.offMachine.length === 0, "no request leaves this machine" + (seen.offMachine.length ? ": " + seen.offMachine.slice(0, 3).join(" ") : ""));
  });
})();
