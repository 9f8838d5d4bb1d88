// What bench/workbench.mjs and bench/workbench_check.mjs share: the Ministry's sentences taken
// from a source `import` made, the command line run and timed, and the workbench opened in
// headless Chromium (puppeteer-core from kit/workbench's lock file) with a record, kept by the
// page itself, of each change of its state and of each key she presses, timed by the page's
// own clock (performance.now(), from the page's opening).
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = dirname(dirname(fileURLToPath(import.meta.url)));
const puppeteer = createRequire(join(root, "kit", "workbench", "package.json"))("puppeteer-core");

export const defaultKit = join(root, "build", "release", "kit", "tarnavelo-kit");

// The examples of a source, each once, in its order: its `example WORD READING = SENTENCE` lines.
export function examples(source) {
  const seen = new Set();
  for (const line of readFileSync(source, "utf8").split("\n")) {
    const at = line.indexOf(" = ");
    if (line.startsWith("example ") && at > 0) seen.add(line.slice(at + 3));
  }
  return [...seen];
}

// Sentences, one a line, up to `characters` characters (the line ends not counted); the last
// one cut to fit.
export function textOf(sentences, characters) {
  const lines = [];
  let count = 0;
  for (const sentence of sentences) {
    const room = characters - count;
    if (room <= 0) break;
    const taken = [...sentence].slice(0, room);
    lines.push(taken.join(""));
    count += taken.length;
  }
  return lines.join("\n");
}

// A run of the command line: its milliseconds, whole (the process started and ended).
export function runKit(kit, args, cwd) {
  const start = process.hrtime.bigint();
  const run = spawnSync(kit, args, { cwd, encoding: "utf8" });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (run.status !== 0)
    throw new Error(`tarnavelo-kit ${args.join(" ")}: status ${run.status}\n${run.stderr}`);
  return ms;
}

export async function launch(profile, { refuseNetwork = false } = {}) {
  const args = ["--no-sandbox"];
  // No name resolves: a request that passed the page's refusal could reach no one.
  if (refuseNetwork) args.push("--host-resolver-rules=MAP * ~NOTFOUND");
  return puppeteer.launch({
    executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile, args,
  });
}

// In the page, before its own script: each state it settles in, each key, each file given.
function watch() {
  window.__states = [];
  window.__keys = [];
  window.__given = [];
  new MutationObserver((changes) => {
    for (const change of changes)
      window.__states.push({ state: change.target.dataset.state, at: performance.now() });
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-state"] });
  for (const kind of ["keydown", "beforeinput"])
    document.addEventListener(kind, () => window.__keys.push(performance.now()), true);
  document.addEventListener("change", (event) => {
    if (event.target.type === "file") window.__given.push(performance.now());
  }, true);
}

export async function open(browser, pagePath, { onRequest = null } = {}) {
  const page = await browser.newPage();
  if (onRequest) {
    await page.setRequestInterception(true);
    page.on("request", onRequest);
  }
  await page.evaluateOnNewDocument(watch);
  await page.goto(pathToFileURL(pagePath).href);
  return page;
}

// Waits until the page has settled after its `since`th change of state (working passed,
// nothing pending): that change's record, the last one.
export async function settled(page, since, timeout = 120_000) {
  await page.waitForFunction((since) => {
    const states = window.__states;
    return states.length > since && document.body.dataset.state !== "working" &&
      states[states.length - 1].state !== "working";
  }, { timeout, polling: 5 }, since);
  // A draw that follows at once (an import's) starts within the same task; one more look.
  await new Promise((resolve) => setTimeout(resolve, 50));
  const states = await page.evaluate(() => window.__states);
  if (states[states.length - 1].state === "working") return settled(page, states.length - 1, timeout);
  return { ...states[states.length - 1], count: states.length };
}

export const stateCount = (page) => page.evaluate(() => window.__states.length);

// Her text set as a paste sets it: one input event.
export async function paste(page, text) {
  const since = await stateCount(page);
  const start = await page.evaluate((text) => {
    const area = document.getElementById("text");
    const start = performance.now();
    area.value = text;
    area.dispatchEvent(new Event("input", { bubbles: true }));
    return start;
  }, text);
  const end = await settled(page, since);
  return { ...end, ms: end.at - start };
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
