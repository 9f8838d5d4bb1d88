#!/usr/bin/env python3
"""Measures the kit on Hakka as it is written: `import` of a generated table and `ruby` of a
generated UTF-8 text with the source it made, at a quarter, a half and the whole of each size,
so that the times show whether they grow linearly; then the worst cases of each, also at three
sizes: `ruby` over a source with one long word (1,000 characters) and a text that follows it
almost to its end again and again, and `import` of one character under many syllables. Prints
two Markdown tables.

The tables are generated: random Han characters (some beyond the Basic Multilingual Plane) and
random syllables of the right shape, readings of no language."""
import argparse
import os
import random
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402

ROWS = 15_000
LINES = 12_000
# Han characters to draw from: the unified ideographs and a part of extension B.
HAN = [chr(c) for c in range(0x4E00, 0x9FA6)] + [chr(c) for c in range(0x20000, 0x20400)]
LETTERS = "abcdefghijklmnoprstuvz"


def syllable(rng):
    return "".join(rng.choice(LETTERS) for _ in range(rng.randint(1, 4))) + \
        rng.choice(["11", "24", "31", "55", "2", "5"])


def table(rng, rows):
    """A table with the Ministry's first columns: number, headword, reading, meaning."""
    lines = ["系統編號,詞目,四縣腔音讀,釋義"]
    headwords = []
    for number in range(1, rows + 1):
        length = 1 if rng.random() < 0.4 else rng.randint(2, 4)
        headword = "".join(rng.choice(HAN[:3000]) for _ in range(length))
        reading = " ".join(syllable(rng) for _ in range(length))
        headwords.append(headword)
        lines.append(f'{number},{headword},{reading},"a meaning, ""quoted""\nover two lines"')
    return "\n".join(lines) + "\n", headwords


def text(rng, lines, headwords):
    out = []
    for _ in range(lines):
        parts = [rng.choice(headwords) if rng.random() < 0.7 else rng.choice(HAN)
                 for _ in range(rng.randint(4, 12))]
        out.append("".join(parts) + "。")
    return "\n".join(out) + "\n"


def best_of(runs, measure, command, folder):
    results = [run.timed(measure, command, folder) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seed", type=int, default=2026)
    options = parser.parse_args()
    kit = os.path.join(os.path.abspath(options.build), "kit", "tarnavelo-kit")
    measure = os.path.join(os.path.abspath(options.build), "bench", "measure")
    print("| input | import: s | import: peak KiB | ruby: s | ruby: peak KiB |")
    print("|---|---|---|---|---|")
    for share in (4, 2, 1):
        folder = os.path.join(os.path.abspath(options.scratch), f"kit-{share}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        rng = random.Random(options.seed)
        rows, lines = ROWS // share, LINES // share
        table_text, headwords = table(rng, rows)
        with open(os.path.join(folder, "table.csv"), "w", encoding="utf-8") as out:
            out.write(table_text)
        with open(os.path.join(folder, "text.txt"), "w", encoding="utf-8") as out:
            out.write(text(rng, lines, headwords))
        imported = best_of(options.runs, measure,
                           [kit, "import", "table.csv", "-o", "hakka.txt", "--characters", "詞目",
                            "--readings", "四縣腔音讀"], folder)
        ruby = best_of(options.runs, measure,
                       [kit, "ruby", "hakka.txt", "text.txt", "-o", "page.html"], folder)
        print(f"| {rows} rows, {lines} lines | {imported[0]:.3f} | {imported[1]} | "
              f"{ruby[0]:.3f} | {ruby[1]} |")
    worst_cases(options, kit, measure)


def worst_cases(options, kit, measure):
    print()
    print("| worst case | s | peak KiB |")
    print("|---|---|---|")
    rng = random.Random(options.seed)
    word = "".join(rng.choice(HAN[:3000]) for _ in range(1000))
    for share in (4, 2, 1):
        folder = os.path.join(os.path.abspath(options.scratch), f"kit-worst-{share}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        characters = 30_000 // share
        # The word but for its last character, over and over: every point of the text starts a
        # walk through most of the word, and no word is found.
        near_misses = (word[:-1] * (characters // 999 + 1))[:characters]
        with open(os.path.join(folder, "long.txt"), "w", encoding="utf-8") as out:
            out.write(f"{word}: " + " ".join(syllable(rng) for _ in word) + "\n")
        with open(os.path.join(folder, "text.txt"), "w", encoding="utf-8") as out:
            out.write(near_misses + "\n")
        ruby = best_of(options.runs, measure,
                       [kit, "ruby", "long.txt", "text.txt", "-o", "page.html"], folder)
        print(f"| ruby, a 1,000-character word, {characters} characters | {ruby[0]:.3f} | "
              f"{ruby[1]} |")
    for share in (4, 2, 1):
        folder = os.path.join(os.path.abspath(options.scratch), f"kit-worst-import-{share}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        readings = 80_000 // share
        with open(os.path.join(folder, "table.csv"), "w", encoding="utf-8") as out:
            out.write("詞目,音讀\n")
            for n in range(readings):
                out.write(f"阿,x{n}1\n")
        imported = best_of(options.runs, measure,
                           [kit, "import", "table.csv", "-o", "hakka.txt", "--characters", "詞目",
                            "--readings", "音讀"], folder)
        print(f"| import, one character under {readings} syllables | {imported[0]:.3f} | "
              f"{imported[1]} |")


if __name__ == "__main__":
    main()
