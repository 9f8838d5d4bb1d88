"""End-to-end tests: the built program in a fresh folder, its console, diagnostics, exit status
and every file it leaves, compared byte for byte.

  test_program.py BINARY WEBSITE EMAIL VERSION EXAMPLES GOLDEN MEASURE [--windows]

With --windows, BINARY is the Windows build, run under wine.
"""
import fcntl
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import harness
from fixtures import (END_REPORT, banner, diagnostic, dictionary, dictionary_lines, join_lines,
                      page, page_line, read_report, reading)
from harness import (Blocked, Directory, Fifo, Link, Opened, Paused, Started, WithMode, lay_out,
                     left_behind)

PROGRAM = WEBSITE = EMAIL = VERSION = EXAMPLES = GOLDEN = MEASURE = None
ABORTED = None
WINDOWS = "--windows" in sys.argv


def linux_only(reason):
    return unittest.skipIf(WINDOWS, f"not under wine: {reason}")

A = b"\xa7\xda"  # three Big5 characters of the fixtures
B = b"\xa7\x41"
C = b"\xa6\x6e"
D = b"\xa4\x40"

# A has one reading of four letters, B none, C two (a two-letter one listed first).
DICTIONARY = dictionary([(b"ho", [C]), (b"ngai", [A]), (b"hau", [C]), (b"yit", [D, D])])
READINGS = {A: [b"ngai"], B: [], C: [b"ho", b"hau"], D: [b"yit", b"yit"]}
TEXT_ABC = A + B + C + b"\r\n"


def line_of(cells):
    """The page records of a line of the fixture characters."""
    return page_line(cells, [READINGS.get(cell, []) for cell in cells if cell != b"  "])


def console(lines):
    return banner(WEBSITE, EMAIL) + read_report(lines) + END_REPORT


def read(path):
    with open(path, "rb") as data:
        return data.read()


def run(files, **options):
    return harness.run(PROGRAM, files, **options)


def first_difference(actual, expected):
    """Where two byte strings part, with a little of each from there, for a failure message."""
    at = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b),
              min(len(actual), len(expected)))
    return (f"{len(actual)} bytes where {len(expected)} were expected, differing from byte {at}: "
            f"{actual[at:at + 40]!r} for {expected[at:at + 40]!r}")


class Case(unittest.TestCase):
    maxDiff = 4000

    def assertRun(self, result, stdout, stderr, status, files):
        # What the run said and how it ended, compared at once, so that a failure shows all three.
        self.assertEqual((result.stderr, result.stdout, result.status),
                         (PROGRAM.console(stderr), PROGRAM.console(stdout), status))
        self.assertFiles(result.files, files)

    def assertFiles(self, actual, expected):
        """Every file left, byte for byte; a failure names the file and where it differs."""
        self.assertEqual(sorted(actual), sorted(expected), "the files left behind")
        for name in expected:
            if actual[name] != expected[name]:
                if isinstance(expected[name], bytes) and isinstance(actual[name], bytes):
                    self.fail(f"{name}: {first_difference(actual[name], expected[name])}")
                self.fail(f"{name}: {actual[name]!r} where {expected[name]!r} was expected")

    def assertConverts(self, text, lines, expected_page, dictionary_bytes=DICTIONARY):
        files = {"t-grid1.dat": dictionary_bytes, "t-input.txt": text}
        self.assertRun(run(files), console(lines), b"", 0,
                       left_behind(files, {"t-output.htm": expected_page}))


