"""The course builder: bad pieces are refused with the level and the piece named."""
import copy
import json
import math
import pathlib
import tempfile
import unittest

import course_builder
import make_gameplay_scene
from course_builder import DataError

LEVELS = json.loads((pathlib.Path(__file__).resolve().parent.parent / "levels.json").read_text())["levels"]

# A bad piece put in as the third piece of level 1, and what the error must start with after
# naming where it is.
BAD_PIECES = [
    (["rails", 3], "rails expects true or false in place 1, got 3"),
    (["checkpoint", 1], "checkpoint expects true or false in place 1"),
    (["ball", 30, 1, "yes"], "ball expects true or false in place 3"),
    (["straight"], "straight needs 1 numbers"),
    (["straight", "far"], "straight expects a number in place 1, got 'far'"),
    (["straight", True], "straight expects a number in place 1, got True"),
    (["straight", -5], "straight expects a number from 1 to 1000 in place 1, got -5"),
    (["straight", 1e9], "straight expects a number from 1 to 1000"),
    (["right", 30, float("nan")], "right expects a number in place 2, got nan"),
    (["left", 30, 1e6], "left expects a number from 1 to 360 in place 2"),
    (["left", 5, 90], "a curve's radius must be at least 8, not 5.0"),
    (["slope", 40, 1e6], "slope expects a number from -100 to 100 in place 2"),
    (["coins", 1e308, 8], "coins expects a number from 1 to 50 in place 1"),
    (["tunnel", -5], "tunnel expects a number from 1 to 1000 in place 1"),
    (["bridge", 50, 1], "a bridge's width must be from 3 to 12, not 1.0"),
    (["gap", 0, 2], "a gap must be longer than 0"),
    (["jump", 14, 2.5, 90], "a jump over 90.0 from a 2.5 over 14.0 kicker needs"),
    (["ball", 30, 0], "ball takes side 1 (right) or -1 (left) in place 2, not 0"),
    (["banked", 0, 45, 60, 18], "banked takes side 1 (right) or -1 (left) in place 1, not 0"),
    (["banked", 1, 45, 60, 60], "banked expects a number from 5 to 35 in place 4, got 60"),
    (["spiral", 1, 30, 360, 40], "a spiral climbing 40 over 188 m is steeper than 12 %"),
    (["beam", 60, 8], "a beam's width must be from 2.5 to 6, not 8"),
    (["ramp", 30, 2, 40], "a jump over 40.0 from a 2.0 over 30.0 kicker needs"),
    (["hammer", 30, 0.5], "hammer takes side 1 (right) or -1 (left) in place 2, not 0.5"),
    (["halfpipe", 5], "halfpipe expects a number from 20 to 400 in place 1, got 5"),
    (["loop", 3], "loop expects a number from 8 to 10 in place 1, got 3"),
    (["corkscrew", 3], "unknown piece 'corkscrew'"),
    ([], "a piece is a list starting with its kind, got []"),
    ("straight", "a piece is a list starting with its kind, got 'straight'"),
]


def level_with(piece, number=1):
    course = copy.deepcopy(LEVELS[number - 1])
    course["pieces"].insert(2, piece)
    return course


def build(course, number=1):
    return course_builder.build_level(number, course, make_gameplay_scene.LEVEL_UI, "road")


class BadPieces(unittest.TestCase):
    def test_each_names_its_level_its_piece_and_what_is_wrong(self):
        for piece, says in BAD_PIECES:
            with self.subTest(piece=piece), self.assertRaises(DataError) as caught:
                build(level_with(piece))
            self.assertTrue(str(caught.exception).startswith(f"level 1 piece 3: {says}"), caught.exception)

    def test_a_later_level_is_named_as_itself(self):
        with self.assertRaises(DataError) as caught:
            build(level_with(["rails", 3], 7), 7)
        self.assertTrue(str(caught.exception).startswith("level 7 piece 3: rails"), caught.exception)

    def test_the_courses_as_committed_build(self):
        for number, course in enumerate(LEVELS, 1):
            with self.subTest(level=number):
                root, line = build(course, number)
                self.assertEqual(root["name"], f"Level{number}")
                self.assertGreater(len(line), 10)


