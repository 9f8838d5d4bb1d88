#!/usr/bin/env python3
"""Measures, on the Ministry's table (its .ods, given by path), what `build` and the page keep of
readings the table ranks: the table imported (Sixian), then built into the program's dictionary.
Prints how many characters with several readings have the first of them first in the built
dictionary's order (so first on the program's page), how many of the words that the table lists
with several readings show every one of them on the ruby page of the word (each syllable above
its character or in the word's title), and how long build takes (the least of its runs).

The table is read here only, never kept: what is made from it lies under the scratch folder. A
missing table is said plainly, and nothing is measured."""
import argparse
import html
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
HEADWORD = "詞目"
READING = "四縣腔音讀"


def cell_text(cell):
    """A cell's paragraphs, their spaces (text:s) written out, one line each."""
    lines = []
    for paragraph in cell.iter(f"{{{TEXT}}}p"):
        parts = []

        def walk(node):
            if node.text:
                parts.append(node.text)
            for child in node:
                if child.tag == f"{{{TEXT}}}s":
                    parts.append(" " * int(child.get(f"{{{TEXT}}}c", "1")))
                elif child.tag == f"{{{TEXT}}}line-break":
                    parts.append("\n")
                else:
                    walk(child)
                if child.tail:
                    parts.append(child.tail)

        walk(paragraph)
        lines.append("".join(parts))
    return "\n".join(lines)


def rows(ods):
    """The rows of the first sheet, each as its cells' texts."""
    with zipfile.ZipFile(ods) as archive:
        root = ElementTree.fromstring(archive.read("content.xml"))
    sheet = next(root.iter(f"{{{TABLE}}}table"))
    for row in sheet.iter(f"{{{TABLE}}}table-row"):
        cells = []
        for cell in row:
            if cell.tag in (f"{{{TABLE}}}table-cell", f"{{{TABLE}}}covered-table-cell"):
                repeated = int(cell.get(f"{{{TABLE}}}number-columns-repeated", "1"))
                cells += [cell_text(cell)] * min(repeated, 64)
        yield cells


def words_with_several_readings(ods):
    """The table's words (headwords of several characters) with several readings, each reading
    as its syllables, in the table's order."""
    table = rows(ods)
    header = next(table)
    headword, reading = header.index(HEADWORD), header.index(READING)
    readings = {}
    for row in table:
        if len(row) <= max(headword, reading):
            continue
        word, syllables = row[headword].strip(), row[reading].split()
        if len(word) > 1 and syllables and syllables not in readings.setdefault(word, []):
            readings[word].append(syllables)
    return {word: listed for word, listed in readings.items() if len(listed) > 1}


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed with status {result.returncode}:\n"
                         f"{result.stderr}")
    return result.stdout


def first_readings(source):
    """The source's characters with several readings, each with its first."""
    first = {}
    with open(source, encoding="utf-8") as lines:
        for line in lines:
            entry, colon, syllables = line.partition(":")
            listed = list(dict.fromkeys(syllables.split()))
            if colon and not line.startswith("#") and len(entry.strip()) == 1 and len(listed) > 1:
                first[entry.strip()] = listed[0]
    return first


def dictionary_order(dump):
    """Each character of the dumped dictionary with its syllables, in the dictionary's order."""
    readings = {}
    for line in dump.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        syllable, *characters = line.split()
        for character in "".join(characters):
            readings.setdefault(character, []).append(syllable)
    return readings


def shown_words(page):
    """Each paragraph's words as the page shows them: their characters' syllables above them
    and the syllables of the word's title."""
    shown = []
    for paragraph in re.findall(r"<p>(.*?)</p>", page):
        words = []
        for attributes, inside in re.findall(r"<span class=w><ruby([^>]*)>(.*?)</ruby></span>",
                                             paragraph):
            title = re.search(r'title="([^"]*)"', attributes)
            above = [html.unescape(syllable)
                     for syllable in re.findall(r"<rt>([^<]*)</rt>", inside)]
            words.append((above, html.unescape(title.group(1)).split() if title else []))
        shown.append(words)
    return shown


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("ods", help="the Ministry's table, moe-hakka.ods")
    parser.add_argument("--build", default="build/release", help="the release build's folder")
    parser.add_argument("--scratch", default="/tmp/build-order")
    parser.add_argument("--runs", type=int, default=11, help="runs of build to time")
    options = parser.parse_args()
    if not os.path.isfile(options.ods):
        print(f"{options.ods}: no such table; nothing measured")
        return 0
    kit = os.path.join(options.build, "kit", "tarnavelo-kit")
    os.makedirs(options.scratch, exist_ok=True)
    source = os.path.join(options.scratch, "hakka.txt")
    dictionary = os.path.join(options.scratch, "t-grid1.dat")
    run([kit, "import", options.ods, "-o", source, "--characters", HEADWORD,
         "--readings", READING])
    times = []
    for _ in range(options.runs):
        start = time.perf_counter()
        run([kit, "build", source, "-o", dictionary])
        times.append(time.perf_counter() - start)

    ordered = dictionary_order(run([kit, "dump", dictionary]))
    several = {c: first for c, first in first_readings(source).items()
               if len(ordered.get(c, [])) > 1}
    kept = sum(ordered[c][0] == first for c, first in several.items())

    words = words_with_several_readings(options.ods)
    text = os.path.join(options.scratch, "words.txt")
    page = os.path.join(options.scratch, "words.htm")
    with open(text, "w", encoding="utf-8") as out:
        out.writelines(word + "\n" for word in words)
    run([kit, "ruby", source, text, "-o", page])
    with open(page, encoding="utf-8") as shown:
        paragraphs = shown_words(shown.read())
    lost = []
    for (word, listed), shown in zip(words.items(), paragraphs):
        whole = len(shown) == 1 and len(shown[0][0]) == len(word)
        if not whole or any(any(s != shown[0][0][i] and s not in shown[0][1]
                                for i, s in enumerate(reading)) for reading in listed):
            lost.append(word)

    print(f"characters with several readings, the first first: {kept} of {len(several)} "
          f"({100 * kept / len(several):.2f} %)")
    print(f"words with several readings, every one shown: {len(words) - len(lost)} of "
          f"{len(words)}" + (f" (not: {' '.join(lost)})" if lost else ""))
    print(f"build: {min(times) * 1000:.1f} ms (least of {options.runs} runs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
