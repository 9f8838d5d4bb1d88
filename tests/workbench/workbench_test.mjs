// The workbench page in headless Chromium, driven as she drives it: a dictionary given (a source,
// a CSV whose columns she chooses, the Ministry's layout in an .ods), her text typed, each option,
// a reading chosen by clicking its character, the page downloaded and compared byte for byte with
// the command line's, a reload that keeps it all, forgetting, and damaged files. In every case the
// page raises no error, logs none and asks for nothing beyond the file itself (no network). Each
// step waits for the page to settle (body[data-state]) or for an element, never for a time.
// The readings are placeholders (ka1, kb2), no language's, or those of examples/hakka.txt, which
// are checked against the Ministry's dictionary there.
// Usage: node workbench_test.mjs PAGE KIT EXAMPLES
//   PAGE: tarnavelo.html as tools/make-workbench writes it; KIT: the native tarnavelo-kit.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { crc32, deflateRawSync } from "node:zlib";

import { oneMemberZip } from "../one_member_zip.mjs";

if (process.argv.length !== 5) throw new Error("usage: workbench_test.mjs PAGE KIT EXAMPLES");
const [PAGE, KIT, EXAMPLES] = process.argv.slice(2).map((path) => resolve(path));
// puppeteer-core as kit/workbench's lock file pins it.
const puppeteer = createRequire(new URL("../../kit/workbench/package.json", import.meta.url))(
  "puppeteer-core",
);

const SOURCE = "甲: ka1 kb2\n乙: kc3\n甲乙: kb2 kc3\n𠊎: kd4 ke5\n";
const SECOND = "甲: kf6\n乙: kg7\n";
// examples/hakka.txt as it is, and without its accent, which the page's option then gives.
const HAKKA = readFileSync(join(EXAMPLES, "hakka.txt"), "utf8");
const HAKKA_TEXT = "𠊎係客家人，天光。\n阿爸个屋下。\n";
const NO_ACCENT = HAKKA.replace(/^accent = .*\n/m, "");

function folder(t) {
  const made = mkdtempSync(join(tmpdir(), "workbench-"));
  t.after(() => rmSync(made, { recursive: true, force: true }));
  return made;
}

// A file of hers, by the name she gives it.
function file(t, name, content) {
  const path = join(folder(t), name);
  writeFileSync(path, content);
  return path;
}

// The command line's page for the same files (by the same names) and options, after the imports
// asked for ([table, source, options]), and what the imports said.
function commandLine(t, files, args, imports = []) {
  const where = folder(t);
  for (const [name, content] of Object.entries(files)) writeFileSync(join(where, name), content);
  const run = (command) => {
    const done = spawnSync(KIT, command, { cwd: where, encoding: "utf8" });
    assert.equal(done.status, 0, `tarnavelo-kit ${command.join(" ")}: ${done.stderr}`);
    return done.stderr;
  };
  const said = imports.map(([table, source, options]) => run(["import", table, "-o", source, ...options]));
  run(["ruby", ...args, "-o", "page.html"]);
  const page = readFileSync(join(where, "page.html"));
  page.said = said.join("");
  return page;
}

const mainOf = (page) => {
  const start = page.indexOf("<main>");
  const end = page.indexOf("</main>");
  assert.ok(start >= 0 && end > start, "the page has a <main>");
  return page.subarray(start, end + "</main>".length);
};

function assertSameMain(downloaded, expected) {
  assert.equal(mainOf(downloaded).toString("utf8"), mainOf(expected).toString("utf8"));
  assert.ok(mainOf(downloaded).equals(mainOf(expected)));
}

// A zip archive of one member, deflated, as an .ods's content.xml is.
function deflatedZip(name, content) {
  return oneMemberZip(name, deflateRawSync(content), 8, content.length, crc32(content));
}