class Conversion(Case):
    def test_the_sample_gives_the_golden_page(self):
        files = {name: read(os.path.join(EXAMPLES, name)) for name in ("t-grid1.dat", "t-input.txt")}
        golden = read(os.path.join(GOLDEN, "sample", "t-output.htm"))
        self.assertRun(run(files), console(5), b"", 0, left_behind(files, {"t-output.htm": golden}))

    def test_texts(self):
        fifty = [A] * 50
        cases = [
            ("one, none and two readings", TEXT_ABC, 1, page(line_of([A, B, C]))),
            ("a character listed twice", D + b"\r\n", 1, page(line_of([D]))),
            ("no lines", b"", 0, page()),
            ("an empty line", b"\r\n", 1, page(line_of([]))),
            ("a blank cell is left out", A + b"  " + C + b"\r\n", 1, page(line_of([A, C]))),
            ("fifty characters", b"".join(fifty) + b"\r\n", 1, page(line_of(fifty))),
            ("bytes past the hundredth", A * 60 + b"\r\n", 1, page(line_of(fifty))),
            ("odd length", A + b"z\r\n", 1, page(line_of([A, b"z "]))),
            ("a single byte shifts the pairing", b"x" + A + b"\r\n", 1,
             page(line_of([b"x" + A[:1], A[1:] + b" "]))),
            ("HTML bytes pass unescaped", b"<&\r\n", 1, page(line_of([b"<&"]))),
            ("line feeds alone", A + b"\n" + C + b"\n", 2, page(line_of([A]), line_of([C]))),
            ("a lone CR is data", A + b"\r" + C + b"\r\n", 1, page(line_of([A, b"\r" + C[:1], C[1:] + b" "]))),
            ("0x1A ends the text", A + b"\r\n" + C + b"\x1a" + A + b"\r\n", 2,
             page(line_of([A]), line_of([C]))),
            ("a last line without its line end", A + b"\r\n" + B + C, 2,
             page(line_of([A]), line_of([B, C]))),
            ("a last line of one byte without its line end", b"z", 1, page(line_of([b"z "]))),
        ]
        for name, text, lines, expected in cases:
            with self.subTest(name):
                self.assertConverts(text, lines, expected)

    def test_only_the_first_5000_lines_are_read(self):
        text = b"".join(cell + b"\r\n" for cell in [A, C] * 2500 + [B] * 3)
        expected = page(*[line_of([cell]) for cell in [A, C] * 2500])
        self.assertConverts(text, 5000, expected)

    def test_dictionaries(self):
        zeros = b"\0" * 8
        big = [A] + [b"  "] * 20878 + [C]
        cases = [
            ("positions past the counts' total read as zero bytes",
             join_lines(dictionary_lines([A, B, C], [b"ngai"], [1])),
             page(page_line([A, B, C], [[b"ngai"], [zeros], [zeros]]))),
            ("zero and negative counts give no characters",
             join_lines(dictionary_lines([A, B], [b"zero", b"minus", b"ngai"], [0, -3, 2])),
             page(page_line([A, B, C], [[b"ngai"], [b"ngai"], []]))),
            ("counts past the list's end stop when it is full",
             join_lines(dictionary_lines(big, [b"s%d" % n for n in range(1, 23)], [999] * 22)),
             page(page_line([A, B, C], [[b"s1"], [], [b"s21"]]))),
            ("a short character row reads as blanks",
             join_lines([A + B] + dictionary_lines([], [b"ngai", b"ni"], [1, 1])[1:]),
             page(page_line([A, B, C], [[b"ngai"], [b"ni"], []]))),
            ("a trailer of six columns without its line end",
             join_lines(dictionary_lines([A], [b"ngai"], [1]))[:-2],
             page(page_line([A, B, C], [[b"ngai"], [], []]))),
            ("bytes past each layout are dropped",
             join_lines([line + b"9x" * 90 for line in dictionary_lines([A], [b"ngai"], [1])]),
             page(page_line([A, B, C], [[b"ngai"], [], []]))),
        ]
        for name, dictionary_bytes, expected in cases:
            with self.subTest(name):
                self.assertConverts(TEXT_ABC, 1, expected, dictionary_bytes)

    def test_megabyte_lines(self):
        junk = b"j" * 1_000_000
        lines = dictionary_lines([A], [b"ngai"], [1])
        long_first_row = join_lines([lines[0] + junk] + lines[1:])
        expected = page(page_line([A, B, C], [[b"ngai"], [], []]))
        cut_line = page(line_of([A, B, C] + [b"jj"] * 47))
        cases = [
            ("a text line without its line end", TEXT_ABC[:-2] + junk, DICTIONARY, cut_line),
            ("a text line with its line end", TEXT_ABC[:-2] + junk + b"\r\n", DICTIONARY, cut_line),
            ("a dictionary row", TEXT_ABC, long_first_row, expected),
        ]
        for name, text, dictionary_bytes, expected_page in cases:
            with self.subTest(name):
                self.assertConverts(text, 1, expected_page, dictionary_bytes)

    @linux_only("the peak memory measured would be wine's")
    def test_megabyte_lines_take_no_more_memory(self):
        small = harness.peak_memory(MEASURE, PROGRAM, {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC})
        lines = dictionary_lines([A], [b"ngai"], [1])
        long_lines = {"t-grid1.dat": join_lines([lines[0] + b"j" * 4_000_000] + lines[1:]),
                      "t-input.txt": TEXT_ABC[:-2] + b"j" * 4_000_000}
        self.assertLess(harness.peak_memory(MEASURE, PROGRAM, long_lines), small + 512)

    def test_a_missing_text_is_created_empty(self):
        files = {"t-grid1.dat": DICTIONARY}
        self.assertRun(run(files), console(0), b"", 0,
                       left_behind(files, {"t-input.txt": b"", "t-output.htm": page()}))

    def test_an_older_longer_page_is_cut_back(self):
        files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC, "t-output.htm": b"old " * 5000}
        self.assertRun(run(files), console(1), b"", 0,
                       left_behind(files, {"t-output.htm": page(line_of([A, B, C]))}))