class BadLevels(unittest.TestCase):
    def build_scene(self, levels):
        return make_gameplay_scene.build_scene({"roadTextures": ["road/asphalt"], "levels": levels})

    def test_the_scene_builder_names_the_level(self):
        cases = [
            ([LEVELS[0], "a level"], "level 2: a level is an object"),
            ([dict(LEVELS[0], road=5)], "level 1: road must be a texture number from 1 to 1"),
            ([dict(LEVELS[0], pieces=[])], "level 1: \"pieces\" must be a non-empty list"),
            ([], "levels.json: \"levels\" must be a non-empty list"),
        ]
        for levels, says in cases:
            with self.subTest(says=says), self.assertRaises(DataError) as caught:
                self.build_scene(levels)
            self.assertTrue(str(caught.exception).startswith(says), caught.exception)


if __name__ == "__main__":
    unittest.main()


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def component(o, kind):
    return next(c for c in o["components"] if c["class"] == kind).get("fields", {})


class StuntPieces(unittest.TestCase):
    def test_from_level_11_a_course_without_two_stunt_pieces_is_refused(self):
        course = copy.deepcopy(LEVELS[10])
        course["pieces"] = [p for p in course["pieces"] if p[0] not in ("banked", "halfpipe", "ramp", "beam", "spiral",
                                                                       "hammer", "slider", "loop")]
        with self.assertRaises(DataError) as caught:
            build(course, 11)
        self.assertIn("at least two stunt pieces", str(caught.exception))

    def test_no_two_faces_of_a_tunnel_share_a_plane(self):
        # A railed road into a tunnel: walls, roof and the rails that run on inside the walls.
        course = {"pieces": [["rails", True], ["straight", 40], ["coins", 8, 5], ["checkpoint"], ["tunnel", 60],
                             ["checkpoint"], ["gap", 10, 1], ["straight", 40]]}
        root, _ = build(course, 2)
        container = child(root, "Container")
        boxes = []
        for name in ("Roof", "WallLeft", "WallRight"):
            part = child(container, name)
            size = component(part, "MeshRenderer")["size"]
            boxes.append((name, [(part["position"][k] - size[k] / 2, part["position"][k] + size[k] / 2) for k in range(3)]))
        for i, (a, box_a) in enumerate(boxes):
            for b, box_b in boxes[i + 1:]:
                for axis in range(3):
                    others = [k for k in range(3) if k != axis]
                    overlap = all(min(box_a[k][1], box_b[k][1]) - max(box_a[k][0], box_b[k][0]) > 1e-6 for k in others)
                    shared = {round(v, 4) for v in box_a[axis]} & {round(v, 4) for v in box_b[axis]}
                    self.assertFalse(overlap and shared, f"{a} and {b} share the plane at {shared} on axis {axis}")
        # A rail runs wholly inside its wall (the container stands 2 above the road).
        rail_lateral = course_builder.ROAD_WIDTH / 2 + course_builder.RAIL_WIDTH / 2
        _, ((x0, x1), (y0, y1), _) = boxes[2]
        rail = (rail_lateral - course_builder.RAIL_WIDTH / 2, rail_lateral + course_builder.RAIL_WIDTH / 2)
        self.assertTrue(x0 < rail[0] and rail[1] < x1, f"rail {rail} against wall {x0, x1}")
        self.assertTrue(y0 < -2 - course_builder.RAIL_DEPTH + 0.01 and y1 > -2 + course_builder.RAIL_HEIGHT_FAST)

    def test_moving_obstacles_never_enter_the_middle_of_the_road(self):
        course = {"pieces": [["straight", 40], ["coins", 8, 5], ["checkpoint"], ["hammer", 20, 1], ["slider", 50, -1],
                             ["tunnel", 30], ["checkpoint"], ["gap", 10, 1], ["straight", 100]]}
        root, _ = build(course, 2)
        group = child(root, "Obstacles")
        reach = []
        for obstacle in group["children"]:
            for part in obstacle["children"]:
                moving = next((c for c in part["components"] if c["class"] == "MovingObstacle"), None)
                if not moving:
                    continue
                for solid in part["children"]:
                    if not any(c["class"] == "BoxCollider" for c in solid["components"]):
                        continue
                    half = component(solid, "BoxCollider")["size"][0] / 2
                    centre = part["position"][0] + solid["position"][0]
                    # A swing along the road keeps its lateral place; a slide moves it across.
                    travel = moving.get("fields", {}).get("slide", 0)
                    reach.append(min(abs(centre + travel) - half, abs(centre - travel) - half))
        self.assertEqual(len(reach), 2)
        for inner in reach:
            self.assertGreaterEqual(inner, course_builder.OBSTACLE_CLEAR - 1e-6)

    def test_a_half_pipes_sides_rise_edge_to_edge_from_the_deck(self):
        w = course_builder.walk([["straight", 30], ["halfpipe", 60], ["straight", 30]], "test")
        first, last = w.pipes[0]
        walls = course_builder.pipe_walls(w.points[first:last + 1], 0)
        self.assertEqual(len(walls), 2 * course_builder.PIPE_FACETS)
        for side in (0, course_builder.PIPE_FACETS):
            edge = (course_builder.ROAD_WIDTH / 2, 0.0)  # lateral, height: the deck's edge
            for facet in walls[side:side + course_builder.PIPE_FACETS]:
                look = component(facet, "MeshRenderer")
                p0, yaw = look["path"][0], w.points[first]["yaw"]
                lateral = abs(p0[0] - w.points[first]["p"][0]) if yaw == 0 else None
                up = p0[1] - w.points[first]["p"][1]
                bank = math.radians(abs(look["bank"][0]))
                inner = (lateral - math.cos(bank) * look["width"] / 2, up - math.sin(bank) * look["width"] / 2)
                self.assertAlmostEqual(inner[0], edge[0], delta=0.02)
                self.assertAlmostEqual(inner[1], edge[1], delta=0.02)
                edge = (lateral + math.cos(bank) * look["width"] / 2, up + math.sin(bank) * look["width"] / 2)
            self.assertGreater(edge[1], course_builder.PIPE_RADIUS * 0.95, "the side rises to a wall")


