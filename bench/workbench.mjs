// Measures the workbench in headless Chromium beside the command line, on the Ministry's table:
// (a) the .ods given to #dictionary until the page is ready, against `import`; (b) the page
// opened with the dictionary kept in the browser, until ready; (c) a keystroke in a text of
// 2,000 characters (the table's examples), from the key to the page redrawn; (d) the table's
// example sentences, one a line, given at once, until drawn; (b) to (d) against `ruby` of the
// same text with the source `import` made. Each page figure is the page's own clock, from the
// event (the file given, the page opened, the key, the text set) to its state `ready`; Chromium's
// start is not in it. The runs alternate with the command line's, and each ratio is the median
// of the pairs' ratios.
// Usage: node bench/workbench.mjs TABLE.ods PAGE.html [--kit TARNAVELO_KIT] [--runs N]
//        [--scratch DIR]    (PAGE from tools/make-workbench; work files under DIR, /tmp by default)
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";
import {
  defaultKit, examples, launch, median, open, paste, runKit, settled, stateCount, textOf,
} from "./workbench_page.mjs";

// What the workbench is to reach, in milliseconds or times the command line's.
const GOALS = { import: 5, opening: 1000, keystroke: 100, sentences: 2000 };
const KEYSTROKE_CHARACTERS = 2000;
const SENTENCES = 12618;

function usage(message) {
  console.error(`${message}\nusage: node bench/workbench.mjs TABLE.ods PAGE.html [--kit PATH] ` +
    "[--runs N] [--scratch DIR]");
  process.exit(2);
}

function parse(argv) {
  const options = { kit: defaultKit, runs: 5, scratch: tmpdir(), paths: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--kit") options.kit = resolve(argv[++i] ?? usage("--kit needs a path"));
    else if (argv[i] === "--runs") options.runs = Number(argv[++i]);
    else if (argv[i] === "--scratch") options.scratch = resolve(argv[++i] ?? usage("--scratch needs a folder"));
    else options.paths.push(resolve(argv[i]));
  }
  if (options.paths.length !== 2) usage("give the table and the page");
  if (!(options.runs >= 1)) usage("--runs takes a number from 1");
  for (const path of [...options.paths, options.kit])
    if (!existsSync(path)) usage(`${path}: not found`);
  return options;
}

const format = (ms) => (ms >= 100 ? ms.toFixed(0) : ms.toFixed(1));

function row(name, pairs, goal, goalText, meets) {
  const page = pairs.map((p) => p.page);
  const kit = pairs.map((p) => p.kit);
  const ratio = median(pairs.map((p) => p.page / p.kit));
  const met = meets(median(page), ratio);
  console.log(`| ${name} | ${format(median(page))} (${format(Math.min(...page))}–` +
    `${format(Math.max(...page))}) | ${format(median(kit))} | ${ratio.toFixed(2)} | ${goalText} | ` +
    `${met ? "met" : "not met"} |`);
}

