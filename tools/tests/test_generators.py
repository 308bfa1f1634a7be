"""The scene generators: the same input gives the same files, whatever Python's hash
seed, and the counts the game reads follow levels.json and vehicles.py."""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import catalogue
import make_gameplay_scene
import make_menu_scene
import vehicles

TOOLS = pathlib.Path(__file__).resolve().parent.parent


class Deterministic(unittest.TestCase):
    def test_two_runs_in_one_process_give_the_same_scenes(self):
        data = json.loads(make_gameplay_scene.LEVELS_FILE.read_text())
        self.assertEqual(make_gameplay_scene.build_scene(data), make_gameplay_scene.build_scene(data))
        self.assertEqual(json.dumps(make_menu_scene.scene()), json.dumps(make_menu_scene.scene()))
        self.assertEqual(catalogue.header(40), catalogue.header(40))

    def test_every_hash_seed_gives_the_committed_files(self):
        # --check compares with the committed files: under two seeds both must match them.
        for seed in ("0", "4242"):
            with self.subTest(seed=seed):
                run = subprocess.run([sys.executable, str(TOOLS / "make_scenes.py"), "--check"],
                                     env=dict(os.environ, PYTHONHASHSEED=seed), capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)


class LeftOverModels(unittest.TestCase):
    """A level's model files outlive the level unless the generator clears them away. Run
    on a copy of the project's generated files, so the real ones are never rewritten."""

    def setUp(self):
        self.copy = pathlib.Path(tempfile.mkdtemp(prefix="leftover_models_"))
        self.addCleanup(shutil.rmtree, self.copy)
        root = TOOLS.parent
        shutil.copytree(TOOLS, self.copy / "tools", ignore=shutil.ignore_patterns("__pycache__", "tests"))
        for folder in ("Assets/Scenes", "Assets/Models", "Assets/Settings", "Assets/_CustomAssets/_Scripts/Generated"):
            shutil.copytree(root / folder, self.copy / folder)
        (self.copy / "docs").mkdir()
        shutil.copy(root / "docs" / "medals.md", self.copy / "docs")

    def make_scenes(self, *args):
        return subprocess.run([sys.executable, "-B", str(self.copy / "tools" / "make_scenes.py"), *args],
                              capture_output=True, text=True)

    def test_a_model_of_no_level_fails_the_check_and_is_removed(self):
        scenery = self.copy / "Assets" / "Models" / "Scenery"
        kept = sorted(scenery.iterdir())
        left = [scenery / "Level999.json", scenery / "Level999Ground.json"]
        for path in left:
            path.write_text('{"groups": []}\n')
        check = self.make_scenes("--check")
        self.assertEqual(check.returncode, 1, check.stderr)
        named = [line for line in check.stderr.splitlines() if line]
        self.assertEqual(len(named), 2, check.stderr)  # the two left over, nothing else
        for path, line in zip(left, named):
            self.assertIn(f"{path} belongs to no level", line)
        run = self.make_scenes()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(sorted(scenery.iterdir()), kept)


class Catalogue(unittest.TestCase):
    def test_the_header_counts_what_the_sources_hold(self):
        text = catalogue.header(catalogue.level_count())
        levels = len(json.loads(catalogue.LEVELS_FILE.read_text())["levels"])
        self.assertIn(f"constexpr int kLevelCount = {levels};", text)
        self.assertIn(f"constexpr int kVehicleCount = {len(vehicles.VEHICLES)};", text)
        rows = re.findall(r"^    \{(\d+), \"([^\"]*)\", (true|false), (true|false), ([\d.]+)f, ([\d.]+)f, ([\d.]+)f\},",
                          text, re.M)
        self.assertEqual([int(price) for price, *_ in rows], [v.price for v in vehicles.VEHICLES])
        bars = catalogue.handling_bars(vehicles.VEHICLES)
        self.assertEqual([tuple(float(x) for x in row[4:]) for row in rows], [tuple(b) for b in bars])

    def test_the_showroom_bars_follow_the_handling_across_the_fleet(self):
        class Car:
            def __init__(self, top, engine, mass, grip):
                self.handling = {"topSpeed": top, "engineForce": engine, "mass": mass, "frictionSlip": grip}
        # Speed from the top speed, acceleration from force per kg (not force alone), grip from the tyres.
        fleet = [Car(100, 4000, 1000, 1.0), Car(200, 6000, 2000, 3.0), Car(150, 8000, 1000, 2.0)]
        self.assertEqual(catalogue.handling_bars(fleet), [(0.2, 0.36, 0.2), (1.0, 0.2, 1.0), (0.6, 1.0, 0.6)])
        self.assertEqual(catalogue.handling_bars([Car(100, 1, 1, 1)] * 2), [(1.0, 1.0, 1.0)] * 2)

    def test_pages_round_up_for_a_part_page(self):
        self.assertEqual([catalogue.page_count(n) for n in (1, 10, 11, 40, 41)], [1, 1, 2, 4, 5])

    def test_names_are_quoted_for_cpp(self):
        self.assertEqual(catalogue.cpp_text('a "b" \\ é'), '"a \\"b\\" \\\\ \\u00e9"')

    def test_the_menu_has_a_button_for_each_level_and_no_more(self):
        levels = make_menu_scene.main_component()["fields"]["levels"]
        self.assertEqual(len(levels), catalogue.level_count())


if __name__ == "__main__":
    unittest.main()
