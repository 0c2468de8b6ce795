// The browser test: the page in headless Chromium (Debian's, driven through
// puppeteer-core) plays as the game does. The title and main menu appear, keys
// of the page's keyboard take the game into the tutorial, and the frames taken
// from the canvas equal orvel-sim's frames for the same keys and ticks (outside
// the rows of the level-text box, whose font is drawn by another library). A
// level from a #level= link starts at once, and a changed setting survives a
// reload. The page runs with a stepped clock (?test), so ticks come only when
// the test asks, exactly as orvel-sim's `tick` does.
//
//   node page_test.js SITE ORVEL_SIM DATA WORKDIR   (DATA: the page's game data folder)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { serveSite } = require("./serve.js");

const [site, sim, data, work] = process.argv.slice(2);
const WIDTH = 320, HEIGHT = 240;

// --- the frames ------------------------------------------------------------------

// orvel-sim's PNG (8-bit RGB, not interlaced) as RGB bytes.
function readPng(file) {
  const png = fs.readFileSync(file);
  let at = 8, idat = [], width = 0, height = 0;
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(file + ": not 8-bit RGB");
    }
    if (type === "IDAT") idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * 3;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 3 ? out[y * stride + x - 3] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? out[(y - 1) * stride + x - 3] : 0;
      let p = a + b - c, pr = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
      const paeth = pr[0] <= pr[1] && pr[0] <= pr[2] ? a : pr[1] <= pr[2] ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      out[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return out;
}

// The rows the page drew level texts on in the frame shown (the desktop game
// draws them on the same rows: both fonts are 13 pixels high).
async function textRows(page) {
  const rows = new Set();
  for (const [top, height] of await page.evaluate(() => orvel.textRows))
    for (let y = top; y < top + height; ++y) rows.add(y);
  return rows;
}

// The canvas as RGB bytes.
async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 240).data;
    let s = "";
    for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(s);
  });
  return Buffer.from(b64, "base64");
}

function compare(name, web, expected, skip) {
  let differing = 0, first = null;
  for (let y = 0; y < HEIGHT; ++y) {
    if (skip.has(y)) continue;
    for (let x = 0; x < WIDTH; ++x) {
      const i = 3 * (y * WIDTH + x);
      if (web[i] !== expected[i] || web[i + 1] !== expected[i + 1] || web[i + 2] !== expected[i + 2]) {
        ++differing;
        if (!first) first = `(${x}, ${y})`;
      }
    }
  }
  if (differing) {
    // Both frames kept for a look (PPM pictures).
    const file = path.join(work, name.replace(/\W+/g, "_"));
    const header = Buffer.from(`P6 ${WIDTH} ${HEIGHT} 255\n`);
    fs.writeFileSync(file + ".page.ppm", Buffer.concat([header, web]));
    fs.writeFileSync(file + ".sim.ppm", Buffer.concat([header, expected]));
    throw new Error(`${name}: ${differing} pixels differ from orvel-sim's frame, first at ${first} (see ${file}.*.ppm)`);
  }
  console.log(`ok: ${name}` + (skip.size ? ` (${skip.size} text-box rows left out)` : ""));
}

// --- orvel-sim and the page, step by step ---------------------------------------

// Page key name -> orvel-sim key name.
const SIM_KEYS = { ArrowDown: "Down", ArrowUp: "Up", ArrowRight: "Right", ArrowLeft: "Left", Enter: "Enter",
                   Escape: "Escape", KeyC: "C", KeyS: "S", KeyR: "R", KeyM: "M" };

