#!/usr/bin/env python3
"""Writes the generated textures under Assets/Textures/: road surfaces (PNG, 256 x 256,
tileable) and the UI's sprites (PNG with alpha).

Every road texture is drawn from periodic noise with fixed seeds, so a run writes the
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
STUNT_SIZE = 128  # the stunt pieces' bold patterns need fewer pixels, and a level's memory is tight


# ---- PNG ----

def png_bytes(width, height, rows, alpha=False):
    """rows: one bytes object of RGB triples (RGBA with alpha) per image row, top first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)  # 8-bit RGB or RGBA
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


def gravel(u, v):
    near, second, cell = cells(u, v, 24, 101)
    stone = mix([0.5, 0.47, 0.42], [0.66, 0.63, 0.57], hash01(cell, 0, 103))
    edge = min(max((second - near) / 0.2, 0.0), 1.0)
    bed = mix([0.33, 0.31, 0.28], [0.4, 0.38, 0.34], fbm(u, v, 16, 2, 107))
    return mix(bed, stone, edge)


# Stunt pieces: their own surfaces, white and light grey where a piece's colour tints them.
# On a strip u runs across the deck and v along it, a repeat every deck width.

def chevrons(u, v):
    """Arrows pointing along the road, on a worn tarmac: ramps, kickers and loops."""
    grain = fbm(u, v, 16, 3, 131)
    across = abs(u - 0.5)
    band = (v * 2 + across * 1.2) % 1.0
    base = mix([0.55, 0.55, 0.57], [0.65, 0.65, 0.67], grain)
    if band < 0.42 and across < 0.42:
        return mix([0.95, 0.95, 0.95], [0.85, 0.85, 0.86], grain)
    return base


def kerbs(u, v):
    """Red and white blocks along both edges of a light deck: banked turns and wall rides."""
    grain = fbm(u, v, 16, 3, 137)
    if u < 0.12 or u > 0.88:
        red = (v * 4) % 1.0 < 0.5
        return mix([0.85, 0.12, 0.1], [0.75, 0.1, 0.08], grain) if red else mix([0.96, 0.96, 0.96], [0.88, 0.88, 0.88], grain)
    return mix([0.6, 0.6, 0.62], [0.7, 0.7, 0.72], grain)


def plate(u, v):
    """Raised diamonds on steel: beams, spirals and the moving obstacles' frames."""
    du, dv = (u * 16) % 1.0 - 0.5, (v * 16) % 1.0 - 0.5
    diamond = abs(du + dv) < 0.12 if ((int(u * 16) + int(v * 16)) % 2) else abs(du - dv) < 0.12
    grain = fbm(u, v, 8, 2, 139)
    base = mix([0.62, 0.63, 0.66], [0.7, 0.71, 0.74], grain)
    return mix(base, [0.92, 0.93, 0.95], 0.7) if diamond else base


def loop(u, v):
    """A blue racing deck, white rungs across it and orange and white edges: a loop's
    rungs stream past the camera as the car goes up and over."""
    grain = fbm(u, v, 16, 3, 149)
    if u < 0.08 or u > 0.92:
        orange = (v * 6) % 1.0 < 0.5
        return mix([1.0, 0.5, 0.1], [0.9, 0.42, 0.08], grain) if orange else mix([0.96, 0.96, 0.96], [0.88, 0.88, 0.88], grain)
    if (v * 6) % 1.0 < 0.12:
        return mix([0.95, 0.95, 0.97], [0.85, 0.86, 0.9], grain)
    return mix([0.12, 0.3, 0.72], [0.16, 0.36, 0.8], grain)


def hazard(u, v):
    """Yellow and black diagonal stripes: whatever moves and hits."""
    return [0.95, 0.78, 0.1] if ((u + v) * 4) % 1.0 < 0.5 else [0.12, 0.12, 0.12]


TEXTURES = {
    "road/asphalt": asphalt,
    "road/dirt": dirt,
    "road/cobbles": cobbles,
    "road/gravel": gravel,
    "stunt/chevrons": chevrons,
    "stunt/kerbs": kerbs,
    "stunt/plate": plate,
    "stunt/hazard": hazard,
    "stunt/loop": loop,
}