def dictionary_failure(message, text_form):
    return diagnostic(message, 1, b"t-grid1.dat", b"reading", text_form)


class DictionaryFailures(Case):
    def test_each_failure_gives_its_diagnostic(self):
        lines = dictionary_lines([A], [b"ngai"], [1])
        rows = b"20 character fields"
        counts = b"20 integer fields of 3 columns"
        trailer = b"1 integer field of 6 columns"
        with_count = lambda text: join_lines(lines[:1585] + [text] + lines[1586:])
        cases = [
            ("missing", None, dictionary_failure(b"fmt: end of file", rows)),
            ("empty", b"", dictionary_failure(b"fmt: end of file", rows)),
            ("a trailer of two columns without its line end", join_lines(lines[:-1]) + b"12",
             dictionary_failure(b"fmt: end of file", trailer)),
            ("a letter in a count", with_count(b"  1  x"),
             dictionary_failure(b"fmt: read unexpected character", counts)),
            ("a TAB before a count", with_count(b"\t12"),
             dictionary_failure(b"fmt: read unexpected character", counts)),
            ("a sign inside a count", with_count(b"5-1"),
             dictionary_failure(b"fmt: read unexpected character", counts)),
            ("a letter in the trailer", join_lines(lines[:-1] + [b"    1x"]),
             dictionary_failure(b"fmt: read unexpected character", trailer)),
            ("a megabyte line without its line end", A * 500000,
             dictionary_failure(b"read start: end of file", rows)),
        ]
        for name, dictionary_bytes, stderr in cases:
            with self.subTest(name):
                self.assertFails(dictionary_bytes, stderr)

    def test_a_dictionary_cut_short(self):
        """Cut after each line around the section boundaries: after its line end, before it,
        and inside the next line."""
        lines = dictionary_lines([A], [b"ngai"], [1])

        def layout(number):
            if number <= 1044 + 541:
                return b"20 character fields"
            return b"20 integer fields of 3 columns" if number <= 2126 else b"1 integer field of 6 columns"

        for kept in (1, 1043, 1044, 1045, 1584, 1585, 1586, 2125, 2126):
            whole = join_lines(lines[:kept])
            cases = [
                ("after its line end", whole, b"fmt: end of file"),
                ("without its line end", whole[:-2], b"read start: end of file"),
                ("inside the next line", whole + lines[kept][:3], b"fmt: end of file"),
            ]
            for name, dictionary_bytes, message in cases:
                with self.subTest(f"line {kept}, {name}"):
                    self.assertFails(dictionary_bytes, dictionary_failure(message, layout(kept + 1)))

    def assertFails(self, dictionary_bytes, stderr):
        files = {} if dictionary_bytes is None else {"t-grid1.dat": dictionary_bytes}
        self.assertRun(run(files), banner(WEBSITE, EMAIL), stderr, ABORTED,
                       left_behind(files, {"t-grid1.dat": dictionary_bytes or b""}))


