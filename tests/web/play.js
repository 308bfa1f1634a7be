#!/usr/bin/env node
// Plays the browser build as a phone's player would, in headless Chromium driven over
// the DevTools protocol: serves build-web/ on localhost, waits for the menu, taps
// menu → showroom → level map → level 1 with touch events, holds Go with one finger
// while another steers, checks that the car moves and takes a coin, wins, reloads the
// page and finds the progress kept. As an installed app: no installability errors, the
// page hidden mid-level pauses it at once and leaves the progress in IndexedDB, a
// reload with the network off plays from the service worker's cache, and a new version
// on the server replaces the cached one whole. Readings come from the page's
// automation console. The first load runs on a phone's network (9 Mbit/s, 40 ms).
//
//   node --experimental-websocket tests/web/play.js build-web|dist/web [--shots docs/screenshots]
//
// Ends with "N passed, N failed"; exit status 1 on any failure.
"use strict";
const { spawn } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const root = path.resolve(process.argv[2] || "build-web");
const shotsAt = process.argv.indexOf("--shots");
const shots = path.resolve(shotsAt > 0 ? process.argv[shotsAt + 1] : path.join(__dirname, "../../docs/screenshots"));
// A landscape phone: CSS pixels, and the device pixel ratio the canvas must draw at.
// --view WxH@R plays at another one (a phone's 915x412@2.625); --settle S drives S seconds
// more before the frame times are read, for the render scale to settle.
const view = { width: 800, height: 450, ratio: 2 };
const viewAt = process.argv.indexOf("--view");
if (viewAt > 0) {
  const m = /^(\d+)x(\d+)@([0-9.]+)$/.exec(process.argv[viewAt + 1] || "");
  if (!m) throw new Error("--view takes WxH@RATIO, as 915x412@2.625");
  Object.assign(view, { width: Number(m[1]), height: Number(m[2]), ratio: Number(m[3]) });
}
const settleAt = process.argv.indexOf("--settle");
const settleSeconds = settleAt > 0 ? Number(process.argv[settleAt + 1]) : 0;
const results = { passed: 0, failed: 0 };
const figures = {};

function check(ok, what) {
  if (ok) results.passed++;
  else results.failed++;
  console.log((ok ? "pass: " : "FAIL: ") + what);
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the page's server -------------------------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png" };
// What the server does: `offline` drops every connection as a dead network would;
// `version` names a second version of the game, whose page and worker differ.
const site = { offline: false, version: null, sent: 0 };
function secondVersion(name, body) {
  if (!site.version) return body;
  if (name === "sw.js") return Buffer.from(body.toString().replace(/const VERSION = "([^"]*)"/, 'const VERSION = "$1-' + site.version + '"'));
  if (name === "index.html") return Buffer.from(body.toString().replace("</body>", "<!-- version " + site.version + " -->\n</body>"));
  return body;
}
function serve() {
  const server = http.createServer((req, res) => {
    if (site.offline) { req.socket.destroy(); return; }
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname).slice(1) || "index.html";
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const original = fs.readFileSync(file);
    let body = secondVersion(name, original);
    // As a static host is told to: names that carry their content's hash are kept for
    // ever, the rest asked again each time (an unchanged file costs a 304).
    const tag = '"' + crypto.createHash("sha256").update(body).digest("hex").slice(0, 16) + '"';
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", ETag: tag,
      "Cache-Control": /\.[0-9a-f]{10}\.[a-z]+$/.test(name) ? "public, max-age=31536000, immutable" : "no-cache" };
    if (req.headers["if-none-match"] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    // A bundle's precompressed copy, as a static host serves it.
    if (body === original && /\bbr\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".br")) {
      body = fs.readFileSync(file + ".br");
      headers["Content-Encoding"] = "br";
    }
    site.sent += body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// --- the browser ------------------------------------------------------------------
function launchChromium(profile) {
  const args = ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-quic", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required",
    "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", "--user-data-dir=" + profile, "about:blank"];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const browser = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("chromium did not start:\n" + text)), 60000);
    browser.stderr.on("data", (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve({ browser, endpoint: m[1] });
      }
    });
    browser.on("exit", (code) => reject(new Error("chromium exited with " + code + ":\n" + text)));
  });
}