def render(shade, size=SIZE):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b = shade(x / size, y / size)
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b))
        rows.append(bytes(row))
    return png_bytes(size, size, rows)


# ---- UI sprites ----
# Drawn from signed distances (in pixels, negative inside) so every edge is
# antialiased. Panels, buttons, the star, the lock and the gear are white and
# grey, so an Image's colour tints them; the coin keeps its own gold and the
# steering wheel its own dark grip and red mark. Each panel or button texture has
# the aspect of the controls that wear it, so its rounded corners stay round when it
# is stretched over them.

def clamp01(x):
    return max(0.0, min(1.0, x))


def coverage(d):
    return clamp01(0.5 - d)


def rounded_box(x, y, half_w, half_h, radius):
    qx, qy = abs(x) - half_w + radius, abs(y) - half_h + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def star5(x, y, radius, inner):
    """A five-pointed star, one point up (y grows downwards); inner: the inner corners' share of the radius."""
    y = -y
    k1x, k1y = 0.809016994375, -0.587785252292
    k2x, k2y = -k1x, k1y
    x = abs(x)
    d = max(k1x * x + k1y * y, 0.0)
    x, y = x - 2 * d * k1x, y - 2 * d * k1y
    d = max(k2x * x + k2y * y, 0.0)
    x, y = x - 2 * d * k2x, y - 2 * d * k2y
    x = abs(x)
    y -= radius
    bax, bay = inner * -k1y - 0.0, inner * k1x - 1.0
    h = clamp01((x * bax + y * bay) / (bax * bax + bay * bay) / radius) * radius
    dist = math.hypot(x - bax * h, y - bay * h)
    return dist if y * bax - x * bay > 0 else -dist


def panel_shade(width, height, radius, border):
    def shade(px, py):
        x, y = px - width / 2, py - height / 2
        d = rounded_box(x, y, width / 2 - 1, height / 2 - 1, radius)
        level = 0.97 - 0.07 * py / height
        if d > -border:  # a slightly darker rim frames the panel
            level *= 0.82
        return [level] * 3, coverage(d)
    return width, height, shade


def button_shade(width, height, radius, lip):
    """A raised button: a light face over a darker lip along its bottom edge."""
    def shade(px, py):
        x, y = px - width / 2, py - height / 2
        outer = rounded_box(x, y, width / 2 - 1, height / 2 - 1, radius)
        face = rounded_box(x, y + lip / 2, width / 2 - 1, height / 2 - 1 - lip / 2, radius)
        level = 1.0 - 0.12 * py / height if face < 0 else 0.66
        if -1.5 < face < 0 and py > height / 2:  # the face's edge meets the lip softly
            level = 0.66 + (1.0 - 0.12 * py / height - 0.66) * clamp01(-face / 1.5)
        return [level] * 3, coverage(outer)
    return width, height, shade


def pill_shade(width, height):
    """A flat capsule, lit a little from above: a bar's track and fill, a note's backing;
    no lip, as nothing it marks is pressed."""
    def shade(px, py):
        x, y = px - width / 2, py - height / 2
        d = rounded_box(x, y, width / 2 - 1, height / 2 - 1, height / 2 - 1)
        return [1.0 - 0.1 * py / height] * 3, coverage(d)
    return width, height, shade


def star_shade(size):
    def shade(px, py):
        x, y = px - size / 2, py - size / 2 - size * 0.03
        d = star5(x, y, size * 0.47, 0.5)
        level = 1.0 if d < -size * 0.05 else 0.85  # a light bevel inside the outline
        return [level] * 3, coverage(d)
    return size, size, shade


def coin_shade(size):
    gold, rim, deep = [1.0, 0.8, 0.2], [0.85, 0.55, 0.08], [0.95, 0.68, 0.12]
    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        r = math.hypot(x, y)
        outer = size * 0.46
        if r > outer * 0.78:
            colour = rim if r > outer * 0.9 else gold
        else:
            colour = deep if star5(x, y, outer * 0.5, 0.5) < 0 else gold
        light = 1.0 + 0.18 * clamp01(-(x + y) / size)  # lit from the top left
        return [min(1.0, c * light) for c in colour], coverage(r - outer)
    return size, size, shade


