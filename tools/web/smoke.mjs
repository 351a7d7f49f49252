// Plays the page in headless Chromium at a phone's size, as a phone player
// would, and checks what a phone needs: the no-WebGL 2 message, the loading
// bar, the manifest and the service worker, sound after a tap, the name typed
// into a real text box, the frame cost at pixel ratios 1 and 3, the saves
// (each one in the browser's storage at once, after clearing the site's data
// too, and a win followed at once by a reload), two tabs, replays across the
// page and the native game (a match steered by touch, downloaded through the
// lobby's button, plays back natively; a native recording plays back in the
// page), and a reload with the network off. Screenshots and figures land in
// the output folder.
//   node --experimental-websocket tools/web/smoke.mjs <page-dir> <out-dir> <native-game>
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [pageDir, outDir, nativeGame] = process.argv.slice(2);
if (!pageDir || !outDir || !nativeGame) {
  console.error("usage: smoke.mjs <page-dir> <out-dir> <native-game>");
  process.exit(2);
}
const width = 390, height = 844;
mkdirSync(outDir, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
let failed = false;
const figures = [];
function fail(message) {
  console.error("SMOKE FAILED: " + message);
  failed = true;
}
function check(ok, passed, failure) {
  if (ok) console.log("  ok: " + passed);
  else fail(failure || passed);
  return ok;
}
let profile = "";
async function finish() {
  // The browser writes into its profile folder until it has exited.
  await Promise.all(children.map((c) => new Promise((resolve) => {
    if (c.exitCode !== null || c.signalCode !== null) return resolve();
    c.once("exit", resolve);
    c.kill();
    setTimeout(() => { c.kill("SIGKILL"); resolve(); }, 5000).unref();
  })));
  try {
    if (profile) rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  } catch (e) {
    console.warn("could not remove " + profile + ": " + e.message);
  }
  writeFileSync(join(outDir, "figures.txt"), figures.join("\n") + "\n");
  console.log(failed ? "Smoke test failed" : "Smoke test passed");
  process.exit(failed ? 1 : 0);
}
setTimeout(() => { fail("timed out"); finish(); }, 720000).unref();
process.on("unhandledRejection", (e) => { fail(String(e && e.stack || e)); finish(); });
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) process.on(signal, () => { fail("stopped by " + signal); finish(); });

// Waits for a line of a child's output that matches.
function lineOf(stream, pattern) {
  return new Promise((resolve, reject) => {
    let text = "";
    stream.on("data", (chunk) => {
      text += chunk;
      const m = pattern.exec(text);
      if (m) resolve(m);
    });
    stream.on("end", () => reject(new Error("no line matching " + pattern + " in:\n" + text)));
  });
}

// The page's server: started again on the same port after the offline check.
let server = null;
async function serve(port) {
  server = spawn("python3", [join(here, "serve.py"), pageDir, String(port)], { stdio: ["ignore", "pipe", "inherit"] });
  children.push(server);
  const [, address] = await lineOf(server.stdout, /served at (http:\S+)/);
  return address;
}
const url = await serve(0);
const origin = new URL(url).origin;

profile = mkdtempSync(join(tmpdir(), "dashers-chromium-"));
// Sound only after a gesture, as on a phone.
const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile, "--enable-unsafe-swiftshader",
  "--autoplay-policy=user-gesture-required", "--remote-debugging-port=0", `--window-size=${width},${height}`,
  "about:blank"];
if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
const browser = spawn("chromium", flags, { stdio: ["ignore", "ignore", "pipe"] });
children.push(browser);
const [, wsBrowser] = await lineOf(browser.stderr, /DevTools listening on (ws:\S+)/);

// A minimal DevTools protocol client on the browser's endpoint; each tab is a
// session of its own.
const ws = new WebSocket(wsBrowser);
await new Promise((r, j) => { ws.onopen = r; ws.onerror = j; });
let nextId = 0;
const pending = new Map();
const consoleLines = [];
const listeners = new Set();  // (message) => void, for the browser's events
ws.onmessage = (m) => {
  const msg = JSON.parse(m.data);
  for (const listen of listeners) listen(msg);
  if (msg.id !== undefined && pending.has(msg.id)) {
    const { resolve, reject } = pending.get(msg.id);
    pending.delete(msg.id);
    msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
  } else if (msg.method === "Runtime.consoleAPICalled") {
    consoleLines.push(msg.params.args.map((a) => a.value ?? a.description).join(" "));
  } else if (msg.method === "Runtime.exceptionThrown") {
    consoleLines.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  }
};
const call = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
  const id = ++nextId;
  pending.set(id, { resolve, reject });
  ws.send(JSON.stringify(sessionId ? { id, method, params, sessionId } : { id, method, params }));
});

