"""End-to-end tests of tarnavelo-kit: the built kit in a fresh folder, its standard output,
messages, exit status and every file it leaves, compared byte for byte.

  test_kit.py KIT PROGRAM EXAMPLES GENERATE VERSION LINUX_KIT GOLDEN MEASURE [--windows]

PROGRAM is the tarnavelo built beside KIT, GENERATE the benchmark's data generator, which
LINUX_KIT runs, GOLDEN the folder of the expected ruby pages, MEASURE the benchmark's tool that
reports a run's peak memory. With --windows, KIT and PROGRAM are the Windows builds, run under
wine. TARNAVELO_NO_THREADS names the library that keeps the Linux kit from starting a thread;
TARNAVELO_INTERRUPT_ON_WRITE names the library that interrupts the Linux kit at a write of its
partial file; TARNAVELO_FONTCONFIG_CRASH the library that crashes fontconfig's start-up.
"""
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import unittest
import warnings
import xml.sax.saxutils
import zipfile

import harness
from fixtures import dictionary, dictionary_lines, join_lines
from harness import Device, Directory, Fifo, Link, Socket, WithMode, left_behind

KIT = PROGRAM = EXAMPLES = GENERATE = VERSION = KIT_FOR_GENERATE = GOLDEN = MEASURE = None
WINDOWS = "--windows" in sys.argv

NEEDS = ("tarnavelo needs 2127 lines: 1044 of characters, 541 of syllables, 541 of counts and "
         "the trailer")


def read(path):
    with open(path, "rb") as data:
        return data.read()


def sample(name):
    return read(os.path.join(EXAMPLES, name))


def kit(files, *arguments, **options):
    return harness.run(KIT, files, arguments=arguments, **options)


def out(text):
    """Console bytes as the kit writes them."""
    return KIT.console(text.encode("utf-8"))


def big5(text):
    return text.encode("cp950")