class Cdp {
  constructor(url) {
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.socket = new WebSocket(url);
    this.socket.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const { resolve, reject } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error)));
        else resolve(msg.result);
      } else if (msg.method) this.listeners.forEach((l) => l(msg));
    };
    this.open = new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
}

class Page {
  constructor(cdp, sessionId) {
    this.cdp = cdp;
    this.session = sessionId;
    this.log = [];
    cdp.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled")
        this.log.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
      if (msg.method === "Runtime.exceptionThrown") {
        const d = msg.params.exceptionDetails;
        this.log.push("exception: " + (d.exception && d.exception.description || d.text));
      }
    });
  }
  send(method, params) { return this.cdp.send(method, params, this.session); }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  // One console line; its final line ("ok …" / "err …").
  async line(command) {
    const out = await this.eval("Module.stuntlineConsole && Module.stuntlineConsole(" + JSON.stringify(command) + ")");
    if (typeof out !== "string") return "";
    const lines = out.trim().split("\n");
    return lines[lines.length - 1];
  }
  async until(command, wanted, seconds) {
    const end = Date.now() + seconds * 1000;
    let last = "";
    while (Date.now() < end) {
      last = await this.line(command).catch((e) => String(e));
      if (typeof wanted === "function" ? wanted(last) : last === wanted) return true;
      await sleep(100);
    }
    console.log("  (" + command + " was " + JSON.stringify(last) + ")");
    return false;
  }
  // Where a UI element's centre shows, in CSS pixels: the console counts the
  // canvas's own pixels, devicePixelRatio to a CSS pixel.
  async centre(object) {
    const m = /^ok (\S+) (\S+)$/.exec(await this.line("get ui-center " + object));
    return m ? { x: Number(m[1]) / view.ratio, y: Number(m[2]) / view.ratio } : null;
  }
  // Fingers down now: id → {x, y}. Every touch event names them all.
  fingers = new Map();
  async touch(type, id, at) {
    if (type === "up") this.fingers.delete(id);
    else this.fingers.set(id, at);
    const points = [...this.fingers].map(([fid, p]) => ({ x: p.x, y: p.y, id: fid, radiusX: 4, radiusY: 4, force: 1 }));
    const kind = type === "down" ? "touchStart" : type === "move" || points.length ? "touchMove" : "touchEnd";
    await this.send("Input.dispatchTouchEvent", { type: kind, touchPoints: kind === "touchEnd" ? [] : points });
  }
  async tap(object) {
    const at = await this.centre(object);
    if (!at) return false;
    await this.touch("down", 9, at);
    await sleep(120);
    await this.touch("up", 9, at);
    await sleep(150);
    return true;
  }
  async screenshot(file) {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(r.data, "base64"));
  }
}