class FileFailures(Case):
    def test_a_directory_in_place_of_each_file(self):
        files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC}
        opening = b"open: Is a directory"
        cases = [
            ("t-grid1.dat", banner(WEBSITE, EMAIL),
             diagnostic(opening, 1, b"t-grid1.dat", b"writing", b"list io")),
            ("t-input.txt", banner(WEBSITE, EMAIL),
             diagnostic(opening, 2, b"t-input.txt", b"reading")),
            ("t-output.htm", banner(WEBSITE, EMAIL) + read_report(1),
             diagnostic(opening, 3, b"t-output.htm", b"writing", b"list io")),
        ]
        for name, stdout, stderr in cases:
            with self.subTest(name):
                laid = dict(files, **{name: Directory()})
                self.assertRun(run(laid), stdout, stderr, ABORTED, left_behind(laid))

    def test_files_the_user_may_not_use(self):
        text = WithMode(TEXT_ABC, 0o644)
        cases = [
            ("a read-only page is left as it was",
             {"t-output.htm": WithMode(b"old page", 0o444)}, banner(WEBSITE, EMAIL) + read_report(1),
             diagnostic(b"list output start: can't write file", 3, b"t-output.htm", b"writing",
                        b"list io")),
            ("an unreadable dictionary", {"t-grid1.dat": WithMode(DICTIONARY, 0o000)},
             banner(WEBSITE, EMAIL),
             diagnostic(b"open: Permission denied", 1, b"t-grid1.dat", b"writing", b"list io")),
            # Wine opens a file that may be written but not read in no mode at all.
            ("a write-only dictionary is left as it was", {"t-grid1.dat": WithMode(DICTIONARY, 0o222)},
             banner(WEBSITE, EMAIL),
             diagnostic(b"open: Permission denied", 1, b"t-grid1.dat", b"writing", b"list io")
             if WINDOWS else dictionary_failure(b"read start: can't read file", b"20 character fields")),
        ]
        for name, changed, stdout, stderr in cases:
            with self.subTest(name):
                files = dict({"t-grid1.dat": WithMode(DICTIONARY, 0o644), "t-input.txt": text},
                             **changed)
                result = run(files, unprivileged=True)
                self.assertRun(result, stdout, stderr, ABORTED, left_behind(files))

    def test_a_file_whose_reads_fail(self):
        """A file that opens and then refuses every read: a read failure is no end of the file.
        On Linux the process's own memory, read at offset 0, fails with EIO."""
        failing = Link("/proc/self/mem")
        cases = [
            ("the dictionary", {"t-grid1.dat": failing}, banner(WEBSITE, EMAIL),
             dictionary_failure(b"read: Input/output error", b"20 character fields")),
            ("the text", {"t-grid1.dat": DICTIONARY, "t-input.txt": failing},
             banner(WEBSITE, EMAIL),
             diagnostic(b"read: Input/output error", 2, b"t-input.txt", b"reading",
                        b"50 character fields")),
        ]
        for name, files, stdout, stderr in cases:
            with self.subTest(name):
                self.assertRun(run(files), stdout, stderr, ABORTED, left_behind(files))

    def test_a_page_on_a_full_disk_is_no_success(self):
        files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC, "t-output.htm": Link("/dev/full")}
        self.assertRun(run(files), banner(WEBSITE, EMAIL) + read_report(1),
                       diagnostic(b"write: No space left on device", 3, b"t-output.htm", b"writing",
                                  b"list io"), ABORTED, left_behind(files))


