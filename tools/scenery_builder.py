"""The world around one course: ground or sea far below, hills or cliffs in the distance,
clouds, pillars under the road and trackside props (gates, flags, cones, barrels, lamp
posts or poles, chevron signs on the turns, a billboard), in the look of the level's theme.

Everything is placed from the course's centre line (course_builder.walk), so it follows
the road wherever the pieces take it. Nothing here has a collider or a trigger: the
props stand beside the road or under it and never change the driving, and each one
stands on something (a ledge off the road's edge, a deck, a pillar down to the ground).

The world is not scene objects: one level's world is two model files of coloured boxes,
cylinders and planes (Assets/Models/Scenery/LevelN.json and, drawn last, its ground
LevelNGround.json), which the level's ModelRenderers merge into a few meshes when that
level is played. So the level scene carries two small objects a level for it, and only
the played level's world is ever read.
"""
import math
import random

from course_builder import offset, point_at, r2, v3
from scene_objects import comp, obj

# How far below the course's lowest road the ground lies; below the fail zone, so a car
# that leaves the road is caught before it gets there.
GROUND_DROP = 40
GROUND_TILE = 200      # the ground is tiles, so the per-vertex fog has vertices to work with
GROUND_REACH = 500     # tiles this close to the road; the fog hides what lies beyond
PILLAR_SINK = 2        # pillars reach this far into the ground
PILLAR_SPACING = 60
POST_SPACING = 70
HILL_SPACING = 110
HILL_CLEARANCE = 130   # no hill stands nearer the road than this
CLOUD_COUNT = 6

# One theme a road surface, in the order of levels.json's roadTextures.
THEMES = [
    {"name": "coast", "ground": [0.16, 0.42, 0.62, 1], "hills": "peaks",
     "hill": [[0.36, 0.56, 0.3, 1], [0.78, 0.72, 0.52, 1]], "pillar": [0.78, 0.78, 0.8, 1],
     "post": "lamp", "postColour": [0.92, 0.92, 0.95, 1], "accent": [0.15, 0.45, 0.9, 1]},
    {"name": "canyon", "ground": [0.8, 0.6, 0.38, 1], "hills": "buttes",
     "hill": [[0.72, 0.38, 0.22, 1], [0.62, 0.3, 0.2, 1]], "scree": [0.66, 0.48, 0.32, 1], "cap": [0.86, 0.62, 0.42, 1], "pillar": [0.6, 0.45, 0.32, 1],
     "post": "pole", "postColour": [0.45, 0.3, 0.18, 1], "accent": [0.95, 0.5, 0.1, 1]},
    {"name": "meadow", "ground": [0.36, 0.6, 0.28, 1], "hills": "ridges",
     "hill": [[0.3, 0.52, 0.26, 1], [0.42, 0.62, 0.3, 1]], "pillar": [0.62, 0.6, 0.56, 1],
     "post": "lamp", "postColour": [0.2, 0.35, 0.25, 1], "accent": [0.85, 0.15, 0.2, 1]},
    {"name": "alpine", "ground": [0.9, 0.93, 0.97, 1], "hills": "peaks",
     "hill": [[0.55, 0.57, 0.62, 1], [0.93, 0.95, 0.98, 1]], "pillar": [0.5, 0.52, 0.56, 1],
     "post": "marker", "postColour": [0.9, 0.15, 0.15, 1], "accent": [0.2, 0.3, 0.8, 1]},
]

WHITE = [0.95, 0.95, 0.95, 1]
BLACK = [0.1, 0.1, 0.12, 1]
ORANGE = [1, 0.45, 0.1, 1]
YELLOW = [1, 0.8, 0.1, 1]
LAMP = [1, 0.95, 0.7, 1]
CLOUD = [1, 1, 1, 1]
HILL_SIZES = (60, 90, 130)


def shape(kind, size, colour, position=None, euler=None, name="Part"):
    return obj(name, [comp("MeshRenderer", shape=kind, size=size, color=colour)], position=position, euler=euler)