def han(count):
    """Distinct characters of code page 950, from its first Han character on."""
    trails = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    return "".join(bytes([0xA4 + n // len(trails), trails[n % len(trails)]]).decode("cp950")
                   for n in range(count))


class KitCase(unittest.TestCase):
    maxDiff = None

    def assertRun(self, result, stdout, stderr, status, files):
        # What the run said and how it ended, compared at once, so that a failure shows all three.
        self.assertEqual((result.stderr.decode("utf-8", "replace"), result.stdout, result.status),
                         (stderr.decode("utf-8"), stdout, status))
        self.assertEqual(dict(result.files), files)


class Usage(KitCase):
    def test_help_is_on_standard_output_and_touches_nothing(self):
        for arguments in [("--help",), ("-h",), ("build", "--help"), ("dump", "--help"),
                          ("check", "-h"), ("text", "--help"), ("missing", "--help"),
                          ("ruby", "--help"), ("import", "--help")]:
            with self.subTest(arguments):
                result = kit({}, *arguments)
                self.assertEqual((result.status, result.stderr, result.files), (0, b"", {}))
                self.assertTrue(result.stdout.startswith(b"Usage: tarnavelo-kit"))

    def test_the_manual_page_has_every_option_of_every_commands_help(self):
        # Each command's options as its --help gives them, in the manual page's synopsis of the
        # command and in its entry under COMMANDS, and no other there.
        with open(os.path.join(EXAMPLES, "..", "doc", "tarnavelo-kit.1"), encoding="utf-8") as page:
            manual = page.read().replace("\\-", "-")
        synopsis = manual[manual.index(".SH SYNOPSIS"):manual.index(".SH DESCRIPTION")]
        entries = manual[manual.index(".SH COMMANDS"):manual.index(".SH EXAMPLE")]

        def options_in(text):
            return set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", text)) - {"-h", "--help"}

        for command in ("build", "dump", "check", "text", "missing", "ruby", "import"):
            with self.subTest(command):
                helped = options_in(kit({}, command, "--help").stdout.decode("utf-8"))
                line = re.search(r"\.B tarnavelo-kit " + command + r"\n(.*?)(\.br|$)", synopsis,
                                 re.S).group(1)
                entry = re.search(r"\.TP\n\.B " + command + r"\b(.*?)(\.TP\n\.B [a-z]+ |$)",
                                  entries, re.S).group(1)
                self.assertEqual((options_in(line), options_in(entry)), (helped, helped))

    def test_version(self):
        result = kit({}, "--version")
        self.assertRun(result, out(f"tarnavelo-kit {VERSION}\n"), b"", 0, {})

    def test_a_usage_mistake_has_status_2(self):
        cases = [
            ((), "tarnavelo-kit: a command is needed\nTry 'tarnavelo-kit --help'.\n"),
            (("frob",), "tarnavelo-kit: unknown command 'frob'\nTry 'tarnavelo-kit --help'.\n"),
            (("build", "source.txt"), "tarnavelo-kit build: option '-o' is needed\n"
             "Usage: tarnavelo-kit build SOURCE -o FILE [--allow-duplicates] [--add SOURCE]...\n"
             "Try 'tarnavelo-kit build --help'.\n"),
            (("check", "a", "b"), "tarnavelo-kit check: too many files: 1 wanted\n"
             "Usage: tarnavelo-kit check FILE\nTry 'tarnavelo-kit check --help'.\n"),
            (("text", "a", "-o"), "tarnavelo-kit text: option '-o' needs a value\n"
             "Usage: tarnavelo-kit text INPUT -o FILE [--from utf-8|cp950] [--replace]\n"
             "Try 'tarnavelo-kit text --help'.\n"),
            (("ruby", "d", "t", "-o", "p", "--from", "latin1"),
             "tarnavelo-kit ruby: option '--from' takes utf-8 or cp950, not 'latin1'\n"
             "Usage: tarnavelo-kit ruby DICTIONARY TEXT -o PAGE [OPTION]...\n"
             "Try 'tarnavelo-kit ruby --help'.\n"),
            (("dump", "--all", "a"), "tarnavelo-kit dump: unknown option '--all'\n"
             "Usage: tarnavelo-kit dump FILE\nTry 'tarnavelo-kit dump --help'.\n"),
            (("build", "s.txt", "-o", ""), "tarnavelo-kit build: option '-o' needs a value, not "
             "an empty argument\nUsage: tarnavelo-kit build SOURCE -o FILE [--allow-duplicates] [--add SOURCE]...\n"
             "Try 'tarnavelo-kit build --help'.\n"),
            (("check", ""), "tarnavelo-kit check: an empty argument where a file is named\n"
             "Usage: tarnavelo-kit check FILE\nTry 'tarnavelo-kit check --help'.\n"),
            (("ruby", "d", "t", "-o", "p", "--replace"),
             "tarnavelo-kit ruby: option '--replace' needs '--from utf-8' and a .dat dictionary\n"
             "Usage: tarnavelo-kit ruby DICTIONARY TEXT -o PAGE [OPTION]...\n"
             "Try 'tarnavelo-kit ruby --help'.\n"),
        ]
        for arguments, stderr in cases:
            with self.subTest(arguments):
                self.assertRun(kit({}, *arguments), b"", out(stderr), 2, {})


class Build(KitCase):
    def test_the_sample_source_builds_the_sample_dictionary(self):
        files = {"dictionary.txt": sample("dictionary.txt")}
        self.assertRun(kit(files, "build", "dictionary.txt", "-o", "t-grid1.dat"),
                       out("wrote t-grid1.dat: 134 syllables, 150 readings, 150 of 20880 "
                           "positions used\n"), b"",
                       0, left_behind(files, {"t-grid1.dat": sample("t-grid1.dat")}))

    def test_a_byte_order_mark_escapes_and_a_trailer(self):
        source = "\ufeffngai2\t涯 <A140>\u3000<2020>\nho3 好\ntrailer = -5\n".encode("utf-8")
        expected = dictionary([(b"ngai2", [big5("涯"), b"\xa1\x40", b"  "]), (b"ho3", [big5("好")])],
                              trailer=b"    -5")
        self.assertRun(kit({"s.txt": source}, "build", "s.txt", "-o", "d.dat"),
                       out("wrote d.dat: 2 syllables, 4 readings, 4 of 20880 positions used\n"),
                       b"", 0, {"s.txt": source, "d.dat": expected})

    def test_a_source_of_entries_keeps_each_first_reading_first_where_it_can(self):
        # Placeholder syllables: 我 wants xxx2 before xxx1, 是 xxx1 before xxx2; syllable lines
        # keep their own order.
        cases = [("好: xxx1\n我: xxx2 xxx1\n", "xxx2    我\nxxx1    好我\n", ""),
                 ("好: xxx1\n我: xxx2 xxx1\n是: xxx1 xxx2\n", "xxx1    好我是\nxxx2    我是\n",
                  "s.txt: note: 1 character with several readings cannot have the first first on "
                  "tarnavelo's page, since the order of the syllables in d.dat cannot suit them "
                  "all: 我 (U+6211)\n"),
                 ("xxx1 好我\nxxx2 我\n", "xxx1    好我\nxxx2    我\n", ""),
                 # Put greedily, xxx1 comes first (only 丁 waits on it), and 乙 or 丙 is given up
                 # too; with xxx3 first, 乙 alone is.
                 ("甲: xxx1\n乙: xxx2 xxx3\n丙: xxx3 xxx2\n丁: xxx3 xxx1\n",
                  "xxx3    乙丙丁\nxxx1    甲丁\nxxx2    乙丙\n",
                  "s.txt: note: 1 character with several readings cannot have the first first on "
                  "tarnavelo's page, since the order of the syllables in d.dat cannot suit them "
                  "all: 乙 (U+4E59)\n")]
        for source, groups, stderr in cases:
            with self.subTest(source):
                with tempfile.TemporaryDirectory() as folder:
                    harness.lay_out(folder, {"s.txt": source.encode("utf-8")})
                    built = subprocess.run(KIT.command() + ["build", "s.txt", "-o", "d.dat"],
                                           cwd=folder, env=KIT.environment(), capture_output=True)
                    self.assertEqual((built.returncode, built.stderr), (0, out(stderr)))
                    dumped = subprocess.run(KIT.command() + ["dump", "d.dat"], cwd=folder,
                                            env=KIT.environment(), capture_output=True)
                    self.assertTrue(dumped.stdout.endswith(out(groups)), dumped.stdout)

    def test_every_mistake_is_named_and_nothing_is_written(self):
        cases = [
            ("a1 阿\n秋\n", "s.txt:2:1: the line starts with 秋 (U+79CB), not with a syllable; a "
             "syllable of printable ASCII comes first, or the line is an entry: '秋: SYLLABLE'"),
            ("阿爸: a24\n", "s.txt:1:5: 阿爸 has 2 characters and 1 syllable; a word takes one "
             "syllable for each of its characters"),
            ("阿x: a24\n", "s.txt:1:2: 'x' is ASCII; an entry's characters are written characters"),
            ("𠊎：\n", "s.txt:1:2: no syllable after the colon"),
            (":\n", "s.txt:1:1: an entry starts with its characters, before the colon"),
            ("  :a1\n", "s.txt:1:3: an entry starts with its characters, before the colon"),
            ("阿 : : a1\n", "s.txt:1:5: a second colon; an entry has one, between its characters "
             "and its syllables"),
            ("阿：：a1\n", "s.txt:1:3: a second colon; an entry has one, between its characters and "
             "its syllables"),
            ("阿: 爸\n", "s.txt:1:4: 爸 (U+7238) stands where a syllable does; a syllable is "
             "printable ASCII"),
            ("𠊎: ngài11\n", "s.txt:1:6: the syllable 'ngài11' holds à (U+00E0), which is not "
             "printable ASCII; write it without diacritics"),
            ("阿爸: a24 ba24\n屋下: vug2 ha24\n阿爸 : a24 ba24\n", "s.txt:3:1: the word 阿爸 is "
             "listed twice with these syllables (also on line 1)"),
            ("𠊎: ngai11\nngai11 𠊎\n", "s.txt:2:8: 𠊎 is listed twice under ngai11 (also on "
             "line 1), and the page would show that reading twice; --allow-duplicates keeps both"),
            ("chhiu1秋\n", "s.txt:1:7: no blank between the syllable 'chhiu1' and 秋 (U+79CB)"),
            ("ngâi2 涯\n", "s.txt:1:3: the syllable 'ngâi2' holds â (U+00E2), which is not "
             "printable ASCII; write it without diacritics"),
            ("ngai2 涯\nho3 好\nngai2 涯\n", "s.txt:3:7: 涯 is listed twice under ngai2 (also on "
             "line 1), and the page would show that reading twice; --allow-duplicates keeps both"),
            ("toolongsy 阿\n", "s.txt:1:1: the syllable 'toolongsy' is longer than 8 bytes"),
            ("a1 阿x\n", "s.txt:1:5: 'x' is ASCII; the dictionary's characters are two-byte Big5 "
             "characters"),
            ("a1 \x01\n", "s.txt:1:4: the control character U+0001 is ASCII; the dictionary's "
             "characters are two-byte Big5 characters"),
            ("a1 <A1>\n", "s.txt:1:4: a cell is written as '<', four hexadecimal digits and '>', "
             "as <A140>"),
            ("a1 <0A41>\n", "s.txt:1:4: the cell <0A41> cannot stand in the dictionary: the "
             "program reads bytes 0A and 1A as the end of a line and of the file"),
            ("a1 阿\ntrailer = x\n", "s.txt:2:11: the trailer is 'trailer = N', N a whole number "
             "of at most 6 columns"),
            ("a1 阿\ntrailer =   abc\n", "s.txt:2:13: the trailer is 'trailer = N', N a whole "
             "number of at most 6 columns"),
            ("a1 阿\ntrailer =\n", "s.txt:2:10: the trailer is 'trailer = N', N a whole number "
             "of at most 6 columns"),
            ("a1 " + han(1000) + "\n", "s.txt:1: 1000 characters under one syllable; the "
             "dictionary holds at most 999"),
            ("".join(f"s{n}\n" for n in range(10821)), "s.txt:10821: more than 10820 syllables; "
             "the dictionary holds no more"),
            ("".join(f"s{n} " + han(999) + "\n" for n in range(21)), "s.txt:21: more than 20880 "
             "characters; the dictionary holds no more"),
        ]
        for source, message in cases:
            with self.subTest(message):
                files = {"s.txt": source.encode("utf-8"), "d.dat": b"old"}
                stderr = message + "\ns.txt: 1 mistake; d.dat not written\n"
                if "twice under" in message:
                    self.assertEqual(kit(files, "build", "s.txt", "-o", "d.dat",
                                         "--allow-duplicates").status, 0)
                self.assertRun(kit(files, "build", "s.txt", "-o", "d.dat"), b"", out(stderr), 1,
                               files)

    def test_a_syllable_of_punctuation_is_a_mistake_where_it_stands(self):
        # It would be written back as a syllable line that reads otherwise.
        files = {"s.txt": ".\n銎: y .\n".encode("utf-8"), "d.dat": b"old"}
        shape = "; a syllable is letters, then its tone's digits (ngai11)\n"
        self.assertRun(kit(files, "build", "s.txt", "-o", "d.dat"), b"",
                       out("s.txt:1:1: the syllable '.' starts with '.'" + shape +
                           "s.txt:2:4: the syllable 'y' has no tone's digits" + shape +
                           "s.txt:2:6: the syllable '.' starts with '.'" + shape +
                           "s.txt: 3 mistakes; d.dat not written\n"), 1, files)

    def test_words_and_what_code_page_950_lacks_are_left_out_and_said(self):
        # Readings checked in the Ministry of Education's Hakka dictionary (Sixian); xxx1 is a
        # placeholder.
        source = ("𠊎: ngai11\n个: ge55\n阿: a24\nxxx1 阿佢😀\n阿爸: a24 ba24\n屋下 : vug2 ha24\n"
                  "𠊎兜：ngai11 deu24\n").encode("utf-8")
        expected = dictionary([(b"a24", [big5("阿")]), (b"xxx1", [big5("阿"), big5("佢")])],
                              trailer=b"     3")
        self.assertRun(kit({"s.txt": source}, "build", "s.txt", "-o", "d.dat"),
                       out("wrote d.dat: 2 syllables, 3 readings, 3 of 20880 positions used\n"),
                       out("s.txt: note: 3 words left out of d.dat, since tarnavelo reads single "
                           "characters; 'tarnavelo-kit ruby' reads them from the source\n"
                           "s.txt: note: 3 characters left out of d.dat, which code page 950 "
                           "lacks: 𠊎 (U+2028E), 个 (U+4E2A), 😀 (U+1F600)\n"), 0,
                       {"s.txt": source, "d.dat": expected})

    def test_an_entry_puts_a_reading_under_its_syllables_first_line(self):
        source = "a1 阿\nxxx2 好\n我: xxx3 a1\n".encode("utf-8")
        expected = dictionary([(b"a1", [big5("阿"), big5("我")]), (b"xxx2", [big5("好")]),
                               (b"xxx3", [big5("我")])], trailer=b"     4")
        result = kit({"s.txt": source}, "build", "s.txt", "-o", "d.dat")
        self.assertEqual((result.status, result.files["d.dat"]), (0, expected))

    def test_a_source_not_in_utf8_is_refused_where_it_stops_being_utf8(self):
        for name, source, stderr in [
                ("Big5", b"a1 \xaa\xfc\n", "s.txt:1:4: byte AA is not UTF-8; save the source as "
                 "UTF-8\ns.txt: 1 mistake; d.dat not written\n"),
                ("a broken sequence", b"a1 \xe2\x98\xe5\x95\x8a\n", "s.txt:1:4: bytes E2 98 are "
                 "not UTF-8; save the source as UTF-8\ns.txt: 1 mistake; d.dat not written\n"),
                ("UTF-16", "a1 阿".encode("utf-16"), "s.txt:1:1: the source is saved as UTF-16; save it "
                 "as UTF-8\ns.txt: 1 mistake; d.dat not written\n")]:
            with self.subTest(name):
                self.assertRun(kit({"s.txt": source}, "build", "s.txt", "-o", "d.dat"), b"",
                               out(stderr), 1, {"s.txt": source})

    def test_the_source_and_what_is_not_a_source_are_never_written_over(self):
        source = sample("dictionary.txt")
        cases = [
            ({"s.txt": source}, ("s.txt", "-o", "s.txt"),
             "s.txt: is an input of this command; not written over\n"),
            ({"s.txt": source, "folder": Directory()}, ("s.txt", "-o", "folder"),
             "folder: is a folder; name the file to write\n"),
            ({}, ("s.txt", "-o", "d.dat"), "s.txt: no such file\n"),
            ({"folder": Directory()}, ("folder", "-o", "d.dat"), "folder: is a folder, not a file\n"),
            ({"s.txt": source}, ("s.txt", "-o", os.path.join("nowhere", "d.dat")),
             None),
        ]
        for files, arguments, stderr in cases:
            with self.subTest(arguments):
                result = kit(files, "build", *arguments)
                if stderr is not None:
                    self.assertEqual(result.stderr, out(stderr))
                self.assertEqual((result.stdout, result.status, result.files),
                                 (b"", 1, left_behind(files)))

    def test_only_regular_files_are_written(self):
        refused = "is not a regular file; not written over"
        linked = "is a symbolic link; not replaced: name the file it points to"
        # (what, what stands at the output, its name)
        cases = [("a device", Device(), "out", refused), ("a FIFO", Fifo(), "out", refused),
                 ("a socket", Socket(), "out", refused),
                 ("a link to a file", Link("d.dat"), "out", linked),
                 ("a link to nothing", Link("nowhere.dat"), "out", linked),
                 ("a link to the null device", Link("/dev/null"), "out", linked)]
        if WINDOWS:  # wine has none of these, but the device names of every folder
            cases = [("the null device", None, "NUL", refused)]
        for what, output, name, message in cases:
            with self.subTest(what):
                files = {"s.txt": sample("dictionary.txt"), "d.dat": b"old"}
                if output is not None:
                    files[name] = output
                self.assertRun(kit(files, "build", "s.txt", "-o", name), b"",
                               out(f"{name}: {message}\n"), 1, files)

    def test_an_output_keeps_its_permissions(self):
        if WINDOWS:
            self.skipTest("not under wine: POSIX permissions")
        files = {"s.txt": sample("dictionary.txt"), "d.dat": WithMode(b"old", 0o444),
                 "e.dat": WithMode(b"old", 0o640)}
        for output, mode in [("d.dat", 0o444), ("e.dat", 0o640)]:
            with self.subTest(output):
                result = kit(files, "build", "s.txt", "-o", output)
                self.assertEqual((result.status, result.files[output], result.modes[output]),
                                 (0, sample("t-grid1.dat"), mode))

    @unittest.skipIf(WINDOWS, "not under wine: a link to the source")
    def test_the_source_under_another_name_is_not_written_over(self):
        files = {"s.txt": sample("dictionary.txt"), "other.txt": harness.Link("s.txt")}
        result = kit(files, "build", "s.txt", "-o", "other.txt")
        self.assertRun(result, b"", out("other.txt: is an input of this command; not written "
                                        "over\n"), 1, files)

    def test_a_file_that_cannot_be_made_says_why_and_what_the_path_holds(self):
        denied = "Access denied" if WINDOWS else "Permission denied"
        source = sample("dictionary.txt")
        cases = [
            ("a missing folder", {"s.txt": source}, "none/d.dat", False,
             "none/d.dat: cannot be written: its folder none/ does not exist; not written\n"),
            ("a folder that may not be written", {"s.txt": source, "out": Directory()},
             "out/d.dat", True, f"out/d.dat: cannot be written: its folder out/ may not be "
             f"written ({denied}); not written\n"),
            ("an old file there", {"s.txt": source, "out": Directory(), "out/d.dat": b"old"},
             "out/d.dat", True, f"out/d.dat: cannot be written: its folder out/ may not be "
             f"written ({denied}); left as it was\n")]
        for case, files, output, unprivileged, stderr in cases:
            with self.subTest(case):
                result = kit(files, "build", "s.txt", "-o", output, unprivileged=unprivileged)
                self.assertRun(result, b"", out(stderr), 1,
                               {name: data for name, data in files.items() if "/" not in name})

    @unittest.skipIf(WINDOWS, "not under wine: a device for standard output")
    def test_a_standard_output_that_takes_no_summary_leaves_the_file_written(self):
        files = {"s.txt": sample("dictionary.txt"), "hakka.txt": HAKKA_SOURCE,
                 "text.txt": "个\n".encode("utf-8")}
        for command, output in [(("build", "s.txt", "-o", "d.dat"), "d.dat"),
                                (("ruby", "hakka.txt", "text.txt", "-o", "page.html"),
                                 "page.html")]:
            with self.subTest(command[0]):
                whole = kit(files, *command)
                result = kit(files, *command, standard_output="/dev/full")
                self.assertRun(result, b"", out("tarnavelo-kit: could not write to standard "
                                                f"output: No space left on device; {output} is "
                                                "written all the same\n"), 1, dict(whole.files))
                # Into a pipe whose reader is gone the kit ends by SIGPIPE, as a tool does in a
                # pipeline, once the file is in its place.
                result = kit(files, *command, standard_output=harness.READER_GONE)
                self.assertRun(result, b"", b"", -signal.SIGPIPE, dict(whole.files))


# Every signal whose default would end the kit and that comes from outside it, but a file-size
# limit's, which is a failed write; the real-time ones by their first and last.
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1,
                  signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU,
                  signal.SIGPIPE, signal.SIGABRT, signal.SIGFPE, signal.SIGSYS, signal.SIGTRAP,
                  signal.SIGPWR, signal.SIGSTKFLT, signal.SIGRTMIN, signal.SIGRTMAX)


def interrupting(what, past=0):
    """The environment of a Linux kit that gets `what`, a signal or "cpu" (a spin until a CPU
    limit ends it), on the write that takes its partial file past `past` bytes."""
    return {"LD_PRELOAD": os.environ["TARNAVELO_INTERRUPT_ON_WRITE"],
            "TARNAVELO_SIGNAL_ON_WRITE": what, "TARNAVELO_SIGNAL_PAST": str(past),
            "ASAN_OPTIONS": "verify_asan_link_order=0"}


@unittest.skipIf(WINDOWS, "not under wine: signals sent and a file size limit")
class Interrupted(KitCase):
    """However a write ends, the output is the old file or the whole new one, and nothing is left
    beside it."""

    def test_every_ending_signal_leaves_the_old_output(self):
        """On a file's first write, and inside a long page, whose lines are looked up on a
        thread of their own while its fonts are read beside them."""
        text = "".join(f"{number} 个\n" for number in range(1, 5001)).encode("utf-8")
        cases = [({"s.txt": sample("dictionary.txt"), "d.dat": b"old"},
                  ("build", "s.txt", "-o", "d.dat"), 0),
                 ({"hakka.txt": HAKKA_SOURCE, "text.txt": text, "page.html": b"old"},
                  ("ruby", "hakka.txt", "text.txt", "-o", "page.html"), 100_000)]
        for sent in ENDING_SIGNALS:
            for files, command, past in cases:
                with self.subTest(sent.name, command=command[0], past=past):
                    result = kit(files, *command, environment=interrupting(str(int(sent)), past))
                    self.assertRun(result, b"", b"", -sent, files)

    def test_a_cpu_limit_leaves_the_old_output(self):
        """The system ends a run at a CPU limit's hard value by SIGKILL, which nothing sees: the
        kit ends by SIGXCPU before, even where prlimit --cpu made the soft value the hard one,
        and where that is the least, a second."""
        files = {"s.txt": sample("dictionary.txt"), "d.dat": b"old"}
        result = kit(files, "build", "s.txt", "-o", "d.dat", environment=interrupting("cpu"),
                     limits=[(resource.RLIMIT_CPU, 1)])
        self.assertRun(result, b"", b"", -signal.SIGXCPU, files)

    def test_a_write_past_the_file_size_limit_leaves_the_old_output(self):
        files = {"s.txt": sample("dictionary.txt"), "d.dat": b"old"}
        result = kit(files, "build", "s.txt", "-o", "d.dat",
                     limits=[(resource.RLIMIT_FSIZE, 4096)])
        self.assertRun(result, b"", out("d.dat: cannot be written: File too large; left as it "
                                        "was\n"), 1, files)


class Messages(KitCase):
    """However many mistakes an input holds, 100 are shown and one line counts the rest."""

    def test_a_hundred_mistakes_are_shown_inside_one_line_too(self):
        source = ("a1 " + "x" * 500 + "\n").encode("utf-8")
        shown = "".join(f"s.txt:1:{column}: 'x' is ASCII; the dictionary's characters are "
                        "two-byte Big5 characters\n" for column in range(4, 104))
        self.assertRun(kit({"s.txt": source}, "build", "s.txt", "-o", "d.dat"), b"",
                       out(shown + "s.txt: 400 more messages not shown\n"
                           "s.txt: 500 mistakes; d.dat not written\n"), 1, {"s.txt": source})

    def test_a_text_of_bad_bytes_is_a_hundred_lines_and_little_memory(self):
        data = b"\xff" * 20_000_000
        shown = "".join(f"in.txt:1:{column}: byte FF is not UTF-8\n"
                        for column in range(1, 101))
        self.assertRun(kit({"in.txt": data}, "text", "in.txt", "-o", "t.txt"), b"",
                       out(shown + "in.txt: 19999900 more messages not shown\n"
                           "in.txt: 20000000 mistakes; t.txt not written (--replace writes □ "
                           "for what code page 950 lacks)\n"), 1, {"in.txt": data})
        if not WINDOWS:  # under wine the peak would be wine's
            peak = harness.peak_memory(MEASURE, KIT, {"in.txt": data},
                                       ["text", "in.txt", "-o", "t.txt", "--replace"])
            self.assertLess(peak, 256 * 1024)


class OutOfMemory(KitCase):
    @unittest.skipIf(WINDOWS, "not under wine: no limit on a Windows program's memory")
    def test_not_enough_memory_is_a_message_and_leaves_the_output(self):
        with open(KIT.path, "rb") as binary:
            if b"AddressSanitizer" in binary.read():
                self.skipTest("the sanitizers' runtime takes more address space than the limit")
        # A line of 20 million characters, every point of which a word crosses, so that the line
        # cannot be cut into pieces and is looked up whole; and a table's first row of 10 million
        # columns.
        files = {"s.txt": "阿: a24\n阿阿: a24 a24\n".encode("utf-8"),
                 "line.txt": "阿".encode("utf-8") * 20_000_000 + b"\n",
                 "wide.csv": "阿,".encode("utf-8") * 10_000_000 + b"\n", "out.txt": b"old"}
        limit = [(resource.RLIMIT_AS, 300_000_000)]
        for command in (("ruby", "s.txt", "line.txt", "-o", "out.txt"),
                        ("import", "wide.csv", "-o", "out.txt", "--characters", "1",
                         "--readings", "2")):
            with self.subTest(command[0]):
                result = kit(files, *command, limits=limit)
                self.assertRun(result, b"", out(f"tarnavelo-kit {command[0]}: not enough memory "
                                                "to finish; no file was written or changed\n"),
                               1, files)

    @unittest.skipIf(WINDOWS, "not under wine: no limit on a Windows program's memory")
    def test_a_small_address_space_writes_the_page_or_says_so(self):
        """However little address space the kit may have (15 to 35 MB), a page is written whole,
        or not enough memory is said and nothing is left: the lookup's thread that cannot start
        is done without, and fonts that cannot be read are a warning."""
        with open(KIT.path, "rb") as binary:
            if b"AddressSanitizer" in binary.read():
                self.skipTest("the sanitizers' runtime takes more address space than the limit")
        text = "".join(f"{number} 个\n" for number in range(1, 3001)).encode("utf-8")
        refused = out("tarnavelo-kit ruby: not enough memory to finish; no file was written or "
                      "changed\n")
        unread = out("tarnavelo-kit: warning: could not read the fonts: ")
        for files, command in [
                ({"hakka.txt": HAKKA_SOURCE, "text.txt": text, "page.html": b"old"},
                 ("ruby", "hakka.txt", "text.txt", "-o", "page.html")),
                ({"t-grid1.dat": sample("t-grid1.dat"), "t-input.txt": sample("t-input.txt"),
                  "page.html": b"old"}, ("ruby", "t-grid1.dat", "t-input.txt", "-o", "page.html"))]:
            whole = kit(files, *command)
            self.assertEqual(whole.status, 0, whole.stderr)
            for megabytes in range(15, 36, 5):
                with self.subTest(command[1], megabytes=megabytes):
                    result = kit(files, *command, limits=[(resource.RLIMIT_AS, megabytes * 10**6)])
                    if result.status == 1:
                        self.assertRun(result, b"", refused, 1, files)
                        continue
                    self.assertEqual((result.stdout, result.status, result.files),
                                     (whole.stdout, 0, whole.files))
                    if result.stderr != whole.stderr:
                        self.assertTrue(result.stderr.startswith(unread), result.stderr)
                        self.assertEqual(result.stderr.count(b"\n"), 1, result.stderr)


class Dump(KitCase):
    def round_trip(self, files, dictionary_name, *build_options):
        dumped = kit(files, "dump", dictionary_name)
        self.assertIn(dumped.status, (0,), dumped.stderr)
        rebuilt = kit({"s.txt": dumped.stdout.replace(b"\r\n", b"\n")}, "build", "s.txt", "-o",
                      "d.dat", *build_options)
        self.assertEqual(rebuilt.status, 0, rebuilt.stderr)
        self.assertEqual(rebuilt.files["d.dat"], files[dictionary_name])
        return dumped

    def test_the_sample_dumps_to_its_source_and_builds_back(self):
        dumped = self.round_trip({"t-grid1.dat": sample("t-grid1.dat")}, "t-grid1.dat")
        body = [line for line in sample("dictionary.txt").split(b"\n") if not line.startswith(b"#")]
        self.assertEqual(KIT.console(b"# The dictionary t-grid1.dat as tarnavelo reads it, written "
                                     b"by tarnavelo-kit dump.\n" + b"\n".join(body)),
                         dumped.stdout)
        self.assertEqual(dumped.stderr, b"")

    def test_generated_full_size_dictionaries_build_back_byte_for_byte(self):
        """Characters under several syllables, some twice under one, every position used; then
        the same with a third of the positions unused."""
        for options in ([], ["--characters", "14000"]):
            with self.subTest(options), tempfile.TemporaryDirectory() as folder:
                subprocess.run([sys.executable, GENERATE, folder, KIT_FOR_GENERATE, "7", *options],
                               check=True, capture_output=True)
                files = {"t-grid1.dat": read(os.path.join(folder, "t-grid1.dat"))}
                dumped = self.round_trip(files, "t-grid1.dat", "--allow-duplicates")
                self.assertEqual(dumped.stderr, out("t-grid1.dat: note: a character stands "
                                                    "twice under one syllable; build the dump "
                                                    "with --allow-duplicates\n"))
                self.assertIn(b"build it with --allow-duplicates", dumped.stdout)

    def test_what_the_source_cannot_hold_is_said(self):
        lf_only = sample("t-grid1.dat").replace(b"\r\n", b"\n")
        lines = dictionary_lines([big5("阿"), big5("好"), big5("我")], [b"a1", b"ho3"], [1, 1])
        cases = [
            ("LF line ends", lf_only, 0, "t.dat: note: the file is laid out otherwise than build "
             "writes it; building the dump gives the same readings in build's layout\n"),
            ("a character past the counts", join_lines(lines), 1,
             "t.dat:1:5: warning: a character past the 2 the counts give, which tarnavelo shows "
             "with an empty reading; the dump leaves it and those after it out\n"
             "t.dat: warning: building the dump does not give the readings tarnavelo reads from "
             "this file\n"),
            ("a syllable of punctuation", dictionary([(b"a1", [big5("阿")]), (b".", [big5("好")])]),
             1, "t.dat:1045:9: warning: this syllable field cannot be written in the source "
             "(letters, then its tone's digits); the dump leaves it and its characters out\n"
             "t.dat: warning: building the dump does not give the readings tarnavelo reads from "
             "this file\n"),
        ]
        for name, data, status, stderr in cases:
            with self.subTest(name):
                result = kit({"t.dat": data}, "dump", "t.dat")
                self.assertEqual((result.status, result.stderr), (status, out(stderr)))

    def test_a_dictionary_the_program_cannot_load_is_not_dumped(self):
        data = join_lines(dictionary_lines()[:100])
        self.assertRun(kit({"t.dat": data}, "dump", "t.dat"), b"",
                       out(f"t.dat: the file ends after line 100; {NEEDS}; tarnavelo would end "
                           "abnormally with \"fmt: end of file\"\n"), 1, {"t.dat": data})


class Check(KitCase):
    def check(self, data):
        return kit({"t.dat": data}, "check", "t.dat")

    def test_the_sample_and_a_last_line_without_its_end_pass(self):
        # A syllable may hold '#', which the source cannot: the program reads it as it is.
        hashed = sample("t-grid1.dat").replace(b"\r\na1      on1", b"\r\na#1     on1", 1)
        self.assertNotEqual(hashed, sample("t-grid1.dat"))
        for data in (sample("t-grid1.dat"), sample("t-grid1.dat")[:-2], hashed):
            self.assertRun(self.check(data), out("t.dat: 134 syllables, 150 readings; "
                                                 "tarnavelo reads it as intended\n"), b"", 0,
                           {"t.dat": data})

    def test_what_ends_the_program_is_an_error_at_its_line(self):
        lines = sample("t-grid1.dat").split(b"\r\n")[:-1]
        bad_count = list(lines)
        bad_count[1585] = b"  x" + bad_count[1585][3:]
        cases = [
            ("empty", b"", f"t.dat: the file is empty; {NEEDS}; tarnavelo would end abnormally "
             "with \"fmt: end of file\""),
            ("short", join_lines(lines[:100]), f"t.dat: the file ends after line 100; {NEEDS}; "
             "tarnavelo would end abnormally with \"fmt: end of file\""),
            ("cut inside a line", join_lines(lines[:100]) + b"ab", "t.dat:101: the last line has "
             "no line end and is shorter than the columns tarnavelo reads there; tarnavelo would "
             "end abnormally with \"fmt: end of file\""),
            ("cut after a whole line", join_lines(lines[:99]) + lines[99], "t.dat:100: the file "
             f"ends with this line, which has no line end, and {NEEDS}; tarnavelo would end "
             "abnormally with \"read start: end of file\""),
            ("bad count", join_lines(bad_count), "t.dat:1586: a count holds a byte that is not a "
             "digit, blank, sign or comma; tarnavelo would end abnormally with \"fmt: read "
             "unexpected character\""),
            ("byte 1A", join_lines(lines[:10]) + b"\x1a" + join_lines(lines[10:]),
             f"t.dat: the file ends after line 10; {NEEDS} (a byte 1A on line 11 ends the file "
             "for tarnavelo); tarnavelo would end abnormally with \"fmt: end of file\""),
        ]
        for name, data, message in cases:
            with self.subTest(name):
                self.assertRun(self.check(data), b"", out(message + "\n"), 1, {"t.dat": data})

    def test_what_the_program_reads_otherwise_is_a_warning_where_it_starts(self):
        lines = sample("t-grid1.dat").split(b"\r\n")[:-1]
        utf8 = sample("t-grid1.dat").decode("cp950").encode("utf-8")
        cases = [
            ("a line too many in the characters", join_lines(lines[:3] + [b""] + lines[3:]),
             "t.dat:1045: warning: the characters go on here: the section is 1 line longer "
             "than the 1044 lines of characters tarnavelo reads, so every count is read 1 line "
             "early: nearly every reading is wrong\n"
             "t.dat:4:1: warning: a blank cell among the 150 characters the counts give; the "
             "counts and the characters part here (and 19 blank cells after it)\n"
             "t.dat:8:21: warning: a character past the 150 the counts give; tarnavelo shows it "
             "with an empty reading (and 19 other characters after it)\n"
             "t.dat:2127:7: warning: tarnavelo never reads the bytes from here to the line's end\n"
             "t.dat:2128: warning: a line after the trailer, which tarnavelo never reads\n",
             "5 warnings"),
            ("a character line repeated", join_lines(lines[:5] + [lines[4]] + lines[5:]),
             "t.dat:1045: warning: the characters go on here: the section is 1 line longer "
             "than the 1044 lines of characters tarnavelo reads, so every count is read 1 line "
             "early: nearly every reading is wrong\n"
             "t.dat:8:21: warning: a character past the 150 the counts give; tarnavelo shows it "
             "with an empty reading (and 19 other characters after it)\n"
             "t.dat:2127:7: warning: tarnavelo never reads the bytes from here to the line's end\n"
             "t.dat:2128: warning: a line after the trailer, which tarnavelo never reads\n",
             "4 warnings"),
            ("a second code, and a character twice under one syllable",
             join_lines([b"\xa2\xcc" + lines[0][2:8] + lines[0][6:8] + lines[0][10:]] + lines[1:]),
             "t.dat:1:9: warning: 車 stands twice under the syllable 'chha1' (also at line 1, "
             "column 7), and the page shows that reading twice\n"
             "t.dat:1:1: warning: this cell is A2 CC, a second code of 十 (U+5341), which texts "
             "write as A4 51; no text matches it\n", "2 warnings"),
            ("saved as UTF-8", utf8,
             "t.dat:1:1: warning: this cell is not a Big5 character; the file looks saved as "
             "UTF-8, which tarnavelo reads as Big5 and matches nowhere (and 92 other cells after "
             "it)\n"
             "t.dat:8:21: warning: a character past the 150 the counts give; tarnavelo shows it "
             "with an empty reading (and 4 other characters after it)\n"
             "t.dat:1:41: warning: tarnavelo never reads the bytes from here to the line's end "
             "(and 6 other lines after it)\n", "3 warnings"),
            ("odd syllables and counts", dictionary([(b"a\x01", [big5("阿")]), (b"", [big5("好")])],
                                                    trailer=b"     2").replace(b"  1  1", b" -1  1"),
             "t.dat:1045:1: warning: this syllable field is not printable ASCII without blanks; "
             "is the character section longer than its 1044 lines?\n"
             "t.dat:1586:1: warning: a negative count gives its syllable no characters\n"
             "t.dat:1586:4: warning: this count gives characters to a blank syllable field\n"
             "t.dat:1:3: warning: a character past the 1 the counts give; tarnavelo shows it "
             "with an empty reading\n", "4 warnings"),
        ]
        for name, data, stderr, warnings in cases:
            with self.subTest(name):
                result = self.check(data)
                self.assertEqual((result.stderr.decode("utf-8"), result.status),
                                 (out(stderr).decode("utf-8"), 1), result.stdout)
                self.assertTrue(result.stdout.endswith(
                    out(f"; {warnings}: tarnavelo reads it otherwise than it seems meant\n")),
                    result.stdout)

    def test_a_missing_file_is_an_error_and_is_not_made(self):
        self.assertRun(kit({}, "check", "t-grid1.dat"), b"", out("t-grid1.dat: no such file\n"),
                       1, {})


class Paths(KitCase):
    """Every file is the one the path names, exactly as given."""

    @unittest.skipIf(WINDOWS, "not under wine: Windows drops a trailing blank from every path")
    def test_a_name_ending_in_a_blank_is_that_name_and_nothing_is_made(self):
        files = {"y.dat": sample("t-grid1.dat"), "tx": sample("t-input.txt")}
        for arguments, stderr in [(("check", "y.dat "), "y.dat : no such file\n"),
                                  (("missing", "y.dat", "tx "), "tx : no such file\n")]:
            with self.subTest(arguments):
                self.assertRun(kit(files, *arguments), b"", out(stderr), 1, files)

    def test_no_input_of_a_command_is_written_over(self):
        # Each file a command reads, named as its output: refused, every file left as it was.
        files = {"s.txt": b"accent = sixian\n" + HAKKA_SOURCE, "add.txt": "人: xxx1\n".encode("utf-8"),
                 "also.txt": HAKKA_SOURCE, "text.txt": "阿爸人\n".encode("utf-8"),
                 "marks.txt": b"24 +\n"}
        ruby = ("ruby", "s.txt", "text.txt", "--add", "add.txt", "--also", "also.txt",
                "--mark-table", "marks.txt", "-o")
        cases = [(ruby, name) for name in ("s.txt", "text.txt", "add.txt", "also.txt", "marks.txt")]
        cases += [(("build", "s.txt", "--add", "add.txt", "-o"), "add.txt"),
                  (("text", "text.txt", "-o"), "text.txt")]
        for arguments, output in cases:
            with self.subTest(arguments[0], output=output):
                added = "add.txt: note: 1 character added\n" if "--add" in arguments else ""
                self.assertRun(kit(files, *arguments, output), b"",
                               out(f"{added}{output}: is an input of this command; not written "
                                   "over\n"), 1, files)
        # With the mark table named elsewhere, the same command writes its page.
        result = kit(files, *ruby, "page.html")
        self.assertEqual((result.stderr, result.status),
                         (out("add.txt: note: 1 character added\n"), 0))

    def test_a_path_longer_than_the_programs_names_is_read(self):
        folder = "f" * 200
        path = f"{folder}/{'g' * 200}/t-grid1.dat"
        result = kit({path: sample("t-grid1.dat")}, "check", path)
        self.assertEqual((result.stderr, result.status, result.files),
                         (b"", 0, {folder: Directory()}))
        self.assertTrue(result.stdout.endswith(out("tarnavelo reads it as intended\n")))

    def test_an_output_name_as_long_as_the_folder_takes_is_written(self):
        files = {"s.txt": "a1 阿\n".encode("utf-8")}
        name = "d" * 251 + ".dat"  # 255 bytes, the most a Linux or Windows name holds
        result = kit(files, "build", "s.txt", "-o", name)
        self.assertEqual((result.stderr, result.status, sorted(result.files)),
                         (b"", 0, sorted(["s.txt", name])))

    def test_a_folder_that_may_not_be_entered_is_permission_denied(self):
        files = {"locked": Directory(0o700), "locked/t-grid1.dat": sample("t-grid1.dat")}
        result = kit(files, "check", "locked/t-grid1.dat", unprivileged=True)
        # The platform's own words for it.
        denied = "Access denied" if WINDOWS else "Permission denied"
        self.assertRun(result, b"", out(f"locked/t-grid1.dat: cannot be read: {denied}\n"), 1,
                       {"locked": Directory()})

    def test_a_name_outside_every_code_page_is_read_and_written(self):
        files = {"\U0002028e.txt": "我\n".encode("utf-8")}
        result = kit(files, "text", "\U0002028e.txt", "-o", "\U0002028e-big5.txt")
        self.assertRun(result, out("wrote \U0002028e-big5.txt: 1 line\n"), b"", 0,
                       left_behind(files, {"\U0002028e-big5.txt": big5("我\r\n")}))


class Text(KitCase):
    def text(self, data, *options):
        return kit({"in.txt": data}, "text", "in.txt", "-o", "t-input.txt", *options)

    def test_a_utf8_text_becomes_the_programs_text(self):
        data = "\ufeffHakka 2024年\n我係客家人。\r\n".encode("utf-8")
        expected = big5("Ｈａｋｋａ") + b"  " + big5("２０２４年\r\n我係客家人。\r\n")
        self.assertRun(self.text(data), out("wrote t-input.txt: 2 lines\n"), b"", 0,
                       {"in.txt": data, "t-input.txt": expected})

    def test_the_sample_text_gives_the_sample(self):
        files = {"text.txt": sample("text.txt")}
        self.assertRun(kit(files, "text", "text.txt", "-o", "t-input.txt"),
                       out("wrote t-input.txt: 5 lines\n"), b"", 0,
                       left_behind(files, {"t-input.txt": sample("t-input.txt")}))

    def test_long_lines_are_wrapped_and_too_many_refused(self):
        data = ("天" * 120 + "\n").encode("utf-8")
        expected = big5("天" * 50 + "\r\n" + "天" * 50 + "\r\n" + "天" * 20 + "\r\n")
        self.assertRun(self.text(data), out("wrote t-input.txt: 3 lines, 1 line wrapped at 50 "
                                            "characters\n"), b"", 0,
                       {"in.txt": data, "t-input.txt": expected})
        data = ("天" * 100 + "\n") * 2500 + "地\n"
        self.assertRun(self.text(data.encode("utf-8")), b"",
                       out("in.txt:2501:1: the text passes 5000 lines here, and tarnavelo reads "
                           "no more; split the text\nin.txt: 1 mistake; t-input.txt not written\n"),
                       1, {"in.txt": data.encode("utf-8")})

    def test_what_the_code_page_lacks_is_listed_and_replaced_only_when_asked(self):
        data = "个人\n𠊎係\xff".encode("utf-8").replace(b"\xc3\xbf", b"\xff")
        listed = ("in.txt:1:1: 个 (U+4E2A) has no code in code page 950 (Big5)\n"
                  "in.txt:2:1: 𠊎 (U+2028E) has no code in code page 950 (Big5)\n"
                  "in.txt:2:3: byte FF is not UTF-8\n")
        self.assertRun(self.text(data), b"", out(listed + "in.txt: 3 mistakes; t-input.txt not "
                                                 "written (--replace writes □ for what code "
                                                 "page 950 lacks)\n"), 1, {"in.txt": data})
        noted = ("in.txt:1:1: note: 个 (U+4E2A) has no code in code page 950 (Big5); written as □\n"
                 "in.txt:2:1: note: 𠊎 (U+2028E) has no code in code page 950 (Big5); written as "
                 "□\n"
                 "in.txt:2:3: note: byte FF is not UTF-8; written as □\n")
        self.assertRun(self.text(data, "--replace"),
                       out("wrote t-input.txt: 2 lines, 3 characters replaced with □\n"),
                       out(noted), 0, {"in.txt": data, "t-input.txt": big5("□人\r\n□係□\r\n")})

    def test_signs_without_a_full_width_form_get_the_form_the_code_page_has(self):
        data = "\"Hi\" 'a' [1] 2^3 `x` (\"q\")\n".encode("utf-8")
        expected = big5("“Ｈｉ”  ‘ａ’  〔１〕  ２︿３  ‵ｘ‵  （“ｑ”）\r\n")
        self.assertRun(self.text(data), out("wrote t-input.txt: 1 line\n"), b"", 0,
                       {"in.txt": data, "t-input.txt": expected})

    def test_a_utf16_text_is_one_mistake(self):
        data = "客家\n".encode("utf-16")
        self.assertRun(self.text(data), b"",
                       out("in.txt:1:1: the text is saved as UTF-16; save it as UTF-8\n"
                           "in.txt: 1 mistake; t-input.txt not written\n"), 1, {"in.txt": data})

    def test_a_cp950_text_keeps_the_codes_windows_added(self):
        data = b"\xf9\xd6\xf9\xf9\xa3\xe1 ab\r\n"
        self.assertRun(self.text(data, "--from", "cp950"), out("wrote t-input.txt: 1 line\n"), b"",
                       0, {"in.txt": data, "t-input.txt": data[:6] + b"  " + big5("ａｂ\r\n")})


class Missing(KitCase):
    def test_the_characters_without_a_reading_most_frequent_first(self):
        text = big5("我係客家人，講客家話。\r\n人人畫畫畫個個\r\n") + b"\xfa\x40\r\n"
        files = {"t-grid1.dat": sample("t-grid1.dat"), "t-input.txt": text}
        self.assertRun(kit(files, "missing", "t-grid1.dat", "t-input.txt"),
                       out("t-input.txt: 1 Han character without a reading, 3 times in all\n"
                           "      3  畫  U+756B  first on line 2\n"
                           "t-input.txt: 3 other characters (punctuation, symbols, letters) "
                           "without a reading, 3 times in all\n"
                           "      1  ，  U+FF0C  first on line 1\n"
                           "      1  。  U+3002  first on line 1\n"
                           "      1  <FA40>  not a character of code page 950  first on line 3\n"),
                       b"", 0, files)

    def test_a_text_with_every_reading_and_what_the_program_never_reads(self):
        text = (big5("我") * 60 + b"\r\n") * 5001
        files = {"t-grid1.dat": sample("t-grid1.dat"), "t-input.txt": text}
        self.assertRun(kit(files, "missing", "t-grid1.dat", "t-input.txt"),
                       out("t-input.txt: every character of the 5000 lines tarnavelo reads has a "
                           "reading\n"),
                       out("t-input.txt:5001: note: tarnavelo reads the first 5000 lines; 1 more "
                           "line are not looked at\n"
                           "t-input.txt:1:101: note: tarnavelo reads 50 cells of a line and not "
                           "what follows here (5000 lines that long)\n"), 0, files)


class Ruby(KitCase):
    def test_the_sample_page(self):
        files = {"t-grid1.dat": sample("t-grid1.dat"), "t-input.txt": sample("t-input.txt")}
        self.assertRun(kit(files, "ruby", "t-grid1.dat", "t-input.txt", "-o", "page.html"),
                       out("wrote page.html: 5 lines\n"), b"", 0,
                       left_behind(files, {"page.html": read(os.path.join(GOLDEN, "sample.html"))}))

    def test_from_a_utf8_text_in_one_command(self):
        files = {"t-grid1.dat": sample("t-grid1.dat"), "text.txt": sample("text.txt")}
        result = kit(files, "ruby", "t-grid1.dat", "text.txt", "--from", "utf-8", "-o", "page.html")
        golden = read(os.path.join(GOLDEN, "sample.html")).replace(b"t-input.txt", b"text.txt")
        self.assertRun(result, out("wrote page.html: 5 lines\n"), b"", 0,
                       left_behind(files, {"page.html": golden}))

    def test_a_text_it_cannot_convert_or_a_page_over_an_input_is_refused(self):
        files = {"t-grid1.dat": sample("t-grid1.dat"), "mine.txt": "个人\n".encode("utf-8")}
        cases = [
            (("mine.txt", "--from", "utf-8", "-o", "page.html"),
             "mine.txt:1:1: 个 (U+4E2A) has no code in code page 950 (Big5)\n"
             "mine.txt: 1 mistake; page.html not written\n"),
            (("mine.txt", "-o", "t-grid1.dat"),
             "t-grid1.dat: is an input of this command; not written over\n"),
        ]
        for arguments, stderr in cases:
            with self.subTest(arguments):
                self.assertRun(kit(files, "ruby", "t-grid1.dat", *arguments), b"", out(stderr), 1,
                               files)


    def test_a_utf8_text_without_from_is_a_warning_and_the_page_is_written(self):
        files = {"t-grid1.dat": sample("t-grid1.dat"), "mine.txt": sample("text.txt")}
        result = kit(files, "ruby", "t-grid1.dat", "mine.txt", "-o", "page.html")
        self.assertEqual((result.stdout, result.stderr, result.status),
                         (out("wrote page.html: 5 lines\n"),
                          out("mine.txt: warning: the text looks saved as UTF-8, which is read "
                              "here as code page 950 (Big5) and comes out garbled; give --from "
                              "utf-8\n"), 0))

    @unittest.skipIf(WINDOWS, "not under wine: a file name that is not UTF-8")
    def test_a_file_name_that_is_not_utf8_gives_a_utf8_page(self):
        name = os.fsdecode(b"\xb5\xa7-text.txt")
        files = {"t-grid1.dat": sample("t-grid1.dat"), name: sample("t-input.txt")}
        result = kit(files, "ruby", "t-grid1.dat", name, "-o", "page.html")
        page = result.files["page.html"]
        page.decode("utf-8")
        self.assertIn("<title>\u2068\ufffd\ufffd-text.txt\u2069\u3000".encode("utf-8"), page)
        self.assertIn("<h1><bdi>\ufffd\ufffd-text.txt</bdi></h1>".encode("utf-8"), page)

    @unittest.skipIf(WINDOWS, "not under wine: a Windows name holds no control character")
    def test_a_name_with_controls_is_harmless_on_the_page_and_the_terminal(self):
        # An escape sequence that would set the window's title, and a right-to-left override.
        name = "\x1b]0;x\x07\u202egnp.txt"
        files = {"t-grid1.dat": sample("t-grid1.dat"), name: sample("t-input.txt")}
        page = kit(files, "ruby", "t-grid1.dat", name, "-o", "page.html").files["page.html"]
        self.assertIn("<h1><bdi>\ufffd]0;x\ufffd\ufffdgnp.txt</bdi></h1>".encode("utf-8"), page)
        self.assertRun(kit({}, "missing", "t-grid1.dat", name), b"",
                       out("t-grid1.dat: no such file\n"), 1, {})
        self.assertRun(kit({}, "check", name), b"",
                       out("\\x1b]0;x\\x07\\u202egnp.txt: no such file\n"), 1, {})

    def test_a_name_with_invisible_characters_shows_them_on_the_terminal(self):
        name = "a\u200bb\u2028c\u2029d\ufeffe\u00adf\u2066g\U000e0041h.txt"
        self.assertRun(kit({}, "check", name), b"",
                       out("a\\u200bb\\u2028c\\u2029d\\ufeffe\\u00adf\\u2066g\\U000e0041h.txt: no "
                           "such file\n"), 1, {})


# A source of readings checked in the Ministry of Education's Hakka dictionary (Sixian); xxx1
# and xxx2 are placeholders.
HAKKA_SOURCE = ("𠊎: ngai11\n个: ge55\n佢: gi11\n阿: a24 xxx1\n𠊎兜: ngai11 deu24\n"
                "屋下: vug2 ha24\n阿爸: a24 ba24\n阿爸爸: xxx1 xxx1 xxx2\n").encode("utf-8")


def title_of(*readings):
    """A ruby's title attribute: one syllable unquoted, several quoted."""
    if not readings:
        return ""
    return f" tabindex=0 title={readings[0]}" if len(readings) == 1 else \
        f' tabindex=0 title="{" ".join(readings)}"'


def ruby_of(character, *readings):
    return f"<ruby{title_of(*readings[1:])}>{character}<rt>{readings[0]}</ruby>"


def run_of(*pairs):
    """Characters outside words, each of one reading and nothing marked: one ruby."""
    return "<ruby>" + "</rt>".join(f"{c}<rt>{s}" for c, s in pairs) + "</ruby>"


def word_of(characters, *syllables):
    return "<span><ruby>" + "</rt>".join(f"{c}<rt>{s}"
                                                 for c, s in zip(characters, syllables)) + \
        "</ruby></span>"


UNREAD = '<span class=u title="沒有讀音">{}</span>'


def no_threads():
    """The environment of a Linux kit that can start no thread."""
    return {"LD_PRELOAD": os.environ["TARNAVELO_NO_THREADS"],
            "ASAN_OPTIONS": "verify_asan_link_order=0"}


class RubyFromASource(KitCase):
    def paragraphs(self, text, *options):
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": text.encode("utf-8")}
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html", *options)
        self.assertEqual((result.stderr, result.status), (b"", 0))
        page = result.files["page.html"].decode("utf-8")
        main = page[page.index("<main>"):page.index("</main>")]
        return [line for line in main.split("\n") if line.startswith("<p>")]

    def test_the_longest_word_that_starts_here_gives_each_character_its_syllable(self):
        self.assertEqual(self.paragraphs("𠊎兜屋下个。\n阿爸爸阿爸阿\n"), [
            "<p>" + word_of("𠊎兜", "ngai11", "deu24") + word_of("屋下", "vug2", "ha24") +
            # What closes stands in the ruby before it, so that no line starts with it.
            ruby_of("个", "ge55").replace("</ruby>", "</rt>。</ruby>"),
            "<p>" + word_of("阿爸爸", "xxx1", "xxx1", "xxx2") + word_of("阿爸", "a24", "ba24") +
            ruby_of("阿", "a24", "xxx1") + ""])

    def test_a_word_of_several_readings_shows_them_all(self):
        # Placeholder syllables: the word's title holds the other readings of all its characters,
        # so that the second reading of 甲乙 shows whole; so does the key.
        files = {"s.txt": "甲乙: xxx1 xxx2\n甲乙: xxx3 xxx4\n丙丁: xxx5 xxx6\n丙丁: xxx5 xxx7\n"
                 .encode("utf-8"), "text.txt": "甲乙丙丁\n".encode("utf-8")}
        result = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stderr, result.status), (b"", 0))
        self.assertIn('<p><span><ruby tabindex=0 title="xxx3 xxx4">甲<rt>xxx1</rt>乙'
                      '<rt>xxx2</ruby></span><span><ruby tabindex=0 title=xxx7>丙'
                      '<rt>xxx5</rt>丁<rt>xxx6</ruby></span>\n'
                      '<p class=k>甲 xxx3 · 乙 xxx4 · 丁 xxx7\n'.encode("utf-8"),
                      result.files["page.html"])

    def test_the_text_stands_as_it_is_written(self):
        long_line = "佢" * 60
        self.assertEqual(self.paragraphs("Hakka 2024 兜 <佢>\r\n\n" + long_line + "\n"), [
            "<p>Hakka 2024 " + UNREAD.format("兜") + " &lt;" + ruby_of("佢", "gi11") + "&gt;",
            "<p><br>",
            "<p>" + run_of(*[("佢", "gi11")] * 60)])

    def test_bytes_that_are_not_utf8_and_controls_are_shown_as_unknown_with_a_warning(self):
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": "个".encode("utf-8") + b"\xff\x01\t\n"}
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stderr, result.status),
                         (out("text.txt:1:2: warning: byte FF is not UTF-8; shown as \ufffd\n"
                              "text.txt:1:3: warning: the control character U+0001 is shown as "
                              "\ufffd, since a page cannot hold it\n"), 0))
        self.assertIn(("<p>" + ruby_of("个", "ge55") + "\ufffd\ufffd\t").encode("utf-8"),
                      result.files["page.html"])

    def test_a_long_text_keeps_its_order_and_says_the_same_however_far_its_page_gets(self):
        # Far more lines than are looked up ahead of the page, and a warning near the end.
        lines = [f"{number} 个" for number in range(1, 3001)]
        lines[2499] += "\x01"
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": ("\n".join(lines) + "\n").encode("utf-8")}
        warning = ("text.txt:2500:7: warning: the control character U+0001 is shown as \ufffd, "
                   "since a page cannot hold it\n")
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stdout, result.stderr, result.status),
                         (out("wrote page.html: 3000 lines\n"), out(warning), 0))
        page = result.files["page.html"].decode("utf-8")
        paragraphs = [line for line in page[page.index("<main>"):].split("\n")
                      if line.startswith("<p>") and "<ruby" in line]
        self.assertEqual(paragraphs, [f"<p>{number} " + ruby_of("个", "ge55") +
                                      ("\ufffd" if number == 2500 else "")
                                      for number in range(1, 3001)])
        if WINDOWS:
            return  # no limits under wine
        # Where no thread starts, the same page, looked up as it is written. (The sanitizers'
        # runtime starts the thread itself: there it is the run above again.)
        alone = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html",
                    environment=no_threads())
        self.assertEqual((alone.stdout, alone.stderr, alone.status, alone.files),
                         (result.stdout, result.stderr, 0, result.files))
        # A page that fails early: the text's warning still, and of the page only that it failed
        # (not which of its characters no font draws: U+0378 is no character).
        files["page.html"] = b"old"
        files["text.txt"] = files["text.txt"].replace("1 个\n".encode("utf-8"),
                                                      "1 个\u0378\n".encode("utf-8"), 1)
        failed = "page.html: cannot be written: File too large; left as it was\n"
        self.assertRun(kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html",
                           limits=[(resource.RLIMIT_FSIZE, 4096)]), b"", out(warning + failed),
                       1, files)
        # Past the hundred messages shown, the page's failure is still said, last.
        files["text.txt"] = "".join(f"{number} 个\x01\n"
                                    for number in range(1, 3001)).encode("utf-8")
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html",
                     limits=[(resource.RLIMIT_FSIZE, 4096)])
        self.assertEqual((result.stderr.splitlines(keepends=True)[-2:], result.status),
                         ([out("text.txt: 2900 more messages not shown\n"), out(failed)], 1))

    def test_a_long_line_is_its_parts_one_after_another(self):
        # A line far longer than what is read of it at once, and looked up in pieces; each part
        # ends where no word crosses (。): words, a character of two readings with a mark, one the
        # source lacks. The page, the list and the warning are the part's, over and over.
        part = "𠊎兜屋下个阿爸爸阿\u0301秋。"
        times = 10_000
        files = {"hakka.txt": HAKKA_SOURCE,
                 "text.txt": (part * times + "\x01\n兜\n").encode("utf-8")}
        warning = (f"text.txt:1:{len(part) * times + 1}: warning: the control character U+0001 "
                   "is shown as \ufffd, since a page cannot hold it\n")
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stdout, result.stderr, result.status),
                         (out("wrote page.html: 2 lines\n"), out(warning), 0))
        paragraph = (word_of("𠊎兜", "ngai11", "deu24") + word_of("屋下", "vug2", "ha24") +
                     ruby_of("个", "ge55") + word_of("阿爸爸", "xxx1", "xxx1", "xxx2") +
                     ruby_of("阿\u0301", "a24", "xxx1") + UNREAD.format("秋") + "。")
        page = result.files["page.html"].decode("utf-8")
        self.assertIn(f"<p class=n>共 {10 * times + 1} 個漢字，{times + 1} 個沒有讀音</p>", page)
        self.assertIn("<p>" + paragraph * times + "\ufffd\n<p class=k>阿\u0301 xxx1\n"
                      "<p>" + UNREAD.format("兜") + "\n</main>", page)
        self.assertRun(kit(files, "missing", "hakka.txt", "text.txt"),
                       out("text.txt: 2 Han characters without a reading, 10001 times in all\n"
                           "  10000  秋  U+79CB  first on line 1\n"
                           "      1  兜  U+515C  first on line 2\n"
                           "text.txt: 1 other character (punctuation, symbols, letters) without a "
                           "reading, 10000 times in all\n"
                           "  10000  。  U+3002  first on line 1\n"), out(warning), 0, files)

    def test_a_source_with_mistakes_or_cp950_options_is_refused(self):
        files = {"hakka.txt": "秋\n".encode("utf-8"), "text.txt": b"x\n"}
        self.assertRun(kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html"), b"",
                       out("hakka.txt:1:1: the line starts with 秋 (U+79CB), not with a syllable; "
                           "a syllable of printable ASCII comes first, or the line is an entry: "
                           "'秋: SYLLABLE'\nhakka.txt: 1 mistake; the source must be right before "
                           "it is used\n"), 1, files)
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "p.html", "--from", "cp950")
        self.assertEqual((result.status, result.stderr.splitlines()[0]),
                         (2, b"tarnavelo-kit ruby: a text looked up in a source is UTF-8, not "
                             b"cp950"))

    def test_a_mark_stays_with_its_character_and_a_reordering_control_is_refused(self):
        # A combining acute, a variation selector and a word with one inside; U+202E would turn
        # the rest of the line around.
        text = "个\u0301佢\U000E0100阿\ufe00爸\u202e兜\u0301\n"
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": text.encode("utf-8")}
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stderr, result.status),
                         (out("text.txt:1:8: warning: the reordering control U+202E is shown as "
                              "\ufffd, since it would turn the page's text around\n"), 0))
        self.assertIn(("<p>" + run_of(("个\u0301", "ge55"), ("佢\U000E0100", "gi11")) +
                       word_of(["阿\ufe00", "爸"], "a24", "ba24") +
                       "\ufffd" + UNREAD.format("兜\u0301") + "").encode("utf-8"),
                      result.files["page.html"])
        self.assertRun(kit(files, "missing", "hakka.txt", "text.txt"),
                       out("text.txt: 1 Han character without a reading, 1 time in all\n"
                           "      1  兜  U+515C  first on line 1\n"),
                       out("text.txt:1:8: warning: the reordering control U+202E is shown as "
                           "\ufffd, since it would turn the page's text around\n"), 0, files)

    def test_a_source_of_ones_own_goes_on_top(self):
        # Placeholders: the readings a person gives are theirs.
        mine = "阿: xxx9\n阿爸: xxx7 xxx8\n兜: xxx5\n".encode("utf-8")
        files = {"hakka.txt": HAKKA_SOURCE, "mine.txt": mine, "text.txt": "阿爸阿，兜\n".encode(),
                 "words.txt": "阿爸兜\n".encode()}
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html", "--add", "mine.txt")
        self.assertEqual((result.stderr, result.status),
                         (out("mine.txt: note: 1 character added, 1 character given its first reading, 1 word given its readings\n"), 0))
        page = result.files["page.html"].decode("utf-8")
        # After a ruby with a title, which is its character's alone, a word joiner holds what
        # closes to it.
        self.assertIn("<p>" + word_of("阿爸", "xxx7", "xxx8") + ruby_of("阿", "xxx9", "a24", "xxx1") +
                      "\u2060，" + ruby_of("兜", "xxx5") + "\n", page)
        self.assertIn("<p class=s>讀音：<bdi>hakka.txt</bdi>，加上<bdi>mine.txt</bdi></p>", page)
        self.assertIn("<footer>\n<p>資料來源：<bdi>hakka.txt</bdi>\n<p>資料來源：<bdi>mine.txt</bdi>\n",
                      page)
        self.assertRun(kit(files, "missing", "hakka.txt", "words.txt", "--add", "mine.txt"),
                       out("words.txt: every character of the 1 line has a reading\n"),
                       out("mine.txt: note: 1 character added, 1 character given its first reading, 1 word given its readings\n"), 0, files)
        broken = dict(files, **{"mine.txt": "秋\n".encode("utf-8")})
        result = kit(broken, "build", "hakka.txt", "-o", "d.dat", "--add", "mine.txt")
        self.assertEqual((result.status, result.stderr.splitlines()[-1]),
                         (1, out("mine.txt: 1 mistake; d.dat not written\n").rstrip(b"\r\n")))

    def test_the_note_says_what_a_source_of_ones_own_adds_and_gives(self):
        # Placeholders. 兜 and 兜兜 are new; 个, 阿, 𠊎 and the words 屋下, 阿爸 the source has.
        cases = [("个: xxx5\n兜: xxx6\n阿: a24\n𠊎: xxx8 ngai11\n兜兜: xxx1 xxx2\n"
                  "屋下: xxx3 xxx4\n阿爸: xxx7 xxx8\n",
                  "1 character added, 3 characters given their first reading, 1 word added, "
                  "2 words given their readings"),
                 ("兜: xxx6\n个: xxx5\n", "1 character added, 1 character given its first reading"),
                 ("阿爸: xxx7 xxx8\n", "1 word given its readings"),
                 ("part 个 xxx5 = 助\nexample 个 xxx5 = 个\n", "1 usage added"),
                 ("# nothing yet\n", "adds no character, no word and no usage")]
        for mine, note in cases:
            with self.subTest(mine):
                files = {"hakka.txt": HAKKA_SOURCE, "mine.txt": mine.encode("utf-8"),
                         "text.txt": "个\n".encode("utf-8")}
                self.assertRun(kit(files, "missing", "hakka.txt", "text.txt", "--add", "mine.txt"),
                               out("text.txt: every character of the 1 line has a reading\n"),
                               out(f"mine.txt: note: {note}\n"), 0, files)

    def test_a_second_source_says_which_usages_it_replaced_and_none_is_added_twice(self):
        # Placeholders. The second source added gives 个 xxx5 a part of speech the first gave it.
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": "个\n".encode("utf-8"),
                 "one.txt": "part 个 xxx5 = 助\n".encode("utf-8"),
                 "two.txt": "part 个 xxx5 = 副\npart 佢 gi11 = 代\n".encode("utf-8")}
        self.assertRun(kit(files, "missing", "hakka.txt", "text.txt", "--add", "one.txt",
                           "--add", "two.txt"),
                       out("text.txt: every character of the 1 line has a reading\n"),
                       out("one.txt: note: 1 usage added\n"
                           "two.txt: note: 1 usage added, 1 usage replaced\n"), 0, files)
        for command, synopsis in [
                (("ruby", "hakka.txt", "text.txt", "-o", "page.html"),
                 "ruby DICTIONARY TEXT -o PAGE [OPTION]..."),
                (("missing", "hakka.txt", "text.txt"),
                 "missing DICTIONARY TEXT [--add SOURCE]... [--doubtful]"),
                (("build", "hakka.txt", "-o", "d.dat"),
                 "build SOURCE -o FILE [--allow-duplicates] [--add SOURCE]...")]:
            with self.subTest(command[0]):
                result = kit(files, *command, "--add", "one.txt", "--add=two.txt", "--add",
                             "one.txt")
                self.assertRun(result, b"",
                               out(f"tarnavelo-kit {command[0]}: option '--add' given 'one.txt' "
                                   f"twice\nUsage: tarnavelo-kit {synopsis}\n"
                                   f"Try 'tarnavelo-kit {command[0]} --help'.\n"), 2, files)

    def test_build_keeps_the_first_reading_of_ones_own_first_over_anothers(self):
        # Placeholders. 甲 and 乙 want their syllables in opposite orders: the source's 甲 keeps
        # its first, unless the source added on top gives 乙 its first.
        files = {"s.txt": "甲: ka1 kb2\n乙: kb2 ka1\n".encode("utf-8"),
                 "own.txt": "乙: kb2\n".encode("utf-8"), "t.txt": big5("甲乙\r\n")}
        for added, shown in [((), ["ka1", "ka1"]), (("--add", "own.txt"), ["kb2", "kb2"])]:
            with self.subTest(added):
                built = kit(files, "build", "s.txt", "-o", "t.dat", *added)
                self.assertEqual(built.status, 0)
                given_up = "乙 (U+4E59)" if not added else "甲 (U+7532)"
                self.assertIn(given_up.encode("utf-8"), built.stderr)
                page = kit(dict(files, **{"t.dat": built.files["t.dat"]}), "ruby", "t.dat",
                           "t.txt", "-o", "page.html").files["page.html"].decode("utf-8")
                for character, reading in zip("甲乙", shown):
                    self.assertIn(f">{character}<rt>{reading}</ruby>", page)

    # The examples of the Ministry of Education's Hakka dictionary's transcription notes
    # (標音原則) and its romanisation (客家語拼音方案): 天光 tien24 gong24, read tien24-11 gong24;
    # 客家人 hag2 ga24 ngin11.
    def test_tone_marks_and_sandhi_in_the_accent_the_source_names(self):
        source = "accent = sixian\n天光: tien24 gong24\n客家人: hag2 ga24 ngin11\n"
        files = {"s.txt": source.encode("utf-8"), "text.txt": "天光客家人\n".encode("utf-8")}
        # Marked, a changed tone shows the spoken tone's mark; its citation is in its title and
        # its paragraph's key, as the Ministry writes it.
        marked = ('<span><ruby tabindex=0 title=tien24-11>天<rt>tien\u02C7</rt>光'
                  '<rt>gong\u02CA</ruby></span>' +
                  word_of("客家人", "hag\u02CB", "ga\u02CA", "ngin\u02C7") +
                  "\n<p class=k>天 tien24-11\n")
        cases = [((), word_of("天光", "tien24", "gong24") +
                  word_of("客家人", "hag2", "ga24", "ngin11") + "\n"),
                 (("--sandhi",), word_of("天光", "tien24-11", "gong24") +
                  word_of("客家人", "hag2", "ga24", "ngin11") + "\n"),
                 (("--marks", "--sandhi"), marked)]
        for options, paragraph in cases:
            with self.subTest(options):
                result = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", *options)
                self.assertEqual((result.stderr, result.status), (b"", 0))
                self.assertIn(("<main>\n<p>" + paragraph + "</main>").encode("utf-8"),
                              result.files["page.html"])
        bare = dict(files, **{"s.txt": source.replace("accent = sixian\n", "").encode("utf-8")})
        result = kit(bare, "ruby", "s.txt", "text.txt", "-o", "page.html", "--marks")
        self.assertEqual((result.status, result.stderr.splitlines()[0]),
                         (2, b"tarnavelo-kit ruby: tone marks and sandhi need the readings' accent: "
                             b"give --accent NAME, or a source that names it (accent = NAME)"))
        result = kit(bare, "ruby", "s.txt", "text.txt", "-o", "page.html", "--marks", "--accent",
                     "\u56db\u7e23")
        self.assertEqual(result.status, 0)
        # The source's own accent, given again, is no mistake; another is, and no page is written.
        self.assertEqual(kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--marks",
                             "--accent", "\u56db\u7e23").status, 0)
        self.assertRun(kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--marks",
                           "--accent", "hailu"), b"",
                       out("tarnavelo-kit ruby: option '--accent hailu' names another accent "
                           "than the source's own (sixian); give its own, or none\n"
                           "Usage: tarnavelo-kit ruby DICTIONARY TEXT -o PAGE [OPTION]...\n"
                           "Try 'tarnavelo-kit ruby --help'.\n"), 2, files)
        # A table of one's own (its marks placeholders), ^ and + standing for the marks a
        # keyboard lacks; a mistake in it is named.
        table = dict(bare, **{"marks.txt": b"# tone mark\n24 +\n11 ^\n"})
        result = kit(table, "ruby", "s.txt", "text.txt", "-o", "page.html", "--accent", "sixian",
                     "--mark-table", "marks.txt")
        self.assertIn(word_of("天光", "tien\u207A", "gong\u207A").encode("utf-8"),
                      result.files["page.html"])
        # Its mistakes (the unit tests have each), all named; no page is written.
        table["marks.txt"] = b"24 + x\n24 \xff\n11 \xe2\x80\xae+\n11 ^\n11 +\n"
        self.assertRun(kit(table, "ruby", "s.txt", "text.txt", "-o", "page.html", "--accent",
                           "sixian", "--mark-table", "marks.txt"), b"",
                       out("marks.txt:1:6: a line of the mark table is a tone's digits, then its "
                           "mark (or nothing): '33 \u207A'\n"
                           "marks.txt:2:4: byte FF is not UTF-8; save the mark table as UTF-8\n"
                           "marks.txt:3:4: the reordering control U+202E cannot stand in a mark "
                           "table: a mark is text that the page shows\n"
                           "marks.txt:5:1: the tone 11 is given twice (also on line 4)\n"
                           "marks.txt: 4 mistakes; page.html not written\n"), 1, table)

    @unittest.skipIf(WINDOWS, "not under wine: the Windows kit cannot tell which fonts draw what")
    def test_a_character_no_font_of_the_page_draws_is_warned_of(self):
        # U+10FFFD is a private-use code point that no font draws.
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": "个\U0010fffd\n".encode("utf-8")}
        result = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stderr, result.status),
                         (out("text.txt: warning: 1 character that no font the page names draws, "
                              "shown as boxes: \U0010fffd (U+10FFFD); install fonts-noto-cjk, "
                              "fonts-cns11643-kai, fonts-hanazono or fonts-babelstone-han\n"), 0))
        # The fonts are read beside the lookup; where no thread starts, when they are asked of.
        alone = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html",
                    environment=no_threads())
        self.assertEqual((alone.stderr, alone.status, alone.files),
                         (result.stderr, 0, result.files))

    @unittest.skipIf(WINDOWS, "not under wine: the Windows kit reads no fonts")
    def test_fonts_that_cannot_be_read_are_a_warning_and_the_page_is_written(self):
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": "个\U0010fffd\n".encode("utf-8")}
        whole = kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html")
        crashed = {"LD_PRELOAD": os.environ["TARNAVELO_FONTCONFIG_CRASH"],
                   "ASAN_OPTIONS": "verify_asan_link_order=0"}
        self.assertRun(kit(files, "ruby", "hakka.txt", "text.txt", "-o", "page.html",
                           environment=crashed), whole.stdout,
                       out("tarnavelo-kit: warning: could not read the fonts: fontconfig crashed "
                           "(Segmentation fault); the page is written without knowing which "
                           "characters they draw\n"), 0, whole.files)

    def test_missing_looks_up_as_ruby_does(self):
        files = {"hakka.txt": HAKKA_SOURCE, "text.txt": "𠊎兜，兜𠊎\nHakka 兜\n".encode("utf-8")}
        self.assertRun(kit(files, "missing", "hakka.txt", "text.txt"),
                       out("text.txt: 1 Han character without a reading, 2 times in all\n"
                           "      2  兜  U+515C  first on line 1\n"
                           "text.txt: 1 other character (punctuation, symbols, letters) without "
                           "a reading, 1 time in all\n"
                           "      1  ，  U+FF0C  first on line 1\n"), b"", 0, files)