async function openTab(name, pixelRatio, before) {
  const { targetId } = await call("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await call("Target.attachToTarget", { targetId, flatten: true });
  const tab = {
    name, targetId,
    send: (method, params) => call(method, params, sessionId),
    async evaluate(expression) {
      const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + " in " + expression);
      return r.result.value;
    },
    async ratio(dpr, w = width, h = height) {
      await this.send("Emulation.setDeviceMetricsOverride", { width: w, height: h, deviceScaleFactor: dpr, mobile: true });
    },
    async screenshot(file) {
      const { data } = await this.send("Page.captureScreenshot", { format: "png" });
      writeFileSync(join(outDir, file), Buffer.from(data, "base64"));
      console.log("  screenshot " + join(outDir, file));
    },
    async waitFor(expression, what, ms = 60000) {
      const until = Date.now() + ms;
      while (Date.now() < until) {
        if (await this.evaluate(expression).catch(() => false)) return true;
        await sleep(200);
      }
      fail(`${name}: waited in vain for ${what}`);
      return false;
    },
    async tap(x, y) {
      await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      await sleep(80);
      await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    },
  };
  await tab.send("Runtime.enable");
  await tab.send("Page.enable");
  await tab.ratio(pixelRatio);
  await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (before) await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: before });
  return tab;
}
const started = "typeof Module !== 'undefined' && Module.dashersStorage === 1 && !!Module.calledRun && document.getElementById('loading').hidden";
const profileFile = "/persist/dashers/Data/PlayerData.dat";
const profileHash = `(() => { try { const b = FS.readFile("${profileFile}");
  let h = 0; for (const x of b) h = (h * 31 + x) >>> 0; return b.length + ":" + h; } catch (e) { return ""; } })()`;
const profileText = `(() => { try { return Array.from(FS.readFile("${profileFile}"), (c) => String.fromCharCode(c)).join(""); } catch (e) { return ""; } })()`;
// What the browser's storage holds for the profile, read from IndexedDB itself.
const storedHash = `new Promise((done) => { const q = indexedDB.open("/persist"); q.onerror = () => done("");
  q.onsuccess = () => { const db = q.result; try { const g = db.transaction(["FILE_DATA"]).objectStore("FILE_DATA").get("${profileFile}");
  g.onsuccess = () => { db.close(); const b = g.result && g.result.contents; if (!b) return done("");
  let h = 0; for (const x of b) h = (h * 31 + x) >>> 0; done(b.length + ":" + h); }; g.onerror = () => done(""); }
  catch (e) { db.close(); done(""); } }; })`;
const analytics = `(() => { try { return FS.readFile("/persist/dashers/analytics.jsonl", { encoding: "utf8" }); } catch (e) { return ""; } })()`;

// 1. The loading screen: one bar over every byte downloaded, on a slow line.
// A phone's rule for sound, which a headless browser does not keep: an audio
// context starts suspended and resumes only within a tap, a click or a key
// (touchstart is not one).
const phoneVibration = `window.__vibrations = 0; navigator.vibrate = () => { ++window.__vibrations; return true; };`;
const phoneAudio = phoneVibration + `(() => { const Real = window.AudioContext; if (!Real) return;
  const resume = Real.prototype.resume;
  Real.prototype.resume = function () { return navigator.userActivation.isActive ? resume.call(this) : new Promise(() => {}); };
  window.AudioContext = function (...args) { const c = new Real(...args); c.suspend(); return c; };
  window.AudioContext.prototype = Real.prototype; })();`;