def part(size, colour, position=None, euler=None, name="Part"):
    return shape("box", size, colour, position, euler, name)


def placed(name, children, p, yaw, side=0.0, up=0.0):
    return obj(name, children=children, position=v3(offset(p, yaw, side, up)), euler=[0, r2(yaw % 360), 0])


def on_road(w, s):
    """Whether the road is there at distance s (not over a gap)."""
    for a, b in zip(w.points, w.points[1:]):
        if b["s"] >= s:
            return b["road"]
    return True


def in_tunnel(w, s):
    return any(w.points[a]["s"] - 2 <= s <= w.points[b]["s"] + 2 for a, b in w.tunnels)


def in_loop(w, s):
    """Round a loop the road stands off the ground and turns over: nothing stands under or beside it."""
    return any(w.points[a]["s"] - 4 <= s <= w.points[b]["s"] + 4 for a, b, _ in w.loops)


def finish_distance(w):
    return next(s for kind, s, _ in w.marks if kind == "finish")


# ---- The world far off ----

def ground(w, theme, floor):
    samples = [p["p"] for p in w.points]
    xs = [p[0] for p in samples]
    zs = [p[2] for p in samples]
    tiles = []
    x0 = math.floor((min(xs) - GROUND_REACH) / GROUND_TILE) * GROUND_TILE
    z0 = math.floor((min(zs) - GROUND_REACH) / GROUND_TILE) * GROUND_TILE
    x = x0
    while x <= max(xs) + GROUND_REACH:
        z = z0
        while z <= max(zs) + GROUND_REACH:
            cx, cz = x + GROUND_TILE / 2, z + GROUND_TILE / 2
            near = min(math.hypot(cx - p[0], cz - p[2]) for p in samples)
            if near <= GROUND_REACH:
                tiles.append(shape("plane", [GROUND_TILE, 1, GROUND_TILE], theme["ground"], [r2(cx), r2(floor), r2(cz)],
                                   name=f"Tile{len(tiles) + 1}"))
            z += GROUND_TILE
        x += GROUND_TILE
    return obj("Ground", children=tiles)


def clear_of_road(w, x, z, clearance):
    return all(math.hypot(x - p["p"][0], z - p["p"][2]) >= clearance for p in w.points)


def hill(theme, rng, x, z, floor, k):
    size = HILL_SIZES[rng.randrange(len(HILL_SIZES))]
    colour = theme["hill"][rng.randrange(len(theme["hill"]))]
    yaw = r2(rng.uniform(0, 90))
    kind = theme["hills"]
    if kind == "buttes":
        # A flat-topped rock on a skirt of scree, its rim in a paler band: round and
        # stepped, so that from the road it reads as a butte, not a wall.
        body = [size, r2(size * 0.55), r2(size * rng.uniform(0.7, 1.0))]
        return obj(f"Hill{k}", children=[
            shape("cylinder", [r2(size * 1.3), r2(size * 0.16), r2(body[2] * 1.3)], theme["scree"], [0, r2(size * 0.08), 0], name="Scree"),
            shape("cylinder", body, colour, [0, r2(size * 0.275), 0], name="Body"),
            shape("cylinder", [r2(size * 0.92), r2(size * 0.06), r2(body[2] * 0.92)], theme["cap"], [0, r2(size * 0.58), 0], name="Cap"),
        ], position=[r2(x), r2(floor), r2(z)], euler=[0, yaw, 0])
    if kind == "ridges":
        # A long box on its edge: a grassy ridge whose foot lies under the ground.
        dims = [r2(size * 1.6), size * 0.6, size * 0.6]
        return part(dims, colour, [r2(x), r2(floor), r2(z)], [45, yaw, 0], f"Hill{k}")
    # A cube on its corner, half under the ground: a low-poly peak.
    return part([size, size, size], colour, [r2(x), r2(floor + size * 0.2), r2(z)], [-35.26, yaw, 45], f"Hill{k}")