// A spreadsheet of these rows, a cell a paragraph.
function spreadsheet(rows) {
  const cell = (text) => `<table:table-cell><text:p>${text}</text:p></table:table-cell>`;
  const content =
    '<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content ' +
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" ' +
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" ' +
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>' +
    '<office:spreadsheet><table:table table:name="S">' +
    rows.map((row) => `<table:table-row>${row.map(cell).join("")}</table:table-row>`).join("") +
    "</table:table></office:spreadsheet></office:body></office:document-content>";
  return deflatedZip("content.xml", Buffer.from(content));
}

// The Ministry's first row: the headword and the six accents' readings.
const MINISTRY = ["詞目", "四縣腔音讀", "海陸腔音讀", "大埔腔音讀", "饒平腔音讀", "詔安腔音讀", "南四縣腔音讀"];

// The page in a browser of its own, whose profile is `profile` (kept between two openings), with
// what goes wrong recorded: a page error, a console error, a request for anything but the file.
class Workbench {
  static async open(t, profile = folder(t)) {
    const bench = new Workbench();
    bench.faults = [];
    bench.downloads = folder(t);
    bench.browser = await puppeteer.launch({
      executablePath: "/usr/bin/chromium",
      headless: true,
      args: ["--no-sandbox"],
      userDataDir: profile,
      // No step has a time to keep: on a slow machine it takes longer, that is all (ctest's
      // timeout stops a page that never settles).
      timeout: 0,
    });
    t.after(() => bench.browser.connected && bench.browser.close());
    const page = (bench.page = (await bench.browser.pages())[0] ?? (await bench.browser.newPage()));
    page.setDefaultTimeout(0);
    await page.setViewport({ width: 1280, height: 900 });
    page.on("pageerror", (error) => bench.faults.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error") bench.faults.push(`console error: ${message.text()}`);
    });
    page.on("request", (request) => {
      if (!/^(file|data|blob|about):/.test(request.url())) bench.faults.push(`request: ${request.url()}`);
    });
    // Each time the page settles (its state set to anything but working), a count goes up: a step
    // waits for the count to pass the one before it, whatever the state was.
    await page.evaluateOnNewDocument(() => {
      window.settled = 0;
      new MutationObserver(() => {
        if (document.body.dataset.state !== "working") ++window.settled;
      }).observe(document, { subtree: true, attributeFilter: ["data-state"] });
    });
    bench.cdp = await bench.browser.target().createCDPSession();
    await bench.cdp.send("Browser.setDownloadBehavior", {
      behavior: "allowAndName",
      downloadPath: bench.downloads,
      eventsEnabled: true,
    });
    await bench.settle(() => page.goto(pathToFileURL(PAGE).href));
    return bench;
  }

  // Runs `step`, then waits for the page to settle, and gives its state.
  async settle(step) {
    const before = await this.page.evaluate(() => window.settled ?? 0).catch(() => 0);
    await step();
    await this.page.waitForFunction(
      (count) => window.settled > count && document.body.dataset.state !== "working",
      {},
      before,
    );
    return this.state();
  }

  // The state, which aria-busy says too.
  async state() {
    const [state, busy] = await this.page.$eval("body", (body) => [
      body.dataset.state,
      body.getAttribute("aria-busy"),
    ]);
    assert.equal(busy, String(state === "working"));
    return state;
  }

  message() {
    return this.page.$eval("#message", (message) => message.textContent);
  }

  give(input, path) {
    return this.settle(async () => (await this.page.$(input)).uploadFile(path));
  }

  // Her text, typed in place of what was there.
  async type(text) {
    await this.page.$eval("#text", (area) => area.select());
    return this.settle(() =>
      text === "" ? this.page.keyboard.press("Backspace") : this.page.type("#text", text),
    );
  }

  text() {
    return this.page.$eval("#text", (area) => area.value);
  }

  frame() {
    return this.page.$("#page").then((element) => element.contentFrame());
  }

  // What #page shows: each line's characters with the reading above each (null for none).
  async shown() {
    return (await this.frame()).$$eval("main > p:not([class])", (paragraphs) =>
      paragraphs.map((paragraph) => {
        const cells = [];
        const walk = (node) => {
          if (node.nodeName === "RT") cells[cells.length - 1][1] = node.textContent;
          else if (node.nodeType === Node.TEXT_NODE)
            for (const c of node.data.replace(/\n$/, "")) cells.push([c, null]);
          else node.childNodes.forEach(walk);
        };
        walk(paragraph);
        return cells;
      }),
    );
  }

  // The file a button saves, as its bytes.
  async download(button) {
    const done = new Promise((resolve, reject) => {
      const progress = (event) => {
        if (event.state === "inProgress") return;
        this.cdp.off("Browser.downloadProgress", progress);
        if (event.state === "completed") resolve(event.guid);
        else reject(new Error(`the download ${event.state}`));
      };
      this.cdp.on("Browser.downloadProgress", progress);
    });
    await this.page.click(button);
    return readFileSync(join(this.downloads, await done));
  }

  // Clicks the `nth` (from 0) `character` of line `line` of #page, at its box, or at its reading's.
  async click(line, character, nth = 0, reading = false) {
    const frame = await this.frame();
    const box = await frame.$$eval(
      "main > p:not([class])",
      (paragraphs, line, character, nth, reading) => {
        const walker = document.createTreeWalker(paragraphs[line], NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          if (node.parentElement.closest("rt")) continue;
          for (let at = node.data.indexOf(character); at >= 0; at = node.data.indexOf(character, at + 1)) {
            if (nth-- > 0) continue;
            const range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + character.length);
            const r = reading ? node.nextSibling.getBoundingClientRect() : range.getClientRects()[0];
            return { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
          }
        }
        return null;
      },
      line,
      character,
      nth,
      reading,
    );
    assert.ok(box, `line ${line} shows ${character}`);
    const [corner] = (await (await this.page.$("#page")).boxModel()).content;
    await this.page.mouse.click(corner.x + box.x, corner.y + box.y);
  }

  // Opens the chooser for a character (clicked, or its reading) and gives its readings.
  async chooser(line, character, nth = 0, reading = false) {
    await this.click(line, character, nth, reading);
    await this.page.waitForSelector("#chooser:not([hidden])");
    return this.page.$$eval("#chooser-readings [data-reading]", (buttons) =>
      buttons.map((button) => button.dataset.reading),
    );
  }

  choose(reading) {
    return this.settle(() => this.page.click(`#chooser-readings [data-reading="${reading}"]`));
  }

  async close() {
    await this.browser.close();
    assert.deepEqual(this.faults, []);
  }
}

