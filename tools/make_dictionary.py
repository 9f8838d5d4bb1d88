#!/usr/bin/env python3
"""Builds the pronunciation dictionary t-grid1.dat from a readable UTF-8 source, or checks the
structure of a dictionary file.

The source has one syllable a line: the syllable, then its characters (blanks between them are
allowed); '#' starts a comment. A character with several readings is listed under each of them.

  make_dictionary.py build SOURCE OUTPUT
  make_dictionary.py check FILE
"""
import sys

CHARACTER_ROWS = 1044
SYLLABLE_ROWS = 541
FIELDS_PER_ROW = 20
CHARACTER_COUNT = CHARACTER_ROWS * FIELDS_PER_ROW
SYLLABLE_COUNT = SYLLABLE_ROWS * FIELDS_PER_ROW
SYLLABLE_WIDTH = 8
COUNT_COLUMNS = 3
TRAILER_COLUMNS = 6
LINE_END = b"\r\n"


class SourceError(Exception):
    pass


def parse_source(path):
    """The (syllable bytes, [Big5 cells]) groups of the source, in order."""
    groups = []
    characters = 0
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            text = line.split("#", 1)[0].split()
            if not text:
                continue
            where = f"{path}:{number}"
            syllable = text[0].encode("ascii", errors="replace")
            if len(syllable) > SYLLABLE_WIDTH:
                raise SourceError(f"{where}: syllable '{text[0]}' is longer than {SYLLABLE_WIDTH} bytes")
            cells = []
            for character in "".join(text[1:]):
                try:
                    cell = character.encode("big5")
                except UnicodeEncodeError:
                    raise SourceError(f"{where}: character '{character}' cannot be written in Big5")
                if len(cell) != 2:
                    raise SourceError(f"{where}: character '{character}' is not a two-byte Big5 character")
                cells.append(cell)
            if len(cells) > 999:
                raise SourceError(f"{where}: more than 999 characters for one syllable")
            groups.append((syllable, cells))
            characters += len(cells)
            if len(groups) > SYLLABLE_COUNT:
                raise SourceError(f"{where}: more than {SYLLABLE_COUNT} syllables")
            if characters > CHARACTER_COUNT:
                raise SourceError(f"{where}: more than {CHARACTER_COUNT} characters")
    return groups


def rows(fields, per_row, row_count, blank):
    fields = fields + [blank] * (per_row * row_count - len(fields))
    return [b"".join(fields[i:i + per_row]) for i in range(0, len(fields), per_row)]


def build(groups):
    cells = [cell for _, cells in groups for cell in cells]
    syllables = [syllable.ljust(SYLLABLE_WIDTH) for syllable, _ in groups]
    counts = [str(len(cells)).rjust(COUNT_COLUMNS).encode() for _, cells in groups]
    lines = rows(cells, FIELDS_PER_ROW, CHARACTER_ROWS, b"  ")
    lines += rows(syllables, FIELDS_PER_ROW, SYLLABLE_ROWS, b" " * SYLLABLE_WIDTH)
    lines += rows(counts, FIELDS_PER_ROW, SYLLABLE_ROWS, b"0".rjust(COUNT_COLUMNS))
    lines.append(str(len(cells)).rjust(TRAILER_COLUMNS).encode())
    return b"".join(line + LINE_END for line in lines)


def check(data):
    """The problems found in a dictionary file's structure; an empty list when there are none."""
    problems = []
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    else:
        problems.append("the last line has no line end")
    needed = CHARACTER_ROWS + 2 * SYLLABLE_ROWS + 1
    if len(lines) < needed:
        problems.append(f"{len(lines)} lines, {needed} needed")
        return problems
    lines = [line[:-1] if line.endswith(b"\r") else line for line in lines]
    count_start = CHARACTER_ROWS + SYLLABLE_ROWS
    total = 0
    for number in range(count_start, count_start + SYLLABLE_ROWS):
        line = lines[number].ljust(FIELDS_PER_ROW * COUNT_COLUMNS)
        for field in range(FIELDS_PER_ROW):
            text = line[field * COUNT_COLUMNS:(field + 1) * COUNT_COLUMNS].strip()
            if not text.isdigit():
                problems.append(f"line {number + 1}: count field {field + 1} is '{text.decode(errors='replace')}'")
            else:
                total += int(text)
    if total > CHARACTER_COUNT:
        problems.append(f"the counts add up to {total}, more than {CHARACTER_COUNT}")
    trailer = lines[needed - 1][:TRAILER_COLUMNS].strip()
    if not trailer.lstrip(b"+-").isdigit():
        problems.append(f"line {needed}: the trailer is not an integer")
    return problems


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "build":
        try:
            data = build(parse_source(arguments[1]))
        except SourceError as error:
            print(error, file=sys.stderr)
            return 1
        with open(arguments[2], "wb") as output:
            output.write(data)
        return 0
    if len(arguments) == 2 and arguments[0] == "check":
        with open(arguments[1], "rb") as dictionary:
            problems = check(dictionary.read())
        for problem in problems:
            print(f"{arguments[1]}: {problem}", file=sys.stderr)
        return 1 if problems else 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
