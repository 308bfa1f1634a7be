#!/usr/bin/env python3
"""Writes the game's icon under icons/: a white car in front of an orange loop on
the menu's blue, as PNGs for the desktop's icon theme (hicolor sizes) and the web
app's manifest (192 and 512 px, and a maskable 512).

The launcher icons are a rounded square with transparent corners; the maskable one
fills its whole square with the background and keeps the mark inside the central
80 % circle, the part every phone's mask leaves showing.

    python3 tools/make_icons.py [--check]

--check compares instead of writing and exits 1 when an icon is out of date.
"""
import math
import pathlib
import sys

from make_textures import coverage, png_bytes, rounded_box
from scene_objects import BLUE, INK, ORANGE, PANEL, WHITE

ROOT = pathlib.Path(__file__).resolve().parent.parent
ICON_DIR = ROOT / "icons"
THEME_SIZES = (16, 32, 48, 64, 128, 192, 256, 512)
MASKABLE_SIZE = 512
SAFE_ZONE = 0.8  # the maskable icon's safe circle, as a share of its width

SKY_TOP = BLUE[:3]
SKY_BOTTOM = PANEL[:3]
ROAD = [0.16, 0.17, 0.22]
WINDOW = [0.55, 0.75, 0.95]
HUB = [0.7, 0.72, 0.78]


def theme_name(size):
    return f"stuntline-{size}.png"


MASKABLE_NAME = f"stuntline-maskable-{MASKABLE_SIZE}.png"


def over(under, colour, alpha):
    return [u + (c - u) * alpha for u, c in zip(under, colour)]


def circle(x, y, cx, cy, radius):
    return math.hypot(x - cx, y - cy) - radius


def ring(x, y, cx, cy, radius, half_width):
    return abs(math.hypot(x - cx, y - cy) - radius) - half_width


class Mark:
    """The car and the loop in mark units: the mark fits the unit circle, y grows
    downwards. Strokes keep at least about a pixel and a half, so the loop still
    reads as a loop at 16 px."""

    def __init__(self, pixels_per_unit):
        self.ppu = pixels_per_unit
        self.loop_half = max(0.11, 0.8 / pixels_per_unit)
        self.road_half = max(0.07, 0.7 / pixels_per_unit)

    def shade(self, x, y, under):
        """The colour at (x, y) in mark units over the background colour under."""
        p = self.ppu
        detailed = p >= 24  # stripes, windows and hubs only where they are more than a smudge
        tiny = p < 10  # at 16 px the dark road and rim would only muddy the car and the loop
        road_y = 0.62
        reach = 0.85 + 1 / p  # nothing of the mark lies further out; most pixels are only background
        if abs(x) > reach or abs(y) > reach:
            return under
        colour = under
        loop_y = road_y - self.road_half - 0.5 - self.loop_half
        colour = over(colour, ORANGE[:3], coverage(ring(x, y, 0.15, loop_y, 0.5, self.loop_half) * p))
        road = rounded_box(x, y - road_y, 0.72, self.road_half, self.road_half)
        if not tiny:
            colour = over(colour, ROAD, coverage(road * p))
        if detailed:
            colour = over(colour, ORANGE[:3], coverage(max(road, abs(y - road_y) - 0.015) * p))
        wheel_y = road_y - self.road_half - 0.14
        if y < wheel_y - 0.55 - 1 / p or x > 0.4 + 1 / p:  # above or right of the car
            return colour
        body = min(rounded_box(x + 0.2, y - (wheel_y - 0.11), 0.48, 0.13, 0.1),
                   rounded_box(x + 0.26, y - (wheel_y - 0.31), 0.26, 0.14, 0.12))
        if not tiny:
            colour = over(colour, INK[:3], coverage((body - 0.06) * p))  # a dark rim lifts the car off the loop
        colour = over(colour, WHITE[:3], coverage(body * p))
        if detailed:
            glass = rounded_box(x + 0.22, y - (wheel_y - 0.31), 0.15, 0.07, 0.05)
            colour = over(colour, WINDOW, coverage(glass * p))
        for wheel_x in (-0.5, 0.08):
            colour = over(colour, INK[:3], coverage(circle(x, y, wheel_x, wheel_y, 0.14) * p))
            if detailed:
                colour = over(colour, HUB, coverage(circle(x, y, wheel_x, wheel_y, 0.055) * p))
        return colour


def background(v):
    """The sky's colour at v, 0 at the top of the square and 1 at its bottom."""
    return [a + (b - a) * v for a, b in zip(SKY_TOP, SKY_BOTTOM)]


def launcher_shade(size):
    """A rounded square a little inside the canvas, as icon themes expect."""
    margin = size / 32
    half = size / 2 - margin
    mark_radius = half * 0.86
    mark = Mark(mark_radius)

    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        tile = rounded_box(x, y, half, half, half * 0.36)
        if tile > 1:
            return [0.0, 0.0, 0.0], 0.0
        colour = mark.shade(x / mark_radius, y / mark_radius, background(py / size))
        return colour, coverage(tile)
    return shade


def maskable_shade(size):
    """Full bleed: the background reaches every edge and the mark stays inside the safe circle."""
    mark_radius = size * SAFE_ZONE / 2
    mark = Mark(mark_radius)

    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        return mark.shade(x / mark_radius, y / mark_radius, background(py / size)), 1.0
    return shade


def render(size, shade):
    """Samples at pixel centres, as RGBA."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            colour, alpha = shade(px + 0.5, py + 0.5)
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in (*colour, alpha))
        rows.append(bytes(row))
    return png_bytes(size, size, rows, alpha=True)


def icons():
    """(file name, PNG bytes) for every icon."""
    made = [(theme_name(size), render(size, launcher_shade(size))) for size in THEME_SIZES]
    made.append((MASKABLE_NAME, render(MASKABLE_SIZE, maskable_shade(MASKABLE_SIZE))))
    return made


def main(argv):
    check = "--check" in argv
    stale = []
    expected = set()
    for name, data in icons():
        path = ICON_DIR / name
        expected.add(path)
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(f"{path} is out of date: run tools/make_icons.py")
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"wrote {path.relative_to(ROOT)}")
    for path in sorted(ICON_DIR.glob("*.png")):
        if path not in expected:
            if check:
                stale.append(f"{path} is no icon of tools/make_icons.py: run it to remove it")
            else:
                path.unlink()
                print(f"removed {path.relative_to(ROOT)}")
    for line in stale:
        print(line, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