async function openPage(cdp, url, network) {
  const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
  const page = new Page(cdp, sessionId);
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
    { width: view.width, height: view.height, deviceScaleFactor: view.ratio, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Network.enable");
  await page.send("Network.emulateNetworkConditions", network);
  await page.send("Page.navigate", { url });
  return page;
}

// Waits for the game's first picture and its menu; the load time in milliseconds.
async function reachMenu(page) {
  const up = await page.until("get scene", 'ok "Main"', 120);
  if (!up) return null;
  await page.until("get active /Canvas/MainPanel/PlayBtn", "ok true", 30);
  const info = await page.line("get renderer-info");
  const m = /"first-present-s": ?([0-9.]+)/.exec(info);
  // The page's clock is performance.now(): milliseconds from the start of the navigation.
  return m ? Number(m[1]) * 1000 : NaN;
}

async function play(page) {
  const wide = Math.round(view.width * view.ratio);
  check(Math.abs(await page.eval("document.getElementById('canvas').width") - wide) <= 1,
    "the canvas draws at the device pixel ratio (" + wide + " pixels wide)");
  const menuShot = path.join(shots, "web-menu.png");
  await sleep(500);
  await page.screenshot(menuShot);

  check(await page.tap("/Canvas/MainPanel/PlayBtn") &&
        await page.until("get active /Canvas/CarPanel/SelectBtn", "ok true", 20), "a tap on Play opens the showroom");
  check(await page.eval("!!document.fullscreenElement"), "the first tap takes the page fullscreen");
  check(await page.tap("/Canvas/CarPanel/SelectBtn") &&
        await page.until("get active /Canvas/LevelPanel/Frame/Page1/Level1", "ok true", 20), "a tap on Select opens the level map");
  check(await page.tap("/Canvas/LevelPanel/Frame/Page1/Level1") &&
        await page.until("get scene", 'ok "GamePlay"', 90), "a tap on level 1 loads the level");
  check(await page.until("get active /Canvas/DrivingOverlay", "ok true", 90), "the driving controls show");
  // The first level's demo panel covers the controls until it is closed.
  if (await page.until("get active /Canvas/DemoPanel", "ok true", 10)) {
    await page.tap("/Canvas/DemoPanel/Close");
    check(await page.until("get active /Canvas/DemoPanel", "ok false", 10), "a tap closes the demo panel");
  }

  const controls = "/Canvas/DrivingOverlay/Controls/";
  const start = await page.line("get position CarController");
  const coinsBefore = await page.line("get GamePlay.collectableValue");
  const go = await page.centre(controls + "Throttle");
  await page.line("get frame-times");  // starts the record afresh
  await page.touch("down", 1, go);
  await sleep(2500);
  const rolling = Number((await page.line("get CarController.speedKmh")).slice(3));
  check(rolling > 5, "one finger on Go drives the car (" + rolling + " km/h)");
  const took = await page.until("get GamePlay.collectableValue", (r) => r !== coinsBefore && r.startsWith("ok "), 15);
  const left = await page.centre(controls + "Left");
  const beforeSteer = Number((await page.line("get CarController.speedKmh")).slice(3));
  await page.touch("down", 2, left);
  await sleep(250);
  const steer = Number((await page.line("get CarController.steerAngle")).slice(3));
  check(steer < -1, "a second finger on < steers left while Go is held (" + steer + "°)");
  await page.touch("up", 2, left);
  await sleep(300);
  const still = Number((await page.line("get CarController.speedKmh")).slice(3));
  check(still > beforeSteer * 0.7, "lifting the steering finger leaves Go held (" + beforeSteer + " → " + still + " km/h)");
  await page.screenshot(path.join(shots, "web-level.png"));
  const moved = await page.line("get position CarController");
  check(moved !== start, "the car moved: " + start + " → " + moved);
  check(took, "driving on takes a coin (" + coinsBefore + " → " + (await page.line("get GamePlay.collectableValue")) + ")");
  if (settleSeconds > 0) {
    await sleep(settleSeconds * 1000);
    await page.line("get frame-times");
    await sleep(5000);
  }
  figures.renderScale = (await page.line("get render-scale")).slice(3);
  const times = await page.line("get frame-times");
  try { figures.frames = JSON.parse(times.slice(3)); } catch (e) { figures.frames = times; }
  await page.touch("up", 1, go);
  await sleep(1500);
  const coasting = Number((await page.line("get CarController.speedKmh")).slice(3));
  check(coasting < still, "lifting Go lets the car slow down (" + still + " → " + coasting + " km/h)");

  const wake = await page.eval("Module.stuntlineWakeLock");
  check(wake === "held" || wake === "refused", "driving, the page asks to keep the screen awake (" + wake + ")");
  await hiddenMidLevel(page);
  check(await page.tap("/Canvas/PausePanel/Resume") && await page.until("get active /Canvas/PausePanel", "ok false", 10),
    "back in sight, the player resumes the level");

  // The finish, as its trigger would report it: the win is saved as the panel shows.
  const savesBefore = await page.eval("Module.stuntlineSaves");
  check((await page.line("enter /Levels/Level1/Finish")) === "ok", "the car crosses the finish");
  check(await page.until("get store PlayedLevel", "ok 1", 20), "the win records level 1 as played");
  const best = await page.line("get best-time 1");
  check(/^ok [0-9.]+$/.test(best), "the win keeps a best time (" + best + ")");
  const coins = await page.line("get store Coins");
  const saved = await (async () => {
    for (let i = 0; i < 100; i++) {
      if (await page.eval("Module.stuntlineSaves > " + savesBefore + " && !Module.stuntlineSave.pending()")) return true;
      await sleep(100);
    }
    return false;
  })();
  check(saved, "the win is written to IndexedDB");
  return { coins, best };
}

// --- the installed app ----------------------------------------------------------------
// A phone's network, as DevTools emulates it: 9 Mbit/s down, 40 ms there and back.
const phoneNetwork = { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 / 4 };
const openNetwork = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };

// The service worker controls the page and its cache holds every file it lists.
async function offlineReady(page) {
  for (let i = 0; i < 300; i++) {
    const state = await page.eval(`(async () => {
      if (!navigator.serviceWorker.controller) return "no worker";
      const names = await caches.keys();
      if (names.length !== 1) return "caches: " + names.join(", ");
      const cache = await caches.open(names[0]);
      return (await cache.keys()).length >= 7 ? "ready " + names[0] : "caching";
    })()`);
    if (state.startsWith("ready ")) return state.slice(6);
    await sleep(100);
  }
  return null;
}

async function installable(page) {
  const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0,
    "the page installs as an app (" + (JSON.stringify(installabilityErrors.map((e) => e.errorId)) || "") + ")");
  const manifest = await page.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && /"display": "fullscreen"/.test(manifest.data) && /"orientation": "landscape"/.test(manifest.data),
    "its manifest asks for fullscreen and landscape (" + JSON.stringify(manifest.errors) + ")");
}

// The page goes out of sight mid-level: no animation frame comes while it is hidden, yet
// the level pauses at once and the progress written just before reaches IndexedDB.
async function hiddenMidLevel(page) {
  const marker = "hidden-" + Date.now();
  const before = await page.eval("Module.stuntlineSaves");
  const [wrote, paused] = await page.eval(`(() => {
    const last = (out) => out.trim().split("\\n").pop();
    window.heldFrames = [];
    window.realAnimationFrame = window.requestAnimationFrame;
    window.requestAnimationFrame = (f) => { heldFrames.push(f); return heldFrames.length; };
    const wrote = last(Module.stuntlineConsole('set store-text WebHiddenMarker "${marker}"'));
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    return [wrote, last(Module.stuntlineConsole("get active /Canvas/PausePanel"))];
  })()`);
  check(wrote === "ok", "mid-level, progress is written (" + wrote + ")");
  check(paused === "ok true", "the page hidden mid-level pauses it at once (" + paused + ")");
  let kept = false;
  for (let i = 0; i < 100 && !kept; i++) {
    await sleep(100);
    kept = await page.eval("Module.stuntlineSaves > " + before + " && !Module.stuntlineSave.pending()") && await page.eval(`new Promise((resolve) => {
      const open = indexedDB.open("/data");
      open.onerror = () => resolve(false);
      open.onsuccess = () => {
        const files = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAll();
        files.onsuccess = () => resolve(files.result.some((f) => f.contents &&
          new TextDecoder("latin1").decode(f.contents).includes("${marker}")));
        files.onerror = () => resolve(false);
        open.result.close();
      };
    })`);
  }
  check(kept, "hidden, the progress is in IndexedDB");
  await page.eval(`(() => {
    delete document.visibilityState;
    delete document.hidden;
    window.requestAnimationFrame = realAnimationFrame;
    document.dispatchEvent(new Event("visibilitychange"));
    heldFrames.forEach((f) => realAnimationFrame(f));
  })()`);
}

// From the tap on level 1 to the driving controls, as the player taps them.
async function intoLevel(page) {
  return await page.tap("/Canvas/MainPanel/PlayBtn") && await page.until("get active /Canvas/CarPanel/SelectBtn", "ok true", 20) &&
    await page.tap("/Canvas/CarPanel/SelectBtn") && await page.until("get active /Canvas/LevelPanel/Frame/Page1/Level1", "ok true", 20) &&
    await page.tap("/Canvas/LevelPanel/Frame/Page1/Level1") && await page.until("get scene", 'ok "GamePlay"', 90) &&
    await page.until("get active /Canvas/DrivingOverlay", "ok true", 90);
}

async function offlineReload(page) {
  site.offline = true;
  await page.send("Network.emulateNetworkConditions", { ...openNetwork, offline: true });
  await page.send("Page.reload");
  await sleep(300);
  figures.offlineFirstPictureMs = await reachMenu(page);
  check(figures.offlineFirstPictureMs !== null, "with the network off, a reload shows the menu (" +
    Math.round(figures.offlineFirstPictureMs) + " ms to the first picture)");
  check(figures.offlineFirstPictureMs !== null && await intoLevel(page), "with the network off, level 1 loads and drives");
  site.offline = false;
  await page.send("Network.emulateNetworkConditions", openNetwork);
}