class Doubtful(KitCase):
    """The readings chosen from several by their order or surroundings, marked and listed."""

    # Placeholders. 甲 before 丁 is kb2 in the word 丙甲丁, which weighs it so outside words; 乙
    # and the 甲 after a word keep the first of their readings.
    SOURCE = "甲: ka1 kb2\n乙: kc3 kd4\n丁: ke5\n丙甲丁: kf6 kb2 ke5\n".encode("utf-8")
    TEXT = "甲\u0301丁，乙\n丙甲丁甲\n".encode("utf-8")

    def test_the_page_marks_them_and_counts_them_and_is_the_same_page_without(self):
        files = {"s.txt": self.SOURCE, "text.txt": self.TEXT, "own.txt": "乙: kd4\n".encode()}
        plain = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html")
        self.assertEqual((plain.stderr, plain.status), (b"", 0))
        plain = plain.files["page.html"].decode("utf-8")
        count = "<p class=n>共 7 個漢字，0 個沒有讀音</p>"
        expected = plain
        for before, after, times in [
                ("</style>", "ruby.doubt rt { color: #b33; font-style: italic; border-bottom: 1px "
                             "dashed #b33; }\n</style>", 1),
                (count + " " * (128 - len(count.encode("utf-8"))),
                 "<p class=n>共 7 個漢字，0 個沒有讀音；3 個讀音是從幾個讀音中依順序或上下文選出的，"
                 "已標出，請先核對</p>", 1),
                ('<ruby tabindex=0 title=ka1>甲\u0301<rt>kb2</ruby>',
                 '<ruby class=doubt tabindex=0 title=ka1>甲\u0301<rt>kb2</ruby>', 1),
                ('<ruby tabindex=0 title=kd4>乙<rt>kc3</ruby>',
                 '<ruby class=doubt tabindex=0 title=kd4>乙<rt>kc3</ruby>', 1),
                ('<ruby tabindex=0 title=kb2>甲<rt>ka1</ruby>',
                 '<ruby class=doubt tabindex=0 title=kb2>甲<rt>ka1</ruby>', 1),
                ("</footer>", "<p>斜體、下有虛線的讀音，是從幾個讀音中依順序或上下文選出的，不是由詞定的："
                              "請先核對。\n</footer>", 1)]:
            self.assertEqual(expected.count(before), times, before)
            expected = expected.replace(before, after)
        # The count keeps the room the numbers may take.
        counted = expected[expected.index("<p class=n>"):expected.index("\n<main>")]
        expected = expected.replace(counted, counted + " " * (256 - len(counted.encode("utf-8"))))
        self.assertRun(kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--doubtful"),
                       out("wrote page.html: 2 lines\n"), b"", 0,
                       left_behind(files, {"page.html": expected.encode("utf-8")}))
        # A reading of one's own is not doubtful.
        result = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--doubtful", "--add",
                     "own.txt")
        self.assertEqual(result.stderr, out("own.txt: note: 1 character given its first reading\n"))
        page = result.files["page.html"].decode("utf-8")
        self.assertIn("；2 個讀音是從幾個讀音中", page)
        self.assertIn('<ruby tabindex=0 title=kc3>乙<rt>kd4</ruby>', page)

    def test_missing_lists_each_place_with_its_line_and_column(self):
        files = {"s.txt": self.SOURCE, "text.txt": self.TEXT, "own.txt": "乙: kd4\n".encode()}
        listed = ("text.txt: 1 other character (punctuation, symbols, letters) without a reading, "
                  "1 time in all\n"
                  "      1  ，  U+FF0C  first on line 1\n")
        self.assertRun(kit(files, "missing", "s.txt", "text.txt", "--doubtful"),
                       out(listed + "text.txt: 3 readings chosen from several by their order or "
                           "surroundings, to check:\n"
                           "text.txt:1:1: 甲 kb2, by its surroundings, of ka1 kb2\n"
                           "text.txt:1:5: 乙 kc3, the first of kc3 kd4\n"
                           "text.txt:2:4: 甲 ka1, the first of ka1 kb2\n"), b"", 0, files)
        self.assertRun(kit(files, "missing", "s.txt", "text.txt", "--doubtful", "--add", "own.txt"),
                       out(listed + "text.txt: 2 readings chosen from several by their order or "
                           "surroundings, to check:\n"
                           "text.txt:1:1: 甲 kb2, by its surroundings, of ka1 kb2\n"
                           "text.txt:2:4: 甲 ka1, the first of ka1 kb2\n"),
                       out("own.txt: note: 1 character given its first reading\n"), 0, files)
        # In the program's text, a cell is two bytes.
        dictionary = kit(files, "build", "s.txt", "-o", "t.dat").files["t.dat"]
        program = {"t.dat": dictionary, "t.txt": big5("丁甲乙\r\n")}
        self.assertRun(kit(program, "missing", "t.dat", "t.txt", "--doubtful"),
                       out("t.txt: every character of the 1 line tarnavelo reads has a reading\n"
                           "t.txt: 2 readings chosen from several by their order or "
                           "surroundings, to check:\n"
                           "t.txt:1:3: 甲 ka1, the first of ka1 kb2\n"
                           "t.txt:1:5: 乙 kc3, the first of kc3 kd4\n"), b"", 0, program)
        # A place's column counts the characters of the file, a reading written in it too.
        notated = {"s.txt": "甲: ka1 kb2\n乙: kc3\n丙: kd4 ke5\n丁: kf1\n甲乙: kb2 kc3\n"
                            "丙丁: ke5 kf1\n".encode("utf-8"),
                   "c.txt": "甲《ka1》乙《ka1 kb2》丙\n乙《kc3》丙\n｜甲乙《ka1 kc3》丙\n".encode("utf-8")}
        self.assertRun(kit(notated, "missing", "s.txt", "c.txt", "--doubtful"),
                       out("c.txt: 2 other characters (punctuation, symbols, letters) without a "
                           "reading, 2 times in all\n"
                           "      1  《  U+300A  first on line 1\n"
                           "      1  》  U+300B  first on line 1\n"
                           "c.txt: 3 readings chosen from several by their order or "
                           "surroundings, to check:\n"
                           "c.txt:1:17: 丙 kd4, the first of kd4 ke5\n"
                           "c.txt:2:7: 丙 kd4, the first of kd4 ke5\n"
                           "c.txt:3:13: 丙 kd4, the first of kd4 ke5\n"),
                       out("c.txt:1:8: warning: the reading 《ka1 kb2》 has 2 syllables for 1 "
                           "character; left as written\n"), 0, notated)


