"""The kit's ruby page in a real browser: the page is valid HTML (tidy), and, rendered by headless
Chromium, every character of the text is there, each reading stands above its own character,
the readings are the program's page's, character for character, and a character without a
reading and one with several look as designed. Run on the sample and on a generated 300-line
text; and a page of words from a source, each syllable above its own character, with a glyph
for 𠊎, which is beyond the Basic Multilingual Plane. Where lines break, on a phone and on a
desktop: never before what closes or after what opens. And printed (read back with pdftotext):
A4, each paragraph and its key on one page.

  test_ruby_page.py KIT PROGRAM EXAMPLES GENERATE
"""
import html
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

KIT = PROGRAM = EXAMPLES = GENERATE = None

# Measures the rendered page and leaves only what it found, as JSON in the body: for each
# paragraph its cells, each the character, its readings (null for none), and the faults seen.
MEASURE = r"""
<script>
const faults = [];
const lines = [];
let unread = null;
let titled = null;
for (const [number, p] of [...document.querySelectorAll('main p:not(.k)')].entries()) {
  const cells = [];
  for (const node of p.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) {
      // A paragraph's end tag is implied: the line's end is the markup's, not the text's. A word
      // joiner holds punctuation to a ruby; it is no cell of the text.
      for (const c of node.textContent.replace(/\n$/, '')) if (c !== '\u2060') cells.push([c, null]);
    } else if (node.tagName === 'RUBY') {
      // A run of characters outside words is one ruby, a base and its reading for each; what
      // closes after the last stands in it too, a base without a reading.
      const others = node.title ? node.title.split(' ') : [];
      let base = null;
      for (const part of node.childNodes) {
        if (part.nodeType === Node.TEXT_NODE) {
          if (base !== null)
            for (const c of base.textContent) cells.push([c, null]);
          base = part;
          continue;
        }
        const range = document.createRange();
        range.selectNodeContents(base);
        const b = range.getBoundingClientRect();
        const r = part.getBoundingClientRect();
        cells.push([base.textContent, [part.textContent, ...others]]);
        // The base's box is the font's whole line box; its glyphs start a little below its top.
        if (!(r.height > 0 && r.bottom <= b.top + 0.3 * (b.bottom - b.top)))
          faults.push(`line ${number + 1}: the reading of ${base.textContent} is not above it`);
        if (Math.abs((r.left + r.right) / 2 - (b.left + b.right) / 2) > 2)
          faults.push(`line ${number + 1}: the reading of ${base.textContent} is not centred on it`);
        base = null;
      }
      if (base !== null)
        for (const c of base.textContent) cells.push([c, null]);
      if (others.length > 0 && titled === null) {
        const key = p.nextElementSibling;
        titled = {focusable: node.tabIndex === 0,
                  key: key && key.classList.contains('k') ? key.textContent.replace(/\n$/, '') : null,
                  keyShown: key ? getComputedStyle(key).display !== 'none' : false};
      }
    } else if (node.classList && node.classList.contains('u')) {
      cells.push([node.textContent, null]);
      if (unread === null) {
        const style = getComputedStyle(node);
        unread = style.textDecorationLine + ' ' + style.textDecorationStyle;
      }
    } else if (node.tagName !== 'BR') {
      faults.push(`line ${number + 1}: an element ${node.tagName}`);
    }
  }
  lines.push(cells);
}
const result = document.createElement('pre');
result.textContent = JSON.stringify({lines, faults: faults.slice(0, 20), unread, titled});
document.body.replaceChildren(result);
</script>
"""