let a = await openTab("tab A", 1, phoneAudio + `window.__bar = []; new MutationObserver(() => {
    const b = document.getElementById("bar"); if (b) window.__bar.push(parseFloat(b.style.width) || 0);
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"] });`);
await a.send("Network.enable");
await a.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 150 * 1024, uploadThroughput: 200 * 1024 });
const loadStart = Date.now();
await a.send("Page.navigate", { url });
let shot = false;
while (Date.now() - loadStart < 60000) {
  const part = await a.evaluate("parseFloat(document.getElementById('bar') && document.getElementById('bar').style.width) || 0").catch(() => 0);
  if (!shot && part >= 25 && part <= 85) {
    await a.screenshot("loading.png");
    shot = true;
  }
  if (part >= 100) break;
  await sleep(100);
}
await a.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
await a.waitFor(started, "the game to start");
console.log(`  started in ${((Date.now() - loadStart) / 1000).toFixed(1)} s on a 150 KB/s line`);
{
  const bar = await a.evaluate("window.__bar");
  const rising = bar.every((v, i) => i === 0 || v >= bar[i - 1]);
  const middle = bar.filter((v) => v > 5 && v < 95).length;
  check(shot && rising && bar[bar.length - 1] === 100 && middle >= 5,
    `the loading bar rose through ${bar.length} steps (${middle} between 5 and 95 %) to 100 %`,
    `the loading bar did not rise steadily to 100 % (${bar.length} steps, ${middle} in the middle, last ${bar[bar.length - 1]}, screenshot ${shot})`);
}

// 2. Without WebGL 2 the page says so in plain words.
{
  const tab = await openTab("no-webgl", 2, `(() => { const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === "webgl2" ? null : get.call(this, kind, ...rest); };
    delete window.WebGL2RenderingContext; })()`);
  await tab.send("Page.navigate", { url });
  if (await tab.waitFor("!document.getElementById('message').hidden", "the no-WebGL 2 message", 20000)) {
    const text = await tab.evaluate("document.getElementById('message-text').textContent");
    check(/WebGL 2/.test(text) && /settings|update/.test(text), "without WebGL 2 the page says: " + text);
    await tab.screenshot("no-webgl.png");
  }
  await call("Target.closeTarget", { targetId: tab.targetId });
}

// 3. An installable web app: the manifest with its icons, the service worker
// controlling the page, this build's files in its cache, kept for ever.
{
  const m = await a.send("Page.getAppManifest");
  const manifest = JSON.parse(m.data || "{}");
  const icons = (manifest.icons || []).map((i) => i.sizes).join(", ");
  check(m.url.endsWith("manifest.webmanifest") && m.errors.length === 0 && /192x192/.test(icons) && /512x512/.test(icons),
    `the manifest ${m.url} has icons ${icons}`, "the manifest is missing or has errors: " + JSON.stringify(m.errors));
  await a.waitFor("navigator.serviceWorker.ready.then((r) => !!r.active && !!navigator.serviceWorker.controller)", "the service worker", 20000);
  const cached = `caches.open("dashers").then((c) => c.keys()).then((k) => fetch("files.json").then((r) => r.json())
    .then((l) => l.files.every((f) => k.some((r) => r.url.endsWith("/" + f.url)))))`;
  if (await a.waitFor(cached, "the versioned files in the service worker's cache", 30000))
    console.log("  ok: the service worker is registered, controls the page and holds this build's files");
  const headers = await a.evaluate(`fetch("files.json").then((r) => r.json()).then((l) => fetch(l.files[1].url, { cache: "no-store" }))
    .then((r) => r.headers.get("cache-control"))`);
  check(/immutable/.test(headers || ""), "a versioned file is sent with " + headers);
  const favicon = await a.evaluate(`fetch("favicon.ico").then((r) => r.status)`);
  check(favicon === 200, "favicon.ico is there");
}

// 4. The lobby at ratio 1 and at ratio 3; the sound starts with the first tap.
await a.evaluate("window.__frames = 0; (function tick() { window.__frames++; requestAnimationFrame(tick); })(); true");
await sleep(1500);
await a.screenshot("lobby-1.png");
const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
{
  const before = await a.evaluate(audioState);
  await a.tap(width / 2, Math.round(height * 0.42));  // the field between the level and the tower: no button there
  await a.waitFor(`(${audioState}) === "running"`, "the sound to start after a tap", 5000);
  const after = await a.evaluate(audioState);
  check(before === "suspended" && after === "running", `the audio context was ${before} before the first tap, ${after} after`);
}
await a.ratio(3);
await sleep(2500);
{
  // The canvas follows the new ratio up to the cap on its pixels (and below
  // it while frames come late).
  const [cw, ch, capped] = await a.evaluate("[canvas.width, canvas.height, Module.dashersPixelRatio()]");
  check(capped >= 1 && capped < 3 && cw * ch <= 700000 * 1.01 && Math.abs(cw - width * capped) <= 1 && Math.abs(ch - height * capped) <= 1,
    `at ratio 3 the canvas is ${cw}x${ch}, ${capped.toFixed(2)} pixels a point`);
  figures.push(`lobby canvas at ratio 3: ${cw}x${ch} (${capped.toFixed(2)} pixels a point)`);
  await a.screenshot("lobby-3.png");
  figures.push("lobby world scale at ratio 3: " + (await a.evaluate("Module._dashers_world_scale()")).toFixed(2));
}
await a.ratio(1);
await sleep(1000);