class Loops(unittest.TestCase):
    COURSE = [["straight", 40], ["coins", 8, 5], ["checkpoint"], ["tunnel", 30], ["straight", 100], ["loop", 8],
              ["checkpoint"], ["gap", 10, 1], ["straight", 60]]

    def walked(self):
        w = course_builder.walk(self.COURSE, "test")
        first, last, right = w.loops[0]
        return w, w.points[first:last + 1], right

    def test_the_deck_goes_up_and_over_and_comes_out_beside_the_way_in(self):
        w, pts, right = self.walked()
        entry, exit = pts[0], pts[-1]
        shift = sum((exit["p"][k] - entry["p"][k]) * right[k] for k in range(3))
        self.assertAlmostEqual(shift, course_builder.LOOP_SHIFT, delta=0.01)
        self.assertAlmostEqual(exit["p"][1], entry["p"][1], delta=0.01)
        self.assertEqual(exit["yaw"], entry["yaw"], "out the way it went in")
        top = max(p["p"][1] for p in pts)
        self.assertGreater(top, 2 * 8, "a loop, not a hump")
        # Where the climb and the descent pass each other, their decks and kerbs stand apart.
        fx, fz = math.sin(math.radians(entry["yaw"])), math.cos(math.radians(entry["yaw"]))

        def place(p):
            d = [p["p"][k] - entry["p"][k] for k in range(3)]
            return d[0] * fx + d[2] * fz, d[1], sum(d[k] * right[k] for k in range(3))
        places = [place(p) for p in pts]
        clear = course_builder.ROAD_WIDTH + 2 * course_builder.RAIL_WIDTH
        apart = len(pts) // 5  # points this far apart along the deck are different stretches of it
        for i, a in enumerate(places):
            for b in places[i + apart:]:
                if abs(a[0] - b[0]) < 1 and abs(a[1] - b[1]) < 4:
                    self.assertGreater(abs(a[2] - b[2]), clear, f"decks meet near {a} and {b}")

    def test_its_bend_eases_in_and_is_never_tighter_than_its_top(self):
        entry = course_builder.loop_entry_speed(8)
        self.assertLessEqual(entry, course_builder.TOP_ADVISED)
        half, top_push = course_builder.loop_half(entry, 8)
        self.assertAlmostEqual(top_push, course_builder.LOOP_TOP_G, delta=0.01)
        pitches = [math.atan2(b[1] - a[1], b[0] - a[0]) for a, b in zip(half[::20], half[20::20])]
        steps = [(b - a) % (2 * math.pi) for a, b in zip(pitches, pitches[1:])]
        run = half[20][2] - half[0][2]
        bends = [step / run for step in steps]
        self.assertLess(bends[0], 0.2 / 8, "no sudden wall at the foot")
        self.assertLessEqual(max(bends), 1 / 8 * 1.02)
        # At the advised speed the deck's push up the sides stays what the springs carry.
        s = 0.0
        for (a, b), bend in zip(zip(half[::20], half[20::20]), bends):
            v2 = entry * entry - 2 * course_builder.GRAVITY * b[1]
            pitch = math.atan2(b[1] - a[1], b[0] - a[0])
            push = (v2 * bend + course_builder.GRAVITY * math.cos(pitch)) / course_builder.GRAVITY
            self.assertLess(push, course_builder.LOOP_SIDE_G + 0.15)

    def test_its_deck_holds_cars_and_its_line_is_marked(self):
        root, line = build({"pieces": self.COURSE}, 2)
        decks = [c for c in root["children"] if any(k["class"] == "RoadHold" for k in c.get("components", []))]
        self.assertEqual(len(decks), 1)
        across = component(decks[0], "MeshCollider")["across"]
        self.assertEqual(component(decks[0], "MeshRenderer")["across"], across)
        self.assertEqual(component(decks[0], "MeshRenderer")["texture"], "stunt/loop")
        kerbs = [c for c in root["children"] if c is not decks[0] and
                 any(k["class"] == "MeshCollider" and k["fields"].get("across") == across for k in c.get("components", []))]
        self.assertEqual(len(kerbs), 2, "raised edges either side")
        looped = [i for i, p in enumerate(line) if len(p) > 4]
        self.assertEqual(len(looped), course_builder.LOOP_POINTS - 1)
        self.assertEqual(looped, list(range(looped[0], looped[-1] + 1)))
        self.assertTrue(all(line[i][4] == 1 for i in looped))

    def test_nothing_of_the_scenery_stands_under_it(self):
        import scenery_builder
        w, pts, _ = self.walked()
        lo, hi = pts[0]["s"], pts[-1]["s"]
        self.assertTrue(scenery_builder.in_loop(w, (lo + hi) / 2))
        self.assertFalse(scenery_builder.in_loop(w, hi + 20))