async function main() {
  const options = parse(process.argv.slice(2));
  const [table, pagePath] = options.paths;
  const work = mkdtempSync(join(options.scratch, "tarnavelo-workbench-bench-"));
  const tableName = basename(table);
  // The source has the name the page gives its import, for the same footer.
  const sourceName = tableName.replace(/\.[^.]*$/, "") + ".txt";
  const folder = join(work, "kit");
  mkdirSync(folder);
  try {
    runKit(options.kit, ["import", table, "-o", sourceName], folder);
    const sentences = examples(join(folder, sourceName));
    const short = textOf(sentences, KEYSTROKE_CHARACTERS);
    const book = sentences.slice(0, SENTENCES).join("\n");
    writeFileSync(join(folder, "short.txt"), short);
    writeFileSync(join(folder, "book.txt"), book);
    const ruby = (text) => runKit(options.kit, ["ruby", sourceName, text, "-o", "page.html"], folder);
    console.log(`${tableName}: ${sentences.length} distinct example sentences; the text of ` +
      `${KEYSTROKE_CHARACTERS} characters holds ${short.split("\n").length} of them, the book ` +
      `${Math.min(SENTENCES, sentences.length)}. Medians of ${options.runs} runs (of the page, ` +
      "min–max), each ratio the median of the pairs' ratios.\n");
    console.log("| what | page ms | command line ms | page / command line | goal | |");
    console.log("|---|---:|---:|---:|---|---|");

    // (a) Each import in a new profile: nothing kept.
    const imports = [];
    let profile = null;
    for (let run = 0; run <= options.runs; ++run) {
      if (profile) rmSync(profile, { recursive: true, force: true });
      profile = join(work, `profile-${run}`);
      const browser = await launch(profile);
      try {
        const page = await open(browser, pagePath);
        await page.waitForFunction(() => document.body.dataset.state === "empty");
        const since = await stateCount(page);
        await (await page.$("#dictionary")).uploadFile(table);
        const end = await settled(page, since);
        if (end.state !== "ready") throw new Error(`the import ended ${end.state}`);
        const given = await page.evaluate(() => window.__given[0]);
        const kit = runKit(options.kit, ["import", table, "-o", sourceName], folder);
        // The first run warms the disk's cache and is not counted.
        if (run > 0) imports.push({ page: end.at - given, kit });
        if (run === options.runs) {
          // The last profile keeps the dictionary, and the short text, for what follows.
          await paste(page, short);
          await new Promise((resolve) => setTimeout(resolve, 500));
        }
      } finally {
        await browser.close();
      }
    }
    row(`import the .ods (${tableName})`, imports, GOALS.import, `≤ ${GOALS.import}× the command line`,
      (_, ratio) => ratio <= GOALS.import);

    // (b) The page opened with the dictionary and the short text kept.
    const openings = [];
    for (let run = 0; run <= options.runs; ++run) {
      const browser = await launch(profile);
      try {
        const page = await open(browser, pagePath);
        const end = await settled(page, 0);
        if (end.state !== "ready") throw new Error(`the opening ended ${end.state}`);
        const kit = ruby("short.txt");
        if (run > 0) openings.push({ page: end.at, kit });
      } finally {
        await browser.close();
      }
    }
    row(`open, dictionary kept, ${KEYSTROKE_CHARACTERS}-character text`, openings, GOALS.opening,
      `≤ ${GOALS.opening} ms`, (ms) => ms <= GOALS.opening);

    const browser = await launch(profile);
    try {
      const page = await open(browser, pagePath);
      await settled(page, 0);
      // (c) Keystrokes at the text's end: a character (as a keyboard or an input method gives
      // one), then Backspace, in turn.
      await page.evaluate(() => {
        const area = document.getElementById("text");
        area.focus();
        area.selectionStart = area.selectionEnd = area.value.length;
      });
      const keystrokes = [];
      for (let run = 0; run <= 2 * options.runs; ++run) {
        const since = await stateCount(page);
        const keys = await page.evaluate(() => window.__keys.length);
        if (run % 2 === 0) await page.keyboard.type("客");
        else await page.keyboard.press("Backspace");
        const end = await settled(page, since);
        const key = await page.evaluate((keys) => window.__keys[keys], keys);
        const kit = ruby("short.txt");
        if (run > 0) keystrokes.push({ page: end.at - key, kit });
      }
      row(`a keystroke in ${KEYSTROKE_CHARACTERS} characters`, keystrokes, GOALS.keystroke,
        `≤ ${GOALS.keystroke} ms`, (ms) => ms <= GOALS.keystroke);

      // (d) The book given at once, after an empty text.
      const books = [];
      for (let run = 0; run <= options.runs; ++run) {
        await paste(page, "");
        const end = await paste(page, book);
        if (end.state !== "ready") throw new Error(`the book ended ${end.state}`);
        const kit = ruby("book.txt");
        if (run > 0) books.push({ page: end.ms, kit });
      }
      row(`${Math.min(SENTENCES, sentences.length)} sentences at once`, books, GOALS.sentences,
        `≤ ${GOALS.sentences} ms`, (ms) => ms <= GOALS.sentences);
    } finally {
      await browser.close();
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