# Placeholder readings, and a text that writes its own: a character's, a ｜ run's, a book's
# title between 《》, and a notation whose syllables do not fit.
NOTATION_SOURCE = "甲: ka1 kb2\n乙: kc3\n丙: kd4\n甲乙: ka1 kc3\n".encode("utf-8")
NOTATED_TEXT = ("甲乙丙\n甲乙《ke5》丙\n｜乙丙《kx1 ky2》甲\n丁《kz9》，《書名》\n"
                "甲《ka1 kb2》\n").encode("utf-8")
NOTATION_UNFIT = ("text.txt:5:2: warning: the reading 《ka1 kb2》 has 2 syllables for 1 "
                  "character; left as written\n")


CHINESE = ('<body>\n'
           '<h1>第三課\u3000食飯</h1>\n'
           '<p class=s>讀音：某書局《練習辭典》，加上<bdi>mine.txt</bdi>（四縣腔）；'
           '下方：<bdi>also.txt</bdi>（海陸腔）</p>\n'
           '<p class=n>共 5 個漢字，1 個沒有讀音</p>' + " " * 78 + '\n'
           '<main>\n'
           '<p><span><ruby class=b><ruby tabindex=0 title=ka24-11>甲<rt>kaˇ</ruby>'
           '<rt>kdˋ</ruby><ruby class=b><ruby>乙<rt>kcˊ</ruby><rt>ke</ruby></span>'
           '<ruby class=b><ruby>丙<rt>kfˋ</ruby><rt>kgˊ</rt>，</ruby>'
           '<ruby class=b><ruby tabindex=0 title=kbˇ>甲<rt>kaˊ</ruby><rt>kdˋ</rt>。</ruby>\n'
           '<p class=k>甲 ka24-11 · 甲 kbˇ\n'
           '<p><span class=u title="沒有讀音">丁</span>\n'
           '</main>\n'
           '<div class=l>\n'
           '<p>字上方是四縣腔讀音，下方是海陸腔讀音。\n'
           '<p>四縣腔聲調：ˊ 24、ˇ 11、ˋ 31、55 不標、ˋ 2、5 不標、ˆ 53\n'
           '<p>海陸腔聲調：ˋ 53、55 不標、ˊ 24、ˇ 11、⁺ 33、5 不標、ˋ 2\n'
           '<p>變調：詞裡聲調會變的字只標照讀的聲調；本調用數字寫成「本調-變調」，在'
           '字的提示和段落下的小字裡，下方讀音的本調在讀音的提示裡。\n'
           '</div>\n'
           '<footer>\n'
           '<p>資料來源：某書局《練習辭典》，授權：CC BY 4.0\n'
           '<p>資料來源：<bdi>mine.txt</bdi>\n'
           '<p>資料來源：<bdi>also.txt</bdi>\n'
           '<p>藍色的字另有讀音或本調：游標移到字上或按 Tab 鍵可看，段落下的小字也列'
           '出。\n'
           '<p>上有紅色點線的漢字，字典裡沒有讀音。\n'
           '</footer>\n'
           '</body>\n'
           '</html>\n')
