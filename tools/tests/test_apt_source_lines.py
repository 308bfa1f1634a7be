"""The deb-src entries scripts/web.sh writes: mirrored from the machine's own binary
entries, only where the archive's cached Release lists source indexes."""
import pathlib
import tempfile
import unittest

import apt_source_lines

RELEASE_WITH_SOURCES = """Origin: Debian
 1d4fa0afab6f94c2cac5c2389c240db2    51056 main/source/Sources.xz
 1d4fa0afab6f94c2cac5c2389c240db2    51056 contrib/source/Sources.xz
 1d4fa0afab6f94c2cac5c2389c240db2    51056 main/binary-amd64/Packages.xz
"""
RELEASE_BINARY_ONLY = """Origin: Vendor
 1d4fa0afab6f94c2cac5c2389c240db2    51056 main/binary-amd64/Packages.gz
"""


class SourceLines(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)
        self.lists = self.root / "lists"
        self.lists.mkdir()
        releases = {
            "deb.debian.org_debian_dists_bookworm_InRelease": RELEASE_WITH_SOURCES,
            "deb.debian.org_debian_dists_bookworm-updates_InRelease": RELEASE_WITH_SOURCES,
            "mirror.example_debian_dists_bookworm_Release": RELEASE_WITH_SOURCES,
            "vendor.example_apt_dists_stable_InRelease": RELEASE_BINARY_ONLY,
        }
        for name, text in releases.items():
            (self.lists / name).write_text(text)

    def tearDown(self):
        self.dir.cleanup()

    def derive(self, name, text):
        path = self.root / name
        path.write_text(text)
        entries = apt_source_lines.parse(path)
        return apt_source_lines.deb822(apt_source_lines.source_entries(entries, self.lists))

    def test_each_form_of_sources_gives_the_expected_entries(self):
        key = "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
        cases = [
            ("deb822 entry, key kept, architectures dropped", "a.sources",
             "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
             "Components: main\nArchitectures: amd64\n" + key + "\n",
             "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
             "Components: main\n" + key + "\n"),
            ("one-line entry with its key as an option", "b.list",
             "# a comment\ndeb [arch=amd64 signed-by=/k.gpg] https://mirror.example/debian bookworm main contrib\n",
             "Types: deb-src\nURIs: https://mirror.example/debian\nSuites: bookworm\n"
             "Components: main contrib\nSigned-By: /k.gpg\n"),
            ("an archive without sources is left out", "c.sources",
             "Types: deb\nURIs: http://vendor.example/apt\nSuites: stable\nComponents: main\n", ""),
            ("an archive apt has not fetched yet is left out", "d.list",
             "deb http://unknown.example/debian bookworm main\n", ""),
            ("a disabled entry is left out", "e.sources",
             "Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n", ""),
            ("an entry that has source lines already is left out", "f.sources",
             "Types: deb deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n", ""),
            ("a component without sources leaves its entry out", "g.list",
             "deb http://deb.debian.org/debian bookworm main non-free\n", ""),
        ]
        for what, name, given, wanted in cases:
            with self.subTest(what):
                self.assertEqual(self.derive(name, given), wanted)

    def test_an_inline_key_is_copied_whole(self):
        text = ("Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n"
                "Signed-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBF\n -----END PGP PUBLIC KEY BLOCK-----\n")
        out = self.derive("h.sources", text)
        self.assertIn("Signed-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBF\n -----END", out)

    def test_a_broken_sources_file_is_an_error_naming_it(self):
        path = self.root / "broken.list"
        path.write_text("deb\n")
        self.assertEqual(apt_source_lines.main(["--lists", str(self.lists), str(path)]), 1)


if __name__ == "__main__":
    unittest.main()
