// Tries the workbench on the Ministry's table as a teacher would, in headless Chromium with every
// network request refused, and holds what it shows against the command line's: the page one file
// of at most 3 MiB; the .ods imported (and how long it took against `import`); 200 of the
// table's sentences typed, their readings those of `ruby` with the source `import` made; the page
// #download saves, its <main> byte for byte `ruby`'s; a character with other readings clicked and
// one chosen, written 字《reading》 into the text, the page again `ruby`'s; tone marks with #marks,
// the page `ruby --marks`'s; a reload ready without the file; no request but the page's own, no
// error. Prints each check's outcome; the status is 1 when one failed.
// Usage: node bench/workbench_check.mjs TABLE.ods PAGE.html [--kit TARNAVELO_KIT] [--scratch DIR]
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";
import {
  defaultKit, examples, launch, open, runKit, settled, stateCount,
} from "./workbench_page.mjs";

const SENTENCES = 200;
const IMPORT_TIMES = 5; // the most the page's import may take, in times the command line's
const MOST_BYTES = 3 << 20;
const OWN_SCHEMES = ["file:", "data:", "blob:", "about:"];

function parse(argv) {
  const options = { kit: defaultKit, scratch: tmpdir(), paths: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--kit") options.kit = resolve(argv[++i]);
    else if (argv[i] === "--scratch") options.scratch = resolve(argv[++i]);
    else options.paths.push(resolve(argv[i]));
  }
  const missing = [...options.paths, options.kit].find((path) => !existsSync(path));
  if (options.paths.length !== 2 || missing) {
    console.error(`${missing ? `${missing}: not found\n` : ""}usage: node bench/workbench_check.mjs ` +
      "TABLE.ods PAGE.html [--kit PATH] [--scratch DIR]");
    process.exit(2);
  }
  return options;
}

let failed = 0;
function check(name, ok, detail = "") {
  if (!ok) ++failed;
  console.log(`${ok ? "ok    " : "FAILED"} ${name}${detail ? `: ${detail}` : ""}`);
  return ok;
}

const mainOf = (page) => {
  const start = page.indexOf("<main>");
  const end = page.indexOf("</main>");
  return start < 0 || end < start ? null : page.slice(start, end + "</main>".length);
};

// Where two texts first differ, shown around that place.
function difference(a, b) {
  let at = 0;
  while (at < a.length && a[at] === b[at]) ++at;
  return `first difference at ${at}: page «${a.slice(at, at + 60)}» command line «${b.slice(at, at + 60)}»`;
}