ENGLISH = ('<body>\n'
           '<h1>第三課\u3000食飯</h1>\n'
           '<p class=s lang=en>Hakka readings of 某書局《練習辭典》, with <bdi>mine.t'
           'xt</bdi> on top, Sixian (四縣); below, of <bdi>also.txt</bdi>, Hailu (海'
           '陸)</p>\n'
           '<p class=n lang=en>1 of the 5 Han characters without a reading</p>' + " " * 62 + '\n'
           '<main>\n'
           '<p><span><ruby class=b><ruby tabindex=0 title=ka24-11>甲<rt>kaˇ</ruby>'
           '<rt>kdˋ</ruby><ruby class=b><ruby>乙<rt>kcˊ</ruby><rt>ke</ruby></span>'
           '<ruby class=b><ruby>丙<rt>kfˋ</ruby><rt>kgˊ</rt>，</ruby>'
           '<ruby class=b><ruby tabindex=0 title=kbˇ>甲<rt>kaˊ</ruby><rt>kdˋ</rt>。</ruby>\n'
           '<p class=k>甲 ka24-11 · 甲 kbˇ\n'
           '<p><span class=u title="no reading in the dictionary">丁</span>\n'
           '</main>\n'
           '<div class=l lang=en>\n'
           '<p>Above the characters, the readings of Sixian (四縣); below them, of Ha'
           'ilu (海陸).\n'
           '<p>Sixian (四縣) tones: ˊ 24, ˇ 11, ˋ 31, 55 no mark, ˋ 2, 5 no mark, ˆ 5'
           '3\n'
           '<p>Hailu (海陸) tones: ˋ 53, 55 no mark, ˊ 24, ˇ 11, ⁺ 33, 5 no mark, ˋ 2'
           '\n'
           '<p>Tone sandhi: in a word, a syllable whose tone changes bears the mark of '
           'the tone it is read in; its citation tone, in digits (citation-spoken), is '
           "in its title and in the small type after its paragraph, and that of a "
           "reading below in the reading's title.\n"
           '</div>\n'
           '<footer lang=en>\n'
           '<p>Source: 某書局《練習辭典》, licence: CC BY 4.0\n'
           '<p>Source: <bdi>mine.txt</bdi>\n'
           '<p>Source: <bdi>also.txt</bdi>\n'
           '<p>A character in blue has other readings or a citation tone: hover over '
           'it or focus it (Tab) to see them; they follow its paragraph in small type'
           ' too.\n'
           '<p>A red dotted line over a Han character marks one the dictionary has no'
           ' reading for.\n'
           '</footer>\n'
           '</body>\n'
           '</html>\n')


