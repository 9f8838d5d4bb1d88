#!/usr/bin/env python3
"""Measures the readings `ruby` shows for Hakka as it is written, on the Ministry of Education's
dictionary (教育部《臺灣客家語常用詞辭典》, CC BY-ND 3.0 TW): its table is imported by the kit
(`import TABLE -o SOURCE`), and its own example sentences are looked up with `ruby` and compared
with the readings of the rows they illustrate. Nothing made from the table is kept outside the
scratch folder (under /tmp).

The source holds, besides each character's readings and the words, each reading's parts of
speech (`part HEADWORD SYLLABLES = PARTS`) and examples (`example HEADWORD SYLLABLES =
SENTENCE`). A case below is one example line: its headword, the row's syllables and the
sentence; where the headword stands in its sentence more than once, its first place counts, and
a sentence that the page does not show character for character as written (a mark shown with
the character before it) is left out. The held-out examples are a quarter of the distinct
sentences, by the first byte of their SHA-256 (its value modulo 4 is the sentence's fold); a
sentence held out is removed from every reading that gives it.

(i) Polyphones in their own held-out examples: the cases whose headword is one character with
    several readings in the source; each fold in turn is removed from the source and its cases
    looked up, so that every case is counted once, with its own sentence held out. Right where
    the character shows the row's syllable first. Also given for the cases whose sentence no
    other reading of the character gives (a sentence two readings share is wrong for one).
    Given three times: with the words' statistics alone (the source without its part and
    example lines), with the parts of speech (without the example lines: the function words'
    rule, and the readings the characters' own entries give), and with the examples too.
(ii) The function-word rule: every distinct example sentence of the table, looked up with the
    source whose fold 0 is held out, as it is and with every function word's part of speech
    (助 副 介 連 代) in its part lines made one that no rule reads; the characters outside words
    (a character shown on its own) whose first reading differs, counted, the commonest changes,
    and a sample listed: the sentence, the character, the reading before -> after.
(iii) Headwords in their own sentences: the cases of fold 0 held out, with the source of all
    examples but those, whose headword is not one character with several readings (a word, or a
    character with one) and stands in its sentence; right where each of its characters shows the
    row's syllable for it first.
    Also given: every case, whatever its headword, looked up with the whole source (nothing
    held out), as a reader of the table's own sentences sees them.
(iv) Held-out words: a quarter of the source's words (headwords of two or more characters, by
    the first byte of the SHA-256 of the word, modulo 4 equal to 0) removed from the source with
    all their readings and usage lines, each then looked up alone on its own line; right where
    its characters show, first, the syllables of one of the readings the source gave it.

Where no table is at the path given, says so and exits with status 0."""
import argparse
import hashlib
import html
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = 30


def fold_of(text):
    return hashlib.sha256(text.encode("utf-8")).digest()[0] % 4


class Source:
    """A source's lines, with its entries and usage lines read."""

    def __init__(self, text):
        self.lines = text.splitlines()
        self.readings = {}  # character: its syllables, in order
        self.words = {}  # word: its readings, each a tuple of syllables
        self.examples = []  # (headword, syllables, sentence)
        for line in self.lines:
            usage = re.match(r"^(part|example) (\S+) ([^=]*?) ?= ?(.*)$", line)
            if usage:
                if usage.group(1) == "example":
                    self.examples.append(
                        (usage.group(2), tuple(usage.group(3).split()), usage.group(4)))
                continue
            entry = re.match(r"^([^\s:#]+) ?[:：] *(.*)$", line)
            if entry:
                headword, syllables = entry.group(1), entry.group(2).split()
                if len(headword) == 1:
                    self.readings.setdefault(headword, []).extend(syllables)
                else:
                    self.words.setdefault(headword, []).append(tuple(syllables))

    def polyphone(self, headword):
        return len(headword) == 1 and len(self.readings.get(headword, ())) > 1

    def without(self, keep_line):
        return "\n".join(line for line in self.lines if keep_line(line)) + "\n"


def usage_line(line):
    """The kind (part, example), headword and sentence of a usage line, or None."""
    usage = re.match(r"^(part|example) (\S+) [^=]*?= ?(.*)$", line)
    return usage.groups() if usage else None


def without_usage(kinds, held_out=frozenset()):
    """Keeps a line unless it is a usage line of those kinds or an example held out."""
    def keep(line):
        usage = usage_line(line)
        if usage is None:
            return True
        kind, _, sentence = usage
        return kind not in kinds and not (kind == "example" and sentence in held_out)
    return keep


FUNCTION_PARTS = ("助", "副", "介", "連", "代")