// Opens the page with SOURCE given and `text` typed.
async function started(t, text, source = SOURCE, name = "d.txt") {
  const bench = await Workbench.open(t);
  assert.equal(await bench.state(), "empty");
  assert.equal(await bench.give("#dictionary", file(t, name, source)), "ready", await bench.message());
  if (text) assert.equal(await bench.type(text), "ready", await bench.message());
  return bench;
}

test("a source given and a text typed show in the page as the command line writes it", async (t) => {
  const bench = await started(t, "𠊎乙，甲\n乙甲《kb2》乙𠊎");
  assert.deepEqual(await bench.shown(), [
    [["𠊎", "kd4"], ["乙", "kc3"], ["，", null], ["甲", "ka1"]],
    [["乙", "kc3"], ["甲", "kb2"], ["乙", "kc3"], ["𠊎", "kd4"]],
  ]);
  const page = await bench.download("#download");
  assertSameMain(page, commandLine(t, { "d.txt": SOURCE, "text.txt": await bench.text() }, ["d.txt", "text.txt"]));
  // A text opened from a file, in place of what she typed.
  assert.equal(await bench.give("#text-file", file(t, "文章.txt", "乙甲\n\n甲乙\n")), "ready");
  assert.equal(await bench.text(), "乙甲\n\n甲乙\n");
  assert.deepEqual(await bench.shown(), [
    [["乙", "kc3"], ["甲", "ka1"]],
    [],
    [["甲", "kb2"], ["乙", "kc3"]],
  ]);
  await bench.close();
});

