#!/usr/bin/env python3
"""Writes the generated level scenes the scaling benchmarks load, into a folder of
their own (a temporary one: these are never committed).

  OUT/levels-N/GamePlay.json   the level scene with N levels (past the forty of
                               tools/levels.json, levels 11 to 40 come round again)
  OUT/cars-N/                  an asset folder for `stuntline --assets`: the game's own
                               assets, with a level scene that holds N - 1 more cars

The extra cars are copies of the showroom's vehicles without sound, started on a
flat ground of their own under the courses, in rows of eight. They obey the driver's
inputs as the player's car does (the autopilot's, in a benchmark), so each one drives,
steers and brakes through the physics every frame; none of them is the player's (no
tag, no on-screen controls), so no trigger and no panel of the level takes them for it.

    python3 bench/frame/make_bench_scenes.py OUT [--levels 1,10,20,40,80,400] [--cars 10,40]
"""
import argparse
import json
import os
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))

import make_gameplay_scene  # noqa: E402
import vehicles  # noqa: E402

ASSETS = ROOT / "Assets"
GROUND_Y = -40.0  # well under every course, so the extra cars never meet the roads
SPACING = (8.0, 14.0)  # across and along the rows
TILE = 400.0  # the ground's tiles, 3.2 by 2.4 km in all
REPEATS_FROM = 11  # the first level whose course a level past the last may repeat


def level_scene(levels):
    data = json.loads(make_gameplay_scene.LEVELS_FILE.read_text())
    every = data["levels"]
    # Past level 10 a course must hold stunt pieces, so the repeats are levels 11 and on.
    later = every[REPEATS_FROM - 1:]
    data["levels"] = [every[i] if i < len(every) else later[(i - len(every)) % len(later)] for i in range(levels)]
    # The scene only: the levels' world models are the game's own (those past forty are
    # never drawn here).
    return make_gameplay_scene.build_scene(data)[2]


def extra_car(k):
    car = vehicles.level_vehicle(k % vehicles.COUNT)
    car["name"] = f"Car{k}"
    car.pop("tag", None)
    car["active"] = True
    car["components"] = [c for c in car["components"] if c["class"] != "EngineSound"]
    for c in car["components"]:
        if c["class"] == "CarController":
            c["fields"]["onScreenControls"] = False
    car["children"] = [c for c in car["children"] if c.get("name") != "Engine"]
    row, place = divmod(k, 8)
    car["position"] = [(place - 3.5) * SPACING[0], GROUND_Y + 0.5, row * SPACING[1]]
    return car


def ground_tiles():
    """Tiles, not one huge box: a wheel's ray misses a box thousands of metres wide."""
    return [{"name": f"Ground{i}_{j}", "position": [i * TILE, GROUND_Y - 0.5, j * TILE],
             "components": [{"class": "BoxCollider", "fields": {"size": [TILE, 1, TILE]}}]}
            for i in range(-2, 6) for j in range(-3, 3)]


def with_traffic(scene, cars):
    scene["objects"].append({"name": "Traffic", "children": ground_tiles() + [extra_car(k) for k in range(cars - 1)]})
    return scene


def write_scene(folder, scene):
    folder.mkdir(parents=True, exist_ok=True)
    scene, level_files = make_gameplay_scene.split_levels(scene)
    (folder / "GamePlay.json").write_text(json.dumps(scene, separators=(",", ":")) + "\n")
    for name, children in level_files.items():
        (folder / name).parent.mkdir(exist_ok=True)
        (folder / name).write_text(json.dumps(children, separators=(",", ":")) + "\n")
    pieces = folder / "Pieces"
    if not pieces.exists():
        pieces.symlink_to(ASSETS / "Scenes" / "Pieces")


def asset_folder(folder, scene):
    """The game's assets by link, its level scene replaced."""
    folder.mkdir(parents=True, exist_ok=True)
    for entry in ASSETS.iterdir():
        if entry.name != "Scenes" and not (folder / entry.name).exists():
            (folder / entry.name).symlink_to(entry)
    scenes = folder / "Scenes"
    scenes.mkdir(exist_ok=True)
    for entry in (ASSETS / "Scenes").iterdir():
        if entry.name not in ("GamePlay.json", "Pieces", make_gameplay_scene.LEVELS_FOLDER) and not (scenes / entry.name).exists():
            (scenes / entry.name).symlink_to(entry)
    write_scene(scenes, scene)


def counts(text):
    values = [int(v) for v in text.split(",") if v]
    if not values or min(values) < 1:
        raise argparse.ArgumentTypeError("a list of whole numbers from 1")
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--levels", type=counts, default=[1, 10, 20, 40, 80, 400])
    parser.add_argument("--cars", type=counts, default=[10, 40])
    args = parser.parse_args()
    for n in args.levels:
        write_scene(args.out / f"levels-{n}", level_scene(n))
    forty = len(json.loads(make_gameplay_scene.LEVELS_FILE.read_text())["levels"])
    for n in args.cars:
        asset_folder(args.out / f"cars-{n}", with_traffic(level_scene(forty), n))
    return 0


if __name__ == "__main__":
    os.umask(0o022)
    sys.exit(main())