class MedalTargets(unittest.TestCase):
    def targets(self, drives):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "drives.json"
            path.write_text(json.dumps({"levels": drives}))
            return make_gameplay_scene.medal_targets(len(drives), path)

    def test_gold_is_reached_by_the_limit_drive_and_silver_by_the_advised_one(self):
        drives = [{"advised": 60.0, "limit": 45.0, "pace": 1.5}, {"advised": 30.2, "limit": 30.0, "pace": 1.1},
                  {"advised": 100.0, "limit": 70.0, "pace": 1.6}, {"advised": 20.0, "limit": 15.0, "pace": 1.4}]
        targets, _ = self.targets(drives)
        for n, d in enumerate(drives, 1):
            with self.subTest(level=n):
                self.assertGreaterEqual(targets[f"medals.gold.{n}"], d["limit"])
                self.assertGreaterEqual(targets[f"medals.silver.{n}"], d["advised"])
        self.assertLess(targets["medals.gold.1"], 60.0, "the advised drive takes silver")

    def test_bad_drives_are_refused(self):
        easy = {"advised": 30.2, "limit": 30.0, "pace": 1.1}
        hard = {"advised": 60.0, "limit": 45.0, "pace": 1.5}
        cases = [([easy, easy, hard, hard], "takes gold on levels [1, 2]"),
                 ([{"advised": 40.0, "limit": 50.0, "pace": 1.2}], "with the limit no slower than the advised one"),
                 ([{"advised": "fast", "limit": 30.0}], "must be times"),
                 (["a drive"], "must be times")]
        for drives, says in cases:
            with self.subTest(says=says), self.assertRaises(DataError) as caught:
                self.targets(drives)
            self.assertIn(says, str(caught.exception))