// Runs `steps` through orvel-sim (in a fresh copy of the data) and returns each
// step's frame.
function simFrames(name, steps, level, ini) {
  const dir = path.join(work, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(data)) fs.copyFileSync(path.join(data, f), path.join(dir, f));
  if (ini !== undefined) fs.writeFileSync(path.join(dir, "orvel.ini"), ini);
  const lines = [];
  steps.forEach((step, n) => {
    for (const k of step.keys || []) lines.push("key " + SIM_KEYS[k]);
    for (const b of step.pad || []) lines.push("pad " + b);
    if (step.ticks) lines.push("tick " + step.ticks);
    lines.push(`frame f${n}.png`);
  });
  fs.writeFileSync(path.join(dir, "script.sim"), lines.join("\n") + "\n");
  const args = ["--dir", dir];
  if (level) args.push("--level", level);
  execFileSync(sim, [...args, path.join(dir, "script.sim")], { stdio: ["ignore", "ignore", "inherit"] });
  return steps.map((_, n) => readPng(path.join(dir, `f${n}.png`)));
}

// Plays `steps` on the page and compares each frame with orvel-sim's frame after
// the same steps (on the level file `level`, with the settings `ini` when given).
async function playSteps(page, name, steps, level, ini) {
  const expected = simFrames(name.replace(/\W+/g, "_"), steps, level, ini);
  for (const [n, step] of steps.entries()) {
    for (const k of step.keys || []) await page.keyboard.press(k);
    for (const b of step.pad || []) {
      await setPadButton(page, b, true);
      await setPadButton(page, b, false);
    }
    if (step.ticks) await page.evaluate((t) => Module._orvel_step_ticks(t), step.ticks);
    const skip = step.textBox ? await textRows(page) : new Set();
    compare(`${name}: ${step.name}`, await canvasRgb(page), expected[n], skip);
  }
}

// A gamepad of the standard layout, made up for the page: the page reads it
// through the Gamepad API as it reads a real one.
const PAD_BUTTONS = { a: 0, b: 1, x: 2, y: 3, lb: 4, rb: 5, back: 8, start: 9, up: 12, down: 13, left: 14, right: 15 };
function fakePad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = { id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0], buttons };
  navigator.getGamepads = () => [window.testPad, null, null, null];
}
// Sets a button and waits for two animation frames, in which the page reads pads.
async function setPadButton(page, name, down) {
  await page.evaluate((index, down) => new Promise((done) => {
    const button = testPad.buttons[index];
    button.pressed = down;
    button.value = down ? 1 : 0;
    testPad.timestamp += 1;
    requestAnimationFrame(() => requestAnimationFrame(done));
  }), PAD_BUTTONS[name], down);
}

// What the page copies to the clipboard lands in window.copied.
function catchClipboard() {
  navigator.clipboard.writeText = async (text) => { window.copied = text; };
}

async function openPage(browser, base, hash, withPad, withClipboard) {
  const page = await browser.newPage();
  if (withPad) await page.evaluateOnNewDocument(fakePad);
  if (withClipboard) await page.evaluateOnNewDocument(catchClipboard);
  page.on("pageerror", (e) => { throw new Error("page error: " + e.message); });
  page.on("dialog", (d) => { throw new Error("unexpected dialog: " + d.message()); });
  const started = Date.now();
  await page.goto(base + "/?test" + (hash || ""));
  await page.waitForFunction(() => window.orvel && orvel.ready, { timeout: 20000 });
  return { page, ms: Date.now() - started };
}

// --- the cases ------------------------------------------------------------------------