async function main() {
  const options = parse(process.argv.slice(2));
  const [table, pagePath] = options.paths;
  const work = mkdtempSync(join(options.scratch, "tarnavelo-workbench-check-"));
  const folder = join(work, "kit");
  mkdirSync(folder);
  // The names the page gives its inputs, for the same page.
  const sourceName = basename(table).replace(/\.[^.]*$/, "") + ".txt";
  const kit = (args) => runKit(options.kit, args, folder);
  const ruby = (text, ...more) => {
    writeFileSync(join(folder, "text.txt"), text);
    kit(["ruby", sourceName, "text.txt", "-o", "page.html", ...more]);
    return readFileSync(join(folder, "page.html"), "utf8");
  };

  const size = readFileSync(pagePath).length;
  check("the page is one file of at most 3 MiB", size <= MOST_BYTES, `${size} bytes`);

  const requests = [];
  const errors = [];
  const browser = await launch(join(work, "profile"), { refuseNetwork: true });
  try {
    const onRequest = (request) => {
      if (OWN_SCHEMES.some((scheme) => request.url().startsWith(scheme))) return request.continue();
      requests.push(request.url());
      return request.abort("blockedbyclient");
    };
    const watchErrors = (page) => {
      page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
      page.on("console", (message) => {
        if (message.type() === "error") errors.push(`console: ${message.text()}`);
      });
      page.on("error", (error) => errors.push(`crash: ${error.message}`));
    };
    let page = await open(browser, pagePath, { onRequest });
    watchErrors(page);
    await page.waitForFunction(() => document.body.dataset.state === "empty");

    // The .ods, whole.
    let since = await stateCount(page);
    await (await page.$("#dictionary")).uploadFile(table);
    let end = await settled(page, since);
    const pageMs = end.at - (await page.evaluate(() => window.__given[0]));
    const kitMs = kit(["import", table, "-o", sourceName]);
    check("the .ods imports", end.state === "ready", `state ${end.state}`);
    check(`the import within ${IMPORT_TIMES} times the command line's`, pageMs <= IMPORT_TIMES * kitMs,
      `${pageMs.toFixed(0)} ms against ${kitMs.toFixed(0)} ms, ${(pageMs / kitMs).toFixed(2)} times ` +
      "(one run each; bench/workbench.mjs takes medians)");

    // 200 sentences typed, a line at a time.
    const sentences = examples(join(folder, sourceName)).slice(0, SENTENCES);
    await page.focus("#text");
    for (const [index, sentence] of sentences.entries()) {
      if (index > 0) await page.keyboard.press("Enter");
      await page.keyboard.sendCharacter(sentence);
    }
    end = await settled(page, 0);
    const text = await page.$eval("#text", (area) => area.value);
    check(`${sentences.length} sentences typed`, text === sentences.join("\n") && end.state === "ready",
      `state ${end.state}`);
    const readingsOf = (html) => page.evaluate((html) => {
      const shown = html === null ? document.getElementById("page").contentDocument
        : new DOMParser().parseFromString(html, "text/html");
      return [...shown.querySelectorAll("main rt")].map((rt) => rt.textContent);
    }, html);
    const shownReadings = await readingsOf(null);
    const kitReadings = await readingsOf(ruby(text));
    const wrong = shownReadings.findIndex((reading, i) => reading !== kitReadings[i]);
    check("#page shows the command line's readings",
      shownReadings.length === kitReadings.length && wrong < 0,
      `${shownReadings.length} readings shown, the command line's ${kitReadings.length}` +
      (wrong >= 0 ? `; the ${wrong + 1}th is ${shownReadings[wrong]}, not ${kitReadings[wrong]}` : ""));

    // What #download saves.
    const session = await browser.target().createCDPSession();
    let downloads = 0;
    const download = async () => {
      const into = join(work, `download-${downloads++}`);
      mkdirSync(into);
      await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: into });
      await page.click("#download");
      const deadline = Date.now() + 10_000;
      for (;;) {
        const files = readdirSync(into).filter((name) => !name.endsWith(".crdownload"));
        if (files.length > 0) return readFileSync(join(into, files[0]), "utf8");
        if (Date.now() > deadline) return null;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    };
    const sameMain = async (name, kitPage) => {
      const saved = await download();
      if (!check(`${name}: #download saves a page`, saved !== null)) return;
      const [mine, theirs] = [mainOf(saved), mainOf(kitPage)];
      check(`${name}: its <main> is the command line's, byte for byte`, mine !== null && mine === theirs,
        mine === null ? "no <main>" : mine === theirs ? `${Buffer.byteLength(mine)} bytes`
          : difference(mine, theirs ?? ""));
    };
    await sameMain("the sentences", ruby(text));

    // A character with other readings, clicked, and another reading chosen.
    const frame = await (await page.$("#page")).contentFrame();
    const target = await frame.evaluate(() => {
      const rubies = [...document.querySelectorAll("main > p:not([class]) ruby[title]")];
      // One of a single character, half way down the text.
      const single = rubies.filter((r) => r.firstChild.nodeType === Node.TEXT_NODE &&
        [...r.firstChild.data].length === 1 && r.querySelectorAll("rt").length === 1);
      const ruby = single[single.length >> 1];
      if (!ruby) return null;
      ruby.scrollIntoView({ block: "center" });
      const range = document.createRange();
      range.selectNodeContents(ruby.firstChild);
      const box = range.getBoundingClientRect();
      const line = [...document.querySelectorAll("main > p:not([class])")]
        .indexOf(ruby.closest("p"));
      return { x: box.left + box.width / 2, y: box.top + box.height / 2, line,
        character: ruby.firstChild.data, shown: ruby.querySelector("rt").textContent,
        others: ruby.title.split(" ") };
    });
    if (check("a character with other readings is shown", target !== null)) {
      const box = await (await page.$("#page")).boundingBox();
      await page.mouse.click(box.x + target.x, box.y + target.y);
      const buttons = await page.$$eval("#chooser:not([hidden]) [data-reading]",
        (list) => list.map((button) => button.dataset.reading));
      const named = await page.$eval("#chooser-character", (element) => element.textContent);
      check(`clicking ${target.character} opens #chooser with it and its readings`,
        named === target.character && buttons.length > 1 && buttons.includes(target.shown),
        `«${named}»: ${buttons.join(" ") || "nothing"} (shown ${target.shown}, the others ` +
        `${target.others.join(" ")})`);
      const chosen = buttons.find((reading) => reading !== target.shown);
      if (chosen) {
        since = await stateCount(page);
        await page.click(`#chooser [data-reading="${chosen}"]`);
        end = await settled(page, since);
        const written = await page.$eval("#text", (area) => area.value);
        const notation = `${target.character}《${chosen}》`;
        check(`choosing ${chosen} writes ${notation} into #text`,
          written.split("\n")[target.line].includes(notation) &&
          written.replace(notation, target.character) === text,
          `line ${target.line + 1}, state ${end.state}`);
        await sameMain("with the reading chosen", ruby(written));
        since = await stateCount(page);
        await page.$eval("#text", (area, text) => {
          area.value = text;
          area.dispatchEvent(new Event("input", { bubbles: true }));
        }, text);
        await settled(page, since);
      }
    }

    // Tone marks.
    since = await stateCount(page);
    await page.click("#marks");
    end = await settled(page, since);
    const marked = await readingsOf(null);
    check("#marks shows tone marks", end.state === "ready" && marked.length > 0 &&
      !marked.some((reading) => /\d/.test(reading)) && marked.some((reading) => /[ˊˇ^+]/.test(reading)),
      `${marked.slice(0, 6).join(" ")} …`);
    await sameMain("with #marks", ruby(text, "--marks"));

    const states = await page.evaluate(() => window.__states.map((s) => s.state));
    check("the page never settled in error", !states.includes("error"));

    // A reload: ready without the file.
    await page.close();
    page = await open(browser, pagePath, { onRequest });
    watchErrors(page);
    end = await settled(page, 0);
    const again = await page.evaluate(() => ({
      files: document.getElementById("dictionary").files.length,
      text: document.getElementById("text").value,
      rt: document.getElementById("page").contentDocument.querySelectorAll("main rt").length,
    }));
    check("after a reload the page is ready without the file",
      end.state === "ready" && again.files === 0 && again.text === text && again.rt > 0,
      `state ${end.state}, ${again.rt} readings shown`);
    check("no request but the page's own (file:, data:, blob:, about:)", requests.length === 0,
      requests.slice(0, 5).join(" "));
    check("no error in the page", errors.length === 0, errors.slice(0, 5).join("; "));
  } finally {
    await browser.close();
    rmSync(work, { recursive: true, force: true });
  }
  console.log(failed === 0 ? "every check passed" : `${failed} checks failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
