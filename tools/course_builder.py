"""Turns a course written as pieces into the scene objects of one level.

A course is a list of pieces, each a short list: its kind, then its numbers.

    ["straight", L]            flat road, L long
    ["left", R, A, BANK?]      a curve of radius R through A degrees; BANK (degrees)
    ["right", R, A, BANK?]     leans the road into the turn, easing in and out
    ["slope", L, H]            the road rises H (falls, when negative) over L, smoothly
    ["jump", L, H, GAP]        a kicker rising H over L, then GAP of nothing; the road
                               goes on at the kicker's top
    ["gap", GAP, DROP]         the road stops and goes on GAP further and DROP lower
    ["bridge", L, W]           a narrow straight W wide, fail zones beside it
    ["tunnel", L]              a straight enclosed section (the chase camera comes down)
    ["coins", N, SPACING, SWAY?]  N coins from here on, SPACING apart along the road,
                               swaying SWAY to either side (0: a straight line)
    ["checkpoint", MARKER?]    a checkpoint here; MARKER false leaves out its marker
    ["ball", AHEAD, SIDE, GRAVITY?, SPEED?]  a rolling ball released from here: it
                               crosses the road AHEAD further on, from SIDE (1 right,
                               -1 left); GRAVITY lets physics carry it
    ["rails", ON]              safety rails along the road from here (true) or not

The stunt pieces, each with its own surface (SIDE: 1 right, -1 left):

    ["banked", SIDE, R, A, BANK]   a curve leaning BANK degrees into the turn, taken faster
    ["loop", R]                a full vertical loop, R (8 to 10) the radius at its top; its
                               bend eases in and out, and its exit lies LOOP_SHIFT to the
                               right of its entry, so the way out passes beside the way in
    ["halfpipe", L]            a straight channel L long whose sides curve up into walls
                               (quarter pipes to ride up and back down); no rails
    ["ramp", L, H, GAP]        a launch ramp rising H over L, GAP of nothing, and a landing
                               ramp a metre lower falling back H over 2L
    ["beam", L, W]             a narrow steel beam W wide (2.5 to 6), fail zones beside it
    ["spiral", SIDE, R, A, RISE]  a helix: a curve of radius R through A degrees climbing RISE
    ["hammer", AHEAD, SIDE, PERIOD?]  a hammer swinging over the SIDE half of the road, AHEAD on
    ["slider", AHEAD, SIDE, PERIOD?]  a wall sliding in and out from the SIDE edge, AHEAD on
                               (both leave the road's middle clear, as a way through)

A number outside its piece's range (lengths from 1 to 1000, angles from 1 to 360, ...)
or of the wrong type is refused with the level and the piece named ("level 3 piece 5:").

The start is the origin, facing +z (+x to the right). Every course ends with its
finish, and road runs on beyond it. Under the whole course lies a fail zone; every gap
has its own, and so does each side of a bridge.

The builder first walks the pieces into a centre line (points every few metres, each
with the speed a driver can hold there), then lays strips along it: one road strip
(drawn and solid) per unbroken stretch of equal width, rails where they are on, and
the trigger volumes.
"""
import math

from scene_objects import box, burst, comp, obj, volume

ROAD_WIDTH = 12
RUN_OUT = 80           # road beyond the finish
RUN_IN = 10            # road behind the start
STEP = 3.0             # centre line spacing on straights and slopes
ARC_STEP_DEG = 4.0     # centre line spacing on curves
RAIL_WIDTH = 0.4
RAIL_HEIGHT = 1.0      # rail top above the road
RAIL_HEIGHT_FAST = 1.6 # where the road lets a car run flat out, a low rail is a ramp
FAST_ADVISED = 25.0    # m/s: a rail run that advises this anywhere gets the tall rail
RAIL_DEPTH = 0.3       # rails reach this far below the road, so no wheel slips under
RAIL_TAPER = 0.1       # sideways metres per metre along where a rail narrows or flares
RAIL_SET_BACK = 1.2    # a rail that starts fresh starts this far outside the road edge
FAIL_DEPTH = 8         # the fail zone under the course lies this far below its lowest road
LATERAL_GRIP = 4.5     # m/s^2 the advised curve speed asks of the tyres
TOP_ADVISED = 30.0     # m/s, the fastest the centre line ever advises
GRAVITY = 9.81
MIN_SEPARATION = 24   # two stretches of road that are not neighbours stay this far apart
MIN_COINS, MIN_CHECKPOINTS, MIN_FAIL_ZONES = 8, 2, 2
RAIL_MAX_BANK = 20     # degrees: a steeper deck carries no rails (they would stand off its edge)
BANK_SHARE = 1.0       # of the lean's hold on the car an advised banked speed counts on
BEAM_SPEED = 14.0      # m/s along a beam
LANDING_DROP = 1.0     # the landing ramp's lip lies this far under the launch ramp's
OBSTACLE_CLEAR = 2.3   # metres either side of the centre line a moving obstacle never enters
LOOP_POINTS = 200      # centre points round a loop: the deck turns at most 6 degrees between two
LOOP_SHIFT = 22        # metres the exit lies right of the entry: where the climb and the
                       # descent pass each other the two decks stand clear of each other
LOOP_TOP_G = 1.3       # the deck's push at a loop's top beyond gravity's pull, in g, at the advised entry
LOOP_SIDE_G = 3.5      # the deck's push up a loop's sides, in g: the springs bottom out near 5
LOOP_EASE = 15         # metres over which a loop's bend grows from nothing
LOOP_KERB = 0.5        # a loop's raised edges stand this high over the deck
PIPE_RADIUS = 4.5      # of a half-pipe's quarter-circle sides
PIPE_FACETS = 4        # flat strips that make one side, each a quarter of the quarter circle

# Each stunt piece's surface: a texture of the stunt set and a tint, shared by every
# level, so the pieces cost two materials' worth of textures, not one per piece.
LOOKS = {
    "banked": ("stunt/kerbs", [1, 1, 1, 1]),
    "halfpipe": ("stunt/kerbs", [0.6, 0.8, 1, 1]),
    "loop": ("stunt/loop", [1, 1, 1, 1]),
    "ramp": ("stunt/chevrons", [1, 0.6, 0.25, 1]),
    "beam": ("stunt/plate", [1, 1, 1, 1]),
    "spiral": ("stunt/chevrons", [0.55, 1, 0.6, 1]),
}