class FailedWrites(Case):
    """A write that fails leaves the page cut back to the whole records before it: no part of a
    record, and no byte of an older page after them."""
    @staticmethod
    def text(lines):
        return (A * 25 + C * 25 + b"\r\n") * lines

    def assertWholeRecords(self, result, files, lines, most):
        full = page(*[line_of([A] * 25 + [C] * 25)] * lines)
        written = result.files["t-output.htm"]
        self.assertFiles(dict(result.files, **{"t-output.htm": b""}),
                         left_behind(files, {"t-output.htm": b""}))
        self.assertEqual(result.status, ABORTED)
        self.assertTrue(full.startswith(written) and written.endswith(b"\r\n"),
                        f"{len(written)} bytes are not whole records of the page")
        self.assertLessEqual(len(written), most)

    @linux_only("no file-size limit on a Windows program")
    def test_a_file_size_limit_over_an_older_longer_page(self):
        files = {"t-grid1.dat": DICTIONARY, "t-input.txt": self.text(5000),
                 "t-output.htm": b"old page " * 1_000_000}
        result = run(files, limits=[(resource.RLIMIT_FSIZE, 100_000)])
        self.assertTrue(result.stderr.startswith(b"write: File too large\n"), result.stderr)
        self.assertWholeRecords(result, files, 5000, 100_000)

    @linux_only("a small file system of its own needs Linux")
    def test_a_full_file_system(self):
        folder = tempfile.mkdtemp(prefix="tarnavelo-small-")
        # Root may mount a file system of 400 KiB: the inputs take some, the page the rest.
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=400k", "tmpfs", folder],
                                 capture_output=True)
        if mounted.returncode != 0:
            os.rmdir(folder)
            self.skipTest(f"no small file system can be made here: {mounted.stderr.strip()}")
        before, tempfile.tempdir = tempfile.tempdir, folder
        try:
            # The inputs take 270 KiB; the page would take 1.2 MiB.
            files = {"t-grid1.dat": DICTIONARY, "t-input.txt": self.text(1000),
                     "t-output.htm": b"an older page"}
            result = run(files)
        finally:
            tempfile.tempdir = before
            subprocess.run(["umount", folder], check=True)
            os.rmdir(folder)
        self.assertTrue(result.stderr.startswith(b"write: No space left on device\n"),
                        result.stderr)
        self.assertWholeRecords(result, files, 1000, 400 * 1024)


