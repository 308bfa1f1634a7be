"""The course builder: bad pieces are refused with the level and the piece named."""
import copy
import json
import pathlib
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
    (["loop", 3], "unknown piece 'loop'"),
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
