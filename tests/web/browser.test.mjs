// The web build in a real browser: Debian's Chromium, headless, WebGL 2 on SwiftShader, driven with
// puppeteer-core. Runs the same runs natively (PRAIRIE_NATIVE, the desktop executable) to compare with.
// scripts/test-web builds build/web/ and runs this with node's test runner.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.PRAIRIE_NPM_FOLDER + "/");
const puppeteer = require("puppeteer-core");

const source = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
const native = process.env.PRAIRIE_NATIVE ?? join(source, "build/dev/prairie");
const chromium = process.env.PRAIRIE_CHROMIUM ?? "/usr/bin/chromium";
const step = "0.016666668";
const scratch = mkdtempSync(join(tmpdir(), "prairie-web-test-"));

let server, origin, browser;
const consoleErrors = [];

before(async () => {
  server = spawn("node", [join(source, "scripts/web-serve.mjs"), join(source, "build/web"), "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  origin = await new Promise((done, fail) => {
    server.stdout.once("data", (line) => done(String(line).trim().replace(/\/$/, "")));
    server.once("exit", () => fail(new Error("the web server did not start")));
  });
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  // Chromium refuses to start as root with its sandbox; users are not root, so only then is it off.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
    userDataDir: join(scratch, "profile"), protocolTimeout: 600_000 });
});

after(async () => {
  await browser?.close();
  server?.kill();
  rmSync(scratch, { recursive: true, force: true });
});

// A page of its own browser context (its own IndexedDB), portrait like a phone, with touch.
async function openPage(context) {
  const page = await (context ?? (await browser.createBrowserContext())).newPage();
  await page.setViewport({ width: 540, height: 960, hasTouch: true });
  page.on("console", (message) => {
    if (message.type() === "error") consoleErrors.push(message.text());
  });
  page.on("pageerror", (error) => consoleErrors.push(error.stack ?? String(error)));
  return page;
}

async function play(page, query, timeout = 480_000) {
  await page.goto(`${origin}/index.html?${query}`);
  await page.waitForFunction(() => document.getElementById("summary").textContent ||
    !document.getElementById("report").hidden, { timeout, polling: 250 });
  const report = await page.$eval("#report", (element) => (element.hidden ? "" : element.textContent));
  assert.equal(report, "", "the page shows a report");
  return JSON.parse(await page.$eval("#summary", (element) => element.textContent));
}

const readGameFile = (page, file) => page.evaluate((path) => prairie.readFile(path), file);

function playNatively(args) {
  const prefs = mkdtempSync(join(scratch, "native-"));
  const out = execFileSync(native, ["--headless", "--assets", join(source, "assets"), "--prefs",
    join(prefs, "prefs.json"), "--trace", join(prefs, "trace.jsonl"), ...args],
  { encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy", ALSOFT_DRIVERS: "null" } });
  return { summary: JSON.parse(out.trim().split("\n").pop()), trace: readFileSync(join(prefs, "trace.jsonl"), "utf8") };
}

// Lines of two traces that differ, as "line: browser | native".
function traceDifferences(web, desktop) {
  const a = web.trim().split("\n"), b = desktop.trim().split("\n");
  const differences = [];
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) differences.push(`${i + 1}: ${a[i]} | ${b[i]}`);
  return differences;
}

// The context the bot's tutorial run leaves its progress in, for the reload and offline tests.
let playedContext, playedPage;

test("the bot completes the tutorial with the native summary and trace", async (t) => {
  playedContext = await browser.createBrowserContext();
  playedPage = await openPage(playedContext);
  // The phone's vibration, recorded: the tutorial's kill should buzz it.
  await playedPage.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const summary = await play(playedPage, `autoplay&fresh&seed=3&dt=${step}&trace=/tmp/trace.jsonl`);
  const vibrations = await playedPage.evaluate(() => window.vibrations);
  assert.ok(vibrations.length > 0, "the kill vibrated the phone");
  const first = await playedPage.evaluate(() => prairie.firstFrame());
  t.diagnostic(`first game frame ${Math.round(first)} ms after navigation`);
  const desktop = playNatively(["--autoplay", "--fresh", "--seed", "3", "--dt", step]);
  assert.deepEqual(summary, desktop.summary);
  assert.equal(summary.outcome, "complete");
  const differences = traceDifferences(await readGameFile(playedPage, "/tmp/trace.jsonl"), desktop.trace);
  assert.deepEqual(differences, [], "the browser's trace is the native one");
});

test("a reload keeps the progress the tutorial saved", async () => {
  await playedPage.evaluate(() => prairie.saved());
  await playedPage.goto(`${origin}/index.html`);
  await playedPage.waitForFunction(() => prairie.frames() > 2, { polling: 100 });
  const prefs = JSON.parse(await readGameFile(playedPage, "/home/web_user/.local/share/prairie/prefs.json"));
  assert.equal(prefs._lvl, 1, "the next level is stored");
});

test("after the first visit the game plays offline", async () => {
  await playedPage.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active || registration.active.state !== "activated")
      await new Promise((done) => setTimeout(done, 50));
    while ((await (await caches.open("prairie-v1")).keys()).length < 8)
      await new Promise((done) => setTimeout(done, 50));
  });
  await playedPage.setOfflineMode(true);
  await playedPage.reload();
  await playedPage.waitForFunction(() => prairie.frames() > 2, { polling: 100 });
  await playedPage.setOfflineMode(false);
});