test("each option draws the page as the command line's option does", async (t) => {
  // [what she does, the command line's options, the source given, the text]
  const cases = [
    ["#marks", ["--marks"], HAKKA, HAKKA_TEXT],
    ["#sandhi", ["--sandhi"], HAKKA, HAKKA_TEXT],
    ["#marks #sandhi", ["--marks", "--sandhi"], HAKKA, HAKKA_TEXT],
    ["#accent sixian #marks", ["--accent", "sixian", "--marks"], NO_ACCENT, HAKKA_TEXT],
    ["#doubtful", ["--doubtful"], SOURCE, "甲乙甲，乙甲"],
    ["#title", ["--title", "我的講義 <1>"], SOURCE, "甲乙"],
    ["#language", ["--lang", "en"], SOURCE, "甲乙甲"],
    ["#also", ["--also", "e.txt"], SOURCE, "甲乙甲"],
  ];
  for (const [steps, options, source, text] of cases) {
    await t.test(steps, async (t) => {
      const bench = await started(t, text, source);
      const page = bench.page;
      const words = steps.split(" ");
      for (let i = 0; i < words.length; ++i) {
        const step = words[i];
        let state;
        if (step === "#accent") state = await bench.settle(() => page.select("#accent", words[++i]));
        else if (step === "#title") state = await bench.settle(() => page.type("#title", options[1]));
        else if (step === "#also") state = await bench.give("#also", file(t, "e.txt", SECOND));
        else state = await bench.settle(() => page.click(step));
        assert.equal(state, "ready", `${step}: ${await bench.message()}`);
      }
      const downloaded = await bench.download("#download");
      const expected = commandLine(
        t,
        { "d.txt": source, "text.txt": text, "e.txt": SECOND },
        ["d.txt", "text.txt", ...options],
      );
      assertSameMain(downloaded, expected);
      // The rest of the page too: its title and heading, its footer.
      assert.equal(downloaded.toString("utf8"), expected.toString("utf8"));
      if (words[0] === "#language") {
        assert.equal(await page.$eval("html", (html) => html.lang), "en");
        assert.equal(await page.$eval("#download", (button) => button.textContent), "Download the page");
      }
      await bench.close();
    });
  }
});

test("an option the source cannot take is a message on the page, and the page before stays", async (t) => {
  const bench = await started(t, HAKKA_TEXT, NO_ACCENT);
  const saves = () => bench.page.$eval("#download", (button) => !button.disabled);
  const before = await bench.shown();
  assert.equal(await saves(), true);
  assert.equal(await bench.settle(() => bench.page.click("#marks")), "error");
  assert.match(await bench.message(), /accent/);
  assert.deepEqual(await bench.shown(), before);
  // It is not the page of these options: not saved as theirs.
  assert.equal(await saves(), false);
  assert.equal(await bench.settle(() => bench.page.select("#accent", "sixian")), "ready");
  assert.equal(await saves(), true);
  await bench.close();
});

test("a CSV's columns are asked, then it is imported as the command line imports it", async (t) => {
  const table = "編號,字,音,詞性\n1,甲,ka1,\n2,乙,kc3,名,\n3,甲乙,kb2 kc3,\n";
  // Given first, and in place of a dictionary, which stays and draws until the table is imported.
  for (const before of [null, SOURCE]) {
    await t.test(before ? "over a dictionary" : "first", async (t) => {
      const bench = before ? await started(t, "乙甲乙", before) : await Workbench.open(t);
      const shown = await bench.shown();
      assert.equal(await bench.give("#dictionary", file(t, "t.csv", table)), before ? "ready" : "empty");
      const page = bench.page;
      assert.equal(await page.$eval("#columns", (columns) => columns.hidden), false);
      assert.deepEqual(await bench.shown(), shown);
      assert.deepEqual(
        await page.$$eval("#characters-column option", (options) => options.map((option) => option.value)),
        ["編號", "字", "音", "詞性"],
      );
      await page.select("#characters-column", "字");
      await page.select("#readings-column", "音");
      await page.select("#parts-column", "詞性");
      assert.equal(await bench.settle(() => page.click("#columns-chosen")), "ready", await bench.message());
      assert.equal(await page.$eval("#columns", (columns) => columns.hidden), true);
      const said = await bench.message();
      assert.equal(await bench.type("甲乙甲"), "ready");
      const expected = commandLine(
        t,
        { "t.csv": table, "text.txt": "甲乙甲" },
        ["t.txt", "text.txt"],
        [["t.csv", "t.txt", ["--characters", "字", "--readings", "音", "--parts", "詞性"]]],
      );
      assertSameMain(await bench.download("#download"), expected);
      // What the import says of the table stays on the page once it is drawn, as the command line
      // says it.
      assert.match(expected.said, /t\.csv:3: /);
      assert.equal(said, expected.said);
      await bench.close();
    });
  }
});