// 5. The name field is a real text box: tapped, it takes the focus (a phone's
// keyboard opens); typed text and hardware keys reach the game.
{
  const box = await a.evaluate(`(() => { const r = document.getElementById("name-entry").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; })()`);
  check(box[2] > 100 && box[3] > 20 && box[1] > height * 0.45 && box[1] < height * 0.8,
    `the text box stands over the name field at ${box.map(Math.round).join(", ")}`);
  await a.tap(box[0] + box[2] / 2, box[1] + box[3] / 2);
  await a.waitFor("document.activeElement && document.activeElement.id === 'name-entry'", "the text box to take the focus", 3000);
  await a.evaluate("document.getElementById('name-entry').select(); true");
  await a.send("Input.insertText", { text: "Smo" });  // as a phone's keyboard types
  for (const key of ["k", "y"]) {  // a hardware keyboard
    await a.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, unmodifiedText: key });
    await a.send("Input.dispatchKeyEvent", { type: "keyUp", key });
  }
  await sleep(300);
  await a.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
  await a.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
  await sleep(500);
  await a.screenshot("named.png");
  // The pause saves it; the name is in the saved profile.
  await a.evaluate("window.dispatchEvent(new Event('blur')); true");
  await sleep(300);
  await a.evaluate("window.dispatchEvent(new Event('focus')); true");
  const text = await a.evaluate(profileText);
  check(text.includes("Smoky") && !text.includes("SmokySmoky"), "the name typed into the text box, Smoky, is the profile's",
    "the profile does not hold the typed name Smoky");
}

// 6. The frame cost in a match at ratio 1 and at ratio 3, in the same run.
async function frameCost(dpr, settle) {
  await a.ratio(dpr);
  const until = Date.now() + settle + 3000;
  await a.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 600 }] });
  let f0 = 0, t0 = 0;
  for (let i = 0; Date.now() < until; ++i) {
    if (!t0 && Date.now() >= until - 3000) {
      // The game's own work: the time inside its frame function.
      f0 = await a.evaluate(`window.__work = 0; window.__workFrames = 0;
        Module.preMainLoop = () => { window.__t = performance.now(); };
        Module.postMainLoop = () => { window.__work += performance.now() - window.__t; ++window.__workFrames; };
        window.__frames`);
      t0 = Date.now();
    }
    const angle = (i / 40) * Math.PI * 2;
    await a.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: 195 + 90 * Math.sin(angle), y: 600 - 90 * Math.cos(angle) }] });
    await sleep(50);
  }
  const frames = (await a.evaluate("window.__frames")) - f0;
  const ms = (Date.now() - t0) / Math.max(1, frames);
  await a.screenshot(`play-${dpr}.png`);
  await a.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const scale = await a.evaluate("Module._dashers_world_scale()");
  const canvasSize = await a.evaluate("canvas.width + 'x' + canvas.height");
  const work = await a.evaluate("window.__work / Math.max(1, window.__workFrames)");
  const line = `ratio ${dpr}: ${ms.toFixed(1)} ms a frame (${(1000 / ms).toFixed(1)} fps), the game's own work ${work.toFixed(1)} ms, ` +
    `canvas ${canvasSize}, world drawn at ${scale.toFixed(2)} of it`;
  console.log("  " + line);
  figures.push(line);
  return ms;
}
{
  await a.tap(width / 2, Math.round(height * 0.794));  // Play
  if (await a.waitFor(analytics + '.includes("level_start")', "the match to start after tapping Play", 10000))
    console.log("  Play tapped: the match started");
  // Alternately, so a change in the machine's load falls on both ratios.
  let one = 0, three = 0;
  for (let round = 0; round < 2; ++round) {
    one += await frameCost(1, round ? 2000 : 3000);
    three += await frameCost(3, 4000);
  }
  const line = `the frame at ratio 3 costs ${(three / one).toFixed(2)} x the frame at ratio 1 (at most 1.3)`;
  figures.push(line);
  check(three <= one * 1.3, line);
  await a.ratio(1);
}

