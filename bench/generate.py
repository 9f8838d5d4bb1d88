#!/usr/bin/env python3
"""Writes full-size benchmark data, the same for the same seed: a dictionary of 20880 Big5
characters over 10820 syllables (counts adding up to 20880, characters of several readings, some
listed twice under one syllable) and texts of 1, 10, 100, 1000 and 5000 lines of 50 cells.

  generate.py FOLDER KIT [SEED] [--characters N]

FOLDER gets the dictionary's source dictionary.txt, the dictionary t-grid1.dat that KIT (the
tarnavelo-kit program) builds from it, and lines-N.txt for each size. With --characters, the
dictionary holds only its first N characters and leaves the other positions unused.
"""
import os
import random
import subprocess
import sys

CHARACTER_COUNT = 1044 * 20
SYLLABLE_COUNT = 541 * 20
SIZES = (1, 10, 100, 1000, 5000)
CELLS_PER_LINE = 50
INITIALS = ["", "p", "ph", "m", "f", "v", "t", "th", "n", "l", "ts", "tsh", "s", "ch", "chh", "sh",
            "k", "kh", "ng", "h", "y"]
FINALS = ["a", "ai", "au", "am", "an", "ang", "ap", "at", "ak", "e", "eu", "em", "en", "ep", "et",
          "i", "iu", "im", "in", "ip", "it", "o", "oi", "on", "ong", "ot", "ok", "u", "ui", "un",
          "ung", "ut", "uk", "ii", "iim", "iin"]


def big5_characters(rng):
    """Every two-byte cell of the Big5 ranges of frequent and less frequent characters, shuffled."""
    trails = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    cells = [bytes([lead, trail]) for lead in range(0xA4, 0xFA) if lead not in (0xC7, 0xC8)
             for trail in trails]
    rng.shuffle(cells)
    return cells


def syllables(rng, count):
    """Syllables of initials, finals and tones; a syllable may stand in more than one group."""
    return [(rng.choice(INITIALS) + rng.choice(FINALS) + rng.choice("123578")).encode()
            for _ in range(count)]


def counts(rng, syllable_count, total):
    result = [rng.choice((0, 1, 1, 2, 2, 2, 3, 4)) for _ in range(syllable_count)]
    missing = total - sum(result)
    while missing != 0:
        i = rng.randrange(syllable_count)
        step = 1 if missing > 0 else -1
        if 0 <= result[i] + step <= 30:
            result[i] += step
            missing -= step
    return result


def groups(rng):
    """The dictionary's groups, and its characters in the order of how often texts use them.
    Every Big5 character is listed; the rest of the list are second and third readings, as in a
    real dictionary, and now and then a character is listed twice under one syllable."""
    characters = big5_characters(rng)
    entries = characters + [rng.choice(characters)
                            for _ in range(CHARACTER_COUNT - len(characters))]
    rng.shuffle(entries)
    names = syllables(rng, SYLLABLE_COUNT)
    sizes = counts(rng, len(names), CHARACTER_COUNT)
    result = []
    start = 0
    for name, size in zip(names, sizes):
        cells = entries[start:start + size]
        start += size
        if len(cells) >= 2 and rng.random() < 0.01:
            cells[1] = cells[0]
        result.append((name, cells))
    return result, characters


def text(rng, lines, known):
    missing = [bytes([0xA1, trail]) for trail in range(0x40, 0x7F)]  # punctuation
    out = []
    for _ in range(lines):
        cells = []
        for _ in range(CELLS_PER_LINE):
            roll = rng.random()
            if roll < 0.05:
                cells.append(b"  ")
            elif roll < 0.08:
                cells.append(rng.choice(missing))
            else:
                cells.append(known[min(int(rng.expovariate(1 / 400)), len(known) - 1)])
        out.append(b"".join(cells) + b"\r\n")
    return b"".join(out)


def source(dictionary_groups, characters):
    """The kit's source of the groups, every cell written as its code, up to the given number of
    characters."""
    lines = ["# Generated benchmark dictionary: random readings, not Hakka."]
    for name, cells in dictionary_groups:
        cells = cells[:max(characters, 0)]
        characters -= len(cells)
        lines.append(name.decode() + " " + "".join(f"<{cell.hex().upper()}>" for cell in cells))
    return "\n".join(lines) + "\n"


def main(arguments):
    characters = CHARACTER_COUNT
    if "--characters" in arguments:
        at = arguments.index("--characters")
        characters = int(arguments[at + 1])
        del arguments[at:at + 2]
    folder, kit = arguments[0], arguments[1]
    seed = int(arguments[2]) if len(arguments) > 2 else 2026
    rng = random.Random(seed)
    dictionary_groups, known = groups(rng)
    os.makedirs(folder, exist_ok=True)
    source_path = os.path.join(folder, "dictionary.txt")
    with open(source_path, "w", encoding="utf-8") as out:
        out.write(source(dictionary_groups, characters))
    subprocess.run([kit, "build", source_path, "-o", os.path.join(folder, "t-grid1.dat"),
                    "--allow-duplicates"], check=True, stdout=subprocess.DEVNULL)
    for size in SIZES:
        with open(os.path.join(folder, f"lines-{size}.txt"), "wb") as out:
            out.write(text(random.Random(seed * 1000 + size), size, known))


if __name__ == "__main__":
    main(sys.argv[1:])
