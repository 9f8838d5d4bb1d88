"""The release packages: tools/make-packages run twice, from two build folders, gives the same
bytes; the Debian package passes lintian and, unpacked, holds what a user installs, and its
programs give the golden pages on its sample; the Windows zip holds its folder, and its program
under wine gives the golden page on its sample; both hold the workbench, one page that asks
for nothing outside itself.

  test_packages.py ROOT GOLDEN VERSION
"""
import gzip
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ROOT = GOLDEN = VERSION = DEB = ZIP = None
WINE = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
WORKBENCH_MOST_BYTES = 3 << 20
# What the workbench's policy may allow: its own inline script and styles, the worker and the
# downloads it makes as blobs, the page it draws in a frame. No scheme of the network, no host.
QUIET_SOURCES = {"'none'", "'self'", "'unsafe-inline'", "'unsafe-eval'", "blob:", "data:",
                 "about:"}
# The attributes through which an element loads or sends something.
ADDRESS_ATTRIBUTES = {"src", "href", "srcset", "action", "formaction", "poster", "data",
                      "background", "ping", "manifest", "xlink:href"}


def read(path):
    with open(path, "rb") as data:
        return data.read()


class Markup(html.parser.HTMLParser):
    """A page's elements in order, as (tag, attributes); a script's text is not markup."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attributes):
        self.elements.append((tag, dict(attributes)))

    handle_startendtag = handle_starttag


class Packages(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="tarnavelo-packages-")
        cls.out = os.path.join(cls.scratch, "out")
        cls.again = os.path.join(cls.scratch, "again")
        for out, build in [(cls.out, "build-1"), (cls.again, "build-2")]:
            subprocess.run([os.path.join(ROOT, "tools", "make-packages"), out,
                            os.path.join(cls.scratch, build)], check=True,
                           stdout=subprocess.DEVNULL)

        cls.workbench = os.path.join(cls.scratch, "build-1", "workbench", "tarnavelo.html")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def run_in(self, folder, command):
        result = subprocess.run(command, cwd=folder, capture_output=True, env=WINE)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def test_two_builds_give_the_same_bytes(self):
        for name in (DEB, ZIP):
            with self.subTest(name):
                self.assertEqual(read(os.path.join(self.out, name)),
                                 read(os.path.join(self.again, name)))

    def test_lintian_finds_no_error_and_no_warning(self):
        result = subprocess.run(["lintian", os.path.join(self.out, DEB)], capture_output=True,
                                text=True)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(tags, [])

    def test_the_debian_package_installs_the_programs_their_pages_and_the_sample(self):
        deb = os.path.join(self.out, DEB)
        fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Version", "Section",
                                 "Depends"], capture_output=True, text=True, check=True).stdout
        self.assertIn(f"Package: tarnavelo\nVersion: {VERSION}\nSection: text\n", fields)
        depends = fields.split("Depends: ")[1].strip()
        # The C library; zlib, which the kit inflates a spreadsheet with; fontconfig, which
        # tells it which fonts draw a page's characters.
        for dependency in depends.split(", "):
            self.assertIn(dependency.split(" ")[0], ("libc6", "libstdc++6", "libgcc-s1", "zlib1g",
                                                     "libfontconfig1"))
        recommends = subprocess.run(["dpkg-deb", "-f", deb, "Recommends"], capture_output=True,
                                    text=True, check=True).stdout
        self.assertIn("fonts-babelstone-han", recommends)
        listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                                 check=True).stdout
        for line in listing.splitlines():
            self.assertIn(" root/root ", line)
        root = os.path.join(self.scratch, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        share = os.path.join(root, "usr", "share")
        for page in ("tarnavelo", "tarnavelo-kit"):
            with gzip.open(os.path.join(share, "man", "man1", page + ".1.gz")) as manual:
                self.assertEqual(manual.read(), read(os.path.join(ROOT, "doc", page + ".1")))
        copyright_file = read(os.path.join(share, "doc", "tarnavelo", "copyright"))
        self.assertTrue(copyright_file.startswith(
            b"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertTrue(os.path.exists(os.path.join(share, "doc", "tarnavelo", "changelog.gz")))
        # The workbench, as tools/make-workbench made it.
        self.assertEqual(read(os.path.join(share, "tarnavelo", "tarnavelo.html")),
                         read(self.workbench))
        self.assertRegex(listing,
                         r"(?m)^-rw-r--r-- root/root .* \./usr/share/tarnavelo/tarnavelo\.html$")
        sample = os.path.join(share, "tarnavelo")
        folder = os.path.join(self.scratch, "deb-run")
        shutil.copytree(sample, folder)
        bin_folder = os.path.join(root, "usr", "bin")
        self.run_in(folder, [os.path.join(bin_folder, "tarnavelo-kit"), "build", "dictionary.txt",
                             "-o", "built.dat"])
        self.assertEqual(read(os.path.join(folder, "built.dat")),
                         read(os.path.join(folder, "t-grid1.dat")))
        self.run_in(folder, [os.path.join(bin_folder, "tarnavelo")])
        self.assertEqual(read(os.path.join(folder, "t-output.htm")),
                         read(os.path.join(GOLDEN, "sample", "t-output.htm")))
        self.run_in(folder, [os.path.join(bin_folder, "tarnavelo-kit"), "ruby", "t-grid1.dat",
                             "t-input.txt", "-o", "page.html"])
        self.assertEqual(read(os.path.join(folder, "page.html")),
                         read(os.path.join(GOLDEN, "ruby", "sample.html")))
        # The sample of Hakka as written: every character read.
        self.run_in(folder, [os.path.join(bin_folder, "tarnavelo-kit"), "ruby", "hakka.txt",
                             "hakka-text.txt", "--marks", "--sandhi", "-o", "hakka.html"])
        self.assertEqual(read(os.path.join(folder, "hakka.html")),
                         read(os.path.join(GOLDEN, "ruby", "hakka.html")))

    def test_the_windows_zip_runs_its_sample_under_wine(self):
        folder = f"tarnavelo-{VERSION}"
        with zipfile.ZipFile(os.path.join(self.out, ZIP)) as archive:
            self.assertEqual(sorted(archive.namelist()), sorted(
                f"{folder}/{name}" for name in (
                    "LICENSE.txt", "README.txt", "dictionary.txt", "hakka-text.txt", "hakka.txt",
                    "t-grid1.dat", "t-input.txt", "tarnavelo-kit.exe", "tarnavelo-kit-manual.html",
                    "tarnavelo-manual.html", "tarnavelo.exe", "tarnavelo.html", "text.txt")))
            unpacked = os.path.join(self.scratch, "zip")
            archive.extractall(unpacked)
        here = os.path.join(unpacked, folder)
        readme = read(os.path.join(here, "README.txt"))
        self.assertEqual(readme.count(b"\r\n"), readme.count(b"\n"))
        for page in ("tarnavelo", "tarnavelo-kit"):
            self.assertIn(f"<b>{page}</b>".encode(),
                          read(os.path.join(here, f"{page}-manual.html")))
        self.assertEqual(read(os.path.join(here, "tarnavelo.html")), read(self.workbench))
        self.run_in(here, ["wine", os.path.join(here, "tarnavelo.exe")])
        self.assertEqual(read(os.path.join(here, "t-output.htm")),
                         read(os.path.join(GOLDEN, "sample", "t-output.htm")))

    def test_the_workbench_is_one_page_that_asks_for_nothing_outside_it(self):
        page = read(self.workbench)
        self.assertEqual(os.listdir(os.path.dirname(self.workbench)), ["tarnavelo.html"])
        self.assertLessEqual(len(page), WORKBENCH_MOST_BYTES)
        self.assertEqual(read(os.path.join(self.scratch, "build-2", "workbench",
                                           "tarnavelo.html")), page)
        # Neither the tree's path nor a build folder's: the page is the same from any checkout.
        for path in (ROOT, self.scratch):
            self.assertNotIn(path.encode(), page)
        text = page.decode("utf-8")
        elements = Markup(text).elements
        tags = [tag for tag, _ in elements]
        for tag in ("link", "base", "object", "embed", "img", "audio", "video", "source", "form"):
            self.assertNotIn(tag, tags)
        for tag, attributes in elements:
            self.assertEqual(ADDRESS_ATTRIBUTES & attributes.keys(), set(), tag)
            self.assertNotEqual(attributes.get("http-equiv", "").lower(), "refresh")
        # The browser itself refuses every request the page could make: a policy before the
        # first script, which allows nothing of the network (connect-src falls back to
        # default-src 'none', so no fetch, XMLHttpRequest or WebSocket either).
        policies = [index for index, (tag, attributes) in enumerate(elements) if tag == "meta"
                    and attributes.get("http-equiv", "").lower() == "content-security-policy"]
        self.assertEqual(len(policies), 1)
        self.assertLess(policies[0], tags.index("script"))
        directives = {words[0]: words[1:] for words in (
            directive.split() for directive in elements[policies[0]][1]["content"].split(";"))
            if words}
        self.assertEqual(directives["default-src"], ["'none'"])
        for name, sources in directives.items():
            self.assertEqual(set(sources) - QUIET_SOURCES, set(), name)
        # Nor does its text name an address or load a script or a style by one: an address in
        # a comment or a licence is no request, but none is needed there either.
        for fragment in ("://", "import(", "importScripts(", "@import", "url(", "<script src"):
            self.assertNotIn(fragment, text)
        # What it copies of fflate, it copies with fflate's licence.
        licence = read(os.path.join(self.scratch, "build-1", "wasm", "npm", "node_modules",
                                    "fflate", "LICENSE")).decode("utf-8")
        self.assertIn(licence.strip(), text)


if __name__ == "__main__":
    ROOT, GOLDEN = (os.path.abspath(a) for a in sys.argv[1:3])
    VERSION = sys.argv[3]
    DEB = f"tarnavelo_{VERSION}_amd64.deb"
    ZIP = f"tarnavelo-{VERSION}-win64.zip"
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
