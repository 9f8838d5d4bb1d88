// The workbench's wiring: what she gives it (a dictionary, her text, the options, a reading
// chosen) goes to the kit's core, which runs in a worker of its own so that the page never
// freezes, and what the core answers (a page, its places, its messages) is shown. The page is
// drawn by the core alone, as `tarnavelo-kit ruby` draws it; nothing here looks a reading up.
"use strict";

const LABELS = {
  zh: {
    heading: "Tarnavelo 客語注音工作台", language: "English", dictionary: "字典：",
    columns: "這個表格的欄位", "characters-column": "詞目", "readings-column": "音讀",
    "parts-column": "詞性", "examples-column": "例句", import: "匯入", none: "（無）",
    also: "第二個腔（字典）：", "also-accent": "它的腔：", forget: "忘記字典和我的詞",
    accent: "腔：", marks: "調號",
    sandhi: "變調", doubtful: "標出要檢查的音", title: "標題：", text: "文章：",
    page: "注音頁", always: "以後都這樣讀", close: "關閉", download: "下載注音頁",
    "my-words": "下載我的詞", print: "列印",
    empty: "請選一個字典（教育部的 .ods、CSV、TSV 或字典原始檔）。", working: "處理中……",
    importing: "匯入中……", imported: "已匯入", kept: "已從瀏覽器載入", askColumns:
      "請選欄位，再按「匯入」。", forgotten: "已忘記。", unreadable: "讀不到這個檔案：",
    kitFailed: "工作台出錯了：",
    anotherAccent: "這個字典是從表格匯入的：要讀別的腔，請先選腔，再給一次那個表格。",
  },
  en: {
    heading: "Tarnavelo Hakka ruby workbench", language: "中文", dictionary: "Dictionary: ",
    columns: "This table's columns", "characters-column": "Characters",
    "readings-column": "Readings", "parts-column": "Parts of speech",
    "examples-column": "Examples", import: "Import", none: "(none)",
    also: "Second accent (dictionary): ", "also-accent": "Its accent: ",
    forget: "Forget the dictionary and my words",
    accent: "Accent: ", marks: "Tone marks", sandhi: "Sandhi", doubtful: "Mark readings to check",
    title: "Title: ", text: "Text:", page: "Ruby page", always: "Always read it so",
    close: "Close", download: "Download the page", "my-words": "Download my words",
    print: "Print",
    empty: "Choose a dictionary (the Ministry's .ods, a CSV, a TSV or a source).",
    working: "Working…", importing: "Importing…", imported: "Imported",
    kept: "Loaded from this browser", askColumns: "Choose the columns, then Import.",
    forgotten: "Forgotten.", unreadable: "Could not read the file: ",
    kitFailed: "The workbench failed: ",
    anotherAccent: "This dictionary was imported from a table: to read another accent, choose it, " +
      "then give the table again.",
  },
};

// The accents as the kit names them, with the names the page shows.
const ACCENTS = [
  ["", "（字典的）", "(the dictionary's)"], ["sixian", "四縣", "Sixian"],
  ["south-sixian", "南四縣", "South Sixian"], ["hailu", "海陸", "Hailu"],
  ["dapu", "大埔", "Dapu"], ["raoping", "饒平", "Raoping"], ["zhaoan", "詔安", "Zhao'an"],
];

const $ = (id) => document.getElementById(id);
let language = "zh";
const label = (key) => LABELS[language][key];

// The core, in its worker: each request answered once, in order.
const core = (() => {
  const source = $("worker-source").textContent;
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
  const waiting = new Map();
  let next = 0;
  worker.onmessage = ({ data }) => {
    const { resolve, reject } = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.failed) reject(new Error(data.failed));
    else resolve(data.answer);
  };
  worker.onerror = (event) => {
    for (const { reject } of waiting.values()) reject(new Error(event.message));
    waiting.clear();
  };
  return (operation, request) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, operation, request });
  });
})();