def hills(w, theme, rng, floor):
    out = []
    s = 0.0
    while s < w.distance:
        p, yaw, _ = point_at(w.points, s)
        for side in (-1, 1):
            lateral = side * rng.uniform(HILL_CLEARANCE + 40, HILL_CLEARANCE + 140)
            x, _, z = offset(p, yaw, lateral)
            if clear_of_road(w, x, z, HILL_CLEARANCE):
                out.append(hill(theme, rng, x, z, floor, len(out) + 1))
        s += HILL_SPACING
    return obj("Hills", children=out)


def clouds(w, rng, top):
    out = []
    for k in range(CLOUD_COUNT):
        p, yaw, _ = point_at(w.points, w.distance * (k + 0.5) / CLOUD_COUNT)
        side = rng.choice((-1, 1)) * rng.uniform(60, 180)
        x, _, z = offset(p, yaw, side)
        y = top + rng.uniform(45, 80)
        puffs = [shape("cylinder", [48, 7, 30], CLOUD, [0, 0, 0], name="Puff1"),
                 shape("cylinder", [26, 9, 18], CLOUD, [6, 5, 2], name="Puff2")]
        out.append(obj(f"Cloud{k + 1}", children=puffs, position=[r2(x), r2(y), r2(z)], euler=[0, r2(rng.uniform(0, 180)), 0]))
    return obj("Clouds", children=out)


# ---- Under and beside the road ----

def pillars(w, theme, floor):
    out = []
    s = PILLAR_SPACING / 2
    while s < w.distance:
        if on_road(w, s - 4) and on_road(w, s + 4) and not in_loop(w, s):
            p, yaw, _ = point_at(w.points, s)
            # From the slab's underside down into the ground, however high the road runs.
            height = r2(p[1] - 0.5 - floor + PILLAR_SINK)
            out.append(part([2.5, height, 2.5], theme["pillar"], v3(offset(p, yaw, 0, -0.5 - height / 2)),
                            [0, r2(yaw % 360), 0], f"Pillar{len(out) + 1}"))
        s += PILLAR_SPACING
    return obj("Pillars", children=out)


def ledge(theme, side, beyond, up=0.0):
    """A slab off the road's edge for a prop `beyond` metres outside it to stand on, its top
    level with the road; `up` is how far the prop's own origin sits above the road."""
    reach = beyond + 0.8
    return part([r2(reach), 0.5, 1.4], theme["pillar"], [r2(side * (0.6 - reach / 2)), r2(-up - 0.25), 0], name="Ledge")


def post(theme):
    """One roadside post in the theme's style, its foot a little below the road's edge."""
    colour = theme["postColour"]
    if theme["post"] == "lamp":
        return [part([0.25, 6.6, 0.25], colour, [0, 2.7, 0]),
                part([1.8, 0.15, 0.2], colour, [-0.8, 5.9, 0]),
                part([0.6, 0.2, 0.4], LAMP, [-1.5, 5.8, 0], name="Lamp")]
    if theme["post"] == "pole":
        return [part([0.3, 7.6, 0.3], colour, [0, 3.2, 0]),
                part([2.2, 0.18, 0.18], colour, [0, 6.4, 0])]
    # Snow poles: red and white bands.
    return [part([0.2, 4.8, 0.2], WHITE, [0, 1.6, 0]), part([0.22, 1.2, 0.22], colour, [0, 3.4, 0])]


def posts(w, theme):
    out = []
    s, side = 12.0, 1
    end = finish_distance(w) + 40
    while s < end:
        p, yaw, at = point_at(w.points, s)
        if on_road(w, s) and not in_tunnel(w, s) and not in_loop(w, s):
            # Mirrored on the left, so the lamp's arm reaches over the road from either side.
            children = post(theme)
            if side < 0:
                for c in children:
                    c["position"][0] = -c["position"][0]
            children.append(ledge(theme, side, 0.8))
            out.append(placed(f"Post{len(out) + 1}", children, p, yaw, side * (at["width"] / 2 + 0.8)))
            side = -side
        s += POST_SPACING
    return obj("Posts", children=out)