class Signals(Case):
    def test_signals_end_the_run(self):
        cases = [
            ("an interrupt", [signal.SIGINT], False, b"Interrupt\n", 1),
            ("a termination request", [signal.SIGTERM], False, b"Killed\n", 1),
            ("a floating-point exception", [signal.SIGFPE], False, b"Floating Exception\n", ABORTED),
            ("an interrupt ignored from the start", [signal.SIGINT, signal.SIGTERM], True,
             b"Killed\n", 1),
        ]
        for name, sent, ignore_interrupt, stderr, status in cases:
            if WINDOWS and sent != [signal.SIGINT]:
                continue  # Windows has no such signals from outside; its interrupt is Ctrl+C
            with self.subTest(name):
                files = {"t-grid1.dat": DICTIONARY, "t-input.txt": Fifo(held=True),
                         "t-output.htm": b"an older page"}
                result = run(files, signals=[(each, Blocked("t-input.txt")) for each in sent],
                             ignore_interrupt=ignore_interrupt)
                self.assertRun(result, banner(WEBSITE, EMAIL), stderr, status, left_behind(files))

    def test_every_way_of_stopping_leaves_whole_records_or_the_old_page(self):
        text = (A * 25 + C * 25 + b"\r\n") * 5000
        old = b"old page " * 1_000_000
        full = page(*[line_of([A] * 25 + [C] * 25)] * 5000)
        # (what, the signal, typed on a terminal, its line)
        ways = [("Ctrl+C", signal.SIGINT, True, b"Interrupt\n"),
                ("kill -INT", signal.SIGINT, False, b"Interrupt\n"),
                ("a hang-up", signal.SIGHUP, True, b"Killed\n"),
                ("Ctrl+\\", signal.SIGQUIT, True, b"Killed\n"),
                ("kill -TERM", signal.SIGTERM, False, b"Killed\n")]
        if WINDOWS:
            # Only Ctrl+C reaches a program under wine, and nothing can be preloaded into it to
            # hold it at a chosen byte: the interrupt is typed once the page is open, and lands
            # wherever the run has got to.
            ways, moments = ways[:1], [Opened("t-output.htm")]
        else:
            # Before the first write, inside the second, halfway and before the last byte; and
            # at the end, which no write goes past, so that the run ends as it would have.
            moments = [Paused("t-output.htm", at)
                       for at in (0, 100_000, len(full) // 2, len(full) - 1, len(full))]
        for (what, sent, typed, line), when in [(way, m) for way in ways for m in moments]:
            with self.subTest(what, when=when):
                files = {"t-grid1.dat": DICTIONARY, "t-input.txt": text, "t-output.htm": old}
                result = run(files, signals=[(sent, when)], typed=typed)
                written = result.files["t-output.htm"]
                self.assertFiles(dict(result.files, **{"t-output.htm": b""}),
                                 left_behind(files, {"t-output.htm": b""}))
                # Signalled by the middle of its page, a run stops inside it.
                inside = not WINDOWS and when.at <= len(full) // 2
                if result.status == 0 and not inside:
                    self.assertEqual((result.stdout, result.stderr),
                                     (PROGRAM.console(console(5000)), b""))
                    self.assertTrue(written == full, first_difference(written, full))
                    continue
                # The page is opened once the text is read and the report of it given.
                self.assertEqual((result.status, result.stderr, result.stdout),
                                 (1, PROGRAM.console(line),
                                  PROGRAM.console(banner(WEBSITE, EMAIL) + read_report(5000))))
                if written == old and WINDOWS:
                    continue
                self.assertTrue(full.startswith(written) and written.endswith(b"\r\n"),
                                f"{len(written)} bytes are not whole records of the page")
                if not WINDOWS:
                    # What was written when the signal came stays.
                    self.assertGreater(len(written), when.at)
                if inside:
                    self.assertLess(len(written), len(full))

    @linux_only("Windows has no such signals")
    def test_every_signal_that_would_end_the_process_ends_the_run_as_a_termination(self):
        text = (A * 25 + C * 25 + b"\r\n") * 5000
        old = b"old page " * 1_000_000
        full = page(*[line_of([A] * 25 + [C] * 25)] * 5000)
        for sent in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
                     signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGPIPE):
            for at in (0, len(full) // 2):
                with self.subTest(sent.name, at=at):
                    files = {"t-grid1.dat": DICTIONARY, "t-input.txt": text, "t-output.htm": old}
                    result = run(files, signals=[(sent, Paused("t-output.htm", at))])
                    written = result.files["t-output.htm"]
                    self.assertEqual((result.status, result.stderr), (1, b"Killed\n"))
                    self.assertTrue(full.startswith(written) and written.endswith(b"\r\n") and
                                    at < len(written) < len(full),
                                    f"{len(written)} bytes are not whole records of the page")

    def test_a_signal_ends_a_run_reading_a_line_that_never_ends(self):
        cases = [("the text", "t-input.txt", signal.SIGINT, False, b"Interrupt\n"),
                 ("the text, Ctrl+C", "t-input.txt", signal.SIGINT, True, b"Interrupt\n"),
                 ("the dictionary", "t-grid1.dat", signal.SIGTERM, False, b"Killed\n")]
        for what, endless, sent, typed, line in cases:
            if WINDOWS and not typed:
                continue
            with self.subTest(what):
                files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC,
                         "t-output.htm": b"an older page", endless: Link("/dev/zero")}
                result = run(files, signals=[(sent, Opened(endless))], typed=typed)
                stdout = banner(WEBSITE, EMAIL)
                self.assertRun(result, stdout, line, 1, left_behind(files))

    @linux_only("wine does not break off a write blocked on a pipe")
    def test_a_second_interrupt_frees_a_run_stuck_writing_to_a_pipe(self):
        files = {"t-grid1.dat": DICTIONARY, "t-input.txt": (A * 50 + b"\r\n") * 5000,
                 "t-output.htm": Fifo()}
        result = run(files, signals=[(signal.SIGINT, Blocked("t-output.htm"))] * 2)
        self.assertRun(result, banner(WEBSITE, EMAIL) + read_report(5000), b"Interrupt\n", 1,
                       left_behind(files))


class OtherProcesses(Case):
    """Runs beside other processes: the writers of inputs that are FIFOs, and a second run that
    writes the same page, from the same folder or from one whose page is a link to it."""

    def test_inputs_that_are_fifos_end_when_their_writers_close_them(self):
        cases = [
            ("the text", {"t-grid1.dat": DICTIONARY, "t-input.txt": Fifo(TEXT_ABC + D + b"\r\n")},
             2, page(line_of([A, B, C]), line_of([D]))),
            # Longer than a pipe holds.
            ("the dictionary", {"t-grid1.dat": Fifo(DICTIONARY), "t-input.txt": TEXT_ABC}, 1,
             page(line_of([A, B, C]))),
        ]
        for name, files, lines, expected in cases:
            with self.subTest(name):
                self.assertRun(run(files), console(lines), b"", 0,
                               left_behind(files, {"t-output.htm": expected}))

    def test_a_run_waits_while_another_process_holds_the_page(self):
        """The lock that the Linux program takes, held by the test; wine's server obeys it too."""
        folder = tempfile.mkdtemp(prefix="tarnavelo-")
        started = None
        try:
            files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC,
                     "t-output.htm": b"an older page " * 100}
            lay_out(folder, files)
            path = os.path.join(folder, "t-output.htm")
            holder = os.open(path, os.O_RDWR)
            try:
                fcntl.lockf(holder, fcntl.LOCK_EX)
                started = Started(PROGRAM, folder)
                self.assertTrue(started.waits_for_lock(path, WINDOWS),
                                "the run ended while another process held its page")
                self.assertEqual(read(path), files["t-output.htm"])
            finally:
                os.close(holder)
            self.assertRun(started.finish(), console(1), b"", 0,
                           left_behind(files, {"t-output.htm": page(line_of([A, B, C]))}))
        finally:
            if started is not None:
                started.stop()
            shutil.rmtree(folder, ignore_errors=True)

    @linux_only("nothing can be preloaded into a program under wine to hold it inside its page")
    def test_a_second_run_waits_and_then_writes_its_own_page_whole(self):
        """The first run is held inside its page while the second starts."""
        long_text = (A * 25 + C * 25 + b"\r\n") * 5000
        long_page = page(*[line_of([A] * 25 + [C] * 25)] * 5000)
        short_page = page(line_of([A, B, C]))
        waited = banner(WEBSITE, EMAIL) + read_report(1)
        # (what, the second run's folder links to the page, a signal sent to it while it waits,
        # its line)
        cases = [("one folder", False, None, None),
                 ("a link to the page", True, None, None),
                 ("an interrupt while it waits", True, signal.SIGINT, b"Interrupt\n"),
                 ("a termination request while it waits", False, signal.SIGTERM, b"Killed\n")]
        for what, linked, sent, line in cases:
            with self.subTest(what):
                first, second = (tempfile.mkdtemp(prefix="tarnavelo-") for _ in range(2))
                runs = []
                try:
                    shared = os.path.join(first, "t-output.htm")
                    lay_out(first, {"t-grid1.dat": DICTIONARY, "t-input.txt": long_text,
                                    "t-output.htm": b"an older page " * 10000})
                    runs.append(Started(PROGRAM, first, held=("t-output.htm", 100_000)))
                    self.assertTrue(runs[0].held(), "the first run never got inside its page")
                    # The first run has read its text: the second reads another.
                    second_files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC}
                    if linked:
                        second_files["t-output.htm"] = Link(shared)
                    lay_out(second if linked else first, second_files)
                    runs.append(Started(PROGRAM, second if linked else first))
                    self.assertTrue(runs[1].waits_for_lock(shared),
                                    "the second run ended while the first was writing the page")
                    if sent is not None:
                        runs[1].process.send_signal(sent)
                        self.assertEnded(runs[1].finish(), waited, line, 1)
                    runs[0].let_go()
                    self.assertEnded(runs[0].finish(), console(5000), b"", 0)
                    if sent is None:
                        self.assertEnded(runs[1].finish(), console(1), b"", 0)
                    expected = {"t-grid1.dat": DICTIONARY, "t-input.txt": long_text,
                                "t-output.htm": long_page if sent is not None else short_page}
                    if linked:
                        self.assertFiles(harness.take_stock(second)[0], second_files)
                    else:
                        expected["t-input.txt"] = TEXT_ABC
                    self.assertFiles(harness.take_stock(first)[0], expected)
                finally:
                    for each in runs:
                        each.stop()
                    shutil.rmtree(first, ignore_errors=True)
                    shutil.rmtree(second, ignore_errors=True)

    def assertEnded(self, result, stdout, stderr, status):
        self.assertEqual((result.stdout, result.stderr, result.status), (stdout, stderr, status))


