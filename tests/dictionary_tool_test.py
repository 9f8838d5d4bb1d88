"""The dictionary tool: the sample's dictionary regenerates to the same bytes, the generated file
passes the check, and a source the format cannot hold is refused with the line that says so.

  dictionary_tool_test.py TOOL EXAMPLES
"""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = EXAMPLES = None


def tool(*arguments):
    return subprocess.run([sys.executable, TOOL, *arguments], capture_output=True)


class DictionaryTool(unittest.TestCase):
    def test_the_sample_regenerates_to_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            built = os.path.join(folder, "t-grid1.dat")
            result = tool("build", os.path.join(EXAMPLES, "dictionary.txt"), built)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(built, "rb") as new, open(os.path.join(EXAMPLES, "t-grid1.dat"), "rb") as old:
                self.assertEqual(new.read(), old.read())
            self.assertEqual(tool("check", built).returncode, 0)

    def test_sources_that_do_not_fit_are_refused(self):
        cases = [
            ("a1 阿\ntoolongsyllable 安\n", "source.txt:2: syllable 'toolongsyllable' is longer than 8 bytes"),
            ("a1 阿\n\nb2 😀\n", "source.txt:3: character '😀' cannot be written in Big5"),
            ("".join(f"s{n} 阿\n" for n in range(10821)), "source.txt:10821: more than 10820 syllables"),
            ("".join("s " + "阿" * 999 + "\n" for _ in range(21)), "source.txt:21: more than 20880 characters"),
        ]
        for source, message in cases:
            with self.subTest(message), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "source.txt")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(source)
                result = subprocess.run([sys.executable, TOOL, "build", "source.txt", "out.dat"],
                                        capture_output=True, cwd=folder)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode("utf-8"), message + "\n")
                self.assertFalse(os.path.exists(os.path.join(folder, "out.dat")))

    def test_the_check_names_what_is_wrong(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "t-grid1.dat")
            with open(os.path.join(EXAMPLES, "t-grid1.dat"), "rb") as sample:
                lines = sample.read().split(b"\r\n")
            lines[1585] = b"  x" + lines[1585][3:]
            with open(path, "wb") as out:
                out.write(b"\r\n".join(lines))
            result = tool("check", path)
            self.assertEqual(result.returncode, 1)
            self.assertIn(b"line 1586: count field 1 is 'x'", result.stderr)


if __name__ == "__main__":
    TOOL, EXAMPLES = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