class Handout(KitCase):
    """A page a teacher hands out: her title, its own words in Chinese or English, each source
    named by its origin and licence (or its file's name), a legend of the accents and their
    marks, and a footer that explains only what the page shows."""

    # Placeholders, and a made-up origin and licence.
    FILES = {"s.txt": "accent = sixian\nsource = 某書局《練習辭典》\nlicence = CC BY 4.0\n"
                      "甲: ka24 kb11\n乙: kc24\n甲乙: ka24 kc24\n".encode("utf-8"),
             "also.txt": "accent = hailu\n甲: kd53\n乙: ke55\n丙: kg24\n".encode("utf-8"),
             "mine.txt": "丙: kf31\n".encode("utf-8"),
             "text.txt": "甲乙丙，甲。\n丁\n".encode("utf-8")}
    OPTIONS = ("--title", "第三課\u3000食飯", "--marks", "--sandhi", "--also", "also.txt", "--add",
               "mine.txt")

    def page(self, *options):
        result = kit(self.FILES, "ruby", "s.txt", "text.txt", "-o", "page.html", *options)
        self.assertEqual((result.stdout, result.status), (out("wrote page.html: 2 lines\n"), 0))
        return result.files["page.html"].decode("utf-8")

    def test_a_page_of_every_label_in_chinese_and_in_english(self):
        for language, key, body in [((), "本調、其他讀音：", CHINESE), (("--lang", "en"),
                                    "Citation tones, other readings: ", ENGLISH)]:
            with self.subTest(language):
                page = self.page(*self.OPTIONS, *language)
                self.assertIn("<title>第三課\u3000食飯</title>\n", page)
                self.assertIn('.k::before { content: "' + key + '"; }\n', page)
                self.assertEqual(page[page.index("<body>"):], body)

    def test_a_reading_below_gives_its_citation_tone_in_its_title(self):
        # Placeholders: Hailu's 24 before any tone is read 33, written with its mark.
        files = dict(self.FILES, **{"also.txt": "accent = hailu\n甲乙: kd24 ke55\n".encode("utf-8"),
                                    "text.txt": "甲乙\n".encode("utf-8")})
        page = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--marks", "--sandhi",
                   "--also", "also.txt").files["page.html"].decode("utf-8")
        self.assertIn("<p><span><ruby class=b><ruby tabindex=0 title=ka24-11>甲<rt>ka\u02C7</ruby>"
                      "<rt title=kd24-33>kd\u207A</ruby><ruby class=b><ruby>乙<rt>kc\u02CA</ruby>"
                      "<rt>ke</ruby></span>\n<p class=k>甲 ka24-11\n</main>", page)
        self.assertIn("<p>變調：詞裡聲調會變的字只標照讀的聲調；本調用數字寫成「本調-變調」，在字的提示"
                      "和段落下的小字裡，下方讀音的本調在讀音的提示裡。\n", page)

    def test_only_what_the_page_shows_is_explained(self):
        files = dict(self.FILES, **{"text.txt": "甲乙\n".encode("utf-8")})
        result = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html")
        page = result.files["page.html"].decode("utf-8")
        self.assertIn("<title>\u2068text.txt\u2069\u3000客家話讀音</title>", page)
        self.assertEqual(page[page.index("<h1>"):],
                         "<h1><bdi>text.txt</bdi></h1>\n"
                         "<p class=s>讀音：某書局《練習辭典》（四縣腔）</p>\n"
                         "<p class=n>共 2 個漢字，0 個沒有讀音</p>" + " " * 78 + "\n"
                         "<main>\n<p>" + word_of("甲乙", "ka24", "kc24") + "\n</main>\n"
                         "<footer>\n<p>資料來源：某書局《練習辭典》，授權：CC BY 4.0\n</footer>\n"
                         "</body>\n</html>\n")
        # A title is text, escaped, a control in it shown as unknown (under wine, no control
        # goes through the command line).
        control = "" if WINDOWS else "\x1b"
        page = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--title",
                   "第1課 <a&b>" + control).files["page.html"].decode("utf-8")
        shown = "第1課 &lt;a&amp;b&gt;" + ("\ufffd" if control else "")
        self.assertIn(f"<title>{shown}</title>", page)
        self.assertIn(f"<h1>{shown}</h1>", page)
        # Two accents of one dictionary are named once.
        files = dict(files, **{"also.txt": files["s.txt"].replace(b"sixian", b"hailu")})
        page = kit(files, "ruby", "s.txt", "text.txt", "-o", "page.html", "--also",
                   "also.txt").files["page.html"].decode("utf-8")
        self.assertIn("<div class=l>\n<p>字上方是四縣腔讀音，下方是海陸腔讀音。\n</div>\n<footer>\n"
                      "<p>資料來源：某書局《練習辭典》，授權：CC BY 4.0\n</footer>", page)


class ReadingsInTheText(KitCase):
    def test_the_page_shows_the_readings_written_and_never_the_notation(self):
        # 甲乙 is no word where 乙 has a reading of its own; 乙丙 after ｜ is one.
        files = {"notation.txt": NOTATION_SOURCE, "text.txt": NOTATED_TEXT}
        self.assertRun(kit(files, "ruby", "notation.txt", "text.txt", "-o", "page.html"),
                       out("wrote page.html: 5 lines\n"), out(NOTATION_UNFIT), 0,
                       left_behind(files, {"page.html": read(os.path.join(GOLDEN,
                                                                          "notation.html"))}))
        # A character given a reading has one; the book's title is text.
        self.assertRun(kit(files, "missing", "notation.txt", "text.txt"),
                       out("text.txt: 2 Han characters without a reading, 2 times in all\n"
                           "      1  書  U+66F8  first on line 4\n"
                           "      1  名  U+540D  first on line 4\n"
                           "text.txt: 3 other characters (punctuation, symbols, letters) without "
                           "a reading, 5 times in all\n"
                           "      2  《  U+300A  first on line 4\n"
                           "      2  》  U+300B  first on line 4\n"
                           "      1  ，  U+FF0C  first on line 4\n"), out(NOTATION_UNFIT), 0,
                       files)

    def test_a_second_source_below_gives_its_own_reading(self):
        files = {"notation.txt": NOTATION_SOURCE, "also.txt": "乙: kq7\n".encode("utf-8"),
                 "text.txt": "乙《ke5》\n".encode("utf-8")}
        result = kit(files, "ruby", "notation.txt", "text.txt", "--also", "also.txt", "-o",
                     "page.html")
        self.assertEqual((result.stderr, result.status), (b"", 0))
        self.assertIn('<p><ruby class=b><ruby tabindex=0 title=kc3>乙<rt>ke5</ruby>'
                      '<rt>kq7</ruby>', result.files["page.html"].decode("utf-8"))

    def test_text_and_the_programs_road_drop_the_notation(self):
        files = {"text.txt": NOTATED_TEXT}
        stripped = big5("甲乙丙\r\n甲乙丙\r\n乙丙甲\r\n丁，《書名》\r\n甲《ｋａ１  ｋｂ２》\r\n")
        self.assertRun(kit(files, "text", "text.txt", "-o", "t-input.txt"),
                       out("wrote t-input.txt: 5 lines, 3 readings written in the text left "
                           "out\n"), out(NOTATION_UNFIT), 0,
                       left_behind(files, {"t-input.txt": stripped}))
        # The sample's page, from its text with readings written in it.
        text = sample("text.txt").decode("utf-8").replace("客家人", "｜客家《ka1 kb2》人《kc3》", 1)
        files = {"t-grid1.dat": sample("t-grid1.dat"), "text.txt": text.encode("utf-8")}
        golden = read(os.path.join(GOLDEN, "sample.html")).replace(b"t-input.txt", b"text.txt")
        self.assertRun(kit(files, "ruby", "t-grid1.dat", "text.txt", "--from", "utf-8", "-o",
                           "page.html"),
                       out("wrote page.html: 5 lines\n"),
                       out("text.txt: note: 2 readings written in the text left out: tarnavelo's "
                           "dictionary gives a character its readings wherever it stands\n"), 0,
                       left_behind(files, {"page.html": golden}))

    def test_each_notation_that_does_not_fit_is_said_where_it_starts(self):
        text = "｜甲\n乙《kc3\n 《ka1》\n｜乙丙《ka1》\n甲，《ka1》\n".encode("utf-8")
        files = {"notation.txt": NOTATION_SOURCE, "text.txt": text}
        said = out("text.txt:1:1: warning: ｜ marks characters that no reading 《…》 follows; "
                   "left as written\n"
                   "text.txt:2:2: warning: the reading 《kc3 is not closed with 》; left as "
                   "written\n"
                   "text.txt:3:2: warning: the reading 《ka1》 follows no character to give it "
                   "to; left as written\n"
                   "text.txt:4:1: warning: the reading 《ka1》 has 1 syllable for 2 characters; "
                   "left as written\n"
                   "text.txt:5:3: warning: the reading 《ka1》 is written for ， (U+FF0C), which "
                   "takes no reading; left as written\n")
        result = kit(files, "ruby", "notation.txt", "text.txt", "-o", "page.html")
        self.assertEqual((result.stderr, result.status), (said, 0))
        self.assertIn("<p>｜" + run_of(("乙", "kc3"), ("丙", "kd4")) + "《ka1》",
                      result.files["page.html"].decode("utf-8"))
        self.assertRun(kit(files, "text", "text.txt", "-o", "t-input.txt"),
                       out("wrote t-input.txt: 5 lines\n"), said, 0,
                       left_behind(files, {"t-input.txt": big5(
                           "｜甲\r\n乙《ｋｃ３\r\n  《ｋａ１》\r\n｜乙丙《ｋａ１》\r\n"
                           "甲，《ｋａ１》\r\n")}))


