#!/usr/bin/env python3
"""Writes the proving ground: a flat field with a safety rail, and every vehicle of
tools/vehicles.py as the level scene builds it (without its engine sound), each one
switched off until a probe or a test takes it out. The cars drive as they do in the
game because their fields come from the same function.

    python3 bench/vehicle/make_proving_ground.py OUT_DIR

Written at build time into the build folder; nothing of it is committed.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import course_builder  # noqa: E402
import vehicles  # noqa: E402

# The courses' low safety rail, its inner face at x = RAIL_X, and a field as long as
# a flat-out run. Both are strips as the courses' roads and rails are: a ray cast
# against a box this size is not exact enough for the wheels.
RAIL_X = 8.0
LENGTH = 6000


def strip(name, x, lift, width, thickness):
    path = [[x, lift, z] for z in range(-LENGTH // 2, LENGTH // 2 + 1, 100)]
    return {"name": name, "components": [{"class": "MeshCollider", "fields": {
        "path": path, "width": width, "thickness": thickness}}]}


def quiet_car(index):
    """The level's car without its engine loops: the proving ground has no sound."""
    car = vehicles.level_vehicle(index)
    car["components"] = [c for c in car["components"] if c["class"] != "EngineSound"]
    car["children"] = [c for c in car["children"] if c["name"] != "Engine"]
    return car


def scene():
    return {"name": "ProvingGround", "objects": [
        strip("Ground", 0, 0, 600, 1),
        strip("Rail", RAIL_X + course_builder.RAIL_WIDTH / 2, course_builder.RAIL_HEIGHT, course_builder.RAIL_WIDTH,
              course_builder.RAIL_HEIGHT + course_builder.RAIL_DEPTH),
        {"name": "Vehicles", "children": [quiet_car(i) for i in range(vehicles.COUNT)]},
    ]}


def main(argv):
    if len(argv) != 1:
        print("usage: make_proving_ground.py OUT_DIR", file=sys.stderr)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "ProvingGround.json"), "w") as f:
        json.dump(scene(), f, indent=1)
    with open(os.path.join(out, "build.json"), "w") as f:
        json.dump({"scenes": ["ProvingGround"]}, f)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