# For the layout of a page of words, as a phone shows it: each word's characters on one line,
# a gap between the syllables of a word, and the width that the rubies take.
MEASURE_LAYOUT = r"""
<script>
const faults = [];
let words = 0, pairs = 0, width = 0, narrowest = Infinity;
for (const ruby of document.querySelectorAll('main ruby')) {
  width += ruby.getBoundingClientRect().width;
  if (ruby.parentElement.tagName !== 'SPAN')
    continue;
  ++words;
  const tops = new Set();
  const rts = [...ruby.querySelectorAll('rt')];
  for (const node of ruby.childNodes) {
    if (node.nodeType !== Node.TEXT_NODE)
      continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    tops.add(Math.round(range.getBoundingClientRect().top));
  }
  if (tops.size > 1)
    faults.push(`the word ${ruby.textContent} is broken across lines`);
  // The syllables' own text, without the room around it.
  const text = rt => {
    const range = document.createRange();
    range.selectNodeContents(rt);
    return range.getBoundingClientRect();
  };
  for (let i = 1; i < rts.length; ++i) {
    const gap = text(rts[i]).left - text(rts[i - 1]).right;
    narrowest = Math.min(narrowest, gap);
    ++pairs;
  }
}
const lines = new Set([...document.querySelectorAll('main rt')].map(
    rt => Math.round(rt.getBoundingClientRect().top)));
const result = document.createElement('pre');
result.textContent = JSON.stringify({faults: faults.slice(0, 20), words, pairs, narrowest, width,
                                     lines: lines.size,
                                     viewport: document.documentElement.getBoundingClientRect().width,
                                     overflow: document.querySelector('main').scrollWidth -
                                               document.querySelector('main').clientWidth});
document.body.replaceChildren(result);
</script>
"""


# For a page of words: each <rt> of a <ruby> with its base, the text before it; whether each
# stands above its own base; and whether a character is drawn as a glyph of its own, not as the
# box a font draws for a character it lacks (compared with a code point no font has).
MEASURE_WORDS = r"""
<script>
const faults = [];
const rubies = [];
for (const ruby of document.querySelectorAll('main ruby')) {
  const pairs = [];
  let base = null;
  for (const node of ruby.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) {
      base = node;
    } else if (node.tagName === 'RT') {
      const range = document.createRange();
      range.selectNodeContents(base);
      const b = range.getBoundingClientRect();
      const r = node.getBoundingClientRect();
      if (!(r.height > 0 && r.bottom <= b.top + 0.3 * (b.bottom - b.top)))
        faults.push(`the reading of ${base.textContent} is not above it`);
      if (Math.abs((r.left + r.right) / 2 - (b.left + b.right) / 2) > 2)
        faults.push(`the reading of ${base.textContent} is not centred on it`);
      pairs.push([base.textContent, node.textContent]);
    }
  }
  rubies.push(pairs);
}
function drawn(character) {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 64;
  const context = canvas.getContext('2d');
  context.font = '48px ' + getComputedStyle(document.body).fontFamily;
  context.fillText(character, 4, 52);
  return Array.from(context.getImageData(0, 0, 64, 64).data).join(',');
}
const lacked = drawn('\u{10FFFD}');
const glyphs = {};
for (const c of ['\u{2028E}', '\u4E2A', '\u963F', '\u{22BED}', '\u{24E01}', '\u{25349}',
                 '\u{29730}', '\u{2B8C6}'])
  glyphs[c] = drawn(c) !== lacked;
const result = document.createElement('pre');
result.textContent = JSON.stringify({rubies, faults, glyphs});
document.body.replaceChildren(result);
</script>
"""


def tidy(page_path, *options):
    """What tidy says of the page, as `tidy OPTIONS PAGE` runs: tidy 5.6 does not know that HTML
    ends an <rt> at its ruby's end, which the page leaves to it, so it reads the page with those
    end tags written out; the browser's tests below read the page as it is."""
    with open(page_path, encoding="utf-8") as page:
        text = page.read()
    spelt = page_path + ".tidy.html"
    with open(spelt, "w", encoding="utf-8") as out:
        out.write(re.sub(r"(<rt>[^<]*)</ruby>", r"\1</rt></ruby>", text))
    return subprocess.run(["tidy", *options, spelt], capture_output=True, text=True)