test("the Ministry's layout in an .ods is imported whole in the accent chosen, and again in another", async (t) => {
  const table = spreadsheet([
    MINISTRY,
    ["甲", "ka1", "kb2", "", "", "", ""],
    ["乙", "kc3", "kd4", "", "", "", ""],
    ["甲乙", "ka1 kc3", "kb2 kd4", "", "", "", ""],
  ]);
  const text = "乙甲乙";
  const profile = folder(t);
  let bench = await Workbench.open(t, profile);
  // Without a dictionary an option draws nothing, and the page stays as it is.
  await bench.page.select("#accent", "hailu");
  assert.equal(await bench.give("#dictionary", file(t, "moe.ods", table)), "ready", await bench.message());
  assert.equal(await bench.page.$eval("#columns", (columns) => columns.hidden), true);
  assert.equal(await bench.type(text), "ready");
  for (const accent of ["hailu", "sixian"]) {
    if (accent !== "hailu")
      assert.equal(await bench.settle(() => bench.page.select("#accent", accent)), "ready", await bench.message());
    const expected = commandLine(
      t,
      { "moe.ods": table, "text.txt": text },
      ["moe.txt", "text.txt", "--accent", accent],
      [["moe.ods", "moe.txt", ["--accent", accent]]],
    );
    assertSameMain(await bench.download("#download"), expected);
  }
  await bench.close();
  // Kept as its source, which is of one accent: another needs the table again, and the page says so.
  bench = await Workbench.open(t, profile);
  assert.equal(await bench.state(), "ready", await bench.message());
  assert.equal(await bench.settle(() => bench.page.select("#accent", "hailu")), "error");
  assert.match(await bench.message(), /再給一次那個表格/);
  assert.equal(await bench.give("#dictionary", file(t, "moe.ods", table)), "ready", await bench.message());
  assert.deepEqual(await bench.shown(), [[["乙", "kd4"], ["甲", "kb2"], ["乙", "kd4"]]]);
  await bench.close();
});

test("the Ministry's table gives the second accent too, in the accent chosen for it", async (t) => {
  const table = spreadsheet([
    MINISTRY,
    ["甲", "ka1", "kb2", "ke5", "", "", ""],
    ["乙", "kc3", "kd4", "kf6", "", "", ""],
  ]);
  const bench = await Workbench.open(t);
  assert.equal(await bench.give("#dictionary", file(t, "moe.ods", table)), "ready", await bench.message());
  await bench.page.select("#also-accent", "dapu");
  assert.equal(await bench.give("#also", file(t, "moe.ods", table)), "ready", await bench.message());
  assert.equal(await bench.settle(() => bench.page.select("#also-accent", "hailu")), "ready");
  assert.equal(await bench.type("甲乙"), "ready");
  const expected = commandLine(
    t,
    { "moe.ods": table, "text.txt": "甲乙" },
    ["moe.txt", "text.txt", "--also", "2-moe.txt"],
    [
      ["moe.ods", "moe.txt", []],
      ["moe.ods", "2-moe.txt", ["--accent", "hailu"]],
    ],
  );
  assert.equal((await bench.download("#download")).toString("utf8"), expected.toString("utf8"));
  await bench.close();
});