def curves(w):
    """Each turn of the road: (distance where it starts, where it ends, +1 right or -1 left)."""
    out, run = [], None
    for a, b in zip(w.points, w.points[1:]):
        turn = b["yaw"] - a["yaw"]
        if abs(turn) > 0.5 and b["road"]:
            direction = 1 if turn > 0 else -1
            if run and run[2] == direction and a["s"] - run[1] < 1:
                run[1] = b["s"]
            else:
                run = [a["s"], b["s"], direction]
                out.append(run)
    return [tuple(c) for c in out if c[1] - c[0] >= 15]


def chevron(direction):
    """A yellow board with a black arrow pointing into the turn, facing the driver."""
    tilt = 38 * direction
    return [part([0.14, 1.6, 0.14], BLACK, [0, 0.8, 0]),
            part([2.2, 1.1, 0.12], YELLOW, [0, 2.0, 0], name="Board"),
            part([0.9, 0.2, 0.14], BLACK, [0, 2.2, -0.04], [0, 0, -tilt], name="Arrow"),
            part([0.9, 0.2, 0.14], BLACK, [0, 1.8, -0.04], [0, 0, tilt], name="Arrow")]


def turn_signs(w, theme):
    out = []
    for start, end, direction in curves(w):
        # On the outside of the turn, where the eye looks for it: one ahead, one in it.
        for s in (max(start - 12, 5), (start + end) / 2):
            if not on_road(w, s):
                continue
            p, yaw, at = point_at(w.points, s)
            out.append(placed(f"Chevron{len(out) + 1}", chevron(direction) + [ledge(theme, -direction, 1.2, -0.4)], p, yaw,
                              -direction * (at["width"] / 2 + 1.2), -0.4))
    return obj("TurnSigns", children=out)


def gate(width, theme, name):
    half = width / 2 + 1.2
    ledges = [dict(ledge(theme, side, 1.2), position=[r2(side * half + ledge(theme, side, 1.2)["position"][0]), -0.25, 0])
              for side in (-1, 1)]
    return ledges + [part([0.5, 6.5, 0.5], theme["postColour"], [-half, 2.6, 0], name="PostLeft"),
            part([0.5, 6.5, 0.5], theme["postColour"], [half, 2.6, 0], name="PostRight"),
            part([width + 3, 1.2, 0.4], theme["accent"], [0, 5.6, 0], name="Banner"),
            part([width + 1, 0.3, 0.42], WHITE, [0, 5.6, -0.02], name="Stripe")]


def flag(colour, x, name):
    return [part([0.12, 4.4, 0.12], WHITE, [x, 1.8, 0], name=f"{name}Pole"),
            part([1.3, 0.8, 0.05], colour, [x + 0.7 * (1 if x > 0 else -1), 3.6, 0], name=name)]


def paddock(theme, side, with_billboard):
    """A deck beside the road with cones, barrels and flags on it."""
    x = side * 2.2  # from under the rail out: nothing between the deck and the road
    items = [part([5, 0.5, 26], theme["pillar"], [x, -0.25, 0], name="Deck")]
    for k in range(4):
        cz = -9 + 6 * k
        items.append(shape("cylinder", [0.5, 0.7, 0.5], ORANGE, [side * 0.8, 0.35, cz], name="Cone"))
    for k in range(3):
        items.append(shape("cylinder", [0.9, 1.2, 0.9], theme["accent"] if k % 2 else ORANGE,
                           [side * (3.2 + 0.6 * (k % 2)), 0.6, 6 + 1.1 * k], name="Barrel"))
    items += flag(theme["accent"], side * 4.5, "FlagFront")
    items += [dict(f, position=[f["position"][0], f["position"][1], f["position"][2] - 10]) for f in
              flag(YELLOW, side * 4.5, "FlagBack")]
    if with_billboard:
        items += [part([0.3, 4, 0.3], theme["postColour"], [side * 2, 1.6, -4], name="SignPost"),
                  part([0.3, 4, 0.3], theme["postColour"], [side * 2, 1.6, 2], name="SignPost"),
                  part([0.3, 3, 7], theme["accent"], [side * 2, 4.6, -1], name="Sign"),
                  part([0.32, 0.6, 6.2], WHITE, [side * 2, 4.6, -1], name="SignStripe")]
    return items