def without_function_parts(text):
    """The source with no part line naming a function word's part of speech: each such part
    becomes one no rule reads, so that the readings the characters' own entries give stay."""
    def line_of(line):
        usage = re.match(r"^(part \S+ [^=]*?= ?)(.*)$", line)
        if usage is None:
            return line
        parts = ["other" if part.startswith(FUNCTION_PARTS) else part
                 for part in usage.group(2).split()]
        return usage.group(1) + " ".join(parts)
    return "\n".join(line_of(line) for line in text.splitlines()) + "\n"


def shown(kit, scratch, source_text, lines, name):
    """Each line as `ruby` shows it with the source: a list, for each character of the line, of
    (character, first syllable or None, whether it stands on its own)."""
    source = os.path.join(scratch, name + ".txt")
    text = os.path.join(scratch, name + "-text.txt")
    page = os.path.join(scratch, name + ".html")
    with open(source, "w", encoding="utf-8") as out:
        out.write(source_text)
    with open(text, "w", encoding="utf-8") as out:
        out.write("".join(line + "\n" for line in lines))
    result = subprocess.run([kit, "ruby", source, text, "-o", page], capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise SystemExit(f"ruby failed ({result.returncode}): {result.stderr[-2000:]}")
    with open(page, encoding="utf-8") as data:
        body = data.read().split("<main>", 1)[1].split("</main>", 1)[0]
    paragraphs = re.findall(r"^<p>(.*)</p>$", body, re.M)
    if len(paragraphs) != len(lines):
        raise SystemExit(f"the page of {name} has {len(paragraphs)} lines, not {len(lines)}")
    return [read_paragraph(paragraph) for paragraph in paragraphs]


PIECE = re.compile(r"<span class=w><ruby>(.*?)</ruby></span>|<ruby[^>]*>(.*?)</ruby>|(<[^>]*>)"
                   r"|(&[^;]+;|.)", re.S)
RUBY = re.compile(r"([^<]+)<rt>([^<]*)</rt>")


def read_paragraph(paragraph):
    shown_line = []
    for word, single, _, other in PIECE.findall(paragraph):
        if word or single:
            for characters, syllable in RUBY.findall(word or single):
                characters = html.unescape(characters)
                shown_line.append((characters[0], syllable, not word))
                shown_line.extend((c, None, not word) for c in characters[1:])
        elif other:
            shown_line.append((html.unescape(other), None, True))
    return shown_line


def case_right(line, headword, syllables, sentence):
    """Whether the headword's first place in the sentence shows the syllables; None where it
    does not stand in it."""
    at = sentence.find(headword)
    if at < 0:
        return None
    characters = [c for c, _, _ in line]
    # The page keeps the sentence's characters; a mark shown with its character would shift them.
    if "".join(characters) != sentence:
        return None
    return all(line[at + k][1] == syllables[k] for k in range(len(headword)))


def percent(right, total):
    return f"{100 * right / total:.2f} % ({right} of {total})" if total else "no cases"


def polyphones(kit, scratch, source, sentences):
    cases = [case for case in source.examples if source.polyphone(case[0])]
    readings_of = {}
    for headword, syllables, sentence in cases:
        readings_of.setdefault((headword, sentence), set()).add(syllables)
    print("(i) polyphones in their own held-out examples (each quarter held out in turn):")
    steps = [("statistics alone", {"part", "example"}), ("+ parts of speech", {"example"}),
             ("+ examples", set())]
    for step, removed in steps:
        right = total = right_unshared = total_unshared = 0
        for fold in range(4):
            held = frozenset(s for s in sentences if fold_of(s) == fold)
            fold_cases = [case for case in cases if case[2] in held]
            lines = sorted({case[2] for case in fold_cases})
            at = {line: k for k, line in enumerate(lines)}
            page = shown(kit, scratch, source.without(without_usage(removed, held)), lines,
                         f"fold-{fold}")
            for headword, syllables, sentence in fold_cases:
                verdict = case_right(page[at[sentence]], headword, syllables, sentence)
                if verdict is None:
                    continue
                total += 1
                right += verdict
                if len(readings_of[(headword, sentence)]) == 1:
                    total_unshared += 1
                    right_unshared += verdict
        print(f"  {step}: {percent(right, total)}; whose sentence no other reading gives: "
              f"{percent(right_unshared, total_unshared)}")


def function_rule(kit, scratch, source, sentences):
    held = frozenset(s for s in sentences if fold_of(s) == 0)
    lines = sorted(sentences)
    with_held_out = source.without(without_usage(set(), held))
    before = shown(kit, scratch, without_function_parts(with_held_out), lines, "no-functions")
    after = shown(kit, scratch, with_held_out, lines, "functions")
    changed, outside = [], 0
    for line, old, new in zip(lines, before, after):
        for (c, old_syllable, alone), (_, new_syllable, _) in zip(old, new):
            if not alone or old_syllable is None:
                continue
            outside += 1
            if old_syllable != new_syllable:
                changed.append((line, c, old_syllable, new_syllable))
    print(f"(ii) characters outside words in the {len(lines)} example sentences whose reading "
          f"the function-word rule changes: {len(changed)} of {outside}")
    counts = {}
    for _, c, old_syllable, new_syllable in changed:
        counts[(c, old_syllable, new_syllable)] = counts.get((c, old_syllable, new_syllable),
                                                             0) + 1
    commonest = sorted(counts.items(), key=lambda item: -item[1])[:12]
    print("  commonest: " + ", ".join(f"{c} {a} -> {b} ({n})" for (c, a, b), n in commonest))
    step = max(1, len(changed) // SAMPLE)
    for line, c, old_syllable, new_syllable in changed[::step][:SAMPLE]:
        print(f"  {line}  {c}  {old_syllable} -> {new_syllable}")


def headwords(kit, scratch, source, sentences):
    held = frozenset(s for s in sentences if fold_of(s) == 0)
    cases = [case for case in source.examples
             if case[2] in held and not source.polyphone(case[0])]
    lines = sorted({case[2] for case in cases})
    at = {line: k for k, line in enumerate(lines)}
    page = shown(kit, scratch, source.without(without_usage(set(), held)), lines, "headwords")
    right = total = 0
    for headword, syllables, sentence in cases:
        verdict = case_right(page[at[sentence]], headword, syllables, sentence)
        if verdict is not None:
            total += 1
            right += verdict
    print(f"(iii) headwords in their own held-out sentences: {percent(right, total)}")
    # Every headword, a polyphone too, in every sentence, the source whole: the page of the
    # table's own sentences, as a reader of them sees it.
    lines = sorted(sentences)
    at = {line: k for k, line in enumerate(lines)}
    page = shown(kit, scratch, source.without(lambda line: True), lines, "whole")
    right = total = 0
    for headword, syllables, sentence in source.examples:
        verdict = case_right(page[at[sentence]], headword, syllables, sentence)
        if verdict is not None:
            total += 1
            right += verdict
    print(f"  every headword in every sentence, nothing held out: {percent(right, total)}")


def held_out_words(kit, scratch, source):
    held = sorted(word for word in source.words if fold_of(word) == 0)
    held_set = set(held)

    def keep(line):
        usage = usage_line(line)
        if usage is not None:
            return usage[1] not in held_set
        entry = re.match(r"^([^\s:#]+) ?[:：]", line)
        return entry is None or entry.group(1) not in held_set

    page = shown(kit, scratch, source.without(keep), held, "words")
    right = sum(tuple(syllable for _, syllable, _ in line) in source.words[word]
                for word, line in zip(held, page))
    print(f"(iv) held-out words shown with their readings: {percent(right, len(held))}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("table", nargs="?",
                        default=os.path.join(ROOT, "..", "shared", "data", "moe-hakka.ods"),
                        help="the Ministry's .ods (default: ../shared/data/moe-hakka.ods from "
                             "the project's folder)")
    parser.add_argument("--kit", default=os.path.join(ROOT, "build", "release", "kit",
                                                      "tarnavelo-kit"))
    parser.add_argument("--scratch", default="/tmp/tarnavelo-readings",
                        help="the folder for the source and pages made (emptied first)")
    parser.add_argument("--source",
                        help="a source imported from the table already, used instead of "
                             "importing it")
    options = parser.parse_args()
    if not os.path.isfile(options.table):
        print(f"No table at {options.table}: nothing measured.")
        return
    if not os.access(options.kit, os.X_OK):
        raise SystemExit(f"no kit at {options.kit}; build it (cmake --preset release) or give "
                         "--kit")
    scratch = os.path.abspath(options.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    if options.source:
        imported = options.source
    else:
        imported = os.path.join(scratch, "hakka.txt")
        result = subprocess.run([options.kit, "import", options.table, "-o", imported],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"import failed ({result.returncode}): {result.stderr[-2000:]}")
    with open(imported, encoding="utf-8") as data:
        source = Source(data.read())
    sentences = sorted({sentence for _, _, sentence in source.examples})
    print(f"{len(source.readings)} characters "
          f"({sum(source.polyphone(c) for c in source.readings)} with several readings), "
          f"{len(source.words)} words, {len(source.examples)} examples in "
          f"{len(sentences)} sentences")
    polyphones(options.kit, scratch, source, sentences)
    function_rule(options.kit, scratch, source, sentences)
    headwords(options.kit, scratch, source, sentences)
    held_out_words(options.kit, scratch, source)


if __name__ == "__main__":
    sys.exit(main())
