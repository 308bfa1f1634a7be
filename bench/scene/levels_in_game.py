#!/usr/bin/env python3
"""A level's load and memory in the real game, with a level scene of 40 levels against
one of 400 (bench/frame/make_bench_scenes.py's asset folders, the game's own assets
with the level scene replaced).

Load: the game in a window on its own Xvfb, from the menu, `set scene GamePlay` (the
scene read, built and made live) and `frames 1` (the chosen level built, its first
picture drawn), as the game's own time for those frames (`get frames-run`, the
console's round trips left out). Memory: bench/footprint/level_memory.py with the same
asset folder (the game's own resident memory and its heap, level 1 driven for a few
seconds). The two scenes take turns, each going first in every other run, so a busy
spell on the machine or a cold cache falls on both.

    python3 bench/scene/levels_in_game.py BUILD [--runs 5] [--cpus 0,1] [--levels 40,400]

Prints one JSON object: each scene's medians and spreads, and 400 against 40 in %.
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench" / "frame"))
sys.path.insert(0, str(ROOT / "bench" / "footprint"))

import make_bench_scenes  # noqa: E402
from level_memory import Game, start_xvfb  # noqa: E402

TO_THE_MENU = ("set scene Main", "frames 1", "set store OpenedLevel 1", "set store Player 0")


def load_seconds(binary, assets, cpus, display):
    """The game's own time to load the level scene and draw the level's first picture."""
    with tempfile.TemporaryDirectory() as work:
        argv = ["taskset", "-c", cpus] if cpus else []
        argv += [binary, "--console", "--store", os.path.join(work, "store.db"), "--assets", assets]
        game = Game(argv, dict(os.environ, DISPLAY=display))
        try:
            for line in TO_THE_MENU:
                game.ok(line)
            game.ok("get frames-run")  # the tally starts from here
            game.ok("set scene GamePlay")
            game.ok("frames 1")
            return json.loads(game.ok("get frames-run"))["seconds"]
        finally:
            game.close()


def memory(binary, assets, cpus):
    argv = ["taskset", "-c", cpus] if cpus else []
    argv += [sys.executable, str(ROOT / "bench" / "footprint" / "level_memory.py"), binary, "--assets", assets]
    return json.loads(subprocess.run(argv, capture_output=True, text=True, check=True).stdout)


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "runs": len(values)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (app/stuntline)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpus", default="0,1", help="cores the game runs on ('' for all)")
    parser.add_argument("--levels", type=make_bench_scenes.counts, default=[40, 400])
    args = parser.parse_args()
    binary = os.path.realpath(os.path.join(args.build, "app", "stuntline"))
    figures = {n: {"load-ms": [], "own-mb": [], "heap-mb": []} for n in args.levels}
    with tempfile.TemporaryDirectory() as scenes:
        folders = {}
        for n in args.levels:
            folders[n] = os.path.join(scenes, f"assets-{n}")
            make_bench_scenes.asset_folder(pathlib.Path(folders[n]), make_bench_scenes.level_scene(n))
        xvfb, display = start_xvfb()
        try:
            for run in range(args.runs):
                # Each in turn goes first: the first of a pair finds the caches colder.
                for n in (args.levels if run % 2 == 0 else args.levels[::-1]):
                    figures[n]["load-ms"].append(1000 * load_seconds(binary, folders[n], args.cpus, display))
                    reading = memory(binary, folders[n], args.cpus)
                    figures[n]["own-mb"].append(reading["own-mb"])
                    figures[n]["heap-mb"].append(reading["heap-mb"])
        finally:
            xvfb.terminate()
            xvfb.wait()
    report = {"levels": {str(n): {k: spread(v) for k, v in f.items()} for n, f in figures.items()}}
    first, last = args.levels[0], args.levels[-1]
    report["more-in-%"] = {k: round(100 * (statistics.median(figures[last][k]) / statistics.median(figures[first][k]) - 1), 1)
                           for k in figures[first]}
    json.dump(report, sys.stdout, indent=2)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