def rendered(page_path, script=MEASURE, width=None):
    """What the measuring script finds in the page as Chromium renders it, in a window of the
    width given."""
    with open(page_path, encoding="utf-8") as page:
        text = page.read()
    measured = page_path + ".measured.html"
    if width:
        # Headless Chromium's window is at least 500 pixels wide: the page is given the width of
        # the screen it is laid out for, which its styles (no media query of width) cannot tell
        # from a screen's.
        text = text.replace("</head>", f"<style>html {{ width: {width}px; }}</style></head>")
    with open(measured, "w", encoding="utf-8") as out:
        out.write(text.replace("</body>", script + "</body>"))
    result = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                             "--disable-dev-shm-usage", "--dump-dom", "file://" + measured],
                            capture_output=True, text=True, timeout=300)
    start = result.stdout.index("<pre>") + len("<pre>")
    return json.loads(html.unescape(result.stdout[start:result.stdout.index("</pre>")]))


def program_readings(page):
    """The readings of the program's page: for each line, for each non-blank cell, its
    syllables in order ([] for +++)."""
    records = page.split(b"\r\n")
    lines, readings, group, in_readings = [], [], None, False
    for record in records[1:]:
        if record == b" <br>":
            in_readings, readings = True, []
        elif record == b" <P>":
            lines.append(readings)
            in_readings = False
        elif in_readings and record == b" +++":
            readings.append([])
        elif in_readings and record == b"  ( ":
            group = []
        elif in_readings and record == b"  ) ":
            readings.append(group)
            group = None
        elif in_readings:
            syllable = record[1:].rstrip(b" ").replace(b"\0", b"").decode("ascii", "replace")
            if group is None:
                readings.append([syllable])
            else:
                group.append(syllable)
    return lines


def cells_of(text):
    """The cells of each line of the program's text, trailing blank cells left out."""
    lines = []
    for line in text.split(b"\r\n")[:-1]:
        cells = [line[i:i + 2] for i in range(0, min(len(line), 100), 2)]
        while cells and cells[-1] == b"  ":
            cells.pop()
        lines.append(cells)
    return lines


# Characters a page must draw: 𠊎, 个 and 阿, and five of the supplementary planes that Noto CJK
# lacks and the page's later fonts draw (𢯭 𤸁 𥍉 𩜰 𫣆).
GLYPHS = ["\U0002028e", "个", "阿", "\U00022bed", "\U00024e01", "\U00025349", "\U00029730",
          "\U0002b8c6"]


# For a page with a second source's readings below: each character's reading above and the
# second's below, as laid out.
MEASURE_TWO = r"""
<script>
const cells = [];
for (const outer of document.querySelectorAll('main ruby.b')) {
  const inner = outer.querySelector('ruby:not(.b)');
  const below = outer.querySelector(':scope > rt');
  const range = document.createRange();
  range.selectNodeContents(inner ? inner.firstChild : outer.firstChild);
  const b = range.getBoundingClientRect();
  const over = inner ? inner.querySelector('rt').getBoundingClientRect() : null;
  const under = below.getBoundingClientRect();
  cells.push([(inner ? inner.firstChild : outer.firstChild).textContent,
              inner ? inner.querySelector('rt').textContent : null, below.textContent,
              over ? over.bottom <= b.top + 0.3 * b.height : null,
              under.top >= b.bottom - 0.3 * b.height]);
}
const result = document.createElement('pre');
result.textContent = JSON.stringify({cells, sources: document.querySelector('.s').textContent});
document.body.replaceChildren(result);
</script>
"""