// What she keeps in this browser: the dictionaries as imported, her own source and her text.
const kept = (() => {
  const opened = new Promise((resolve, reject) => {
    const request = indexedDB.open("tarnavelo", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("kept");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const run = (mode, act) => opened.then((db) => new Promise((resolve, reject) => {
    const transaction = db.transaction("kept", mode);
    const request = act(transaction.objectStore("kept"));
    transaction.oncomplete = () => resolve(request.result);
    transaction.onerror = () => reject(transaction.error);
  }));
  return {
    get: (key) => run("readonly", (store) => store.get(key)),
    put: (key, value) => run("readwrite", (store) => store.put(value, key)),
    clear: () => run("readwrite", (store) => store.clear()),
  };
})();

const state = {
  dictionary: null, // { name, source, sourceName }: the file's name, the source's
  also: null,
  own: "",          // her own source, on top of the dictionary
  table: null,      // a table waiting for its columns: { name, bytes, columns }
  // The table each dictionary was imported from, by its role, in memory only: another accent is
  // imported from it again.
  tables: {},
  page: "",         // the page last drawn
  places: [],       // for each line drawn, its characters' places in the text
};

function settle(name, message = "") {
  document.body.dataset.state = name;
  document.body.setAttribute("aria-busy", name === "working" ? "true" : "false");
  $("message").textContent = message;
}

function showLabels() {
  document.documentElement.lang = language === "zh" ? "zh-Hant" : "en";
  for (const element of document.querySelectorAll("[data-label]"))
    element.textContent = label(element.dataset.label);
  $("page").title = label("page");
  $("language").textContent = label("language");
  for (const id of ["accent", "also-accent"]) {
    const accent = $(id).value;
    $(id).replaceChildren(...ACCENTS.map(([value, chinese, english]) =>
      new Option(language === "zh" ? chinese : english, value)));
    $(id).value = accent;
  }
}

function options() {
  return {
    accent: $("accent").value, marks: $("marks").checked, sandhi: $("sandhi").checked,
    doubtful: $("doubtful").checked, title: $("title").value, lang: language,
  };
}

const isTable = (name) => /\.(ods|csv|tsv)$/i.test(name);

// Draws her text as the core writes it, after what an import `said`; a newer request overtakes one
// not yet drawn. The chooser's place is of the page before: it closes.
let drawing = 0;
async function draw(said = "") {
  if (!state.dictionary) return;
  const mine = ++drawing;
  $("chooser").hidden = true;
  settle("working", label("working"));
  try {
    const drawn = await core("draw", { text: $("text").value, options: options() });
    if (mine !== drawing) return;
    if (!drawn.drawn) {
      // A source imported from a table is of one accent; where the table is no longer at hand
      // (after a reload), another accent needs it given again, which the page says.
      const again = $("accent").value && isTable(state.dictionary.name) && !state.tables.dictionary;
      // The page shown stays, but it is not what these options draw: it is not saved as theirs.
      $("download").disabled = true;
      settle("error", said + drawn.messages + (again ? label("anotherAccent") : ""));
      return;
    }
    $("download").disabled = false;
    state.page = drawn.page;
    state.places = drawn.lines;
    showPage(drawn.page);
    settle("ready", said + drawn.messages);
  } catch (error) {
    if (mine === drawing) settle("error", label("kitFailed") + error.message);
  }
}

function showPage(page) {
  const frame = $("page");
  const scrolled = frame.contentWindow.scrollY;
  const document = frame.contentDocument;
  document.open();
  document.write(page);
  document.close();
  frame.contentWindow.scrollTo(0, scrolled);
  document.addEventListener("click", (event) => choose(event));
  // A ruby with other readings is focusable: Enter or space there opens its first character's
  // chooser, as a click on it would.
  document.addEventListener("keydown", (event) => {
    const ruby = event.target.closest?.("ruby");
    if (!ruby || (event.key !== "Enter" && event.key !== " ")) return;
    const first = shownCharacters(ruby)[0]?.getClientRects()[0];
    if (!first) return;
    event.preventDefault();
    choose({
      target: ruby, clientX: first.left + first.width / 2, clientY: first.top + first.height / 2,
    });
  });
}

// The characters a line's paragraph shows, in order, each as a range of its text: the readings
// (<rt>) are not its text, nor the word joiners that hold punctuation to its box.
function shownCharacters(paragraph) {
  const document = paragraph.ownerDocument;
  const characters = [];
  const walker = document.createTreeWalker(paragraph, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest("rt")) continue;
    let at = 0;
    for (const c of node.data) {
      if (c !== "\u2060") {
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + c.length);
        characters.push(range);
      }
      at += c.length;
    }
  }
  return characters;
}

// The place in her text of the character she clicked, with its readings: the core gives each
// line's places in the order the page shows their characters.
function placeOf(event) {
  const paragraph = event.target.closest("main > p:not([class])");
  if (!paragraph) return null;
  const line = [...paragraph.parentElement.querySelectorAll(":scope > p:not([class])")]
    .indexOf(paragraph);
  // The core gives the places as JSON, each [column, length, readings], taken in only now: a
  // long text has many.
  if (typeof state.places === "string") {
    state.places = JSON.parse(state.places).map((places, line) =>
      places.map(([column, length, readings]) => ({ line, column, length, readings })));
  }
  const places = state.places[line] ?? [];
  const characters = shownCharacters(paragraph);
  // A reading stands for its character: the last of the text before it, but for its marks.
  const reading = event.target.closest("rt");
  const index = reading
    ? characters.findLastIndex((range) => range.startContainer === reading.previousSibling &&
      !/\p{M}/u.test(range.toString()))
    : characters.findIndex((range) => [...range.getClientRects()]
      .some((r) => event.clientX >= r.left && event.clientX < r.right &&
        event.clientY >= r.top && event.clientY < r.bottom));
  if (index < 0) return null;
  // A character shown with its marks is as many characters of the paragraph.
  let shown = 0;
  for (const place of places) {
    shown += place.length;
    if (index < shown) return place;
  }
  return null;
}

let chosen = null; // the place the chooser is open for
function choose(event) {
  const place = placeOf(event);
  if (!place || place.readings.length === 0) return;
  chosen = place;
  const text = $("text").value;
  $("chooser-character").textContent =
    String.fromCodePoint(text.codePointAt(offsetOf(text, place.line, place.column)));
  $("chooser-readings").replaceChildren(...place.readings.map((reading) => {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.reading = reading;
    button.textContent = reading;
    button.addEventListener("click", () => take(reading));
    return button;
  }));
  $("always").checked = false;
  const frame = $("page").getBoundingClientRect();
  const chooser = $("chooser");
  chooser.hidden = false;
  chooser.style.left = `${Math.min(frame.left + event.clientX, innerWidth - chooser.offsetWidth - 8)}px`;
  chooser.style.top = `${Math.min(frame.top + event.clientY + 16, innerHeight - chooser.offsetHeight - 8)}px`;
  chooser.querySelector("button").focus();
}

// Where a place of the core's (a line, and characters from its start) is in her text, in the
// string's own units: lines end in LF, CR LF or a lone CR, a character is a code point.
function offsetOf(text, line, characters) {
  let at = 0;
  for (let passed = 0; passed < line; ++passed) {
    const end = text.slice(at).search(/\r\n|\r|\n/);
    if (end < 0) return text.length;
    at += end + (text.startsWith("\r\n", at + end) ? 2 : 1);
  }
  for (let passed = 0; passed < characters && at < text.length; ++passed)
    at += text.codePointAt(at) > 0xffff ? 2 : 1;
  return at;
}

// Her choice: written into her text after the character (and its marks), as the notation
// 字《reading》 that the command line reads too, in place of one written there before; "always"
// gives the character that reading first in her own source.
async function take(reading) {
  const place = chosen;
  $("chooser").hidden = true;
  const textarea = $("text");
  const text = textarea.value;
  const start = offsetOf(text, place.line, place.column);
  const end = offsetOf(text, place.line, place.column + place.length);
  const character = String.fromCodePoint(text.codePointAt(start));
  const after = text.slice(end).replace(/^《[^《》\r\n]*》/, "");
  textarea.value = `${text.slice(0, end)}《${reading}》${after}`;
  await kept.put("text", textarea.value);
  if ($("always").checked) {
    const others = state.own.split("\n").filter((line) => line && !line.startsWith(`${character}:`));
    const own = [...others, `${character}: ${reading}`].join("\n") + "\n";
    try {
      const taken = await core("own", { source: own });
      if (!taken.taken) {
        settle("error", taken.messages);
        return;
      }
      state.own = own;
      await kept.put("own", own);
    } catch (error) {
      settle("error", label("kitFailed") + error.message);
      return;
    }
  }
  draw();
}

async function readFile(input) {
  const file = input.files[0];
  if (!file) return null;
  try {
    return { name: file.name, bytes: await file.arrayBuffer() };
  } catch (error) {
    settle("error", label("unreadable") + file.name);
    return null;
  }
}

// A dictionary given: a source taken as it is, a table imported; the one before stays until the
// new one is whole.
async function give(role, given, columns = null) {
  settle("working", label("importing"));
  $("progress").hidden = false;
  try {
    const imported = await core("give", {
      role, name: given.name, bytes: given.bytes,
      choices: { ...columns, accent: $(role === "also" ? "also-accent" : "accent").value },
    });
    if (imported.columns) {
      state.table = { role, ...given };
      askColumns(imported.columns);
      // The dictionary before, if any, stays until this one is imported.
      settle(state.dictionary ? "ready" : "empty", label("askColumns"));
      return;
    }
    if (!imported.taken) {
      settle("error", imported.messages);
      return;
    }
    const dictionary = { name: given.name, source: imported.source, sourceName: imported.name };
    state[role] = dictionary;
    state.tables[role] = isTable(given.name) ? { ...given, columns } : undefined;
    await kept.put(role, dictionary);
    $(`${role}-name`).textContent = `${label("imported")}: ${given.name}`;
    $("columns").hidden = true;
    // A second accent given before any dictionary has nothing to draw yet.
    if (state.dictionary) await draw(imported.messages);
    else settle("ready", imported.messages);
  } catch (error) {
    settle("error", label("kitFailed") + error.message);
  } finally {
    $("progress").hidden = true;
  }
}

function askColumns(columns) {
  const none = new Option(label("none"), "");
  for (const id of ["characters-column", "readings-column", "parts-column", "examples-column"]) {
    const select = $(id);
    select.replaceChildren(...(id.startsWith("parts") || id.startsWith("examples") ? [none.cloneNode(true)] : []),
      ...columns.map((name) => new Option(name, name)));
  }
  $("readings-column").selectedIndex = Math.min(1, columns.length - 1);
  $("columns").hidden = false;
}

function save(name, bytes, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

async function start() {
  showLabels();
  $("language").addEventListener("click", () => {
    language = language === "zh" ? "en" : "zh";
    showLabels();
    draw();
  });
  for (const role of ["dictionary", "also"]) {
    $(role).addEventListener("change", async () => {
      const given = await readFile($(role));
      if (given) await give(role, given);
    });
  }
  $("columns-chosen").addEventListener("click", () => {
    const { role, name, bytes } = state.table;
    give(role, { name, bytes }, {
      characters: $("characters-column").value, readings: $("readings-column").value,
      parts: $("parts-column").value, examples: $("examples-column").value,
    });
  });
  $("text-file").addEventListener("change", async () => {
    const given = await readFile($("text-file"));
    if (!given) return;
    $("text").value = new TextDecoder().decode(given.bytes);
    await kept.put("text", $("text").value);
    draw();
  });
  $("text").addEventListener("input", () => {
    kept.put("text", $("text").value);
    draw();
  });
  for (const id of ["marks", "sandhi", "doubtful", "title"])
    $(id).addEventListener(id === "title" ? "input" : "change", () => draw());
  // The accent of a table is the column its readings are imported from; a source names its own,
  // which the second accent's takes.
  for (const [id, role] of [["accent", "dictionary"], ["also-accent", "also"]]) {
    $(id).addEventListener("change", () => {
      const table = state.tables[role];
      if (table) give(role, table, table.columns);
      else if (role === "dictionary") draw();
    });
  }
  $("chooser-close").addEventListener("click", () => { $("chooser").hidden = true; });
  $("download").addEventListener("click", () => save("page.html", state.page, "text/html"));
  $("my-words").addEventListener("click", () => save("my-words.txt", state.own, "text/plain"));
  $("print").addEventListener("click", () => $("page").contentWindow.print());
  $("forget").addEventListener("click", async () => {
    await kept.clear();
    await core("forget", {});
    Object.assign(state, {
      dictionary: null, also: null, own: "", table: null, tables: {}, page: "", places: [],
    });
    $("dictionary-name").textContent = $("also-name").textContent = "";
    $("columns").hidden = $("chooser").hidden = $("download").disabled = true;
    showPage("");
    settle("empty", label("forgotten"));
  });

  // What this browser kept: ready without the file.
  const [dictionary, also, own, text] = await Promise.all(
    ["dictionary", "also", "own", "text"].map((key) => kept.get(key)));
  if (text !== undefined) $("text").value = text;
  if (!dictionary) {
    settle("empty", label("empty"));
    return;
  }
  settle("working", label("working"));
  try {
    for (const [role, given] of [["dictionary", dictionary], ["also", also]]) {
      if (!given) continue;
      // A source now, whatever it was imported from, by the name the core gave it.
      const loaded = await core("give", { role, name: given.sourceName, source: given.source });
      if (!loaded.taken) throw new Error(loaded.messages);
      state[role] = given;
      $(`${role}-name`).textContent = `${label("kept")}: ${given.name}`;
    }
    if (own) {
      state.own = own;
      await core("own", { source: own });
    }
    await draw();
  } catch (error) {
    settle("error", label("kitFailed") + error.message);
  }
}

start();
