#!/usr/bin/env python3
"""Measures the kit on Hakka as it is written: `import` of a generated table and `ruby` of a
generated UTF-8 text with the source it made, at a quarter, a half and the whole of each size,
so that the times show whether they grow linearly; then `ruby` of a book of sentences repeated
10 and 50 times, paired run by run with the least such a run can cost (bench/kit_floor: read the
inputs, write a page of the same size), with its peak memory and the page's size against the
text's; then the worst cases of each, also at three sizes: `ruby` over a source with one long
word (1,000 characters) and a text that follows it almost to its end again and again, and
`import` of one character under many syllables. Prints three Markdown tables.

The tables are generated: random Han characters (some beyond the Basic Multilingual Plane) and
random syllables of the right shape, readings of no language. A character has one syllable, now
and then two or three; a text is the table's words and characters, with one the table lacks now
and then."""
import argparse
import os
import random
import shutil
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402

ROWS = 15_000
LINES = 12_000
# As many sentences as the Ministry's dictionary gives examples, and how often the book repeats
# them.
SENTENCES = 12_618
REPEATS = (10, 50)
# Han characters to draw from: the unified ideographs and a part of extension B.
HAN = [chr(c) for c in range(0x4E00, 0x9FA6)] + [chr(c) for c in range(0x20000, 0x20400)]
LETTERS = "abcdefghijklmnoprstuvz"


def syllable(rng):
    return "".join(rng.choice(LETTERS) for _ in range(rng.randint(1, 4))) + \
        rng.choice(["11", "24", "31", "55", "2", "5"])


def table(rng, rows):
    """A table with the Ministry's first columns: number, headword, reading, meaning. A character
    has one syllable, now and then two or three, and a headword reads each of its characters by
    one of them, most often the first."""
    lines = ["系統編號,詞目,四縣腔音讀,釋義"]
    headwords = []
    syllables_of = {}
    for number in range(1, rows + 1):
        length = 1 if rng.random() < 0.4 else rng.randint(2, 4)
        headword = "".join(rng.choice(HAN[:3000]) for _ in range(length))
        for character in headword:
            if character not in syllables_of:
                count = rng.choices((1, 2, 3), weights=(80, 15, 5))[0]
                syllables_of[character] = [syllable(rng) for _ in range(count)]
        reading = " ".join(own[0] if rng.random() < 0.8 else rng.choice(own)
                           for own in (syllables_of[c] for c in headword))
        headwords.append(headword)
        lines.append(f'{number},{headword},{reading},"a meaning, ""quoted""\nover two lines"')
    return "\n".join(lines) + "\n", headwords


def text(rng, lines, headwords):
    """Lines of the table's words and single characters, a character it lacks now and then."""
    singles = [headword for headword in headwords if len(headword) == 1]
    out = []
    for _ in range(lines):
        parts = [rng.choice(headwords) if rng.random() < 0.7
                 else rng.choice(singles) if rng.random() < 0.97 else rng.choice(HAN)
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
    book(options, kit, measure)
    worst_cases(options, kit, measure)


def book(options, kit, measure):
    """`ruby` of the book against its floor, pair by pair; the page and the peak memory."""
    floor = os.path.join(os.path.dirname(kit), "..", "bench", "kit_floor")
    folder = os.path.join(os.path.abspath(options.scratch), "kit-book")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    rng = random.Random(options.seed)
    table_text, headwords = table(rng, ROWS)
    with open(os.path.join(folder, "table.csv"), "w", encoding="utf-8") as out:
        out.write(table_text)
    sentences = text(rng, SENTENCES, headwords)
    run.timed(measure, [kit, "import", "table.csv", "-o", "hakka.txt", "--characters", "詞目",
                        "--readings", "四縣腔音讀"], folder)
    print()
    print(f"| book ({SENTENCES} sentences) | text MB | page MB | page / text | ruby s | floor s "
          f"| ruby / floor | ruby peak MB |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    peaks = {}
    for repeats in REPEATS:
        name = f"book-{repeats}.txt"
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(sentences * repeats)
        command = [kit, "ruby", "hakka.txt", name, "-o", "page.html"]
        run.timed(measure, command, folder)
        page_bytes = os.path.getsize(os.path.join(folder, "page.html"))
        text_bytes = os.path.getsize(os.path.join(folder, name))
        # The kit and the floor in turn, so that a drift of the machine's speed touches both runs
        # of a pair alike; the ratio is taken pair by pair.
        times, floors, ratios, peak = [], [], [], 0
        for _ in range(options.runs):
            seconds, kib = run.timed(measure, command, folder)
            floor_seconds, _ = run.timed(
                measure, [floor, str(page_bytes), "page.html", "hakka.txt", name], folder)
            times.append(seconds)
            floors.append(floor_seconds)
            ratios.append(seconds / floor_seconds)
            peak = max(peak, kib)
        peaks[repeats] = peak
        print(f"| {repeats} times | {text_bytes / 1e6:.1f} | {page_bytes / 1e6:.1f} "
              f"| {page_bytes / text_bytes:.2f} | {statistics.median(times):.3f} "
              f"| {statistics.median(floors):.3f} | {statistics.median(ratios):.2f} "
              f"| {peak / 1024:.1f} |")
    print()
    print(f"Peak memory at {REPEATS[1]} times against {REPEATS[0]} times: "
          f"{peaks[REPEATS[1]] / peaks[REPEATS[0]]:.2f}")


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
