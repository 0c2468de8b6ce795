// Figures and pictures of the page for people to look at (not a test): the
// page's size as served with gzip, the time from opening it to the first
// title frame in headless Chromium, and screenshots of the title, a level
// with a sign text and the credits.
//
//   NODE_PATH=build-test/web/node/node_modules node tests/web/look.js SITE OUTDIR
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const { serveSite } = require("./serve.js");

const [site, out] = process.argv.slice(2);

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true })
    .flatMap((e) => (e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]));
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  // 1. Size: every file gzipped as a web server does (level 6).
  let raw = 0, gz = 0;
  for (const f of files(site)) {
    const body = fs.readFileSync(f);
    raw += body.length;
    gz += zlib.gzipSync(body, { level: 6 }).length;
  }
  console.log(`page with its data: ${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB with gzip`);

  const { server, base } = await serveSite(site);
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                           args: ["--no-sandbox", "--disable-gpu"] });
  try {
    // 2. Time to the title: from opening the page to its first frame shown.
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const page = await browser.newPage();
      const started = Date.now();
      await page.goto(base + "/");
      await page.waitForFunction(() => window.orvel && orvel.ready && document.getElementById("screen")
        .getContext("2d").getImageData(0, 0, 320, 240).data.some((v, i) => i % 4 !== 3 && v !== 0), { polling: "raf" });
      times.push(Date.now() - started);
      await page.close();
    }
    console.log(`time to the title: ${times.join(", ")} ms (first visit, then from the cache)`);

    // 3. Screenshots with the stepped clock, the page twice enlarged.
    const page = await browser.newPage();
    await page.setViewport({ width: 700, height: 540 });
    await page.goto(base + "/?test");
    await page.waitForFunction(() => window.orvel && orvel.ready);
    const ticks = (n) => page.evaluate((t) => Module._orvel_step_ticks(t), n);
    await ticks(30);
    await page.screenshot({ path: path.join(out, "title.png") });
    await ticks(35);
    for (const k of ["ArrowDown", "Enter", "ArrowDown", "Enter"]) await page.keyboard.press(k);
    await ticks(80);
    await page.screenshot({ path: path.join(out, "sign.png") });
    await page.goto(base + "/?test");
    await page.waitForFunction(() => window.orvel && orvel.ready);
    await ticks(65);
    for (const k of ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter"]) await page.keyboard.press(k);
    await ticks(40);
    await page.screenshot({ path: path.join(out, "credits.png") });
    console.log(`screenshots in ${out}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