// The server has a new version: the worker takes it whole while the old one plays on,
// and the next start runs it, with no file of the old one left.
async function newVersion(page, oldCache) {
  site.version = "b";
  await page.send("Page.reload");
  await sleep(300);
  await reachMenu(page);
  let waiting = false;
  for (let i = 0; i < 300 && !waiting; i++) {
    await sleep(100);
    waiting = await page.eval("navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))");
  }
  check(waiting, "a new version on the server is taken into a cache of its own");
  check(!(await page.eval("document.documentElement.outerHTML.includes('version b')")), "meanwhile the old version plays on");
  await page.send("Page.reload");
  await sleep(1000);
  check(await reachMenu(page) !== null, "the next start shows the menu");
  const newCache = await offlineReady(page);
  const pageOf = await page.eval("document.documentElement.outerHTML.includes('version b')");
  const cachedPage = await page.eval(`caches.open(${JSON.stringify(newCache || "")}).then((c) => c.match("index.html"))
    .then((r) => r ? r.text() : "").then((t) => t.includes("version b"))`);
  check(newCache && newCache !== oldCache && pageOf && cachedPage,
    "the next start runs the new version from its cache alone (" + oldCache + " → " + newCache + ")");
  site.version = null;
}

async function main() {
  if (!fs.existsSync(path.join(root, "sw.js"))) throw new Error("no web build in " + root + " (scripts/web.sh, or --dist)");
  const server = await serve();
  const url = "http://127.0.0.1:" + server.address().port + "/index.html";
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stuntline-web-"));
  const { browser, endpoint } = await launchChromium(profile);
  let page;
  try {
    const cdp = new Cdp(endpoint);
    await cdp.open;
    page = await openPage(cdp, url, phoneNetwork);
    const loadMs = await reachMenu(page);
    if (!check(loadMs !== null, "the menu shows")) return;
    figures.firstPictureMs = loadMs;
    figures.bytesToMenu = site.sent;
    await page.send("Network.emulateNetworkConditions", openNetwork);
    const cache = await offlineReady(page);
    check(cache !== null, "the service worker keeps every file of the game (" + cache + ")");
    await installable(page);
    const { coins, best } = await play(page);

    await page.send("Page.reload", { ignoreCache: true });
    await sleep(500);
    figures.reloadFirstPictureMs = await reachMenu(page);
    check(figures.reloadFirstPictureMs !== null, "the menu shows again after a reload");
    check((await page.line("get store PlayedLevel")) === "ok 1", "after the reload level 1 is still won");
    check((await page.line("get best-time 1")) === best, "after the reload the best time is kept (" + best + ")");
    check((await page.line("get store Coins")) === coins, "after the reload the coins are kept (" + coins + ")");
    await offlineReload(page);
    await newVersion(page, cache);
    check((await page.line("get store PlayedLevel")) === "ok 1", "the new version finds level 1 won");

    // Turned upright: the canvas follows the new size at the same pixel ratio.
    await page.send("Emulation.setDeviceMetricsOverride",
      { width: view.height, height: view.width, deviceScaleFactor: view.ratio, mobile: true,
        screenOrientation: { type: "portraitPrimary", angle: 0 } });
    const upright = [view.height * view.ratio, view.width * view.ratio];
    const near = (size) => size.every((n, i) => Math.abs(n - upright[i]) <= 1);
    let size = [0, 0];
    for (let i = 0; i < 50 && !near(size); i++) {
      await sleep(100);
      size = await page.eval("(c => [c.width, c.height])(document.getElementById('canvas'))");
    }
    check(near(size), "turned upright, the canvas draws " + upright.join("x") + " (" + size.join("x") + ")");
    check(await page.until("get ui-center /Canvas/MainPanel/PlayBtn", (r) => r.startsWith("ok "), 5),
      "the game lays its menu out again upright");
  } catch (e) {
    check(false, "the run: " + (e.stack || e));
  } finally {
    if (page && results.failed) console.log("page log:\n  " + page.log.slice(-40).join("\n  "));
    console.log("figures: " + JSON.stringify(figures));
    const closed = new Promise((resolve) => browser.once("exit", resolve));
    browser.kill();
    await closed;
    server.close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

main().then(() => {
  console.log(results.passed + " passed, " + results.failed + " failed");
  process.exit(results.failed ? 1 : 0);
});