def start_and_finish(w, theme):
    out = []
    start_p, start_yaw, start_at = point_at(w.points, 6)
    out.append(placed("StartGate", gate(start_at["width"], theme, "StartGate"), start_p, start_yaw))
    f = finish_distance(w)
    for name, s, billboard in (("StartArea", 4, True), ("FinishArea", f, False)):
        if not (on_road(w, s - 13) and on_road(w, s + 13)):
            continue
        p, yaw, at = point_at(w.points, s)
        for side in (-1, 1):
            out.append(placed(f"{name}{'Left' if side < 0 else 'Right'}", paddock(theme, side, billboard and side > 0),
                              p, yaw, side * (at["width"] / 2 + 0.4)))
    for k, (kind, s, marker) in enumerate(m for m in w.marks if m[0] == "checkpoint"):
        p, yaw, at = point_at(w.points, s)
        half = at["width"] / 2 + 0.6
        ledges = [dict(ledge(theme, side, 0.6, -0.5), position=[r2(side * half + ledge(theme, side, 0.6)["position"][0]), 0.25, 0])
                  for side in (-1, 1)]
        out.append(placed(f"CheckPointFlags{k + 1}", ledges + flag(theme["accent"], -half, "FlagLeft") + flag(theme["accent"], half, "FlagRight"),
                          p, yaw, 0, -0.5))
    return obj("Trackside", children=out)


def scenery_trees(number, theme_number, w):
    """The ground, and the rest of the world and trackside, of one level as two trees of
    shapes, from its walked course."""
    theme = THEMES[(theme_number - 1) % len(THEMES)]
    rng = random.Random(number)
    low = min(p["p"][1] for p in w.points)
    top = max(p["p"][1] for p in w.points)
    floor = low - GROUND_DROP
    return ground(w, theme, floor), obj("Scenery", children=[
        hills(w, theme, rng, floor),
        clouds(w, rng, top),
        pillars(w, theme, floor),
        posts(w, theme),
        turn_signs(w, theme),
        start_and_finish(w, theme),
    ])


# ---- The model file ----

def rotate_yaw(yaw, p):
    """p turned by yaw degrees about the upright, as the engine turns a child by its parent."""
    a = math.radians(yaw)
    return (p[0] * math.cos(a) + p[2] * math.sin(a), p[1], -p[0] * math.sin(a) + p[2] * math.cos(a))


def flatten(node, position, yaw, groups):
    """Every shape under node in the level's space, into groups by shape and colour. Parents
    only ever turn about the upright, so a child's angles are its own plus the parent's yaw."""
    local = node.get("position", [0, 0, 0])
    ex, ey, ez = node.get("euler", [0, 0, 0])
    turned = rotate_yaw(yaw, local)
    here = tuple(position[k] + turned[k] for k in range(3))
    for c in node.get("components", []):
        f = c["fields"]
        key = (f["shape"], tuple(f["color"]))
        groups.setdefault(key, []).extend([*f["size"], *(r2(v) for v in here), r2(ex), r2((ey + yaw) % 360), r2(ez)])
    children = node.get("children", [])
    if children and (ex or ez):
        raise ValueError(f"{node['name']}: a parent of shapes turns only about the upright")
    for child in children:
        flatten(child, here, yaw + ey, groups)


def model_of(tree):
    """A tree of shapes as a model file's data: {"groups": [{shape, color, parts}]}."""
    groups = {}
    flatten(tree, (0.0, 0.0, 0.0), 0.0, groups)
    return {"groups": [{"shape": s, "color": list(colour), "parts": parts} for (s, colour), parts in groups.items()]}


def build_models(number, theme_number, w):
    """One level's ground and the rest of its world, as model files' data. The ground is
    drawn last (everything else stands in front of it), so it is a model of its own."""
    ground_tree, world_tree = scenery_trees(number, theme_number, w)
    return model_of(ground_tree), model_of(world_tree)