def lock_shade(size):
    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        body = rounded_box(x, y - size * 0.14, size * 0.32, size * 0.24, size * 0.07)
        ring = abs(math.hypot(x, y + size * 0.1) - size * 0.19) - size * 0.06
        if y > -size * 0.1:
            ring = max(ring, 1.0) if abs(x) < size * 0.13 else ring
        shackle = ring if y < size * 0.05 else 1e9
        keyhole = min(math.hypot(x, y - size * 0.1) - size * 0.055,
                      rounded_box(x, y - size * 0.19, size * 0.025, size * 0.08, 1))
        d = min(body, shackle)
        d = max(d, -keyhole)
        level = 0.95 if body < 0 else 0.8
        return [level] * 3, coverage(d)
    return size, size, shade


def gear_shade(size, teeth=8):
    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        r, a = math.hypot(x, y), math.atan2(y, x)
        # Square-ish teeth: a clipped sine of the angle around the rim.
        tooth = clamp01(math.sin(a * teeth) * 2.5 + 0.5)
        rim = size * (0.36 + 0.1 * tooth)
        d = max(r - rim, size * 0.14 - r)
        return [0.95] * 3, coverage(d)
    return size, size, shade


def segment(x, y, ax, ay, bx, by):
    """Distance from (x, y) to the segment from a to b."""
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy))
    return math.hypot(px - dx * t, py - dy * t)


def wheel_shade(size):
    """A steering wheel seen from the driver's seat: a dark grip rim with a red mark at
    its top, so a turn shows, three brushed spokes (left, right, down) and a hub."""
    rim_mid, rim_half = size * 0.405, size * 0.06
    spoke_half, hub_radius = size * 0.045, size * 0.14
    spoke_ends = [(-rim_mid, 0.0), (rim_mid, 0.0), (0.0, rim_mid)]

    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        r = math.hypot(x, y)
        rim = abs(r - rim_mid) - rim_half
        spokes = min(segment(x, y, 0, 0, ex, ey) for ex, ey in spoke_ends) - spoke_half
        hub = r - hub_radius
        d = min(rim, spokes, hub)
        light = clamp01(0.5 - (x + y) / (2 * size))  # lit from the top left
        if rim <= min(spokes, hub) or rim < 0:
            # The grip: rounded across its width, with the top mark in red.
            across = clamp01(1 - abs(r - rim_mid) / rim_half)
            level = 0.12 + 0.16 * across + 0.12 * light
            on_mark = abs(math.atan2(x, -y)) < math.radians(9)
            colour = [0.85 * (0.6 + 0.4 * across), 0.12, 0.1] if on_mark else [level] * 3
        elif hub <= spokes:
            # The hub: a dark cap inside a light bezel.
            level = 0.7 + 0.2 * light if r > hub_radius * 0.72 else 0.22 + 0.1 * light
            colour = [level] * 3
        else:
            colour = [0.55 + 0.25 * light] * 3
        return colour, coverage(d)
    return size, size, shade


def triangle(x, y, points):
    """Signed distance to a triangle given by its corners (negative inside)."""
    (ax, ay), (bx, by), (cx, cy) = points
    d = min(segment(x, y, ax, ay, bx, by), segment(x, y, bx, by, cx, cy), segment(x, y, cx, cy, ax, ay))
    def side(px, py, qx, qy):
        return (qx - px) * (y - py) - (qy - py) * (x - px)
    s1, s2, s3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def arrow_shade(size):
    """A bold arrow pointing right, with rounded corners; the left arrow is the same turned."""
    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        head = triangle(x, y, [(size * 0.04, -size * 0.34), (size * 0.4, 0), (size * 0.04, size * 0.34)]) - size * 0.02
        shaft = rounded_box(x + size * 0.14, y, size * 0.2, size * 0.11, size * 0.04)
        return [1.0] * 3, coverage(min(head, shaft))
    return size, size, shade


def flipped(sprite):
    width, height, shade = sprite
    return width, height, lambda px, py: shade(width - px, py)