// 7. Turning the phone: the canvas follows the new window size.
{
  await a.ratio(2, height, width);
  await sleep(1500);
  const [tw, th, r] = await a.evaluate("[canvas.width, canvas.height, Module.dashersPixelRatio()]");
  check(tw > th && Math.abs(tw - height * r) <= 1 && Math.abs(th - width * r) <= 1, `turned: the canvas is ${tw}x${th}`);
  await a.screenshot("turned.png");
  await a.ratio(1);
  await sleep(500);
}

// 8. Every save is in the browser's storage at once: a pause followed at once
// by a reload keeps it, and so does a save after the site's data was cleared
// while the page was open.
async function reloadKeeps(tab, what) {
  const saved = await tab.evaluate(profileHash);
  await tab.evaluate("window.__beforeReload = true");
  await tab.send("Page.reload");
  await tab.waitFor("!window.__beforeReload && " + started, "the reloaded game to start");
  const kept = await tab.evaluate(profileHash);
  check(saved && kept === saved, `${what}: the profile ${saved} is the one read in after the reload`,
    `${what}: the profile before the reload was ${saved || "(none)"}, after it ${kept || "(none)"}`);
}
{
  await a.evaluate("window.dispatchEvent(new Event('blur')); true");
  await reloadKeeps(a, "a pause followed at once by a reload");
  await a.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  await sleep(500);
  check((await a.evaluate(storedHash)) === "", "the site's data was cleared under the open page");
  await a.evaluate("window.dispatchEvent(new Event('blur')); true");
  await a.waitFor(storedHash + ".then((h) => h !== '')", "a save after the clear to reach the storage", 5000);
  await reloadKeeps(a, "a save after clearing the site's data");
}

// 9. A win followed at once by a reload keeps the level and the balance, with
// no save on leaving to help: the autopilot plays (the page passes ?args= to
// the game) until it wins.
{
  await a.send("Page.navigate", { url: url + "?args=--autoplay+--seed+3+--data-dir+/persist/dashers" });
  await a.waitFor(started, "the game with the autopilot to start");
  const before = await a.evaluate(profileHash);
  const won = `${analytics}.split("\\n").some((l) => l.includes("level_finish") && /"result": *"win"/.test(l))`;
  if (await a.waitFor(won, "the autopilot to win a match", 300000)) {
    const atWin = await a.evaluate(profileHash);
    const buzzes = await a.evaluate("window.__vibrations");
    check(buzzes > 0, `the match pulsed the vibration motor ${buzzes} times`);
    check(atWin !== before, "the win was saved at once (the profile changed at the result)",
      "the profile did not change at the win: nothing saved at the result");
    // At once, and without the page's own leaving: the tab's renderer is
    // killed (no pause, no hiding, no unload), and the page opened in a new tab.
    a.send("Page.crash").catch(() => {});
    await sleep(1000);
    await call("Target.closeTarget", { targetId: a.targetId }).catch(() => {});
    a = await openTab("tab A again", 1);
    // A phone with a notch and a home bar: the game keeps clear of both.
    await a.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await a.send("Page.navigate", { url });
    await a.waitFor(started, "the game to start again after the win");
    const safe = await a.evaluate("[0, 1, 2, 3].map((i) => Module._dashers_safe_area(i))");
    check(safe[0] === 0 && safe[1] === 34 && safe[2] === width && safe[3] === height - 81,
      `with a 47-point notch and a 34-point home bar the safe area is ${safe.join(", ")} (x, y, width, height)`);
    await sleep(1000);
    await a.screenshot("notch.png");
    const kept = await a.evaluate(profileHash);
    if (atWin === before) console.log("  (nothing saved at the win, so nothing to keep across the reload)");
    else check(kept === atWin, `a win followed at once by a reload keeps the level and the balance (${kept})`,
      `after the win the profile was ${atWin}, after the reload ${kept}`);
  }
}