test("the bot completes the saloon as it does natively", async (t) => {
  const page = await openPage();
  // SwiftShader draws the sun's shadows slowly; drawing never changes the game, so the plain picture
  // plays the same run sooner.
  const summary = await play(page,
    `autoplay&fresh&dt=${step}&quality=low&level=levels/2_the_saloon.json&trace=/tmp/trace.jsonl`);
  const desktop = playNatively(["--autoplay", "--fresh", "--dt", step, "--level", "levels/2_the_saloon.json"]);
  // The physics library's solver calls the C maths library, whose sines and arctangents differ in the
  // last bit between the browser's and the desktop's, so a ragdoll may come to rest a few frames
  // sooner or later and the run drift by as much: the same level, outcome, kills and hits, and about
  // the same length.
  const { frames, seconds, volleys, ...outcome } = summary;
  const { frames: desktopFrames, seconds: _, volleys: desktopVolleys, ...desktopOutcome } = desktop.summary;
  assert.deepEqual(outcome, desktopOutcome);
  assert.ok(Math.abs(frames - desktopFrames) <= desktopFrames * 0.02, `${frames} frames, ${desktopFrames} natively`);
  assert.ok(Math.abs(volleys - desktopVolleys) <= 2, `${volleys} volleys, ${desktopVolleys} natively`);
  const differences = traceDifferences(await readGameFile(page, "/tmp/trace.jsonl"), desktop.trace);
  t.diagnostic(`${differences.length} of ${desktop.trace.trim().split("\n").length} trace lines differ`);
  for (const line of differences.slice(0, 5)) t.diagnostic(line);
  await page.close();
});

test("a touch on the tutorial's bandit starts play and fires", async () => {
  const page = await openPage();
  await page.goto(`${origin}/index.html?fresh&trace=/tmp/trace.jsonl`);
  await page.waitForFunction(() => prairie.frames() > 20, { polling: 100 });
  // The tutorial's control stands on the bandit in the middle of the road.
  await page.touchscreen.tap(270, 520);
  await page.waitForFunction(() => (prairie.readFile("/tmp/trace.jsonl") ?? "").includes('"event":"bullet contact"'),
    { timeout: 30_000, polling: 100 });
  const trace = await readGameFile(page, "/tmp/trace.jsonl");
  assert.match(trace, /"event":"game started"/);
  assert.match(trace, /"event":"bullet contact"/);
  await page.close();
});

// The saved progress as IndexedDB holds it (Emscripten's IDBFS keeps each file as a record), or null.
const storedPrefs = (page) => page.evaluate(() => new Promise((done, fail) => {
  const folder = "/home/web_user/.local/share/prairie";
  const open = indexedDB.open(folder);
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const read = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(folder + "/prefs.json");
    read.onsuccess = () => done(read.result ? new TextDecoder().decode(read.result.contents) : null);
    read.onerror = () => fail(read.error);
  };
}));

