"""The game's icons: every size the icon theme and the web manifest name, a launcher
icon with clear corners, a maskable icon whose mark survives any mask, and a check
that notices a stale or stray file."""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

import make_icons

TOOLS = pathlib.Path(__file__).resolve().parent.parent


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA PNG with unfiltered rows, as make_icons writes."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type = header[:4]
    if (depth, colour_type) != (8, 6):
        raise ValueError(f"{path} is not 8-bit RGBA")
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    rows = [[tuple(raw[y * stride + 1 + x * 4:y * stride + 5 + x * 4]) for x in range(width)] for y in range(height)]
    return width, height, rows


class CommittedIcons(unittest.TestCase):
    def test_each_launcher_icon_has_its_size_clear_corners_and_a_solid_middle(self):
        for size in make_icons.THEME_SIZES:
            with self.subTest(size=size):
                width, height, rows = read_png(make_icons.ICON_DIR / make_icons.theme_name(size))
                self.assertEqual((width, height), (size, size))
                self.assertEqual(rows[0][0][3], 0)
                self.assertEqual(rows[-1][-1][3], 0)
                self.assertEqual(rows[size // 2][size // 2][3], 255)

    def test_the_maskable_icon_is_full_bleed_with_the_mark_inside_the_safe_circle(self):
        size = make_icons.MASKABLE_SIZE
        width, height, rows = read_png(make_icons.ICON_DIR / make_icons.MASKABLE_NAME)
        self.assertEqual((width, height), (size, size))
        safe = size * make_icons.SAFE_ZONE / 2
        outside = []
        for py, row in enumerate(rows):
            plain = tuple(int(round(c * 255)) for c in make_icons.background((py + 0.5) / size))
            for px, pixel in enumerate(row):
                self.assertEqual(pixel[3], 255, f"pixel {px},{py} is not opaque")
                if (px + 0.5 - size / 2) ** 2 + (py + 0.5 - size / 2) ** 2 > safe ** 2 and pixel[:3] != plain:
                    outside.append((px, py))
        self.assertEqual(outside[:5], [], f"{len(outside)} pixels of the mark lie outside the safe circle")
        # The mark is there at all: the middle is not the plain background.
        plain = tuple(int(round(c * 255)) for c in make_icons.background(0.5))
        self.assertTrue(any(pixel[:3] != plain for pixel in rows[size // 2]))


class Check(unittest.TestCase):
    """--check on a copy of the tools and icons, so the real ones are never rewritten."""

    def setUp(self):
        self.copy = pathlib.Path(tempfile.mkdtemp(prefix="icons_check_"))
        self.addCleanup(shutil.rmtree, self.copy)
        shutil.copytree(TOOLS, self.copy / "tools", ignore=shutil.ignore_patterns("__pycache__", "tests"))
        shutil.copytree(make_icons.ICON_DIR, self.copy / "icons")

    def make_icons(self, *args):
        return subprocess.run([sys.executable, "-B", str(self.copy / "tools" / "make_icons.py"), *args],
                              capture_output=True, text=True)

    def test_a_changed_missing_or_stray_icon_fails_the_check_and_a_run_mends_it(self):
        icons = self.copy / "icons"
        kept = {path.name: path.read_bytes() for path in icons.iterdir()}
        changed, missing, stray = icons / make_icons.theme_name(48), icons / make_icons.MASKABLE_NAME, icons / "old.png"
        changed.write_bytes(changed.read_bytes()[:-1])
        missing.unlink()
        stray.write_bytes(b"")
        check = self.make_icons("--check")
        self.assertEqual(check.returncode, 1, check.stderr)
        for path in (changed, missing, stray):
            self.assertIn(str(path), check.stderr)
        self.assertEqual(len(check.stderr.splitlines()), 3, check.stderr)
        run = self.make_icons()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual({path.name: path.read_bytes() for path in icons.iterdir()}, kept)


if __name__ == "__main__":
    unittest.main()
