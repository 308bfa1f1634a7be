#!/usr/bin/env python3
"""Writes the committed seed corpus under fuzz/corpus/ from the project's own data:
real and test scenes (big scenes cut into one scene per object, so that each run stays
fast), the settings file, and console lines from docs/automation.md plus lines for the
console harness's scene, and the levels' model files (a few whole, the rest a group
each). Run it again after the scenes or the models change."""
import hashlib
import json
import pathlib
import re
import shutil
import sqlite3
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
MAX_SCENE_SEED = 16 * 1024


def reset(name):
    folder = CORPUS / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def put(folder, text):
    data = text.encode() if isinstance(text, str) else text
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def objects_small_enough(obj):
    """The object itself if small, else its children one by one (recursively)."""
    if len(json.dumps(obj)) <= MAX_SCENE_SEED:
        yield obj
        return
    for child in obj.get("children", []):
        yield from objects_small_enough(child)


def classes_in(obj):
    """The component classes (and includes) of an object and its descendants: seeds
    alike in this are alike."""
    found = {str(c.get("class")) for c in obj.get("components", []) if isinstance(c, dict)}
    if "include" in obj:
        found.add("include " + str(obj["include"]))
    for child in obj.get("children", []):
        found |= classes_in(child)
    return found


def scene_seeds():
    folder = reset("scene_loader")
    kinds = {}
    files = sorted((ROOT / "Assets" / "Scenes").glob("*.json")) + sorted((ROOT / "tests").glob("*/scenes/**/*.json"))
    for path in files:
        if path.name == "build.json":
            continue
        text = path.read_text()
        try:
            scene = json.loads(text)
        except json.JSONDecodeError:
            put(folder, text)  # broken on purpose: a seed as it is
            continue
        if not isinstance(scene, dict) or "objects" not in scene:
            put(folder, text)  # a piece or a malformed case
            continue
        scene.pop("name", None)  # the harness loads every seed under one scene name
        if len(text) <= MAX_SCENE_SEED:
            put(folder, json.dumps(scene))
            continue
        for top in scene["objects"]:
            for obj in objects_small_enough(top):
                kind = tuple(sorted(classes_in(obj)))
                kinds[kind] = kinds.get(kind, 0) + 1
                if kinds[kind] <= 2:
                    put(folder, json.dumps({"startOrder": scene.get("startOrder", []), "objects": [obj]}))
    cap_seeds(folder)


def nested(depth, inner="0"):
    return "[" * depth + inner + "]" * depth


def cap_seeds(folder):
    """Scenes at and just past the loader's caps (nesting 256, 100,000 objects, pieces
    32 deep), and values too large to quote whole. Pieces/Fan0.json and
    Pieces/Chain0.json are written by the harness."""
    scene = lambda obj: json.dumps({"objects": [obj]})
    # The scene's own brackets count: {"objects": [{ ... — three levels.
    put(folder, '{"objects": [{"name": "A", "position": ' + nested(253) + '}]}')
    put(folder, '{"objects": [{"name": "A", "position": ' + nested(254) + '}]}')
    put(folder, scene({"name": "Fan", "children": [{"include": "Pieces/Fan0.json"}]}))
    put(folder, scene({"name": "Fan", "children": [{"include": "Pieces/Fan2.json"}]}))
    put(folder, scene({"name": "Chain", "children": [{"include": "Pieces/Chain0.json"}]}))
    put(folder, scene({"name": "Chain", "children": [{"include": "Pieces/Chain9.json"}]}))
    put(folder, scene({"name": "Crates", "children": [{"include": "Pieces/Crate.json"}] * 3000}))
    put(folder, scene({"name": "A", "position": [0] * 50000}))
    put(folder, scene({"name": "A", "k" * 50000: 1}))
    put(folder, scene({"name": "A", "position": [1e39, 0, 0]}))


def settings_seeds():
    folder = reset("settings")
    put(folder, (ROOT / "Assets" / "Settings" / "settings.json").read_text())
    for text in ['{}', '{"a": 1, "b": -2.5e3, "c": true, "d": "x"}', '{"k": null}', '{"k": [1]}', '{"k": {}}',
                 '[]', '{"k": 1e308}', '{"k": "\\u00e9\\ud83d\\ude00"}', '{"k": 1, "k": "2"}',
                 '{"k": ' + nested(255) + '}', '{"k": ' + nested(256) + '}', '{"k": "' + "s" * 100000 + '"}']:
        put(folder, text)


