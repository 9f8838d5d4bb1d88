"""Builders of dictionaries, texts and the bytes the program is expected to leave."""

CHARACTER_ROWS = 1044
SYLLABLE_ROWS = 541
FIELDS = 20
CRLF = b"\r\n"

HEADER = b" <HTML><BODY> Hakka <P>\r\n"
FOOTER = b" </BODY></HTML>\r\n"


def rows(fields, per_row, count, blank):
    fields = list(fields) + [blank] * (per_row * count - len(fields))
    return [b"".join(fields[i:i + per_row]) for i in range(0, per_row * count, per_row)]


def dictionary_lines(cells=(), syllables=(), counts=(), trailer=b"     0"):
    """The 2127 lines of a dictionary, without line ends: cells are 2 bytes, syllables up to 8
    bytes, counts integers."""
    lines = rows(cells, FIELDS, CHARACTER_ROWS, b"  ")
    lines += rows([s.ljust(8) for s in syllables], FIELDS, SYLLABLE_ROWS, b" " * 8)
    lines += rows([b"%3d" % c for c in counts], FIELDS, SYLLABLE_ROWS, b"  0")
    lines.append(trailer)
    return lines


def dictionary(groups=(), **changes):
    """A dictionary file from (syllable, [cells]) groups, with CR LF line ends."""
    cells = [cell for _, group in groups for cell in group]
    lines = dictionary_lines(cells, [s for s, _ in groups], [len(g) for _, g in groups], **changes)
    return join_lines(lines)


def join_lines(lines, end=CRLF):
    return b"".join(line + end for line in lines)


def reading(syllable):
    return b" " + syllable.ljust(8) + CRLF


def page_line(cells, readings):
    """The records of one line of the text: its cells, then for each non-blank cell its
    readings: a list of syllables (a group when there are several), or [] for none."""
    out = b"".join(cell + CRLF for cell in cells if cell != b"  ")
    out += b" <br>\r\n"
    for found in readings:
        if not found:
            out += b" +++\r\n"
        elif len(found) == 1:
            out += reading(found[0])
        else:
            out += b"  ( \r\n" + b"".join(reading(s) for s in found) + b"  ) \r\n"
    return out + b" <P>\r\n"


def page(*lines):
    return HEADER + b"".join(lines) + FOOTER


def banner(website, email):
    lines = [b" =========", b" Tarnavelo", b" =========", b" Written by the Tarnavelo contributors",
             b"", b" website :-  " + website, b" Email   :-  " + email, b"", b" ", b"",
             b" Converts Big5 text into Hakka syllables.", b""]
    return b"".join(line + b"\n" for line in lines)


def read_report(lines):
    return b" t-input.txt file has been read.\n\n %d lines of text, conversion in progress, please wait\n\n" % lines


END_REPORT = b" The output file has been successfully created.\n Please open the file t-output.htm in your browser.\n"


def diagnostic(message, unit, name, direction, text_form=None):
    out = message + b"\n"
    out += b"apparent state: unit %d named %s\n" % (unit, name)
    if text_form is not None:
        out += b"last format: " + text_form + b"\n"
    return out + b"lately " + direction + b" sequential formatted external IO\n"