def usage():
    return (b"Usage: tarnavelo\n"
            b"\n"
            b"Annotates a Big5 text with its Hakka pronunciation. Run in a folder that holds the\n"
            b"dictionary t-grid1.dat and the text t-input.txt; writes the page t-output.htm, in which\n"
            b"each line of the text is followed by the readings of its characters (+++ where the\n"
            b"dictionary has none). It reads no settings, and ignores other arguments.\n"
            b"\n"
            b"  -h, --help     show this help and touch no file\n"
            b"  --version      show the version and touch no file\n"
            b"\n"
            b"To prepare a UTF-8 text and to make, check or edit a dictionary: tarnavelo-kit --help\n"
            b"The files' formats and the diagnostics: man tarnavelo\n"
            b"Web site: " + WEBSITE + b"\n")


class Arguments(Case):
    def test_help_and_version_touch_no_file(self):
        version = b"tarnavelo " + VERSION.encode() + b"\n"
        for arguments, stdout in [(["--help"], usage()), (["-h"], usage()),
                                  (["--version"], version), (["other", "--help"], usage())]:
            with self.subTest(arguments):
                self.assertRun(run({}, arguments=arguments), stdout, b"", 0, {})

    def test_other_arguments_are_ignored(self):
        files = {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC}
        self.assertRun(run(files, arguments=["-x", "t-input.txt"]), console(1), b"", 0,
                       left_behind(files, {"t-output.htm": page(line_of([A, B, C]))}))