def console_seeds():
    folder = reset("console_line")
    doc = (ROOT / "docs" / "automation.md").read_text()
    for usage in re.findall(r"^\| `([^`|]+)`", doc, re.M):
        put(folder, usage + "\n")
    for lines in [
        ["get Probe.count", "call Probe.addOne", "call Probe.addMany 5", "get Probe.count"],
        ["get Probe[1].title", "set Probe.title \"Level - 4\"", "get Probe.title"],
        ["call Probe.rename \"with \\\"quotes\\\" and \\u00e9\"", "get Probe.items[1]", "get length Probe.items"],
        ["call Probe.point /Coins/Coin2", "get Probe.target", "call Probe.point none", "find Coin[1]"],
        ["get active \"/Coins/Gold Coin\"", "set active /Hidden true", "get count Probe", "get count Coin"],
        ["get Marker.version", "get Marker.motto", "get Probe.offset", "get Probe.tint", "get Probe.partner.count"],
        ["set store level 3", "get store level", "set store-text name \"Ann\"", "get store-text name"],
        ["get scene", "get timescale", "set timescale 0.5", "get framerate", "set framerate 30", "get network"],
        ["set network off", "get volume", "bound Probe.add", "get children /Canvas/Panel", "get child /Canvas 0"],
        ["call Probe.chatter", "call Probe.scale 1.5", "call Probe.showTarget false", "call Probe.destroyTarget"],
        ["set load-time Beta 2", "get position /Canvas/Panel", "get euler /Canvas/Panel", "get exists /Nowhere"],
        ["# a comment", "", "   ", "get \"unterminated", "get a\"b", "call Probe.addMany 99999999999999999999"],
        ["get self-active /Hidden/Inner", "get Probe[7].count", "get Coin[-1]", "call Probe.addMany -0x10"],
        # Refused lines, which must leave everything as it was.
        ["set timescale 500", "set framerate 0", "set Probe.count \"x\"", "set Probe.step 1e39", "set store level x",
         "set active /Nowhere true", "set network maybe", "call Probe.addMany", "set Probe.nosuch 1"],
    ]:
        put(folder, "\n".join(lines) + "\n")


def model_seeds():
    folder = reset("model_file")
    files = sorted((ROOT / "Assets" / "Models").glob("**/*.json"))
    shapes = set()
    for path in files:
        text = path.read_text()
        if path.stem in ("Level1", "Level1Ground"):
            put(folder, text)  # whole, as the game reads them
        for group in json.loads(text)["groups"]:
            kind = (group["shape"], len(group["parts"]) > 9 * 8)
            if kind not in shapes:  # one group of each shape, short and long
                shapes.add(kind)
                put(folder, json.dumps({"groups": [group]}))
    # At and just past a number's extent, and degenerate parts. (The parts cap, 50,000,
    # is in reach of a 1 MB input; a seed there would be most of the corpus.)
    for shape in ("box", "cylinder", "sphere", "plane"):
        put(folder, json.dumps({"groups": [{"shape": shape, "color": [1, 1, 1, 0.5],
                                            "parts": [0, 0, 0, 1e5, -1e5, 0, 1e5, 0, -1e5, 1e-30, 2, 0, 0, 0, 0, 0, 0, 0]}]}))
    put(folder, '{"groups": [{"parts": [1, 1, 1, 100001, 0, 0, 0, 0, 0]}]}')
    put(folder, '{"groups": [{"color": "#ff8000", "parts": [1e39]}, {"shape": "strip"}]}')
    put(folder, '{"groups": ' + nested(254) + '}')


GAME = ROOT / "build" / "app" / "stuntline"
VERSION_1_TABLE = "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"


def store_file(make):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "progress.db"
        make(path)
        return path.read_bytes()


def first_version_store(rows, wal=True):
    def make(path):
        db = sqlite3.connect(path)
        if wal:
            db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA user_version=1")
        db.execute(VERSION_1_TABLE)
        db.executemany("INSERT INTO progress VALUES (?, ?)", rows)
        db.commit()
        db.close()
    return store_file(make)


def game_store(lines):
    """A store as today's game writes it, through its console (needs a build)."""
    def make(path):
        subprocess.run([str(GAME), "--headless", "--console", "--store", str(path)], input="\n".join(lines) + "\n",
                       text=True, capture_output=True, timeout=60, check=False)
    return store_file(make)


def store_seeds():
    folder = reset("store_file")
    put(folder, b"")
    put(folder, first_version_store([("Coins", 40), ("PlayedLevel", 3), ("Email", "a@b.c")]))
    put(folder, first_version_store([("LevelsPlayed%d" % i, i) for i in range(40)], wal=False))
    if not GAME.exists():
        print(f"{GAME} not built: store_file seeds in today's layout left out")
        return
    put(folder, game_store(["set store Coins 5", 'set store-text Email "player@example.com"']))
    put(folder, game_store(["set store Player%d 1" % i for i in range(10)] +
                           ['set store-text Note%d "%s"' % (i, "n" * 300) for i in range(12)]))


if __name__ == "__main__":
    scene_seeds()
    settings_seeds()
    console_seeds()
    model_seeds()
    store_seeds()
    for folder in sorted(CORPUS.iterdir()):
        print(folder.name, len(list(folder.iterdir())))