class DataError(Exception):
    pass


def r2(v):
    v = round(float(v), 2)
    return int(v) if v.is_integer() else v


def v3(p):
    return [r2(p[0]), r2(p[1]), r2(p[2])]


# ---- Walking the pieces ----

class Walker:
    """The pen that draws the centre line: where it is, where it heads, and what it
    has laid down so far."""

    def __init__(self, where):
        self.where = where
        self.x = self.y = self.z = 0.0
        self.yaw = 0.0          # degrees, 0 along +z, positive to the right
        self.distance = 0.0
        self.width = ROAD_WIDTH
        self.rails = False
        self.points = []        # dicts: p, yaw, bank, width, s, speed, rails, road (False over a gap)
        self.sections = [[0]]   # runs of point indices that make one strip
        self.marks = []         # (kind, distance, data) resolved once the line is done
        self.gaps = []          # (start point, end point, floor height)
        self.bridges = []       # (first index, last index)
        self.tunnels = []       # (first index, last index)
        self.pipes = []         # (first index, last index)
        self.loops = []         # (first index, last index, the road's right there)
        self.look = None        # the stunt surface being laid, or None for the level's road
        self.stunts = 0         # stunt pieces laid
        # The road starts a little behind the start, so the car stands on it with all four wheels.
        self.z = -RUN_IN
        self.emit(0, 0, TOP_ADVISED)
        self.advance(RUN_IN, 0, TOP_ADVISED)
        self.extend_section()

    def forward(self, yaw=None):
        a = math.radians(self.yaw if yaw is None else yaw)
        return math.sin(a), math.cos(a)

    def emit(self, bank, step, speed, road=True):
        self.distance += step
        self.points.append({"p": (self.x, self.y, self.z), "yaw": self.yaw, "bank": bank, "width": self.width,
                            "s": self.distance, "speed": speed, "road": road, "least": 0.0, "look": self.look,
                            "rails": self.rails and abs(bank) <= RAIL_MAX_BANK})

    def advance(self, length, rise, speed, bank=0.0):
        fx, fz = self.forward()
        self.x += fx * length
        self.z += fz * length
        self.y += rise
        self.emit(bank, math.hypot(length, rise), speed)

    def new_section(self):
        self.sections.append([len(self.points) - 1])

    def extend_section(self):
        if not self.sections:
            self.new_section()
        self.sections[-1].append(len(self.points) - 1)

    # The pieces.

    def straight(self, length):
        steps = max(1, int(math.ceil(length / 40)))  # long straights need few points
        for _ in range(steps):
            self.advance(length / steps, 0, TOP_ADVISED)
            self.extend_section()

    def curve(self, radius, angle, bank, sign, rise=0.0, banked_speed=False):
        if radius < 8:
            raise DataError(f"a curve's radius must be at least 8, not {radius}")
        steps = max(2, int(math.ceil(abs(angle) / ARC_STEP_DEG)))
        eases = [min(1.0, min(t, 1 - t) / 0.25) if t < 1 else 0.0 for t in ((k + 1) / steps for k in range(steps))]
        # A banked curve tightens as its bank comes in (a car entering it is not yet leant on
        # the deck); a flat one turns evenly.
        weights = [0.35 + 0.65 * e for e in eases] if banked_speed else [1.0] * steps
        arc_step = math.radians(angle) * radius / steps
        for k in range(steps):
            # Chord steps: turn half, move, turn half, so the points lie on the arc.
            turn = sign * angle * weights[k] / sum(weights)
            local = arc_step / math.radians(abs(turn))
            lean = bank * eases[k]
            speed = math.sqrt(LATERAL_GRIP * local)
            if banked_speed:
                # The deck's lean holds the car as well as the tyres' grip: v^2 / R = a + g tan(bank)
                # would leave the tyres no more work than a flat curve, but a car on springs leans
                # off a steep deck; half the lean's share keeps every car on it.
                speed = math.sqrt(local * (LATERAL_GRIP + BANK_SHARE * GRAVITY * math.tan(math.radians(lean))))
            self.yaw += turn / 2
            chord = 2 * local * math.sin(math.radians(abs(turn)) / 2)
            self.advance(chord, rise / steps, min(TOP_ADVISED, speed), sign * lean)
            self.yaw += turn / 2
            self.points[-1]["yaw"] = self.yaw
            self.extend_section()
        self.points[-1]["bank"] = 0.0

    def slope(self, length, height):
        steps = max(2, int(math.ceil(length / STEP)))
        done = 0.0
        # Over the top of a rise the road bends down with radius L^2 / 6H: faster, and the car takes off.
        crest = min(TOP_ADVISED, 0.9 * math.sqrt(GRAVITY * length * length / (6 * max(abs(height), 0.01))))
        for k in range(steps):
            t = (k + 1) / steps
            target = height * (3 * t * t - 2 * t * t * t)  # smoothstep: no kink at either end
            self.advance(length / steps, target - done, crest)
            done = target
            self.extend_section()

    def kicker(self, length, height, gap, drop=0.0):
        theta = math.atan2(height, length)
        # Fast enough to clear the gap and land a car's length beyond it.
        needed = math.sqrt((gap + 8) * GRAVITY / max(math.sin(2 * theta), 0.05))
        speed = min(TOP_ADVISED, max(needed, 20.0))
        if needed > TOP_ADVISED:
            raise DataError(f"a jump over {gap} from a {height} over {length} kicker needs "
                            f"{needed:.0f} m/s, more than a car gets to")
        steps = max(2, int(math.ceil(length / STEP)))
        for _ in range(steps):
            self.advance(length / steps, height / steps, speed)
            self.points[-1]["least"] = needed
            self.extend_section()
        self.gap(gap, drop, speed)

    def gap(self, length, drop, speed=None):
        if length <= 0:
            raise DataError(f"a gap must be longer than 0")
        if speed is None:
            fall = math.sqrt(2 * max(drop, 0.3) / GRAVITY)
            speed = min(TOP_ADVISED, max(18.0, (length + 6) / fall))
        start = len(self.points) - 1
        floor = self.y - drop
        steps = max(1, int(math.ceil(length / STEP)))
        least = speed if drop > 0 else 0.0
        for k in range(steps):
            self.advance(length / steps, -drop / steps, speed)
            self.points[-1]["road"] = False
            self.points[-1]["least"] = least
        self.gaps.append((start, len(self.points) - 1, floor))
        self.new_section()

    def bridge(self, length, width, speed=18.0):
        if speed == 18.0 and not 3 <= width <= ROAD_WIDTH:
            raise DataError(f"a bridge's width must be from 3 to {ROAD_WIDTH}, not {width}")
        self.width = width
        first = len(self.points) - 1
        self.points[-1]["width"] = width
        self.new_section()
        self.straight(length)
        # The narrow deck is taken steadily.
        for p in self.points[first:]:
            p["speed"] = min(p["speed"], speed)
        self.bridges.append((first, len(self.points) - 1))
        self.width = ROAD_WIDTH
        self.new_section()

    def tunnel(self, length):
        first = len(self.points) - 1
        self.straight(length)
        self.tunnels.append((first, len(self.points) - 1))

    # The stunt pieces: each is laid as a strip of its own, wearing its look.

    def begin_stunt(self, look):
        self.stunts += 1
        self.look = look
        self.new_section()

    def end_stunt(self):
        self.look = None
        self.new_section()

    def banked(self, sign, radius, angle, bank):
        self.begin_stunt("banked")
        self.curve(radius, angle, bank, sign, banked_speed=True)
        self.end_stunt()

    def spiral(self, sign, radius, angle, rise):
        length = math.radians(angle) * radius
        if abs(rise) / length > 0.12:
            raise DataError(f"a spiral climbing {rise:g} over {length:.0f} m is steeper than 12 %")
        self.begin_stunt("spiral")
        self.curve(radius, angle, 10.0, sign, rise, banked_speed=True)
        self.end_stunt()

    def ramp(self, length, height, gap):
        self.begin_stunt("ramp")
        self.kicker(length, height, gap, LANDING_DROP)
        self.look = "ramp"
        # The landing ramp runs back down to where the launch began. The car meets it in the
        # air, so its brow asks for no slowing down: the launch speed holds.
        launch = self.points[-1]["speed"]
        first = len(self.points)
        self.slope(2 * length, -(height - LANDING_DROP))
        for p in self.points[first:]:
            p["speed"] = launch
        self.end_stunt()

    def loop(self, radius):
        """Round and over in an upright plane that slides to the right as it goes, so the
        exit clears the entry. The bend grows from nothing (no wheel meets a sudden wall),
        is set up the sides by the push the deck gives a car at the advised speed, and is
        `radius` at the top."""
        entry = loop_entry_speed(radius)
        if entry > TOP_ADVISED:
            raise DataError(f"a loop of radius {radius:g} needs {entry:.0f} m/s, more than the course advises")
        fx, fz = self.forward()
        right = (fz, 0.0, -fx)
        rails = self.rails
        self.rails = False
        self.points[-1]["rails"] = False
        self.points[-1]["speed"] = entry
        self.points[-1]["least"] = entry
        self.begin_stunt("loop")
        first = len(self.points) - 1
        start = (self.x, self.y, self.z)
        for along, rise, side in loop_profile(entry, radius):
            p = (start[0] + fx * along + right[0] * side, start[1] + rise, start[2] + fz * along + right[2] * side)
            step = math.dist(p, (self.x, self.y, self.z))
            self.x, self.y, self.z = p
            self.emit(0, step, entry)
            self.points[-1]["least"] = entry
            self.extend_section()
        self.loops.append((first, len(self.points) - 1, right))
        self.end_stunt()
        self.rails = rails
        self.points[-1]["rails"] = rails

    def halfpipe(self, length):
        rails = self.rails
        self.rails = False
        self.points[-1]["rails"] = False
        self.begin_stunt("halfpipe")
        first = len(self.points) - 1
        self.straight(length)
        self.pipes.append((first, len(self.points) - 1))
        self.end_stunt()
        self.rails = rails
        self.points[-1]["rails"] = rails

    def beam(self, length, width):
        if not 2.5 <= width <= 6:
            raise DataError(f"a beam's width must be from 2.5 to 6, not {width:g}")
        self.begin_stunt("beam")
        self.bridge(length, width, BEAM_SPEED)
        self.end_stunt()

    def mark(self, kind, data):
        self.marks.append((kind, self.distance, data))