# For a page with readings below: how a character with other readings is marked, and whether
# the mark crosses anything: no line is drawn on it or its boxes (a line under it would cross
# the reading below), no box is added beside it, its colour differs from an unmarked
# character's, and its glyphs' box meets no reading below on the page.
MEASURE_MARK = r"""
<script>
const faults = [];
const box = node => {
  const range = document.createRange();
  range.selectNodeContents(node);
  return range.getBoundingClientRect();
};
const belows = [...document.querySelectorAll('main ruby.b > rt')].map(rt => box(rt));
const plain = document.querySelector('main ruby:not([title]):not(.b)');
let marked = 0;
for (const ruby of document.querySelectorAll('main ruby[title]')) {
  ++marked;
  for (let node = ruby; node.tagName !== 'P'; node = node.parentElement) {
    const style = getComputedStyle(node);
    if (style.textDecorationLine !== 'none')
      faults.push(`${ruby.textContent}: a line (${style.textDecorationLine}) on ${node.tagName}`);
  }
  for (const pseudo of ['::before', '::after']) {
    if (getComputedStyle(ruby, pseudo).content !== 'none')
      faults.push(`${ruby.textContent}: a box ${pseudo}`);
  }
  if (getComputedStyle(ruby).color === getComputedStyle(plain).color)
    faults.push(`${ruby.textContent}: the colour of a character without other readings`);
  for (const node of ruby.childNodes) {
    if (node.nodeType !== Node.TEXT_NODE)
      continue;
    // The base's box is the font's whole line box: its glyphs end some way above its bottom.
    const b = box(node);
    const inkBottom = b.bottom - 0.3 * b.height;
    for (const r of belows) {
      if (b.left < r.right && r.left < b.right && b.top < r.bottom && r.top < inkBottom)
        faults.push(`${node.textContent} meets a reading below`);
    }
  }
}
const result = document.createElement('pre');
result.textContent = JSON.stringify({faults: faults.slice(0, 20), marked,
                                     lines: new Set(belows.map(r => Math.round(r.top))).size});
document.body.replaceChildren(result);
</script>
"""


# For where lines break: each line of each paragraph, found from the boxes of its characters
# (the readings left out), and the lines that start with what closes or end with what opens.
# The sets are those that a Chinese text keeps off a line's start and end.
MEASURE_BREAKS = r"""
<script>
const closing = new Set([...'、。，．）〉》」』】〕〗〙〛｝］？！：；…‥”’,.:;!?)]}']);
const opening = new Set([...'（〈《「『【〔〖〘〚｛［“‘([{']);
const starts = [], ends = [];
let lines = 0;
for (const p of document.querySelectorAll('main p:not(.k)')) {
  const glyphs = [];
  const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());) {
    if (node.parentElement.closest('rt'))
      continue;
    let at = 0;
    for (const c of node.textContent) {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + c.length);
      at += c.length;
      const box = range.getClientRects()[0];
      if (box && box.width > 0 && !/\s/.test(c))
        glyphs.push([c, (box.top + box.bottom) / 2, box.bottom - box.top]);
    }
  }
  // A glyph starts a line where it stands lower than the line before by half its height.
  const rows = [];
  for (const glyph of glyphs) {
    const row = rows[rows.length - 1];
    if (row && glyph[1] - row[0][1] < glyph[2] / 2)
      row.push(glyph);
    else
      rows.push([glyph]);
  }
  lines += rows.length;
  rows.forEach((row, i) => {
    const text = row.map(glyph => glyph[0]).join('');
    if (i > 0 && closing.has(text[0]))
      starts.push(text);
    if (i + 1 < rows.length && opening.has(text[text.length - 1]))
      ends.push(text);
  });
}
const result = document.createElement('pre');
result.textContent = JSON.stringify({lines, starts, ends,
                                     viewport: document.documentElement.getBoundingClientRect().width});
document.body.replaceChildren(result);
</script>
"""


# The key after each paragraph, as its text.
KEYS = r"""
<script>
const keys = [...document.querySelectorAll('main p:not(.k)')].map(
    p => p.nextElementSibling && p.nextElementSibling.classList.contains('k') ?
             p.nextElementSibling.textContent : null);
const result = document.createElement('pre');
result.textContent = JSON.stringify(keys);
document.body.replaceChildren(result);
</script>
"""