test("a character clicked offers its readings, and the one chosen is written after it", async (t) => {
  // A character beyond the Basic Multilingual Plane (two units of the text's string), one after
  // punctuation, one after a reading written in the text, one with its own, one with a mark after
  // it (a character of the text more), one after an empty line.
  const text = "𠊎乙，甲\n乙甲《kb2》乙𠊎";
  const marked = "甲\u0301乙\n\n乙甲";
  // [her text, line, character, which of them, readings offered, chosen, her text then]
  const cases = [
    [text, 0, "𠊎", 0, ["kd4", "ke5"], "ke5", "𠊎《ke5》乙，甲\n乙甲《kb2》乙𠊎"],
    [text, 0, "甲", 0, ["ka1", "kb2"], "kb2", "𠊎乙，甲《kb2》\n乙甲《kb2》乙𠊎"],
    [text, 1, "甲", 0, ["kb2", "ka1"], "ka1", "𠊎乙，甲\n乙甲《ka1》乙𠊎"],
    [text, 1, "乙", 1, ["kc3"], "kc3", "𠊎乙，甲\n乙甲《kb2》乙《kc3》𠊎"],
    [text, 1, "𠊎", 0, ["kd4", "ke5"], "ke5", "𠊎乙，甲\n乙甲《kb2》乙𠊎《ke5》"],
    [marked, 0, "乙", 0, ["kc3"], "kc3", "甲\u0301乙《kc3》\n\n乙甲"],
    [marked, 2, "甲", 0, ["ka1", "kb2"], "kb2", "甲\u0301乙\n\n乙甲《kb2》"],
  ];
  for (const [text, line, character, nth, readings, chosen, then] of cases) {
    await t.test(`${JSON.stringify(text)}: line ${line + 1}'s ${character} (${nth + 1})`, async (t) => {
      const bench = await started(t, text);
      assert.deepEqual(await bench.chooser(line, character, nth), readings);
      assert.equal(await bench.choose(chosen), "ready", await bench.message());
      assert.equal(await bench.text(), then);
      assert.equal(await bench.page.$eval("#chooser", (chooser) => chooser.hidden), true);
      const shown = await bench.shown();
      const cells = shown[line].filter(([c]) => c === character);
      assert.equal(cells[nth][1], chosen);
      assertSameMain(
        await bench.download("#download"),
        commandLine(t, { "d.txt": SOURCE, "text.txt": then }, ["d.txt", "text.txt"]),
      );
      await bench.close();
    });
  }
});

test("a reading clicked opens the chooser of its character", async (t) => {
  const bench = await started(t, "乙甲\u0301，甲《kb2》");
  assert.deepEqual(await bench.chooser(0, "甲", 0, true), ["ka1", "kb2"]);
  assert.equal(await bench.choose("kb2"), "ready");
  assert.equal(await bench.text(), "乙甲\u0301《kb2》，甲《kb2》");
  assert.deepEqual(await bench.chooser(0, "甲", 1, true), ["kb2", "ka1"]);
  assert.equal(await bench.choose("ka1"), "ready");
  assert.equal(await bench.text(), "乙甲\u0301《kb2》，甲《ka1》");
  await bench.close();
});

test("a ruby with other readings opens its chooser from the keyboard", async (t) => {
  const bench = await started(t, "乙甲");
  const frame = await bench.frame();
  await frame.focus("ruby[tabindex]");
  await bench.page.keyboard.press("Enter");
  await bench.page.waitForSelector("#chooser:not([hidden])");
  assert.equal(await bench.page.$eval("#chooser-character", (shown) => shown.textContent), "甲");
  assert.equal(await bench.choose("kb2"), "ready");
  assert.equal(await bench.text(), "乙甲《kb2》");
  await bench.close();
});

test("the chooser closes when the page is drawn again, whose places are new", async (t) => {
  const bench = await started(t, "甲");
  await bench.chooser(0, "甲");
  assert.equal(await bench.type("乙，甲"), "ready");
  assert.equal(await bench.page.$eval("#chooser", (chooser) => chooser.hidden), true);
  assert.deepEqual(await bench.chooser(0, "甲"), ["ka1", "kb2"]);
  assert.equal(await bench.choose("kb2"), "ready");
  assert.equal(await bench.text(), "乙，甲《kb2》");
  await bench.close();
});

