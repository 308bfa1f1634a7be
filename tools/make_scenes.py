#!/usr/bin/env python3
"""Writes everything that follows from tools/levels.json and tools/vehicles.py: the
level scene (with the centre lines and medal targets), the menu scene and the
catalogue header the game and its tests count levels and vehicles by.

    python3 tools/make_scenes.py [--check]

--check compares instead of writing and exits 1 when any of them is out of date, or a
level's model file is left from a level that no longer exists (a run without it
removes that file).
"""
import sys

import catalogue
import make_gameplay_scene
import make_menu_scene


def main(argv):
    check = ["--check"] if "--check" in argv else []
    # Every generator runs, so that one check names every stale file.
    results = [catalogue.main(check), make_gameplay_scene.main(check), make_menu_scene.main(check)]
    return max(results)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