// 10. Two tabs: the second says the game is open in another tab and offers to
// take over; once it has, the first stops saving (progress never goes back).
const b = await openTab("tab B", 1);
{
  await b.send("Page.navigate", { url });
  if (await b.waitFor("!document.getElementById('elsewhere').hidden", "tab B to say the game is open in another tab", 30000)) {
    await b.screenshot("elsewhere.png");
    check(!(await b.evaluate("!!Module.calledRun && Module.dashersStorage === 1")), "tab B waits while tab A plays");
  }
  await b.evaluate("document.getElementById('take-over').click(); true");
  await b.waitFor(started, "tab B to start after taking over");
  await a.waitFor("!document.getElementById('elsewhere').hidden", "tab A to say it was taken over", 10000);
  const stored = await b.evaluate(storedHash);
  await a.send("Page.bringToFront");  // its frames run again
  await sleep(500);
  // Tab A changes its (now stale) profile and pauses: nothing reaches the storage.
  await a.evaluate(`window.dispatchEvent(new Event("focus")); Module._dashers_text_focus();
    Module.ccall("dashers_text_changed", null, ["string"], ["Stale"]); Module._dashers_text_finish(0);
    window.dispatchEvent(new Event("blur")); true`);
  await sleep(1500);
  const staleSaved = (await a.evaluate(profileText)).includes("Stale");
  const after = await b.evaluate(storedHash);
  check(staleSaved && after === stored, "tab A saved its stale profile only in its own memory; the storage kept tab B's",
    `tab A's stale save reached the storage (${stored} became ${after}; saved in A: ${staleSaved})`);
  await call("Target.closeTarget", { targetId: a.targetId });
  await b.send("Page.bringToFront");
}