class StandardStreams(Case):
    def test_a_closed_standard_stream_never_becomes_one_of_the_files(self):
        damaged = join_lines(dictionary_lines([A], [b"ngai"], [1])[:-1] + [b"    1x"])
        cases = [
            ("standard error", (2,), {"t-grid1.dat": damaged}, banner(WEBSITE, EMAIL), b"", ABORTED),
            ("standard output", (1,), {"t-grid1.dat": DICTIONARY, "t-input.txt": TEXT_ABC}, b"",
             b"", 0),
        ]
        for name, closed, files, stdout, stderr, status in cases:
            with self.subTest(name):
                result = run(files, closed=closed)
                expected = left_behind(files)
                if status == 0:
                    expected = left_behind(files, {"t-output.htm": page(line_of([A, B, C]))})
                self.assertRun(result, stdout, stderr, status, expected)


if __name__ == "__main__":
    arguments = [argument for argument in sys.argv[1:] if argument != "--windows"]
    binary, WEBSITE, EMAIL, VERSION, EXAMPLES, GOLDEN, MEASURE = arguments[:7]
    WEBSITE, EMAIL = WEBSITE.encode(), EMAIL.encode()
    PROGRAM = harness.Program(binary, WINDOWS)
    ABORTED = PROGRAM.aborted
    try:
        PROGRAM.warm_up()
        unittest.main(argv=sys.argv[:1] + arguments[7:], verbosity=2)
    finally:
        PROGRAM.finish()