# Bounds for the pieces' numbers: past them a course is nonsense, and a huge length or
# angle would keep the builder drawing for hours.
LENGTH = (1, 1000)       # metres along the road
HALF_ROAD = (-ROAD_WIDTH / 2, ROAD_WIDTH / 2)


def number(piece, k, default=None, bounds=(-math.inf, math.inf)):
    if k < len(piece):
        v = piece[k]
        if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v):
            raise DataError(f"{piece[0]} expects a number in place {k}, got {v!r}")
        low, high = bounds
        if not low <= v <= high:
            raise DataError(f"{piece[0]} expects a number from {low:g} to {high:g} in place {k}, got {v!r}")
        return float(v)
    if default is None:
        raise DataError(f"{piece[0]} needs {k} numbers")
    return default


def flag(piece, k, default):
    if k < len(piece):
        if not isinstance(piece[k], bool):
            raise DataError(f"{piece[0]} expects true or false in place {k}, got {piece[k]!r}")
        return piece[k]
    return default


def side_of(piece, k):
    side = number(piece, k, bounds=(-1, 1))
    if side not in (1, -1):
        raise DataError(f"{piece[0]} takes side 1 (right) or -1 (left) in place {k}, not {side:g}")
    return side


def lay(w, piece):
    """Draws one piece; its errors say what is wrong, walk() says where."""
    if not isinstance(piece, list) or not piece or not isinstance(piece[0], str):
        raise DataError(f"a piece is a list starting with its kind, got {piece!r}")
    kind = piece[0]
    if kind == "straight":
        w.straight(number(piece, 1, bounds=LENGTH))
    elif kind in ("left", "right"):
        w.curve(number(piece, 1, bounds=(-math.inf, 1000)), number(piece, 2, bounds=(1, 360)),
                number(piece, 3, 0.0, bounds=(-45, 45)), 1 if kind == "right" else -1)
    elif kind == "slope":
        w.slope(number(piece, 1, bounds=LENGTH), number(piece, 2, bounds=(-100, 100)))
    elif kind == "jump":
        w.kicker(number(piece, 1, bounds=(1, 100)), number(piece, 2, bounds=(0.5, 20)),
                 number(piece, 3, bounds=(1, 100)))
    elif kind == "gap":
        w.gap(number(piece, 1, bounds=(-math.inf, 100)), number(piece, 2, bounds=(0, 50)))
    elif kind == "bridge":
        w.bridge(number(piece, 1, bounds=LENGTH), number(piece, 2))
    elif kind == "tunnel":
        w.tunnel(number(piece, 1, bounds=LENGTH))
    elif kind == "coins":
        w.mark("coins", (int(number(piece, 1, bounds=(1, 50))), number(piece, 2, bounds=(1, 100)),
                         number(piece, 3, 0.0, bounds=HALF_ROAD)))
    elif kind == "checkpoint":
        w.mark("checkpoint", flag(piece, 1, True))
    elif kind == "ball":
        side = side_of(piece, 2)
        w.mark("ball", (number(piece, 1, bounds=(0, 1000)), side, flag(piece, 3, False),
                        number(piece, 4, 12.0, bounds=(1, 50))))
    elif kind == "banked":
        w.banked(side_of(piece, 1), number(piece, 2, bounds=(12, 1000)), number(piece, 3, bounds=(1, 360)),
                 number(piece, 4, bounds=(5, 35)))
    elif kind == "loop":
        w.loop(number(piece, 1, bounds=(8, 10)))
    elif kind == "halfpipe":
        w.halfpipe(number(piece, 1, bounds=(20, 400)))
    elif kind == "spiral":
        w.spiral(side_of(piece, 1), number(piece, 2, bounds=(20, 1000)), number(piece, 3, bounds=(90, 720)),
                 number(piece, 4, bounds=(-60, 60)))
    elif kind == "ramp":
        w.ramp(number(piece, 1, bounds=(6, 60)), number(piece, 2, bounds=(2, 12)), number(piece, 3, bounds=(8, 40)))
    elif kind == "beam":
        w.beam(number(piece, 1, bounds=LENGTH), number(piece, 2))
    elif kind in ("hammer", "slider"):
        w.stunts += 1
        w.mark(kind, (number(piece, 1, bounds=(0, 1000)), side_of(piece, 2), number(piece, 3, 3.0, bounds=(1.5, 10))))
    elif kind == "rails":
        w.rails = flag(piece, 1, True)
        w.points[-1]["rails"] = w.rails
    else:
        raise DataError(f"unknown piece {kind!r}")