test("a hidden page stops game time, saves, and comes back to the pause screen", async () => {
  const page = await openPage();
  await page.goto(`${origin}/index.html?autoplay&fresh&dt=${step}`);
  await page.waitForFunction(() => prairie.frames() > 30, { polling: 100 });
  const setHidden = (hidden) => page.evaluate((away) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => away });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (away ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const seconds = () => page.evaluate(() => prairie.gameSeconds());
  await setHidden(true);
  const hiddenAt = await seconds();
  // Saved inside the browser's event, since a hidden page gets no more frames: what IndexedDB holds is
  // the progress as the game has it.
  await page.evaluate(() => prairie.saved());
  const held = await readGameFile(page, "/home/web_user/.local/share/prairie/prefs.json");
  assert.match(held, /"_lvl"/);
  assert.equal(await storedPrefs(page), held);
  await new Promise((done) => setTimeout(done, 600));
  assert.equal(await seconds(), hiddenAt, "game time stood still while hidden");
  const framesHidden = await page.evaluate(() => prairie.frames());
  await setHidden(false);
  // Back on the page the pause screen is up, over the stopped game, until the player resumes.
  await page.waitForFunction((at) => prairie.frames() > at + 10, { timeout: 10_000 }, framesHidden);
  assert.equal(await seconds(), hiddenAt, "game time waits for the player");
  await page.close();
});

test("the start screen's picture is the native ES picture", async (t) => {
  const page = await openPage();
  const shot = "screenshot-frame=30&frames=31&window=540x960";
  await page.goto(`${origin}/index.html?fresh&screenshot=/tmp/shot.png&${shot}`);
  await page.waitForFunction(() => prairie.frames() > 30 && prairie.readFile("/tmp/shot.png", true),
    { timeout: 60_000, polling: 100 });
  const folder = mkdtempSync(join(scratch, "shot-"));
  execFileSync(native, ["--gles", "--fresh", "--assets", join(source, "assets"), "--prefs", join(folder, "prefs.json"),
    "--screenshot", join(folder, "shot.png"), "--screenshot-frame", "30", "--frames", "31", "--window", "540x960"],
  { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy", ALSOFT_DRIVERS: "null" } });
  const desktop = readFileSync(join(folder, "shot.png")).toString("base64");
  const difference = await page.evaluate(async (nativeBase64) => {
    const pixels = async (bytes) => {
      const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const web = await pixels(prairie.readFile("/tmp/shot.png", true));
    const desktop = await pixels(Uint8Array.from(atob(nativeBase64), (c) => c.charCodeAt(0)));
    if (web.width !== desktop.width || web.height !== desktop.height)
      return { size: `${web.width}x${web.height} against ${desktop.width}x${desktop.height}` };
    let sum = 0;
    for (let i = 0; i < web.data.length; ++i) if (i % 4 !== 3) sum += Math.abs(web.data[i] - desktop.data[i]);
    return { mean: sum / ((web.data.length / 4) * 3) };
  }, desktop);
  assert.equal(difference.size, undefined, difference.size);
  t.diagnostic(`mean difference ${difference.mean?.toFixed(3)}/255 per channel`);
  assert.ok(difference.mean <= 4, `mean difference ${difference.mean.toFixed(2)}/255 per channel`);
  await page.close();
});

test("a frame that throws saves progress, shows the report and stops the loop", async () => {
  const page = await openPage();
  await page.goto(`${origin}/index.html?fresh`);
  await page.waitForFunction(() => prairie.frames() > 10, { polling: 100 });
  await page.evaluate(() => prairie.failNextFrame());
  await page.waitForSelector("#report:not([hidden])", { timeout: 30_000 });
  const report = await page.$eval("#report", (element) => element.textContent);
  assert.match(report, /prairie stopped: the page asked this frame to fail/);
  assert.match(report, /progress was saved/);
  const stoppedAt = await page.evaluate(() => prairie.frames());
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await page.evaluate(() => prairie.frames()), stoppedAt, "no frame runs after the failure");
  await page.close();
});

test("a malformed flag shows the usage on the page", async () => {
  const page = await openPage();
  await page.goto(`${origin}/index.html?frames=many`);
  await page.waitForSelector("#report:not([hidden])", { timeout: 30_000 });
  const report = await page.$eval("#report", (element) => element.textContent);
  assert.match(report, /--frames/);
  assert.match(report, /Usage/i);
  await page.close();
});

test("no page wrote an error to the console", () => {
  // The one failure asked for above is reported on the console, as every crash is.
  const unasked = consoleErrors.filter((text) => !text.startsWith("prairie stopped: the page asked"));
  assert.deepEqual(unasked, []);
});