test("a reading chosen always goes to her own source, which she can download", async (t) => {
  const bench = await started(t, "甲，甲");
  assert.deepEqual(await bench.chooser(0, "甲", 1), ["ka1", "kb2"]);
  await bench.page.click("#always");
  assert.equal(await bench.choose("kb2"), "ready", await bench.message());
  assert.equal(await bench.text(), "甲，甲《kb2》");
  // The other 甲 reads so too now: her source lies on top of the dictionary.
  assert.deepEqual((await bench.shown())[0][0], ["甲", "kb2"]);
  const own = await bench.download("#my-words");
  assert.equal(own.toString("utf8"), "甲: kb2\n");
  assertSameMain(
    await bench.download("#download"),
    commandLine(t, { "d.txt": SOURCE, "text.txt": "甲，甲《kb2》", "my-words.txt": own }, [
      "d.txt",
      "text.txt",
      "--add",
      "my-words.txt",
    ]),
  );
  await bench.close();
});

test("a reload is ready without the file, with her text and her words; forgetting empties it", async (t) => {
  const profile = folder(t);
  let bench = await Workbench.open(t, profile);
  assert.equal(await bench.give("#dictionary", file(t, "d.txt", SOURCE)), "ready");
  assert.equal(await bench.give("#also", file(t, "e.txt", SECOND)), "ready");
  assert.equal(await bench.type("甲乙，甲"), "ready");
  await bench.chooser(0, "甲", 1);
  await bench.page.click("#always");
  assert.equal(await bench.choose("kb2"), "ready");
  const page = await bench.download("#download");
  await bench.close();

  bench = await Workbench.open(t, profile);
  assert.equal(await bench.state(), "ready", await bench.message());
  assert.equal(await bench.text(), "甲乙，甲《kb2》");
  assert.equal((await bench.download("#download")).toString("utf8"), page.toString("utf8"));
  for (const role of ["dictionary", "also"])
    assert.match(await bench.page.$eval(`#${role}-name`, (name) => name.textContent), /[de]\.txt/);
  assert.equal((await bench.download("#my-words")).toString("utf8"), "甲: kb2\n");
  assert.equal(await bench.settle(() => bench.page.click("#forget")), "empty");
  assert.deepEqual(await bench.shown(), []);
  await bench.close();

  bench = await Workbench.open(t, profile);
  assert.equal(await bench.state(), "empty");
  assert.equal(await bench.text(), "");
  // No page to save yet.
  assert.equal(await bench.page.$eval("#download", (button) => button.disabled), true);
  // Given again, as at first.
  assert.equal(await bench.give("#dictionary", file(t, "d.txt", SOURCE)), "ready");
  assert.equal(await bench.type("甲"), "ready");
  assert.deepEqual(await bench.shown(), [[["甲", "ka1"]]]);
  await bench.close();
});

test("a damaged file is a message, and the dictionary before stays and draws", async (t) => {
  const garbage = Buffer.from("PK\x03\x04 not a spreadsheet at all, only bytes");
  // [the file's name, its bytes, what the message says]
  const cases = [
    ["broken.ods", garbage, /broken\.ods/],
    ["mistaken.txt", "甲 ka1\n", /mistaken\.txt:1:/],
    ["empty.ods", spreadsheet([MINISTRY, ["甲", "", "", "", "", "", ""]]), /empty\.ods: no row gives/],
  ];
  for (const [name, bytes, said] of cases) {
    await t.test(name, async (t) => {
      const bench = await started(t, "甲乙");
      const before = await bench.shown();
      assert.equal(await bench.give("#dictionary", file(t, name, bytes)), "error");
      assert.match(await bench.message(), said);
      assert.deepEqual(await bench.shown(), before);
      assert.equal(await bench.type("乙甲"), "ready");
      assert.deepEqual(await bench.shown(), [[["乙", "kc3"], ["甲", "ka1"]]]);
      await bench.close();
    });
  }
});