def walk(pieces, where):
    if not isinstance(pieces, list) or not pieces:
        raise DataError(f"{where}: \"pieces\" must be a non-empty list")
    w = Walker(where)
    for k, piece in enumerate(pieces):
        try:
            lay(w, piece)
        except DataError as e:
            raise DataError(f"{where} piece {k + 1}: {e}") from None
    w.mark("finish", None)
    w.straight(RUN_OUT)
    check_separation(w)
    slow_down_ahead(w.points, where)
    return w


def check_separation(w):
    """Roads that cross or brush past each other would make a course nobody can read."""
    pts = [point_at(w.points, s)[0] for s in range(0, int(w.distance), 10)]
    # Round a loop the road passes beside and over itself on purpose.
    spans = [(w.points[a]["s"] - 40, w.points[b]["s"] + 40) for a, b, _ in w.loops]
    near_loop = [any(lo <= s <= hi for lo, hi in spans) for s in range(0, int(w.distance), 10)]
    for i, a in enumerate(pts):
        for j in range(i + 3 * MIN_SEPARATION // 10, len(pts)):
            if near_loop[i] and near_loop[j]:
                continue
            b = pts[j]
            d = math.dist((a[0], a[2]), (b[0], b[2]))
            if d < MIN_SEPARATION and abs(a[1] - b[1]) < 8:
                raise DataError(f"{w.where}: the road at {i * 10} m comes within {d:.0f} m of itself at {j * 10} m")


def slow_down_ahead(points, where, braking=4.0):
    """Advised speeds come down in time for a slow stretch: v^2 = v_next^2 + 2 a d. A jump
    taken too slowly for the road after it is a course fault, not a driver's."""
    for i in range(len(points) - 2, -1, -1):
        d = points[i + 1]["s"] - points[i]["s"]
        reachable = math.sqrt(points[i + 1]["speed"] ** 2 + 2 * braking * d)
        points[i]["speed"] = min(points[i]["speed"], reachable)
        if points[i]["speed"] < points[i]["least"] - 0.01:
            raise DataError(f"{where}: the jump at {points[i]['s']:.0f} m needs {points[i]['least']:.0f} m/s, but the road "
                            f"after it leaves room to slow down only from {points[i]['speed']:.0f} m/s")


def point_at(points, s):
    """Position, yaw and slope of the centre line at distance s."""
    for a, b in zip(points, points[1:]):
        if b["s"] >= s:
            t = 0.0 if b["s"] == a["s"] else (s - a["s"]) / (b["s"] - a["s"])
            p = tuple(a["p"][k] + (b["p"][k] - a["p"][k]) * t for k in range(3))
            return p, b["yaw"] if t > 0.5 else a["yaw"], a
    last = points[-1]
    return last["p"], last["yaw"], last


def offset(p, yaw, side, up=0.0):
    a = math.radians(yaw)
    return (p[0] + math.cos(a) * side, p[1] + up, p[2] - math.sin(a) * side)


# ---- A loop's shape ----

def loop_half(entry, radius, ds=0.05):
    """The climb to a loop's top taken at `entry` m/s: (along, rise, metres) every ds, and
    the deck's push at the top beyond gravity's pull, in g. The speed falls as the car
    climbs (v^2 = entry^2 - 2 g h); the bend is what pushes the car LOOP_SIDE_G at that
    speed, never tighter than `radius` (a long car's ends would touch a tighter deck)."""
    along = rise = pitch = s = 0.0
    out = [(0.0, 0.0, 0.0)]
    while pitch < math.pi:
        v2 = entry * entry - 2 * GRAVITY * rise
        if v2 < 1:
            return out, -1.0
        bend = min(1.0, s / LOOP_EASE) * min(GRAVITY * (LOOP_SIDE_G - math.cos(pitch)) / v2, 1 / radius)
        pitch = min(math.pi, pitch + bend * ds)
        along += math.cos(pitch) * ds
        rise += math.sin(pitch) * ds
        s += ds
        out.append((along, rise, s))
    return out, v2 / (GRAVITY * radius) - 1


def loop_entry_speed(radius):
    """The slowest entry that still leaves the deck pushing LOOP_TOP_G at the top."""
    low, high = 5.0, 60.0
    for _ in range(30):
        mid = (low + high) / 2
        if loop_half(mid, radius)[1] < LOOP_TOP_G:
            low = mid
        else:
            high = mid
    return r2(high)


def loop_profile(entry, radius):
    """The whole loop as LOOP_POINTS steps: (along, rise, side). The descent mirrors the
    climb; the slide to the right is fastest where the loop stands steep, so the deck
    runs straight where it meets the road."""
    half, _ = loop_half(entry, radius)
    top_along, length = half[-1][0], 2 * half[-1][2]
    out, k = [], 0
    for n in range(1, LOOP_POINTS + 1):
        s = length * n / LOOP_POINTS
        mirrored = s > length / 2
        t = length - s if mirrored else s
        while k + 1 < len(half) - 1 and half[k + 1][2] < t:
            k += 1
        while k > 0 and half[k][2] > t:
            k -= 1
        a, b = half[k], half[min(k + 1, len(half) - 1)]
        f = 0.0 if b[2] == a[2] else (t - a[2]) / (b[2] - a[2])
        along, rise = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
        if mirrored:
            along = 2 * top_along - along
        turn = 2 * math.pi * n / LOOP_POINTS
        out.append((along, rise, LOOP_SHIFT * (turn - math.sin(turn)) / (2 * math.pi)))
    return out


# ---- Laying the scene objects ----

def strip_object(name, points, material, colour, lateral=0.0, width=None, lift=0.0, thickness=0.5, texture=None):
    path = [v3(offset(p["p"], p["yaw"], lateral, lift)) for p in points]
    fields = {"path": path, "width": r2(width if width is not None else points[0]["width"])}
    banks = [r2(p["bank"]) for p in points]
    if any(banks):
        fields["bank"] = banks
    if thickness != 0.5:
        fields["thickness"] = thickness
    look = {"shape": "strip", **fields, "color": colour}
    if material:
        look["material"] = material
    if texture:
        look["texture"] = texture
    return obj(name, [comp("MeshRenderer", **look), comp("MeshCollider", **fields)])


def rail_lateral(narrow, start, p, fresh_start):
    """How far from the centre line a rail runs at point p of a run that starts at distance
    start: at the road edge, funnelled in towards a narrower deck ahead or behind (no rail
    end faces the car), and set back outwards where it starts fresh (so nothing flying or
    swerving catches its end)."""
    lateral = p["width"] / 2 + RAIL_WIDTH / 2
    for q in narrow:
        if q["width"] < p["width"]:
            lateral = min(lateral, q["width"] / 2 + RAIL_WIDTH / 2 + RAIL_TAPER * abs(q["s"] - p["s"]))
    if fresh_start:
        lateral += max(0.0, RAIL_SET_BACK - RAIL_TAPER * (p["s"] - start))
    return lateral


def banked_offset(p, side):
    """A place `side` metres across a deck rolled by the point's bank (positive lowers the right)."""
    bank = math.radians(p["bank"])
    return offset(p["p"], p["yaw"], side * math.cos(bank), -side * math.sin(bank))


def dense(run, lateral_at):
    """The run with points added where the rail moves sideways, so a taper is smooth. Only
    there: every point is an edge inside the rail's mesh, and a car scraping along at speed
    can ride up on one."""
    out = [run[0]]
    for a, b in zip(run, run[1:]):
        n = max(1, int(math.ceil((b["s"] - a["s"]) / STEP)))
        between = []
        for k in range(1, n):
            t = k / n
            between.append({**a, "p": tuple(a["p"][j] + (b["p"][j] - a["p"][j]) * t for j in range(3)),
                            "yaw": a["yaw"] + (b["yaw"] - a["yaw"]) * t, "bank": a["bank"] + (b["bank"] - a["bank"]) * t,
                            "s": a["s"] + (b["s"] - a["s"]) * t, "speed": min(a["speed"], b["speed"]), "width": b["width"]})
        laterals = [lateral_at(p) for p in [a, *between, b]]
        if max(laterals) - min(laterals) > 0.01:
            out += between
        out.append(b)
    return out


def rail_objects(w, run, height, fresh_start, rails):
    """The two rails, left and right, along one run."""
    narrow = [q for q in w.points if q["rails"] and q["road"] and q["width"] < ROAD_WIDTH]
    start = run[0]["s"]
    run = dense(run, lambda p: rail_lateral(narrow, start, p, fresh_start))
    for side in (-1, 1):
        pts = [{**p, "p": banked_offset(p, side * rail_lateral(narrow, start, p, fresh_start))} for p in run]
        rails.append(strip_object(f"Rail{len(rails) + 1}", pts, None, [0.85, 0.85, 0.9, 1], 0.0,
                                  RAIL_WIDTH, height, r2(height + RAIL_DEPTH)))


def rail_runs(w):
    """Each stretch of rail, whether it starts fresh, and the chain of rails it carries on."""
    runs = []
    for section in w.sections:
        pts = [w.points[i] for i in section]
        if len(pts) < 2:
            continue
        width = pts[1]["width"]
        run = []
        for k, p in enumerate(pts + [None]):
            if p is not None and p["rails"]:
                if not run:
                    before = w.points[section[k] - 1] if section[k] > 0 else None
                    fresh = not (k == 0 and p["road"] and before is not None and before["rails"])
                run.append({**p, "width": width if k > 0 or not p["road"] else p["width"]})
                continue
            if len(run) >= 2:
                runs.append([run, fresh])
            run = []
    # A rail carries on from the one before at the same height, so no end stands proud of it.
    chains = []
    for run, fresh in runs:
        if fresh or not chains:
            chains.append([])
        chains[-1].append((run, fresh))
    return chains


def pipe_walls(points, count):
    """A half-pipe's sides: each a quarter circle up from the deck's edge, laid as flat
    facets edge to edge, each rolled to face the channel."""
    out = []
    texture, colour = LOOKS["halfpipe"]
    half, step = ROAD_WIDTH / 2, 90.0 / PIPE_FACETS
    for side in (-1, 1):
        for k in range(PIPE_FACETS):
            a, b = math.radians(k * step), math.radians((k + 1) * step)
            across = half + PIPE_RADIUS * (math.sin(a) + math.sin(b)) / 2
            up = PIPE_RADIUS * (2 - math.cos(a) - math.cos(b)) / 2
            width = 2 * PIPE_RADIUS * math.sin((b - a) / 2)
            lean = -side * (k + 0.5) * step  # the outer edge up: the face turns to the channel
            pts = [{**p, "bank": lean} for p in points]
            out.append(strip_object(f"Road{count + len(out) + 1}", pts, None, colour, side * across, r2(width), r2(up),
                                    0.3, texture))
    return out


def loop_normals(points, right):
    """The deck's up at each point round a loop: square to the way on and to its right."""
    out = []
    for k in range(len(points)):
        a, b = points[max(k - 1, 0)]["p"], points[min(k + 1, len(points) - 1)]["p"]
        t = [b[i] - a[i] for i in range(3)]
        length = math.sqrt(sum(c * c for c in t)) or 1.0
        t = [c / length for c in t]
        n = (t[1] * right[2] - t[2] * right[1], t[2] * right[0] - t[0] * right[2], t[0] * right[1] - t[1] * right[0])
        size = math.sqrt(sum(c * c for c in n)) or 1.0
        out.append([c / size for c in n])
    return out


def loop_deck(points, right, count):
    """A loop's deck rolls up and over, so it is laid along its road's right, and holds
    the car on its line (RoadHold); its raised edges stand off the deck along the deck's
    own up, not straight up."""
    across = [r2(v) for v in right]
    texture, colour = LOOKS["loop"]
    deck = strip_object(f"Road{count + 1}", points, None, colour, texture=texture)
    for c in deck["components"]:
        c["fields"]["across"] = across
    deck["components"].append(comp("RoadHold"))
    normals = loop_normals(points, right)
    edges = []
    for n, side in enumerate((-1, 1)):
        lateral = side * (ROAD_WIDTH / 2 + RAIL_WIDTH / 2)
        path = [v3([p["p"][k] + right[k] * lateral + up[k] * LOOP_KERB for k in range(3)]) for p, up in zip(points, normals)]
        fields = {"path": path, "width": RAIL_WIDTH, "thickness": LOOP_KERB + RAIL_DEPTH, "across": across}
        edges.append(obj(f"Road{count + 2 + n}", [comp("MeshRenderer", shape="strip", **fields, color=[1, 0.85, 0.2, 1]),
                                                  comp("MeshCollider", **fields)]))
    return [deck, *edges]


def roads(w, material):
    out, rails = [], []
    for section in w.sections:
        pts = [w.points[i] for i in section]
        if len(pts) < 2:
            continue
        n = len(out) + 1
        width = pts[1]["width"]  # the first point may be shared with a narrower or wider neighbour
        look = pts[1]["look"]
        if look == "loop":
            continue  # laid by loop_deck
        if look:
            texture, colour = LOOKS[look]
            out.append(strip_object(f"Road{n}", pts, None, colour, width=width, texture=texture))
        else:
            out.append(strip_object("Road" if n == 1 else f"Road{n}", pts, material, [0.3, 0.3, 0.33, 1], width=width))
    for first, last in w.pipes:
        out += pipe_walls(w.points[first:last + 1], len(out))
    for first, last, right in w.loops:
        out += loop_deck(w.points[first:last + 1], right, len(out))
    # Rails run along the stretches where they are on, either side. A rail carries on from the
    # one before when the road does (a bridge after a wide road); otherwise it starts fresh:
    # after a gap, or where rails are switched on. Where a car can run fast, rails stand tall.
    for chain in rail_runs(w):
        fastest = max(p["speed"] for run, _ in chain for p in run)
        height = RAIL_HEIGHT_FAST if fastest >= FAST_ADVISED else RAIL_HEIGHT
        for run, fresh in chain:
            rail_objects(w, run, height, fresh, rails)
    return out, rails


def euler_of(yaw):
    return [0, r2(yaw % 360), 0]


COIN_PIECE = "Pieces/Coin.json"  # beside the level scene


def coin_piece():
    """Every coin: a gold disc standing on its rim, spinning about the upright (its trigger
    spins with it, and is as deep as it is wide, so the spin leaves the pick-up alone), with
    the burst it leaves behind. Spinning, a coin needs no heading of its own."""
    return obj("Coin", [comp("MeshRenderer", shape="cylinder", size=[0.9, 0.16, 0.9], color=[1, 0.78, 0.12, 1]),
                        comp("Tween", kind="rotate", **{"from": [90, 0, 0]}, to=[90, 360, 0], duration=1.6,
                             ease="linear", loop="restart", playOnEnable=True),
                        volume([1.5, 2, 1.5])],
               [obj("Effect", [burst(count=10, lifetime=0.45, speed=6, size=0.25)], active=False)],
               euler=[90, 0, 0], tag="Coin")


def coins(w):
    out = []
    for kind, s, data in w.marks:
        if kind != "coins":
            continue
        count, spacing, sway = data
        for k in range(count):
            p, yaw, _ = point_at(w.points, s + 6 + k * spacing)
            side = sway * math.sin(k * math.pi / 3)
            out.append({"include": COIN_PIECE, "name": f"Coin{len(out) + 1}", "position": v3(offset(p, yaw, side, 1.0))})
    return out


def checkpoints(w):
    out = []
    for kind, s, marker in w.marks:
        if kind != "checkpoint":
            continue
        p, yaw, at = point_at(w.points, s)
        width = at["width"]
        children = [obj("Marker", [box([width, 0.2, 0.5], [0.2, 0.9, 0.3, 1])], position=[0, -0.4, 0])] if marker else None
        out.append(obj(f"CheckPoint{len(out) + 1}", [volume([width, 4, 2])], children,
                       position=v3(offset(p, yaw, 0, 0.5)), euler=euler_of(yaw), tag="CheckPoint"))
    return out


def fail_zones(w, failpanel):
    def zone(centre, yaw, size):
        return obj(f"FailZone{len(zones) + 1}", [volume([r2(s) for s in size]), comp("failed", failpanel=failpanel)],
                   position=v3(centre), euler=euler_of(yaw))

    zones = []
    xs = [p["p"][0] for p in w.points]
    zs = [p["p"][2] for p in w.points]
    low = min(p["p"][1] for p in w.points)
    margin = 120
    # Under everything: whatever leaves the road ends here.
    zones.append(zone(((min(xs) + max(xs)) / 2, low - FAIL_DEPTH, (min(zs) + max(zs)) / 2), 0,
                      (max(xs) - min(xs) + 2 * margin, 4, max(zs) - min(zs) + 2 * margin)))
    for first, last, floor in w.gaps:
        a, b = w.points[first], w.points[last]
        mid = tuple((a["p"][k] + b["p"][k]) / 2 for k in range(3))
        length = b["s"] - a["s"]
        zones.append(zone((mid[0], floor - 4.5, mid[2]), a["yaw"], (ROAD_WIDTH + 8, 3, max(length - 1, 1))))
    for first, last in w.bridges:
        a, b = w.points[first], w.points[last]
        mid = tuple((a["p"][k] + b["p"][k]) / 2 for k in range(3))
        length = b["s"] - a["s"]
        for side in (-1, 1):
            lateral = side * (a["width"] / 2 + 6)
            zones.append(zone(offset(mid, a["yaw"], lateral, -3), a["yaw"], (10, 3, length)))
    return zones


def hazards(w):
    out = []
    for kind, s, data in w.marks:
        if kind != "ball":
            continue
        ahead, side, gravity, speed = data
        trigger, yaw, at = point_at(w.points, s)
        cross, cross_yaw, _ = point_at(w.points, s + ahead)
        start = offset(cross, cross_yaw, side * 12, 1.5 if not gravity else 2.5)
        path = [offset(cross, cross_yaw, side * k, 1.5) for k in (6, 0, -6, -14)]
        ball = obj("Ball", [comp("MeshRenderer", shape="sphere", size=[2, 2, 2], color=[0.45, 0.3, 0.2, 1], castShadow=True),
                            comp("SphereCollider", radius=1.0), comp("Rigidbody", mass=200, isKinematic=True)],
                   active=gravity, position=v3(start))
        out.append(obj(f"Hazard{len(out) + 1}", children=[
            obj("Trigger", [volume([r2(at["width"]), 4, 3]),
                            comp("RollingBall", cubes=[f"../Path/Point{k + 1}" for k in range(len(path))], ball="../Ball",
                                 isGravity=gravity, speed=float(speed))],
                position=v3(offset(trigger, yaw, 0, 1)), euler=euler_of(yaw)),
            ball,
            obj("Path", children=[obj(f"Point{k + 1}", position=v3(p)) for k, p in enumerate(path)]),
        ]))
    return out


HAZARD = ("stunt/hazard", [1, 1, 1, 1])
FRAME = ("stunt/plate", [0.55, 0.57, 0.62, 1])


def shaped(size, look, shape="box"):
    texture, colour = look
    return comp("MeshRenderer", shape=shape, size=size, color=colour, texture=texture, castShadow=True)


def part(name, size, position, look, shape="box", solid=True):
    comps = [shaped(size, look, shape)]
    if solid:
        comps.append(comp("BoxCollider", size=size))
    return obj(name, comps, position=position)


def gantry(half_span, height):
    """Two posts beyond the road's edges and a beam across, where an obstacle hangs or runs."""
    return [part("PostLeft", [0.6, height, 0.6], [-half_span, height / 2, 0], FRAME, solid=False),
            part("PostRight", [0.6, height, 0.6], [half_span, height / 2, 0], FRAME, solid=False),
            part("Beam", [2 * half_span + 0.6, 0.6, 0.6], [0, height, 0], FRAME, solid=False)]


def hammer(side, period, phase):
    """Hung from the gantry over the SIDE half of the road, a head that swings along the
    road like a pendulum: a lane to time, and the middle stays clear."""
    pivot_height, arm, head = 9.0, 7.4, [2.4, 2.0, 2.0]
    lane = OBSTACLE_CLEAR + head[0] / 2 + 0.3
    swinging = obj("Swing", [comp("Rigidbody", mass=1000, isKinematic=True),
                             comp("MovingObstacle", swing=55, period=period, phase=phase)],
                   [part("Arm", [0.35, arm, 0.35], [0, -arm / 2, 0], FRAME, solid=False),
                    part("Head", head, [0, -arm, 0], HAZARD)],
                   position=[r2(side * lane), pivot_height, 0])
    return [*gantry(ROAD_WIDTH / 2 + 1.5, pivot_height), swinging]


def slider(side, period, phase):
    """A wall that slides across the road from beyond the SIDE edge to OBSTACLE_CLEAR short
    of the centre line, and back."""
    length, height, travel = 4.5, 2.4, 2.25
    centre = OBSTACLE_CLEAR + travel + length / 2
    sliding = obj("Slide", [comp("Rigidbody", mass=1000, isKinematic=True),
                            comp("MovingObstacle", slide=travel, period=period, phase=phase)],
                  [part("Wall", [length, height, 1.2], [0, height / 2, 0], HAZARD)],
                  position=[r2(side * centre), 0, 0])
    return [*gantry(ROAD_WIDTH / 2 + 1.5, 4.5), sliding]


def obstacles(w):
    out = []
    for kind, s, data in w.marks:
        if kind not in ("hammer", "slider"):
            continue
        ahead, side, period = data
        p, yaw, _ = point_at(w.points, s + ahead)
        # Each starts at its own point of the cycle, so two in a row do not move as one.
        phase = r2((len(out) * 0.37) % 1)
        parts = hammer(side, period, phase) if kind == "hammer" else slider(side, period, phase)
        out.append(obj(f"Obstacle{len(out) + 1}", children=parts, position=v3(p), euler=euler_of(yaw)))
    return out


TUNNEL_HEIGHT = 4.5     # clear height over the road
TUNNEL_WALL = 0.7       # thick enough to hold a rail inside it
TUNNEL_ROOF = 0.5
TUNNEL_EAVES = 0.1      # the roof juts out this far past the walls, at the sides and the ends


def containers(w):
    """Walls and a roof over each enclosed section. No two faces may share a plane, or the
    depth test picks between them anew each frame (stripes that flicker): the walls stand
    a little into the road and go down into its slab, hold any rail wholly inside them,
    and end inside the roof, which juts out past them."""
    out = []
    wall = [0.5, 0.5, 0.55, 1]
    half = ROAD_WIDTH / 2
    inner = half - 0.1
    outer = inner + TUNNEL_WALL
    base = -0.5                         # volume's floor and the wall's foot, under the road's top
    for first, last in w.tunnels:
        a, b = w.points[first], w.points[last]
        length = r2(b["s"] - a["s"])
        mid = tuple((a["p"][k] + b["p"][k]) / 2 for k in range(3))
        top = TUNNEL_HEIGHT + TUNNEL_ROOF / 2
        wall_size = [TUNNEL_WALL, top - base, r2(length - 2 * TUNNEL_EAVES)]
        roof_size = [r2(2 * outer + 2 * TUNNEL_EAVES), TUNNEL_ROOF, length]
        wall_y = r2((top + base) / 2 - 2)
        out.append(obj("Container" if not out else f"Container{len(out) + 1}",
                       [volume([ROAD_WIDTH, 5, length]), comp("ContainerEnter")], [
            obj("Roof", [box(roof_size, wall), comp("BoxCollider", size=roof_size)],
                position=[0, r2(TUNNEL_HEIGHT + TUNNEL_ROOF / 2 - 2), 0]),
            obj("WallLeft", [box(wall_size, wall), comp("BoxCollider", size=wall_size)],
                position=[r2(-(inner + outer) / 2), wall_y, 0]),
            obj("WallRight", [box(wall_size, wall), comp("BoxCollider", size=wall_size)],
                position=[r2((inner + outer) / 2), wall_y, 0]),
        ], position=v3(offset(mid, a["yaw"], 0, 2)), euler=euler_of(a["yaw"])))
    return out


def finish(w, ui):
    s = next(s for kind, s, _ in w.marks if kind == "finish")
    p, yaw, at = point_at(w.points, s)
    width = at["width"]
    colours = [[0.3, 0.8, 1, 1], [1, 0.85, 0.2, 1], [1, 0.4, 0.8, 1]]
    celebration = obj("Celebration", children=[obj(f"Burst{k}", [burst(count=40, lifetime=1.6, speed=9, size=0.35, color=colours[k], gravity=6)],
                                                   active=False, position=[(k - 1) * 3, 0, 0])
                                               for k in range(3)], active=False, position=[0, 0.5, 0])
    return obj("Finish", [volume([width + 4, 6, 2]),
                          comp("complete", complete_panel=ui["winPanel"], lvlNumberWin=ui["winLevel"],
                               coinTxtWin=ui["winCoins"], particle_effect="Celebration",
                               timeTxtWin=ui["winTime"], bestTxtWin=ui["winBest"], medalTxtWin=ui["winMedal"],
                               newRecordWin=ui["winRecord"], medalIconWin=ui["winMedalIcon"],
                               nextMedalTxtWin=ui["winNextMedal"])],
               [celebration,
                obj("Banner", [box([width + 2, 0.6, 0.6], [0.95, 0.95, 0.95, 1])], position=[0, 5, 0]),
                obj("PostLeft", [box([0.4, 5, 0.4], [0.95, 0.95, 0.95, 1])], position=[-width / 2 - 1, 2, 0]),
                obj("PostRight", [box([0.4, 5, 0.4], [0.95, 0.95, 0.95, 1])], position=[width / 2 + 1, 2, 0])],
               position=v3(offset(p, yaw, 0, 1)), euler=euler_of(yaw))


def centre_line(w):
    """What a driver follows: points with the speed (m/s) to hold there, and a 1 after it
    round a loop, where the road passes over itself and a heading says nothing of the way on."""
    looped = {i for first, last, _ in w.loops for i in range(first + 1, last)}
    return [[r2(p["p"][0]), r2(p["p"][1]), r2(p["p"][2]), r2(p["speed"])] + ([1] if i in looped else [])
            for i, p in enumerate(w.points)]


def build_level(number, course, ui, material):
    """The level's root object and its centre line."""
    where = f"level {number}"
    w = walk(course.get("pieces"), where)
    road_objects, rail_objects = roads(w, material)
    start = obj("Start", position=[0, 0.5, 0], euler=[0, 0, 0])
    children = [start, *road_objects]
    if rail_objects:
        children.append(obj("Rails", children=rail_objects))
    groups = [("Coins", coins(w)), ("CheckPoints", checkpoints(w)), ("FailZones", fail_zones(w, ui["failPanel"]))]
    for (name, items), least in zip(groups, (MIN_COINS, MIN_CHECKPOINTS, MIN_FAIL_ZONES)):
        if len(items) < least:
            raise DataError(f"{where}: a course needs at least {least} {name[0].lower() + name[1:]}, it has {len(items)}")
        if items:
            children.append(obj(name, children=items))
    balls, enclosed = hazards(w), containers(w)
    # Past the first, every level asks something more of the driver than the road.
    if number > 1 and not balls and not enclosed:
        raise DataError(f"{where}: from level 2 on a course needs a rolling ball or an enclosed section")
    children += balls
    children += enclosed
    moving = obstacles(w)
    if moving:
        children.append(obj("Obstacles", children=moving))
    if number > 10 and w.stunts < 2:
        raise DataError(f"{where}: from level 11 on a course needs at least two stunt pieces, it has {w.stunts}")
    children.append(finish(w, ui))
    return obj(f"Level{number}", children=children, active=False), centre_line(w)