def punctuated(seed, lines):
    """A source of placeholder readings, one of them below, and a text of its characters and
    words amid much punctuation, each closing after a word or a character with one reading or
    several, each opening before one, alone and in runs."""
    rng = random.Random(seed)
    han = [chr(0x4E00 + 41 * i) for i in range(150)]
    words = ["".join(rng.sample(han, 2 + w % 2)) for w in range(30)]
    source = ["accent = sixian"]
    for n, c in enumerate(han):
        source.append(f"{c}: xa{n}" + (f" xb{n}" if n % 3 == 0 else ""))
    for w, word in enumerate(words):
        source.append(f"{word}: " + " ".join(f"wdk{w:02d}{k}" for k in range(len(word))))
    below = ["accent = hailu"] + [f"{c}: yb{n}" for n, c in enumerate(han) if n % 2 == 0]
    closing = ["，", "。", "？", "！", "、", "：", "；", "」", "』", "）", "》", "〉", "……", "？」",
               "。」", "！』"]
    opening = ["「", "『", "（", "《", "〈", "「『"]
    unread = chr(0x4E00 + 41 * 150 + 1)  # a Han character the source has no reading for
    text = []
    for _ in range(lines):
        line = []
        while sum(map(len, line)) < 90:
            if rng.random() < 0.3:
                line.append(rng.choice(opening))
            line.append(rng.choice(words) if rng.random() < 0.4 else
                        unread if rng.random() < 0.05 else rng.choice(han))
            if rng.random() < 0.5:
                line.append(rng.choice(closing))
        text.append("".join(line))
    return ("\n".join(source) + "\n", "\n".join(below) + "\n", "\n".join(text) + "\n")