// 11. Replays across the page and the native game. A match steered by
// touch and left through the pause window: the lobby's REPLAY button
// downloads its replay, and the native game plays it back headless with every
// check value matching. A native recording plays back in the page headless,
// and the page's own in its window (the file put into its file system before
// the game starts).
{
  const dir = join(outDir, "replays");
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  const native = (args) => {
    const r = spawnSync(nativeGame, args, { cwd: dir, encoding: "utf8", timeout: 300000 });
    return { code: r.status, output: (r.stdout || "") + (r.stderr || "") };
  };
  const verdict = /every check value matched \((\d+) over (\d+) frames/;
  const count = (event) => `${analytics}.split("\\n").filter((l) => l.includes("${event}")).length`;
  const u = width / 1080;  // the screens' units at a portrait window's width
  const downloaded = new Promise((resolve) => {
    listeners.add((m) => {
      if (m.method === "Browser.downloadProgress" && m.params.state !== "inProgress") resolve(m.params);
    });
  });
  await call("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: dir, eventsEnabled: true });
  // Back in front, as a player's tab gets its focus again (headless, bringing it forward does not say so).
  await b.evaluate("window.dispatchEvent(new Event('focus')); true");
  await sleep(1000);
  const starts = await b.evaluate(count("level_start")), ends = await b.evaluate(count("level_finish"));
  await b.screenshot("replay-before.png");
  await b.tap(width / 2, Math.round(height * 0.794));  // Play
  if (await b.waitFor(`${count("level_start")} > ${starts}`, "the touch-steered match to start", 10000)) {
    // A thumb drawing loops below the dasher for a few seconds.
    await b.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 620 }] });
    for (let i = 0; i < 100; ++i) {
      const angle = (i / 25) * Math.PI * 2;
      await b.send("Input.dispatchTouchEvent", { type: "touchMove",
        touchPoints: [{ x: 195 + 80 * Math.sin(angle), y: 620 - 60 * Math.sin(2 * angle) }] });
      await sleep(50);
    }
    await b.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await b.screenshot("replay-steered.png");
    await b.tap(width - 95 * u, 95 * u);  // the pause button
    await sleep(1000);
    await b.screenshot("replay-paused.png");
    await b.tap(width / 2, height / 2 + 240 * u);  // LEAVE MATCH
    await b.waitFor(`${count("level_finish")} > ${ends}`, "the left match to end", 10000);
    await sleep(1500);
    await b.screenshot("replay-lobby.png");
    await b.tap(width - 160 * u, 240 * u);  // REPLAY
    const done = await Promise.race([downloaded, sleep(15000).then(() => null)]);
    const file = join(dir, "touch.replay");
    if (check(done && done.state === "completed", "the lobby's REPLAY button downloaded the match's replay",
      "no replay was downloaded after tapping REPLAY" + (done ? " (" + done.state + ")" : ""))) {
      rmSync(file, { force: true });
      spawnSync("mv", [join(dir, done.guid), file]);
      const played = native(["--replay", "touch.replay", "--headless", "--trace", "touch.jsonl"]);
      const m = verdict.exec(played.output);
      // The touches steered the dasher: it ran into food after the match began.
      const events = readFileSync(join(dir, "touch.jsonl"), "utf8").split("\n");
      const begun = events.findIndex((l) => l.includes('"signal":"TrackLevelStart"'));
      const bites = begun < 0 ? 0 : events.slice(begun).filter((l) => l.includes('"signal":"CurrentPlayerConsumedFood"')).length;
      check(bites > 0, `in the played-back match the touch-steered dasher took ${bites} bites of food`,
        "the played-back match has no bite of food by the touch-steered dasher");
      check(played.code === 0 && m && +m[1] >= 1,
        `the touch-steered page's replay (${readFileSync(file).length} bytes) plays back natively: ` +
          (m ? `${m[1]} check values over ${m[2]} frames matched` : ""),
        `the page's replay did not play back natively (exit ${played.code}):\n${played.output}`);
      figures.push("touch-steered page replay, native playback: " + played.output.trim().split("\n").pop());
    }
  }
  await call("Browser.setDownloadBehavior", { behavior: "default" });

  // The other way: a native recording (the autopilot's finger, headless) in the page.
  const rec = native(["--headless", "--autoplay", "--seconds", "20", "--seed", "4", "--data-dir", "native-data",
    "--record", "native.replay"]);
  check(rec.code === 0 && /Replay: \d+ frames/.test(rec.output), "the native game recorded native.replay",
    `the native recording failed (exit ${rec.code}):\n${rec.output}`);
  // The native one headless, the page's own in the page's window, to be watched.
  for (const [name, headless] of [["native.replay", true], ["touch.replay", false]]) {
    let bytes;
    try { bytes = readFileSync(join(dir, name)).toString("base64"); } catch (e) { continue; }
    // The page makes Module itself; the file is put in as the game's runtime starts.
    const { identifier } = await b.send("Page.addScriptToEvaluateOnNewDocument", { source: `(() => {
      let m; const bytes = Uint8Array.from(atob("${bytes}"), (c) => c.charCodeAt(0));
      Object.defineProperty(window, "Module", { configurable: true, get: () => m, set: (v) => {
        if (v === m) return;
        m = v;
        (m.preRun = m.preRun || []).push(() => { FS.mkdir("/replays"); FS.writeFile("/replays/${name}", bytes); });
      } }); })();` });
    const seen = consoleLines.length;
    await b.send("Page.navigate", { url: url + `?args=--replay+/replays/${name}` + (headless ? "+--headless" : "") });
    const said = `/replays/${name}`;
    const line = async () => consoleLines.slice(seen).find((l) => l.includes(said)) || "";
    let shot = headless;
    for (const start = Date.now(); Date.now() < start + 180000 && !(await line());) {
      if (!shot && Date.now() > start + 8000) shot = !!(await b.screenshot("replay-watching.png"), true);
      await sleep(250);
    }
    const m = verdict.exec(await line());
    if (!headless) await b.screenshot("replay-watched.png");
    const how = headless ? "headless" : "in its window";
    check(m && +m[1] >= 1, `${name} plays back in the page, ${how}: ${m ? `${m[1]} check values over ${m[2]} frames matched` : ""}`,
      `${name} did not play back in the page: ${(await line()) || "(nothing said)"}`);
    figures.push(`${name}, page playback ${how}: ${await line()}`);
    await b.send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
  }
  await b.send("Page.navigate", { url });
  await b.waitFor(started, "the page to start again after the replays");
}

// 12. With the network off, a reload starts from the service worker's cache
// and reaches the lobby.
{
  server.kill();
  await new Promise((r) => server.once("exit", r));
  // Not in the offline copy: answered only by a server (a 404), refused without one.
  const refused = await b.evaluate(`fetch("${origin}/no-such-file", { cache: "no-store" }).then(() => false, () => true)`);
  await b.evaluate("window.__beforeReload = true");
  await b.send("Page.reload");
  if (await b.waitFor("!window.__beforeReload && " + started, "the game to start with the server gone", 60000)) {
    check(refused, "with the server gone the page reloaded from the cache and reached the lobby");
    await sleep(1500);
    await b.screenshot("offline.png");
  }
}

writeFileSync(join(outDir, "console.txt"), consoleLines.join("\n") + "\n");
const errors = consoleLines.filter((l) => /exception|abort|error/i.test(l));
if (errors.length) fail("the page reported:\n  " + errors.join("\n  "));
await finish();
