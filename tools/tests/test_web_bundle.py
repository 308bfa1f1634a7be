"""scripts/web_bundle.py: the service worker's list and the static host's bundle, on a
small stand-in of the browser build."""
import gzip
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import web_bundle  # noqa: E402

PAGE = (pathlib.Path(__file__).resolve().parents[2] / "platform/web/index.html").read_text()
MANIFEST = (pathlib.Path(__file__).resolve().parents[2] / "platform/web/manifest.webmanifest").read_text()


class Bundle(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.build = pathlib.Path(self.dir.name) / "build-web"
        files = {"index.html": PAGE, "manifest.webmanifest": MANIFEST, "stuntline.js": "var js;",
                 "stuntline.wasm": "\0asm", "stuntline.data": "assets", "CMakeCache.txt": "not for players"}
        for icon in web_bundle.icons_of(MANIFEST):
            files[icon] = "png " + icon
        for name, text in files.items():
            (self.build / name).parent.mkdir(parents=True, exist_ok=True)
            (self.build / name).write_text(text)

    def tearDown(self):
        self.dir.cleanup()

    def worker_files(self, folder):
        text = (folder / "sw.js").read_text()
        return re.search(r'const VERSION = "([^"]+)"', text).group(1), json.loads(re.search(r"const FILES = (.*);", text).group(1))

    def test_the_worker_lists_the_players_files_under_a_version_that_follows_their_content(self):
        first = web_bundle.write_worker(self.build, "1.2.3")
        version, files = self.worker_files(self.build)
        self.assertEqual(version, first)
        self.assertTrue(version.startswith("1.2.3-"))
        self.assertEqual(files[0], "index.html")
        self.assertNotIn("CMakeCache.txt", files)
        self.assertEqual(web_bundle.write_worker(self.build, "1.2.3"), first, "same files, same version")
        (self.build / "stuntline.data").write_text("other assets")
        self.assertNotEqual(web_bundle.write_worker(self.build, "1.2.3"), first, "a changed file is a new version")

    @unittest.skipUnless(shutil.which("brotli"), "brotli is not installed")
    def test_the_dist_holds_only_the_players_files_renamed_and_found_by_their_new_names(self):
        out = pathlib.Path(self.dir.name) / "dist" / "web"
        version, archive = web_bundle.dist(self.build, out, "1.2.3")
        _, files = self.worker_files(out)
        served = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
        self.assertEqual(served, sorted(f + ext for f in files + ["sw.js"] for ext in ("", ".br", ".gz")))
        for name in files:
            with self.subTest(name):
                data = (out / name).read_bytes()
                self.assertEqual(gzip.decompress((out / (name + ".gz")).read_bytes()), data)
                self.assertEqual(subprocess.run(["brotli", "-dc", str(out / (name + ".br"))], capture_output=True,
                                                check=True).stdout, data)
                if name not in web_bundle.ENTRY_POINTS:
                    self.assertRegex(name, r"\.[0-9a-f]{%d}\." % web_bundle.HASH_LENGTH)
        page = (out / "index.html").read_text()
        names = json.loads(re.search(r"var gameFiles = (\{.*?\});", page).group(1))
        self.assertEqual(sorted(names), sorted(web_bundle.GAME_FILES + tuple(web_bundle.icons_of(MANIFEST))))
        for href in re.findall(r'href="([^"]+)"', page):
            self.assertTrue((out / href).is_file(), "the page names %s" % href)
        for icon in web_bundle.icons_of((out / "manifest.webmanifest").read_text()):
            self.assertTrue((out / icon).is_file(), "the manifest names %s" % icon)
        self.assertIn(version, archive.name)
        with zipfile.ZipFile(archive) as zipped:
            self.assertEqual(sorted(zipped.namelist()), served)

    def test_a_build_without_a_players_file_is_an_error_naming_it(self):
        (self.build / "stuntline.wasm").unlink()
        with self.assertRaisesRegex(web_bundle.BundleError, "stuntline.wasm"):
            web_bundle.write_worker(self.build, "1")
        self.assertEqual(web_bundle.main([str(self.build)]), 1)


if __name__ == "__main__":
    unittest.main()