class RubyPage(unittest.TestCase):
    maxDiff = None

    def run_kit(self, folder, *arguments):
        result = subprocess.run([KIT, *arguments], cwd=folder, capture_output=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def page_and_program(self, folder):
        """The kit's page of the folder's dictionary and text, and the program's page."""
        self.run_kit(folder, "ruby", "t-grid1.dat", "t-input.txt", "-o", "page.html")
        subprocess.run([PROGRAM], cwd=folder, check=True, capture_output=True)
        said = tidy(os.path.join(folder, "page.html"), "-errors", "-quiet")
        self.assertEqual((said.returncode, said.stderr), (0, ""))
        with open(os.path.join(folder, "t-output.htm"), "rb") as page:
            return rendered(os.path.join(folder, "page.html")), program_readings(page.read())

    def assertSameReadings(self, found, program, text, check_characters):
        self.assertEqual(found["faults"], [])
        self.assertEqual(len(found["lines"]), len(program))
        for number, (cells, shown, readings) in enumerate(zip(text, found["lines"], program), 1):
            self.assertEqual(len(shown), len(cells), f"line {number}")
            looked_up = iter(readings)
            for cell, (character, syllables) in zip(cells, shown):
                if cell == b"  ":
                    self.assertEqual((character, syllables), ("\u3000", None), f"line {number}")
                    continue
                expected = next(looked_up)
                self.assertEqual(syllables or [], expected, f"line {number}, {character}")
                if check_characters:
                    self.assertEqual(character, cell.decode("cp950"), f"line {number}")

    def test_the_sample_page(self):
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(os.path.join(EXAMPLES, "dictionary.txt"), folder)
            with open(os.path.join(EXAMPLES, "text.txt"), encoding="utf-8") as sample:
                text = sample.read()
            with open(os.path.join(folder, "mine.txt"), "w", encoding="utf-8") as mine:
                # 成 has three readings, 畫 none; the blank carries no mark.
                mine.write(text + "成畫 天\n")
            self.run_kit(folder, "text", "mine.txt", "-o", "t-input.txt")
            with open(os.path.join(folder, "dictionary.txt"), "a", encoding="utf-8") as source:
                source.write("xxx1    成\n")  # a placeholder third reading, not a real one
            self.run_kit(folder, "build", "dictionary.txt", "-o", "t-grid1.dat")
            found, program = self.page_and_program(folder)
            with open(os.path.join(folder, "t-input.txt"), "rb") as text:
                self.assertSameReadings(found, program, cells_of(text.read()), True)
            last = found["lines"][-1]
            self.assertEqual(last[0], ["成", ["sang2", "shin2", "xxx1"]])
            self.assertEqual(last[1], ["畫", None])
            # The other readings: the character's title, which focus shows too, and the key
            # after its paragraph.
            self.assertEqual(found["titled"], {"focusable": True, "key": "去 hui5",
                                               "keyShown": True})
            self.assertEqual(found["unread"], "overline dotted")

    def test_a_page_of_words_from_a_source(self):
        # Readings checked in the Ministry of Education's Hakka dictionary (Sixian).
        source = "𠊎: ngai11\n个: ge55\n阿: a24\n𠊎兜: ngai11 deu24\n阿爸: a24 ba24\n"
        with tempfile.TemporaryDirectory() as folder:
            for name, content in [("hakka.txt", source), ("mine.txt", "𠊎兜个阿爸，阿\n")]:
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
            self.run_kit(folder, "ruby", "hakka.txt", "mine.txt", "-o", "page.html")
            page = os.path.join(folder, "page.html")
            self.assertEqual(tidy(page, "-q", "-e").returncode, 0)
            found = rendered(page, MEASURE_WORDS)
        self.assertEqual(found["faults"], [])
        self.assertEqual(found["rubies"], [[["𠊎", "ngai11"], ["兜", "deu24"]], [["个", "ge55"]],
                                           [["阿", "a24"], ["爸", "ba24"]], [["阿", "a24"]]])
        self.assertEqual(found["glyphs"], {c: True for c in GLYPHS})

    def test_a_phone_shows_words_whole_and_their_syllables_apart(self):
        # Placeholder readings: 40 words of two to four characters, each of whose characters
        # has two to five readings, over lines long enough to wrap many times at 390 pixels.
        han = [chr(0x4E00 + 37 * i) for i in range(120)]
        words = ["".join(han[(3 * w + k) % 120] for k in range(2 + w % 3)) for w in range(40)]
        def source(others):
            lines = []
            for n, c in enumerate(han):
                extra = [f"xxx{n}{k}" for k in range(n % 4 + 1)] if others else []
                lines.append(f"{c}: xxx{n} " + " ".join(extra))
            for w, word in enumerate(words):
                lines.append(f"{word}: " + " ".join(f"wdk{w:02d}{k}" for k in range(len(word))))
            return "\n".join(lines) + "\n"
        text = "\n".join("".join(words[(7 * l + i) % 40] + ("，" if i % 3 == 2 else "")
                                  for i in range(12)) for l in range(30)) + "\n"
        with tempfile.TemporaryDirectory() as folder:
            found = {}
            for name, others in [("with", True), ("first", False)]:
                with open(os.path.join(folder, f"{name}.txt"), "w", encoding="utf-8") as out:
                    out.write(source(others))
                with open(os.path.join(folder, "text.txt"), "w", encoding="utf-8") as out:
                    out.write(text)
                self.run_kit(folder, "ruby", f"{name}.txt", "text.txt", "-o", f"{name}.html")
                found[name] = rendered(os.path.join(folder, f"{name}.html"), MEASURE_LAYOUT, 390)
        layout = found["with"]
        self.assertEqual(layout["viewport"], 390)
        self.assertLessEqual(layout["overflow"], 0)  # no line wider than the screen
        self.assertEqual(layout["faults"], [])
        self.assertGreater(layout["words"], 300)
        self.assertGreater(layout["lines"], 60)  # the lines wrap: words met line ends
        self.assertGreaterEqual(layout["narrowest"], 3)
        self.assertLessEqual(layout["width"], 1.05 * found["first"]["width"])

    def test_a_second_accent_stands_below(self):
        # 𠊎 is ngai11 in Sixian and ngai55 in Hailu, as the Ministry of Education's Hakka
        # dictionary gives them; the word's readings are placeholders.
        sources = {"sixian.txt": "accent = sixian\n𠊎: ngai11\n𠊎兜: ngai11 xxx1\n",
                   "hailu.txt": "accent = hailu\n𠊎: ngai55\n兜: xxx2\n",
                   "mine.txt": "𠊎兜，𠊎\n"}
        with tempfile.TemporaryDirectory() as folder:
            for name, content in sources.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
            self.run_kit(folder, "ruby", "sixian.txt", "mine.txt", "-o", "page.html", "--also",
                         "hailu.txt")
            page = os.path.join(folder, "page.html")
            # A ruby inside a ruby is how HTML writes annotations on both sides; tidy, which
            # knows ruby as one level, warns of it, and of nothing else.
            self.assertEqual([line for line in tidy(page, "-q", "-e").stderr.splitlines()
                              if "nested emphasis <ruby>" not in line], [])
            found = rendered(page, MEASURE_TWO)
        self.assertEqual(found["cells"], [["\U0002028e", "ngai11", "ngai55", True, True],
                                          ["兜", "xxx1", "xxx2", True, True],
                                          ["\U0002028e", "ngai11", "ngai55", True, True]])
        self.assertEqual(found["sources"], "讀音：sixian.txt（四縣腔）；下方：hailu.txt（海陸腔）")

    def test_a_character_of_other_readings_is_marked_where_nothing_else_is_drawn(self):
        # Placeholder readings: every character has others, some in words, and a second source
        # below, over lines that wrap at both widths.
        han = [chr(0x4E00 + 41 * i) for i in range(60)]
        above = "accent = sixian\n" + "".join(f"{c}: ka{n}1 kb{n}2\n" for n, c in enumerate(han))
        above += "".join(f"{han[i]}{han[i + 1]}: kw{i}1 kw{i}2\n" for i in range(0, 60, 6))
        below = "accent = hailu\n" + "".join(f"{c}: kc{n}3\n" for n, c in enumerate(han))
        text = "\n".join("".join(han[(7 * l + i) % 60] for i in range(40)) + "。"
                         for l in range(6)) + "\n"
        with tempfile.TemporaryDirectory() as folder:
            for name, content in [("above.txt", above), ("below.txt", below), ("text.txt", text)]:
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
            self.run_kit(folder, "ruby", "above.txt", "text.txt", "-o", "page.html", "--also",
                         "below.txt")
            for width in (390, 1280):
                with self.subTest(width=width):
                    found = rendered(os.path.join(folder, "page.html"), MEASURE_MARK, width)
                    self.assertEqual(found["faults"], [])
                    self.assertGreater(found["marked"], 150)
                    self.assertGreater(found["lines"], 6)  # the lines wrap

    def test_punctuation_keeps_to_its_word_at_every_width(self):
        # What closes never starts a line and what opens never ends one, on a phone and on a
        # desktop, with readings above and with a second source's below too; and the same page
        # with its punctuation set between the boxes, as text of its own, breaks there.
        source, below, text = punctuated(34, 40)
        with tempfile.TemporaryDirectory() as folder:
            for name, content in [("hakka.txt", source), ("hailu.txt", below),
                                  ("text.txt", text)]:
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
            self.run_kit(folder, "ruby", "hakka.txt", "text.txt", "-o", "above.html")
            self.run_kit(folder, "ruby", "hakka.txt", "text.txt", "-o", "both.html", "--also",
                         "hailu.txt")
            for name in ["above", "both"]:
                for width in [390, 1280]:
                    found = rendered(os.path.join(folder, f"{name}.html"), MEASURE_BREAKS, width)
                    self.assertEqual(found["viewport"], width)
                    self.assertGreater(found["lines"], 40 * 1280 // width * 2 // 3, (name, width))
                    self.assertEqual((found["starts"], found["ends"]), ([], []), (name, width))
            with open(os.path.join(folder, "above.html"), encoding="utf-8") as page:
                apart = page.read().replace("\u2060", "")
            close = "[、。，）〉》」』？！：；…]+"
            apart = re.sub(f"(</rt>)({close})(</ruby>)", r"\1\3\2", apart)
            apart = re.sub(f"(</ruby>)({close})(</span>)", r"\1\3\2", apart)
            apart = re.sub("(<span>)([「『（《〈]+)", r"\2\1", apart)
            with open(os.path.join(folder, "apart.html"), "w", encoding="utf-8") as out:
                out.write(apart)
            found = rendered(os.path.join(folder, "apart.html"), MEASURE_BREAKS, 390)
            self.assertGreater(len(found["starts"]) + len(found["ends"]), 10)

    def test_the_page_prints_on_a4_and_keeps_each_paragraph_on_one_page(self):
        # Paragraphs of four to fifteen lines: one split across a page break is found whole on
        # no page of the printed text; each key stands on its paragraph's page.
        source, _, text = punctuated(7, 60)
        lines = text.splitlines()
        text = "\n".join("".join(lines[i:i + 1 + i % 4]) for i in range(0, 60, 3)) + "\n"
        with tempfile.TemporaryDirectory() as folder:
            for name, content in [("hakka.txt", source), ("text.txt", text)]:
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
            self.run_kit(folder, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
            page, pdf = os.path.join(folder, "page.html"), os.path.join(folder, "page.pdf")
            keys = rendered(page, KEYS)
            subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                            "--disable-dev-shm-usage", "--no-pdf-header-footer",
                            "--print-to-pdf=" + pdf, "file://" + page],
                           check=True, capture_output=True, timeout=300)
            with open(pdf, "rb") as printed:
                boxes = re.findall(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]",
                                   printed.read())
            pages = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                                   capture_output=True, text=True).stdout.split("\f")
        # A4 is 210 by 297 millimetres, 595.3 by 841.9 points.
        self.assertGreater(len(boxes), 3)
        for width, height in boxes:
            self.assertAlmostEqual(float(width), 595.3, delta=1)
            self.assertAlmostEqual(float(height), 841.9, delta=1)
        shown = [re.sub(r"\s", "", page) for page in pages]
        # The characters and their punctuation, in order: the readings come between their lines.
        def han(text):
            return re.sub(r"[^\u3001-\u9fff\uff00-\uffef]", "", text)
        self.assertEqual(len(keys), 20)
        for number, (paragraph, key) in enumerate(zip(text.splitlines(), keys), 1):
            on = [i for i, page in enumerate(pages) if han(paragraph) in han(page)]
            self.assertEqual(len(on), 1, f"paragraph {number}")
            self.assertIn(re.sub(r"\s", "", key), shown[on[0]], f"the key of paragraph {number}")

    def test_a_generated_page_of_300_full_lines(self):
        # The benchmark compares the program's pages at 5000 lines; here the browser lays out a
        # page long enough to hold every kind of cell many times.
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([sys.executable, GENERATE, folder, KIT], check=True,
                           capture_output=True)
            with open(os.path.join(folder, "lines-1000.txt"), "rb") as generated:
                lines = generated.read().split(b"\n")[:300]
            with open(os.path.join(folder, "t-input.txt"), "wb") as text:
                text.write(b"\n".join(lines) + b"\n")
            found, program = self.page_and_program(folder)
            with open(os.path.join(folder, "t-input.txt"), "rb") as text:
                self.assertSameReadings(found, program, cells_of(text.read()), False)


if __name__ == "__main__":
    KIT, PROGRAM, EXAMPLES, GENERATE = (os.path.abspath(a) for a in sys.argv[1:5])
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
