#!/usr/bin/env python3
"""Measures the kit on a text of one long line: the generated book's sentences (as kit_run.py
makes them) joined into a single line of 2 MB and of 100 MB, and a line of 3 million NULs;
`ruby` and `missing` with the source that `import` made of the generated table, and `text`
(whose conversion stops where the program's lines end). Prints each run's time and peak memory,
and the peak against the line's size: a line is looked up in pieces, so that its peak is that of
the source's tables and a piece, not of the line."""
import argparse
import os
import random
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit_run  # noqa: E402
import run  # noqa: E402

SIZES_MB = (2, 100)
NULS = 3_000_000


def measured(measure, command, folder):
    """Wall time in seconds, peak resident memory in KiB and the exit status of one run: `text`
    refuses a line that passes the program's lines, which is what it is measured doing."""
    result = subprocess.run([measure] + command, cwd=folder, capture_output=True, text=True)
    seconds, kib, _ = result.stdout.split()
    return float(seconds), int(kib), result.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--kit", help="the kit to measure (default: the build's)")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    kit = os.path.abspath(options.kit) if options.kit else os.path.join(build, "kit",
                                                                        "tarnavelo-kit")
    measure = os.path.join(build, "bench", "measure")
    folder = os.path.join(os.path.abspath(options.scratch), "kit-long-line")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    rng = random.Random(options.seed)
    table_text, headwords = kit_run.table(rng, kit_run.ROWS)
    with open(os.path.join(folder, "table.csv"), "w", encoding="utf-8") as out:
        out.write(table_text)
    sentences = kit_run.text(rng, kit_run.SENTENCES, headwords).replace("\n", "").encode()
    run.timed(measure, [kit, "import", "table.csv", "-o", "hakka.txt", "--characters", "詞目",
                        "--readings", "四縣腔音讀"], folder)
    texts = []
    for size in SIZES_MB:
        name = f"line-{size}mb.txt"
        with open(os.path.join(folder, name), "wb") as out:
            out.write((sentences * (size * 10**6 // len(sentences) + 1))[:size * 10**6] + b"\n")
        texts.append(name)
    with open(os.path.join(folder, "nuls.txt"), "wb") as out:
        out.write(b"\0" * NULS + b"\n")
    texts.append("nuls.txt")
    print("| command | line | status | s | peak MB | peak / line |")
    print("|---|---|---:|---:|---:|---:|")
    for name in texts:
        line_bytes = os.path.getsize(os.path.join(folder, name))
        for command in ([kit, "ruby", "hakka.txt", name, "-o", "page.html"],
                        [kit, "missing", "hakka.txt", name],
                        [kit, "text", name, "-o", "t-input.txt", "--replace"]):
            seconds, kib, status = measured(measure, command, folder)
            print(f"| {command[1]} | {name} ({line_bytes / 1e6:.1f} MB) | {status} | {seconds:.2f} "
                  f"| {kib / 1024:.1f} | {kib * 1024 / line_bytes:.2f} |")


if __name__ == "__main__":
    main()