async function main() {
  fs.mkdirSync(work, { recursive: true });
  const { server, base } = await serveSite(site);
  const profile = fs.mkdtempSync(path.join(work, "profile-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run"],
  });
  try {
    // 1. Title, main menu, the tutorial by the page's keys.
    const { page, ms } = await openPage(browser, base);
    console.log(`page ready in ${ms} ms`);
    await playSteps(page, "tutorial", [
      { name: "title", ticks: 20 },
      { name: "main menu", ticks: 45 },
      { name: "new game menu", keys: ["ArrowDown", "Enter"] },
      { name: "tutorial intro", keys: ["ArrowDown", "Enter"] },
      { name: "tutorial play", ticks: 80, textBox: true },
      { name: "a step right", keys: ["ArrowRight"], ticks: 12, textBox: true },
    ]);
    if (await page.evaluate(() => Module._orvel_screen()) !== 0) throw new Error("tutorial: not in play");

    // 2. A changed setting (the sound device) survives a reload.
    const settings = [
      { name: "main menu", ticks: 65 },
      { name: "settings changed", keys: ["ArrowDown", "ArrowDown", "ArrowDown", "Enter", "ArrowRight"] },
    ];
    await page.goto("about:blank");
    const first = await openPage(browser, base);
    await playSteps(first.page, "settings", settings);
    // Leaving the page saves the settings and stores the player's files.
    await first.page.evaluate(() => new Promise((done) => {
      Module._orvel_save_settings();
      FS.syncfs(false, done);
    }));
    await first.page.close();
    const again = await openPage(browser, base);
    const ini = await again.page.evaluate(() => FS.readFile("/player/orvel.ini", { encoding: "utf8" }));
    if (!/^Device=0\r?$/m.test(ini)) throw new Error("settings after reload: orvel.ini has no Device=0:\n" + ini);
    // The game started again with the kept settings shows what orvel-sim shows
    // when it starts with them.
    await playSteps(again.page, "settings after reload",
      [settings[0], { name: "settings kept", keys: settings[1].keys.slice(0, 4) }], undefined, ini);
    await again.page.close();

    // 3. A gamepad takes the game from the main menu into the new-game menu.
    const padded = await openPage(browser, base, "", true);
    await playSteps(padded.page, "gamepad", [
      { name: "main menu", ticks: 65 },
      { name: "new game menu by the pad", pad: ["down", "a"] },
    ]);
    await padded.page.close();

    // 4. The share button on a user level's intro (reached by its code) copies
    // a #level= link, and that link plays the level at once.
    const sharing = await openPage(browser, base, "", false, true);
    await playSteps(sharing.page, "user level", [
      { name: "main menu", ticks: 65 },
      { name: "code entry", keys: ["ArrowDown", "ArrowDown", "Enter"] },
      { name: "user level intro", keys: ["KeyC", "KeyS", "KeyR", "KeyM", "Enter"] },
    ]);
    await sharing.page.waitForSelector("#share", { visible: true, timeout: 5000 });
    await sharing.page.click("#share");
    await sharing.page.waitForFunction(() => window.copied !== undefined, { timeout: 5000 });
    const copied = await sharing.page.evaluate(() => window.copied);
    // A .map chosen with the page's button joins the player's levels.
    const chosen = path.join(work, "chosen.map");
    fs.copyFileSync(path.join(data, "vault.map"), chosen);
    const [chooser] = await Promise.all([sharing.page.waitForFileChooser(), sharing.page.click("#bar label")]);
    await chooser.accept([chosen]);
    await sharing.page.waitForFunction(() => /^Added/.test(document.getElementById("note").textContent));
    const stored = await sharing.page.evaluate(() => Array.from(FS.readFile("/player/chosen.map")));
    if (!Buffer.from(stored).equals(fs.readFileSync(chosen))) throw new Error("add level: chosen.map not stored");
    console.log("ok: a chosen level joins the player's levels");
    await sharing.page.close();
    const map = path.join(data, "crossing.map");
    const link = "#level=" + fs.readFileSync(map).toString("base64url");
    if (!copied.endsWith("/" + link)) throw new Error("share: the link copied is not the level's: " + copied.slice(0, 80));
    const linked = await openPage(browser, base, link);
    if (await linked.page.evaluate(() => Module._orvel_screen()) !== 0) throw new Error("link: the level did not start");
    await playSteps(linked.page, "linked level", [{ name: "linked level play", ticks: 30, textBox: true }], map);
    console.log("all browser checks passed");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error("FAIL: " + e.message);
  process.exit(1);
});