OPENDOCUMENT_NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def opendocument(content, stored=False, also=None):
    """An OpenDocument file whose content.xml is `content` (text or bytes), and the part `also`
    (a name and its content) after it."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "t.ods")
        with zipfile.ZipFile(path, "w") as archive, warnings.catch_warnings():
            warnings.simplefilter("ignore")  # a name given twice, which a test may want
            archive.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument."
                             "spreadsheet")
            archive.writestr("content.xml", content,
                             compress_type=zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED)
            if also:
                archive.writestr(*also)
        return read(path)


def sheet_content(table_xml, namespaces=OPENDOCUMENT_NAMESPACES, between="", extra_xml=""):
    """content.xml of a spreadsheet whose sheets are the given XML; `between` goes between its
    elements, as a program that indents its XML writes it."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content ' + namespaces +
            '>' + between + '<office:body>' + between + '<office:spreadsheet>' + between +
            table_xml + extra_xml + between + '</office:spreadsheet>' + between +
            '</office:body>' + between + '</office:document-content>')


def spreadsheet(rows, extra_xml=""):
    """An OpenDocument spreadsheet of the rows (lists of cells), written as a spreadsheet program
    writes one: a cell's lines as paragraphs, runs of blanks as text:s, empty cells and rows
    repeated, and a sheet that runs on with empty rows after the table."""
    def cell(text):
        if text == "":
            return '<table:table-cell/>'
        paragraphs = []
        for line in text.split("\n"):
            escaped = xml.sax.saxutils.escape(line).replace("  ", ' <text:s text:c="1"/>')
            paragraphs.append(f"<text:p>{escaped}</text:p>")
        return ('<table:table-cell office:value-type="string">'
                '<office:annotation><text:p>a comment, not the cell</text:p></office:annotation>'
                + "".join(paragraphs) + "</table:table-cell>")
    body = "".join("<table:table-row>" + "".join(cell(c) for c in row) +
                   '<table:table-cell table:number-columns-repeated="16000"/></table:table-row>'
                   for row in rows)
    return opendocument(sheet_content(
        '<table:table table:name="Sheet1">' + body +
        '<table:table-row table:number-rows-repeated="1048000">'
        '<table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
        '</table:table>', extra_xml=extra_xml))