def pedal_shade(size, ribs):
    """A pedal seen from above: a rounded plate with `ribs` grooves across it (the
    long throttle and the wide brake tell each other apart by their shape)."""
    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        half_w, half_h = (size * 0.22, size * 0.42) if ribs > 3 else (size * 0.36, size * 0.3)
        plate = rounded_box(x, y, half_w, half_h, size * 0.08)
        pitch = 2 * half_h / (ribs + 1)
        groove = abs((y + half_h) % pitch - pitch / 2) - size * 0.025 if abs(x) < half_w - size * 0.07 else 1.0
        inside_grooves = -half_h + pitch / 2 < y < half_h - pitch / 2
        d = max(plate, -groove) if inside_grooves else plate
        return [1.0] * 3, coverage(d)
    return size, size, shade


def pause_shade(size):
    def shade(px, py):
        x, y = px - size / 2, py - size / 2
        bars = min(rounded_box(x - size * 0.16, y, size * 0.1, size * 0.32, size * 0.04),
                   rounded_box(x + size * 0.16, y, size * 0.1, size * 0.32, size * 0.04))
        return [1.0] * 3, coverage(bars)
    return size, size, shade


def ring_shade(size):
    """A thick ring: the respawn countdown fills it around its number."""
    def shade(px, py):
        r = math.hypot(px - size / 2, py - size / 2)
        return [1.0] * 3, coverage(abs(r - size * 0.42) - size * 0.06)
    return size, size, shade


def medal_shade(size):
    """A medal in light greys, tinted gold, silver or bronze where it is shown: a disc
    with a raised rim and a star, hung from two ribbon tails."""
    def shade(px, py):
        x, y = px - size / 2, py - size / 2 + size * 0.1
        r = math.hypot(x, y)
        outer = size * 0.34
        disc = r - outer
        tails = min(rounded_box(x - size * 0.13, y + size * 0.33, size * 0.08, size * 0.15, 2),
                    rounded_box(x + size * 0.13, y + size * 0.33, size * 0.08, size * 0.15, 2))
        if disc < 0:
            star = star5(x, y, outer * 0.62, 0.48) < 0
            level = 0.78 if r > outer * 0.8 else (1.0 if star else 0.88)
            light = 1.0 + 0.12 * clamp01(-(x + y) / size)  # lit from the top left
            return [min(1.0, level * light)] * 3, coverage(disc)
        return [0.62] * 3, coverage(tails if y < 0 else 1e9)
    return size, size, shade


UI_TEXTURES = {
    # Drawn near the size they are shown at, so the corners keep their radius on screen.
    "ui/panel": panel_shade(768, 420, 28, 4),
    "ui/button": button_shade(512, 150, 40, 13),
    "ui/button-square": button_shade(160, 150, 28, 10),
    "ui/button-tall": button_shade(100, 150, 26, 10),
    "ui/pill": pill_shade(512, 64),
    "ui/star": star_shade(128),
    "ui/coin": coin_shade(128),
    "ui/medal": medal_shade(128),
    "ui/lock": lock_shade(128),
    "ui/gear": gear_shade(128),
    "ui/wheel": wheel_shade(256),
    # The driving controls' icons, white to take the button's ink colour.
    "ui/arrow-right": arrow_shade(128),
    "ui/arrow-left": flipped(arrow_shade(128)),
    "ui/pedal-go": pedal_shade(128, 5),
    "ui/pedal-brake": pedal_shade(128, 3),
    "ui/pause": pause_shade(128),
    "ui/ring": ring_shade(256),
}


def render_rgba(width, height, shade):
    """Samples at pixel centres; transparent pixels keep their colour so that
    filtering at an edge does not darken it."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            colour, alpha = shade(x + 0.5, y + 0.5)
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in (*colour, alpha))
        rows.append(bytes(row))
    return png_bytes(width, height, rows, alpha=True)


def main(argv):
    check = "--check" in argv
    stale = []
    images = [(name, lambda shade=shade, name=name: render(shade, STUNT_SIZE if name.startswith("stunt/") else SIZE))
              for name, shade in TEXTURES.items()]
    images += [(name, lambda sprite=sprite: render_rgba(*sprite)) for name, sprite in UI_TEXTURES.items()]
    for name, draw in images:
        path = TEXTURE_DIR / f"{name}.png"
        data = draw()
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
