// Plays the page in headless Chromium at a phone's size: waits for the game,
// steers by an injected touch drag, measures the frame rate, saves
// screenshots, then checks that the saved profile survives a reload.
//   node --experimental-websocket tools/web/smoke.mjs <page-dir> <out-dir>
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error("usage: smoke.mjs <page-dir> <out-dir>");
  process.exit(2);
}
const width = 390, height = 844, pixelRatio = Number(process.env.DASHERS_SMOKE_DPR || 2);
mkdirSync(outDir, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
let failed = false;
function fail(message) {
  console.error("SMOKE FAILED: " + message);
  failed = true;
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
  process.exit(failed ? 1 : 0);
}
setTimeout(() => { fail("timed out"); finish(); }, 150000).unref();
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

const server = spawn("python3", [join(here, "serve.py"), pageDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
children.push(server);
const [, url] = await lineOf(server.stdout, /served at (http:\S+)/);

profile = mkdtempSync(join(tmpdir(), "dashers-chromium-"));
const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
  "--enable-unsafe-swiftshader", "--remote-debugging-port=0", `--window-size=${width},${height}`, "about:blank"];
if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
const browser = spawn("chromium", flags, { stdio: ["ignore", "ignore", "pipe"] });
children.push(browser);
const [, wsBrowser] = await lineOf(browser.stderr, /DevTools listening on (ws:\S+)/);
const port = new URL(wsBrowser).port;
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const pageTarget = targets.find((t) => t.type === "page");

// A minimal DevTools protocol client.
const ws = new WebSocket(pageTarget.webSocketDebuggerUrl);
await new Promise((r, j) => { ws.onopen = r; ws.onerror = j; });
let nextId = 0;
const pending = new Map();
const consoleLines = [];
ws.onmessage = (m) => {
  const msg = JSON.parse(m.data);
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
const send = (method, params = {}) => new Promise((resolve, reject) => {
  const id = ++nextId;
  pending.set(id, { resolve, reject });
  ws.send(JSON.stringify({ id, method, params }));
});
const evaluate = async (expression) => {
  const r = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + " in " + expression);
  return r.result.value;
};
async function screenshot(name) {
  const { data } = await send("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(outDir, name), Buffer.from(data, "base64"));
  console.log("  screenshot " + join(outDir, name));
}
async function waitFor(expression, what, ms = 60000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await evaluate(expression).catch(() => false)) return true;
    await sleep(200);
  }
  fail("waited in vain for " + what);
  return false;
}
// Counts the page's animation frames (the game draws one per frame).
const countFrames = "window.__frames = 0; (function tick() { window.__frames++; requestAnimationFrame(tick); })(); true";
const profileHash = `(() => { try { const b = FS.readFile("/persist/dashers/Data/PlayerData.dat");
  let h = 0; for (const x of b) h = (h * 31 + x) >>> 0; return b.length + ":" + h; } catch (e) { return ""; } })()`;

await send("Runtime.enable");
await send("Page.enable");
await send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: pixelRatio, mobile: true });
await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
const loadStart = Date.now();
await send("Page.navigate", { url });
await waitFor("typeof Module !== 'undefined' && Module.dashersStorage === 1 && !!Module.calledRun", "the game to start");
console.log(`  started in ${((Date.now() - loadStart) / 1000).toFixed(1)} s`);
await evaluate(countFrames);
await sleep(3000);
const canvas = await evaluate("[canvas.width, canvas.height, window.devicePixelRatio].join('x')");
console.log("  canvas " + canvas + " (width x height x pixel ratio)");
if (canvas !== `${width * pixelRatio}x${height * pixelRatio}x${pixelRatio}`) fail("the canvas does not fill the window at its pixel ratio");
await screenshot("lobby.png");

// The lobby's Play button (centred, at 79 % of the height in the layout), tapped.
const play = { x: width / 2, y: Math.round(height * 0.794) };
await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [play] });
await sleep(100);
await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
const analytics = `(() => { try { return FS.readFile("/persist/dashers/analytics.jsonl", { encoding: "utf8" }); } catch (e) { return ""; } })()`;
if (await waitFor(analytics + '.includes("level_start")', "the match to start after tapping Play", 10000))
  console.log("  Play tapped: the match started");

// A finger down in the lower half, dragged around for four seconds.
const t0 = Date.now();
const framesBefore = await evaluate("window.__frames");
await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 600 }] });
for (let i = 1; i <= 80; ++i) {
  const a = (i / 80) * Math.PI * 2;
  await send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: 195 + 90 * Math.sin(a), y: 600 - 90 * Math.cos(a) }] });
  await sleep(50);
}
await screenshot("play.png");
await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
const frames = (await evaluate("window.__frames")) - framesBefore;
const fps = frames / ((Date.now() - t0) / 1000);
console.log(`  ${fps.toFixed(1)} frames per second while steering`);
writeFileSync(join(outDir, "fps.txt"), fps.toFixed(1) + "\n");

// Turning the phone: the canvas follows the new window size.
await send("Emulation.setDeviceMetricsOverride", { width: height, height: width, deviceScaleFactor: pixelRatio, mobile: true });
await sleep(1500);
const turned = await evaluate("[canvas.width, canvas.height].join('x')");
console.log("  turned: canvas " + turned);
if (turned !== `${height * pixelRatio}x${width * pixelRatio}`) fail("the canvas did not follow the turn (" + turned + ")");
await screenshot("turned.png");
await send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: pixelRatio, mobile: true });
await sleep(500);

// Leaving the page pauses the game, which saves the profile into the
// browser's storage; a reload must find it.
await evaluate("window.dispatchEvent(new Event('blur')); true");
await sleep(1500);
const saved = await evaluate(profileHash);
if (!saved) fail("no profile saved at the pause");
await evaluate("window.__beforeReload = true");
await send("Page.reload");
await waitFor("!window.__beforeReload && typeof Module !== 'undefined' && Module.dashersStorage === 1 && !!Module.calledRun",
  "the reloaded game to start");
const kept = await evaluate(profileHash);
console.log(`  profile before the reload ${saved || "(none)"}, after ${kept || "(none)"}`);
if (saved && kept !== saved) fail("the profile did not survive the reload");
await sleep(1000);
await screenshot("reloaded.png");

writeFileSync(join(outDir, "console.txt"), consoleLines.join("\n") + "\n");
const errors = consoleLines.filter((l) => /exception|abort|error/i.test(l));
if (errors.length) fail("the page reported:\n  " + errors.join("\n  "));
console.log(failed ? "Smoke test failed" : "Smoke test passed");
await finish();