class Import(KitCase):
    # A table of the Ministry's columns, with readings checked there (Sixian) or placeholders.
    TABLE = ("\ufeff系統編號,詞目,四縣腔音讀,釋義\n"
             "1,𠊎,ngai11,\"I, me\nand more\"\n"
             "2,阿爸,a24 ba24,\"father, \"\"papa\"\"\"\n"
             "3,阿,xxx1,placeholder\n"
             "4,阿,a24,\n"
             "5,屋下,vug2 ha24,\n"
             "6,个,ge55,\n"
             "7,佢,,no reading\n"
             "8,\"一日，一暗\",xxx1 xxx2 xxx3 xxx4，xxx5,a proverb\n"
             "9,阿姆,a24 me24a,\n"
             "10,屋,xxx1 xxx2,\n"
             "11,𠊎兜,ngai11 deu24,\n"
             "12,阿爸,a24 ba24,the same word again\n")
    SOURCE = ("# Made by tarnavelo-kit import from table.csv: the characters from column 詞目, "
              "the readings from column 四縣腔音讀.\n"
              "# Each character's readings, the commonest first; then the words.\n"
              "𠊎: ngai11\n阿: a24 xxx1\n爸: ba24\n屋: vug2\n下: ha24\n个: ge55\n兜: deu24\n"
              "阿爸: a24 ba24\n屋下: vug2 ha24\n𠊎兜: ngai11 deu24\naccent = sixian\n"
              "source = table.csv\n")
    # The meaning of row 2 takes two lines: the notes name the file's line and the row.
    NOTES = ("table.csv:9: note: 1 row skipped, the first here (row 8): no headword or no "
             "reading\n"
             "table.csv:10: note: 1 row skipped, the first here (row 9): the headword holds a "
             "character that is not Han (letters, digits, or punctuation that the reading does "
             "not match)\n"
             "table.csv:11: note: 1 row skipped, the first here (row 10): a syllable that is not "
             "letters followed by tone digits, or is longer than 8 bytes\n"
             "table.csv:12: note: 1 row skipped, the first here (row 11): the headword's "
             "characters and the reading's syllables do not pair one to one\n")

    def test_a_csv_table_gives_characters_commonest_reading_first_and_words(self):
        files = {"table.csv": self.TABLE.encode("utf-8")}
        result = kit(files, "import", "table.csv", "-o", "hakka.txt", "--characters", "詞目",
                     "--readings", "四縣腔音讀")
        self.assertRun(result, out("wrote hakka.txt: 7 distinct characters, 3 words from 12 rows; "
                                   "4 skipped\n"), out(self.NOTES), 0,
                       left_behind(files, {"hakka.txt": self.SOURCE.encode("utf-8")}))

    def test_an_opendocument_spreadsheet_imports_as_its_csv_does(self):
        import csv
        import io
        rows = list(csv.reader(io.StringIO(self.TABLE.lstrip("\ufeff"))))
        files = {"table.ods": spreadsheet(rows, '<table:table table:name="Sheet2"><table:table-row>'
                                          '<table:table-cell><text:p>阿</text:p>'
                                          '</table:table-cell></table:table-row></table:table>')}
        result = kit(files, "import", "table.ods", "-o", "hakka.txt", "--characters", "詞目",
                     "--readings", "四縣腔音讀")
        # The notes name the sheet's rows, which are its lines.
        notes = self.NOTES
        for line in (9, 10, 11, 12):
            notes = notes.replace(f"table.csv:{line}: note: 1 row skipped, the first here (row "
                                  f"{line - 1})", f"table.ods:{line - 1}: note: 1 row skipped, "
                                  "the first here")
        self.assertRun(result, out("wrote hakka.txt: 7 distinct characters, 3 words from 12 "
                                   "rows; 4 skipped\n"), out(notes), 0,
                       left_behind(files, {"hakka.txt": self.SOURCE.replace(
                           "table.csv", "table.ods").encode("utf-8")}))

    def test_a_damaged_spreadsheet_is_a_mistake(self):
        good = spreadsheet([["詞目", "音讀"], ["个", "ge55"]])
        rows = ('<table:table><table:table-row><table:table-cell><text:p>个</text:p>'
                '</table:table-cell><table:table-cell><text:p>ge55</text:p></table:table-cell>'
                '</table:table-row>\n<table:table-row><table:table-cell><text:p>阿</text:p>'
                '</table:table-cell><table:table-cell><text:p>a24</text:p></table:table-cell>'
                '</table:table-row>\n')
        whole = sheet_content(rows + '</table:table>')
        stored = opendocument(whole, stored=True)
        changed = stored.replace(b"a24", b"a25")  # the directory's CRC-32 is the old bytes'
        deflated = opendocument(whole * 4)  # long enough that a byte inside is the data's
        flipped = deflated[:200] + bytes([deflated[200] ^ 0x10]) + deflated[201:]
        nested = rows.replace("<text:p>a24</text:p>", "<table:table><table:table-row>"
                              "<table:table-cell/></table:table-row></table:table>")
        mismatched = rows.replace("<text:p>a24</text:p></table:table-cell>", "<text:p>a24")
        twice = opendocument(whole, also=("content.xml", whole.replace("a24", "a25")))
        dtd = whole.replace("?>\n", '?>\n<!DOCTYPE office:document-content SYSTEM "x.dtd">\n', 1)
        cases = [("not a zip", b"a,b\n", "is not an OpenDocument file (no zip directory: not a "
                  "zip file, or cut short)"),
                 ("cut short", good[:len(good) // 2], "is not an OpenDocument file (no zip "
                  "directory: not a zip file, or cut short)"),
                 ("damaged", good[:60] + b"\xff" * 40 + good[100:], "is damaged: its zip "
                  "directory or a part does not hold together"),
                 ("a changed byte", changed, "is damaged: its part content.xml is not what its "
                  "zip directory says (its bytes, size or CRC-32 differ)"),
                 ("a flipped bit", flipped, "is damaged: its part content.xml is not what its zip "
                  "directory says (its bytes, size or CRC-32 differ)"),
                 ("cut at a row", opendocument(whole[:whole.index("\n<table:table-row>", 100)]),
                  "is damaged: its content.xml is not well-formed XML at line 2: the document "
                  "ends with <table:table> still open"),
                 ("a table in a cell", opendocument(sheet_content(nested + '</table:table>')),
                  "cannot be read: line 3 of its content.xml holds a table inside a cell, which "
                  "the kit does not read"),
                 ("a mismatched end tag", opendocument(sheet_content(mismatched + '</table:table>')),
                  "is damaged: its content.xml is not well-formed XML at line 3: the end tag "
                  "</table:table-row> where <text:p> is open"),
                 ("a document type", opendocument(dtd), "cannot be read: line 2 of its "
                  "content.xml holds a document type declaration (<!DOCTYPE ...>), which the kit "
                  "does not read"),
                 ("no sheet", opendocument(sheet_content("")), "is not a spreadsheet: it holds "
                  "no sheet"),
                 ("two parts of one name", twice, "is damaged: its zip directory or a part does "
                  "not hold together")]
        for name, data, stderr in cases:
            with self.subTest(name):
                files = {"t.ods": data}
                self.assertRun(kit(files, "import", "t.ods", "-o", "s.txt", "--characters", "1",
                                   "--readings", "2"), b"", out(f"t.ods: {stderr}\n"), 1, files)

    def test_a_sheet_that_claims_more_than_its_budget_is_refused_at_once(self):
        # A few hundred bytes that claim 10^18 cells, and a cell of 3 billion spaces: refused
        # before any of it is made (the run would otherwise take gigabytes and minutes).
        cell_bomb = ('<table:table><table:table-row table:number-rows-repeated="1000000000">'
                     '<table:table-cell table:number-columns-repeated="1000000000"><text:p>x'
                     '</text:p></table:table-cell></table:table-row></table:table>')
        space_bomb = ('<table:table><table:table-row><table:table-cell><text:p>' +
                      '<text:s text:c="16384"/>' * 200000 +
                      '</text:p></table:table-cell></table:table-row></table:table>')
        cases = [("cells", cell_bomb, "its sheet would hold more than 10000000 cells (a row of "
                  "1000000000 cells, repeated 1000000000 times)"),
                 ("spaces", space_bomb, "a cell of its sheet would hold more than 1048576 bytes "
                  "of text (spaces repeated 16384 times)")]
        for name, table, stderr in cases:
            with self.subTest(name):
                files = {"t.ods": opendocument(sheet_content(table))}
                self.assertLess(len(files["t.ods"]), 20000)
                self.assertRun(kit(files, "import", "t.ods", "-o", "s.txt", "--characters", "1",
                                   "--readings", "2"), b"",
                               out("t.ods: is larger than the kit reads, at line 2 of its "
                                   f"content.xml: {stderr}\n"), 1, files)

    def test_a_sheet_is_read_by_its_namespaces_and_cells_whatever_its_prefixes_and_blanks(self):
        # Indented XML, with comments on cells: the comments are no cells' text, so the row whose
        # reading is only a comment gives nothing, and the commented 阿 keeps its reading.
        def cell(text, comment=""):
            note = (f'\n   <office:annotation>\n    <text:p>{comment}</text:p>\n'
                    '   </office:annotation>') if comment else ""
            paragraph = f"\n   <text:p>{text}</text:p>" if text else ""
            return f"\n  <table:table-cell>{note}{paragraph}\n  </table:table-cell>"
        rows = [[cell("詞目"), cell("音讀")], [cell("阿", "a comment"), cell("a24")],
                [cell("爸"), cell("", "ba55")], [cell("个"), cell("ge55")]]
        table = ("<table:table>" + "".join("\n <table:table-row>" + "".join(r) +
                                           "\n </table:table-row>" for r in rows) +
                 "\n</table:table>")
        source = ("# Made by tarnavelo-kit import from t.ods: the characters from column 1, the "
                  "readings from column 2.\n"
                  "# Each character's readings, the commonest first; then the words.\n"
                  "阿: a24\n个: ge55\nsource = t.ods\n").encode("utf-8")
        prefixed = (table.replace("table:", "t:").replace("text:", "x:")
                    .replace("office:annotation", "o:annotation"))
        namespaces = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                      'xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                      'xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                      'xmlns:x="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
        for name, content in [("indented", sheet_content(table, between="\n ")),
                              ("other prefixes", sheet_content(prefixed, namespaces, "\n"))]:
            with self.subTest(name):
                files = {"t.ods": opendocument(content)}
                self.assertRun(kit(files, "import", "t.ods", "-o", "s.txt", "--characters", "1",
                                   "--readings", "2"),
                               out("wrote s.txt: 2 distinct characters, 0 words from 3 rows; 1 "
                                   "skipped\n"),
                               out("t.ods:3: note: 1 row skipped, the first here: no headword "
                                   "or no reading\n"), 0,
                               left_behind(files, {"s.txt": source}))

    def test_a_tab_separated_table_and_columns_by_number(self):
        table = "headword\treading\n个\tge55\n\"阿爸\"\ta24 ba24\n".encode("utf-8")
        source = ("# Made by tarnavelo-kit import from table.tsv: the characters from column 1, "
                  "the readings from column 2.\n"
                  "# Each character's readings, the commonest first; then the words.\n"
                  "个: ge55\n阿: a24\n爸: ba24\n阿爸: a24 ba24\nsource = table.tsv\n"
                  ).encode("utf-8")
        for name, options in [("table.tsv", ()), ("table.txt", ("--tab",))]:
            with self.subTest(name):
                result = kit({name: table}, "import", name, "-o", "s.txt", "--characters", "1",
                             "--readings", "2", *options)
                self.assertEqual((result.stderr, result.status, result.files["s.txt"]),
                                 (b"", 0, source.replace(b"table.tsv", name.encode())))

    def test_a_table_not_in_utf8_or_without_its_characters_is_refused_with_what_to_do(self):
        header = "詞目,音讀\n"
        cases = [
            ("UTF-16", (header + "个,ge55\n").encode("utf-16"),
             "t.csv:1:1: the table is saved as UTF-16; save it as CSV UTF-8 (or import the .ods "
             "itself)\n"),
            ("Big5", (header + "阿,a24\n").encode("cp950"),
             "t.csv:1:1: the table is saved in code page 950 (Big5); save it as CSV UTF-8 (or "
             "import the .ods itself)\n"),
            ("question marks", b"??,????\n?,ge55\n",
             "t.csv: the table holds '?' where its characters should be: the export lost them. "
             "Import the .ods itself, or export the CSV again with LibreOffice's filter "
             "'csv:Text - txt - csv (StarCalc):44,34,76,1' (UTF-8)\n"),
            ("no row taken", (header + "\n1,2\n").encode("utf-8"),
             "t.csv:3: note: 1 row skipped, the first here: the headword holds a character that "
             "is not Han (letters, digits, or punctuation that the reading does not match)\n"
             "t.csv: no row gives a character or a word a reading (1 row, 1 skipped); are "
             "--characters and --readings the right columns?\nt.csv: 1 mistake; s.txt not "
             "written\n"),
        ]
        for name, table, stderr in cases:
            with self.subTest(name):
                files = {"t.csv": table}
                self.assertRun(kit(files, "import", "t.csv", "-o", "s.txt", "--characters", "詞目",
                                   "--readings", "音讀"), b"", out(stderr), 1, files)

    # Readings from the Ministry of Education's Hakka dictionary (Sixian): 阿 a24, 爸 ba24, 个
    # ge55; the rest placeholders.
    def test_every_reading_of_a_word_and_each_part_of_a_proverb_is_kept(self):
        table = ("詞目,音讀,釋義\n"
                 "阿爸,a24 ba24\n"
                 "阿爸,xxx1 xxx2,a rarer reading\n"
                 "阿爸,a24 ba24,\n"
                 "\n"
                 "阿个，爸，个个,a24 ge55，ba24，xxx3 xxx4,a proverb\n"
                 "个,ge55,x\"y\n").encode("utf-8")
        result = kit({"t.csv": table}, "import", "t.csv", "-o", "s.txt", "--characters", "詞目",
                     "--readings", "音讀")
        self.assertEqual(
            (result.stdout, result.stderr, result.status),
            (out("wrote s.txt: 3 distinct characters, 3 words from 5 rows; 0 skipped\n"),
             out("t.csv:7:9: warning: a quote inside a field, kept as a character\n"
                 "t.csv:2: note: this row has 2 fields where the first row has 3\n"), 0))
        self.assertTrue(result.files["s.txt"].decode("utf-8").endswith(
            "阿: a24 xxx1\n爸: ba24 xxx2\n个: ge55 xxx3 xxx4\n"
            "阿爸: a24 ba24\n阿爸: xxx1 xxx2\n阿个: a24 ge55\n个个: xxx3 xxx4\n"
            "source = t.csv\n"),
            result.files["s.txt"].decode("utf-8"))

    def test_no_row_vanishes_into_a_quote(self):
        header = "詞目\t音讀\t釋義\n"
        rows = "爸\tba24\t\n个\tge55\t\n屋\tvug2\t\n"
        source = ("阿: a24\n爸: ba24\n个: ge55\n屋: vug2\n").encode("utf-8")
        # In a tab-separated table a quote is a character, unless the table was exported with
        # quoted fields; a comma-separated table's quoted field may run over lines, and one that
        # runs over many is warned of.
        cases = [("stray quote.tsv", header + "阿\ta24\t\"so-called\n" + rows, b""),
                 ("quoted.tsv", header + "阿\ta24\t\"a\tb\nc\"\n" + rows, b""),
                 ("long.csv", header.replace("\t", ",") + "阿,a24,\"" + "\n" * 6 + "\"\n" +
                  rows.replace("\t", ","),
                  out("long.csv:2: warning: a quoted field opens here and runs over 7 lines; if "
                      "its closing quote is missing, the rows it holds are lost\n")),
                 # Of several, the longest is named and the others counted with it.
                 ("longer.csv", header.replace("\t", ",") + "阿,a24,\"" + "\n" * 6 + "\"\n" +
                  "爸,ba24,\"" + "\n" * 8 + "\"\n" + rows.replace("\t", ",").split("\n", 1)[1],
                  out("longer.csv:9: warning: a quoted field opens here (row 3) and runs over 9 "
                      "lines (and 1 other field over 5 lines); if its closing quote is missing, "
                      "the rows it holds are lost\n"))]
        for name, table, stderr in cases:
            with self.subTest(name):
                result = kit({name: table.encode("utf-8")}, "import", name, "-o", "s.txt",
                             "--characters", "詞目", "--readings", "音讀")
                self.assertEqual((result.stderr, result.status), (stderr, 0))
                self.assertTrue(result.files["s.txt"].endswith(
                    source + f"source = {name}\n".encode()), result.files["s.txt"])

    def test_a_column_named_by_a_number_is_taken_by_its_name_with_a_warning(self):
        table = "詞目,1,音讀\n个,ge55,xxx1\n".encode("utf-8")
        result = kit({"t.csv": table}, "import", "t.csv", "-o", "s.txt", "--characters", "詞目",
                     "--readings", "1")
        self.assertEqual((result.stderr, result.status),
                         (out("t.csv:1: warning: column 2 is named '1'; --readings 1 takes it by "
                              "its name, not column 1\n"), 0))
        self.assertTrue(result.files["s.txt"].endswith("个: ge55\nsource = t.csv\n".encode()))

    def test_the_imported_source_builds_and_reads(self):
        files = {"table.csv": self.TABLE.encode("utf-8"), "text.txt": "𠊎兜屋下\n".encode("utf-8")}
        with tempfile.TemporaryDirectory() as folder:
            harness.lay_out(folder, files)
            for step in [("import", "table.csv", "-o", "hakka.txt", "--characters", "詞目",
                          "--readings", "四縣腔音讀"),
                         ("build", "hakka.txt", "-o", "t-grid1.dat"), ("check", "t-grid1.dat"),
                         ("ruby", "hakka.txt", "text.txt", "-o", "page.html")]:
                result = subprocess.run(KIT.command() + list(step), cwd=folder,
                                        env=KIT.environment(), capture_output=True)
                self.assertEqual(result.returncode, 0, (step, result.stderr))
            page = read(os.path.join(folder, "page.html")).decode("utf-8")
            self.assertIn("<p>" + word_of("𠊎兜", "ngai11", "deu24") +
                          word_of("屋下", "vug2", "ha24") + "", page)

    # The Ministry's columns, as its table orders them, and rows written as it writes them: the
    # senses' sentences are the dictionary's kind, every reading a placeholder, one an accent.
    MINISTRY = [["系統編號", "詞目", "詞性", "詞目索引分類", "四縣腔音讀", "海陸腔音讀",
                 "大埔腔音讀", "饒平腔音讀", "詔安腔音讀", "南四縣腔音讀", "釋義"],
                ["1", "會", "副", "", "ka1", "kb1", "kc1", "kd1", "ke1", "kf1",
                 "1.擅長某事。例：佢會畫圖（他會畫畫）。\n2.可能。例：佢會去無？（他會去嗎？）"],
                ["2", "會", "動\n名", "", "ka2", "kb2", "kc2", "kd2", "ke2", "kf2",
                 "聚集。例：會館、會員。"],
                ["3", "會去", "動", "", "ka1 ka3", "kb1 kb3", "kc1 kc3", "kd1 kd3", "ke1 ke3",
                 "kf1 kf3", "例：佢會去﹝又讀ka1 ka3南﹞。（他會去。）"],
                ["4", "去", "", "", "ka3", "kb3", "kc3", "kd3", "ke3", "kf3", "離開。"]]
    MINISTRY_SOURCE = (
        "# Made by tarnavelo-kit import from moe.ods: the characters from column 詞目, the "
        "readings from column 四縣腔音讀, the parts of speech from column 詞性, the examples "
        "from column 釋義.\n"
        "# Each character's readings, the commonest first; then the words; then each reading's "
        "usage.\n"
        "# 資料來源：教育部《臺灣客家語常用詞辭典》 (CC BY-ND 3.0 TW)\n"
        "會: ka1 ka2\n去: ka3\n會去: ka1 ka3\n"
        "accent = sixian\nsource = 教育部《臺灣客家語常用詞辭典》\nlicence = CC BY-ND 3.0 TW\n"
        "part 會 ka1 = 副\nexample 會 ka1 = 佢會畫圖\nexample 會 ka1 = 佢會去無？\n"
        "part 會 ka2 = 動 名\nexample 會 ka2 = 會館\nexample 會 ka2 = 會員\n"
        "part 會去 ka1 ka3 = 動\nexample 會去 ka1 ka3 = 佢會去\n")

    def test_the_ministrys_table_is_known_by_its_first_row_in_the_ods_and_its_csv(self):
        import csv
        import io
        text = io.StringIO()
        csv.writer(text, lineterminator="\n").writerows(self.MINISTRY)
        for name, table in [("moe.ods", spreadsheet(self.MINISTRY)),
                            ("moe.csv", text.getvalue().encode("utf-8"))]:
            with self.subTest(name):
                files = {name: table}
                self.assertRun(kit(files, "import", name, "-o", "hakka.txt"),
                               out("wrote hakka.txt: 2 distinct characters, 1 word, 3 usages (5 "
                                   "examples) from 4 rows; 0 skipped\n"), b"", 0,
                               left_behind(files, {"hakka.txt": self.MINISTRY_SOURCE.replace(
                                   "moe.ods", name).encode("utf-8")}))

    def test_the_ministrys_table_gives_the_readings_of_the_accent_asked_for(self):
        files = {"moe.ods": spreadsheet(self.MINISTRY)}
        hailu = (self.MINISTRY_SOURCE.replace("四縣", "海陸").replace("sixian", "hailu")
                 .replace(" ka", " kb"))
        for accent in ("海陸", "hailu"):
            with self.subTest(accent):
                self.assertRun(kit(files, "import", "moe.ods", "-o", "hakka.txt", "--accent",
                                   accent),
                               out("wrote hakka.txt: 2 distinct characters, 1 word, 3 usages (5 "
                                   "examples) from 4 rows; 0 skipped\n"), b"", 0,
                               left_behind(files, {"hakka.txt": hailu.encode("utf-8")}))
        self.assertRun(kit(files, "import", "moe.ods", "-o", "hakka.txt", "--accent", "客家"),
                       b"", out("tarnavelo-kit import: option '--accent' takes sixian, "
                                "south-sixian, hailu, dapu, raoping, zhaoan, 四縣, 南四縣, 海陸, "
                                "大埔, 饒平 or 詔安, not '客家'\nUsage: tarnavelo-kit import TABLE -o "
                                "SOURCE [--characters COLUMN --readings COLUMN] [--parts COLUMN] "
                                "[--examples COLUMN] [--tab] [--accent NAME]\nTry 'tarnavelo-kit "
                                "import --help'.\n"), 2, files)
        # A column of one accent's readings named with another accent is refused.
        self.assertRun(kit(files, "import", "moe.ods", "-o", "hakka.txt", "--characters", "詞目",
                           "--readings", "四縣腔音讀", "--accent", "hailu"),
                       b"", out("moe.ods:1: --accent hailu names another accent than the "
                                "readings' column 四縣腔音讀 (sixian)\n"), 1, files)

    def test_any_table_names_its_parts_of_speech_and_examples_by_options(self):
        table = ("字,音,詞類,例句\n"
                 "會,ka1,副,\"佢會去無？\n佢會畫圖。\"\n"
                 "會,ka2,動 名,例：會館（聚會的地方）、會員。\n"
                 "去,ka3,,\n").encode("utf-8")
        files = {"words.csv": table}
        self.assertRun(kit(files, "import", "words.csv", "-o", "s.txt", "--characters", "字",
                           "--readings", "音", "--parts", "詞類", "--examples", "4"),
                       out("wrote s.txt: 2 distinct characters, 0 words, 2 usages (4 examples) "
                           "from 3 rows; 0 skipped\n"), b"", 0,
                       left_behind(files, {"s.txt": (
                           "# Made by tarnavelo-kit import from words.csv: the characters from "
                           "column 字, the readings from column 音, the parts of speech from "
                           "column 詞類, the examples from column 4.\n"
                           "# Each character's readings, the commonest first; then the words; "
                           "then each reading's usage.\n"
                           "會: ka1 ka2\n去: ka3\nsource = words.csv\n"
                           "part 會 ka1 = 副\nexample 會 ka1 = 佢會去無？\n"
                           "example 會 ka1 = 佢會畫圖\npart 會 ka2 = 動 名\n"
                           "example 會 ka2 = 會館\nexample 會 ka2 = 會員\n").encode("utf-8")}))
        self.assertRun(kit(files, "import", "words.csv", "-o", "s.txt"), b"",
                       out("words.csv:1: the first row is not the Ministry's table's (詞目 and "
                           "the six accents' 腔音讀 columns); give the columns of the headwords "
                           "and of their readings by --characters and --readings\n"), 1, files)

    def test_a_table_it_cannot_read_writes_nothing(self):
        cases = [
            ("a,b\n个,ge55\n", ("--characters", "詞目", "--readings", "b"),
             "table.csv:1: no column is named '詞目'; give a name of the first row or a number "
             "from 1: a, b\n"),
            ("a,b\n个,ge55\n", ("--characters", "1", "--readings", "3"),
             "table.csv:1: the first row has 2 columns, not 3; give a name of the first row or "
             "a number from 1: a, b\n"),
            ("a,b\n\"个,ge55\n", ("--characters", "a", "--readings", "b"),
             "table.csv:2: a quoted field starts here and the table ends inside it\n"
             "table.csv: 1 mistake; s.txt not written\n"),
            ("", ("--characters", "a", "--readings", "b"),
             "table.csv: the table is empty; its first row names the columns\n"),
            ("a,b,b\n个,ge55,x\n", ("--characters", "a", "--readings", "b"),
             "table.csv:1: columns 2 and 3 are both named 'b'; give the column's number "
             "instead\n"),
            ("a,b\n个,ge55\n", ("--characters", "0", "--readings", "b"),
             "table.csv:1: columns count from 1; give a name of the first row or a number "
             "from 1: a, b\n"),
        ]
        for table, options, stderr in cases:
            with self.subTest(stderr):
                files = {"table.csv": table.encode("utf-8")}
                self.assertRun(kit(files, "import", "table.csv", "-o", "s.txt", *options), b"",
                               out(stderr), 1, files)
        files = {"table.csv": "a,b\n个,ge55\n".encode("utf-8")}
        result = kit(files, "import", "table.csv", "-o", "table.csv", "--characters", "a",
                     "--readings", "b")
        self.assertRun(result, b"", out("table.csv: is an input of this command; not written "
                                        "over\n"), 1, files)


class Workflow(KitCase):
    def test_from_a_utf8_text_and_the_sample_source_to_a_page(self):
        """Prepare the text, build and check the dictionary, list what it lacks, add a reading
        (a placeholder, not a real one), build again, and run the program."""
        with tempfile.TemporaryDirectory() as folder:
            def step(program, *arguments):
                result = subprocess.run(program.command() + list(arguments), cwd=folder,
                                        capture_output=True, env=program.environment())
                self.assertEqual(result.returncode, 0, result.stderr)
                return result.stdout

            with open(os.path.join(folder, "dictionary.txt"), "wb") as copy:
                copy.write(sample("dictionary.txt"))
            with open(os.path.join(folder, "mine.txt"), "w", encoding="utf-8") as mine:
                mine.write("我係客家人，畫畫\n")
            step(KIT, "text", "mine.txt", "-o", "t-input.txt")
            step(KIT, "build", "dictionary.txt", "-o", "t-grid1.dat")
            step(KIT, "check", "t-grid1.dat")
            listed = step(KIT, "missing", "t-grid1.dat", "t-input.txt")
            self.assertIn(out("      2  畫  U+756B  first on line 1\n"), listed)
            with open(os.path.join(folder, "dictionary.txt"), "a", encoding="utf-8") as source:
                source.write("xxx1    畫\n")
            step(KIT, "build", "dictionary.txt", "-o", "t-grid1.dat")
            step(PROGRAM)
            page = read(os.path.join(folder, "t-output.htm"))
            self.assertEqual(page.count(b" xxx1    \r\n"), 2)
            self.assertEqual(page.count(b"+++"), 1)  # the comma


if __name__ == "__main__":
    arguments = [argument for argument in sys.argv[1:] if argument != "--windows"]
    (kit_binary, program_binary, EXAMPLES, GENERATE, VERSION, KIT_FOR_GENERATE, GOLDEN,
     MEASURE) = arguments[:8]
    KIT = harness.Program(kit_binary, WINDOWS)
    PROGRAM = harness.Program(program_binary, WINDOWS)
    try:
        KIT.warm_up()
        unittest.main(argv=sys.argv[:1] + arguments[8:], verbosity=2)
    finally:
        KIT.finish()
