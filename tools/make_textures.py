#!/usr/bin/env python3
"""Writes the generated textures under Assets/Textures/ (PNG, 256 x 256, tileable).

Every texture is drawn from periodic noise with fixed seeds, so a run writes the
same bytes each time and the edges of each image meet its opposite edges.

    python3 tools/make_textures.py [--check]

--check compares instead of writing and exits 1 when a texture is out of date.
"""
import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEXTURE_DIR = ROOT / "Assets" / "Textures"
SIZE = 256


# ---- PNG ----

def png_bytes(width, height, rows):
    """rows: one bytes object of RGB triples per image row, top first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# ---- Noise ----

def hash01(x, y, seed):
    """A fixed pseudo-random number in [0, 1) for a lattice point."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(1 << 24)


def value_noise(u, v, period, seed):
    """Smooth noise in [0, 1) at (u, v) in [0, 1), repeating every tile: the lattice wraps at period."""
    x, y = u * period, v * period
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return hash01(i % period, j % period, seed)
    top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx
    bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx
    return top + (bottom - top) * sy


def fbm(u, v, base_period, octaves, seed):
    """Octaves of value noise, each twice as fine and half as strong; in [0, 1)."""
    total, weight, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += weight * value_noise(u, v, base_period << o, seed + o)
        norm += weight
        weight *= 0.5
    return total / norm


def cells(u, v, period, seed):
    """Tileable Voronoi cells: (distance to the nearest point, to the second nearest, nearest cell id)."""
    x, y = u * period, v * period
    cx, cy = int(math.floor(x)), int(math.floor(y))
    best, second, best_id = 9.0, 9.0, 0
    for j in range(cy - 1, cy + 2):
        for i in range(cx - 1, cx + 2):
            wi, wj = i % period, j % period
            px = i + 0.15 + 0.7 * hash01(wi, wj, seed)
            py = j + 0.15 + 0.7 * hash01(wi, wj, seed + 1)
            d = math.hypot(x - px, y - py)
            if d < best:
                best, second, best_id = d, best, wj * period + wi
            elif d < second:
                second = d
    return best, second, best_id


# ---- Textures ----

def mix(a, b, t):
    return [a[k] + (b[k] - a[k]) * t for k in range(3)]


def asphalt(u, v):
    grain = fbm(u, v, 16, 4, 11)
    patches = fbm(u, v, 4, 2, 23)
    colour = mix([0.27, 0.27, 0.29], [0.36, 0.36, 0.38], 0.6 * grain + 0.4 * patches)
    # Sparse light stones in the mix.
    if value_noise(u, v, 128, 31) > 0.86:
        colour = mix(colour, [0.46, 0.45, 0.44], 0.5)
    return colour


def dirt(u, v):
    clumps = fbm(u, v, 4, 3, 41)
    grain = fbm(u, v, 32, 3, 53)
    colour = mix([0.42, 0.32, 0.22], [0.55, 0.44, 0.31], clumps)
    colour = mix(colour, [0.36, 0.28, 0.2], 0.35 * grain)
    if value_noise(u, v, 96, 61) > 0.88:  # pebbles
        colour = mix(colour, [0.6, 0.55, 0.47], 0.45)
    return colour


def cobbles(u, v):
    near, second, cell = cells(u, v, 8, 71)
    stone_tint = hash01(cell, 0, 83)
    stone = mix([0.5, 0.48, 0.45], [0.6, 0.57, 0.52], stone_tint)
    stone = mix(stone, [0.42, 0.41, 0.39], 0.35 * fbm(u, v, 32, 3, 97))
    # The edge between two stones: a soft, darker joint.
    edge = min(max((second - near) / 0.12, 0.0), 1.0)
    joint = mix([0.3, 0.28, 0.25], [0.36, 0.33, 0.29], fbm(u, v, 16, 2, 89))
    return mix(joint, stone, edge * edge * (3 - 2 * edge))


TEXTURES = {
    "road/asphalt": asphalt,
    "road/dirt": dirt,
    "road/cobbles": cobbles,
}


def render(shade):
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = shade(x / SIZE, y / SIZE)
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b))
        rows.append(bytes(row))
    return png_bytes(SIZE, SIZE, rows)


def main(argv):
    check = "--check" in argv
    stale = []
    for name, shade in TEXTURES.items():
        path = TEXTURE_DIR / f"{name}.png"
        data = render(shade)
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"wrote {path.relative_to(ROOT)}")
    for path in stale:
        print(f"{path} is out of date: run tools/make_textures.py", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
