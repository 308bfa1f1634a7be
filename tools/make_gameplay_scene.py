#!/usr/bin/env python3
"""Writes the level scene Assets/Scenes/GamePlay.json from tools/levels.json.

Adding a level is adding an entry to levels.json (its road texture number and its
course as pieces, see course_builder.py) and running this script; the level list,
start positions and road texture numbers of the scene's controllers follow from the
entries, and each level's centre line goes to tools/generated/centrelines.json; every road surface wears the shared road material
(Assets/Materials/road.json), whose texture the level loader swaps. Everything else (vehicles, cameras, panels)
is the same for every level and built here; the world around each course comes from
scenery_builder.py.

    python3 tools/make_gameplay_scene.py [--check]

--check compares instead of writing and exits 1 when the scene is out of date.
"""
import json
import pathlib
import sys

import course_builder
import scenery_builder
from course_builder import DataError
from scene_objects import button_sprite, comp, mark_back_controls, obj
import vehicles

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS_FILE = ROOT / "tools" / "levels.json"
SCENE_FILE = ROOT / "Assets" / "Scenes" / "GamePlay.json"
# Each level's centre line with its advised speeds, for drivers that are not people (tests, bots).
CENTRE_LINES_FILE = ROOT / "tools" / "generated" / "centrelines.json"

ROAD_MATERIAL = "road"
VEHICLE_COUNT = vehicles.COUNT
WHITE = [1, 1, 1, 1]
DARK = [0.1, 0.1, 0.15, 1]
PANEL = [0.08, 0.1, 0.16, 0.9]


# ---- UI helpers ----

def rect(position=(0, 0), size=(200, 100), anchor=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=[0.5, 0.5],
                anchoredPosition=list(position), sizeDelta=list(size))


def full_rect():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                sizeDelta=[0, 0])


def label(name, text, size=(600, 80), position=(0, 0), font=40, colour=WHITE, anchor=(0.5, 0.5)):
    return obj(name, [rect(position, size, anchor),
                      comp("Text", text=text, fontSize=font, color=colour, alignment="middle-center")])


def binding(target, operation, argument=None, cls=None):
    b = {"target": target, "operation": operation}
    if cls:
        b["class"] = cls
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, text, position, bindings, size=(220, 90), active=True, extra=None, colour=None, anchor=(0.5, 0.5)):
    sprite = button_sprite(size)
    image = comp("Image", color=colour, sprite=sprite) if colour else comp("Image", sprite=sprite)
    components = [rect(position, size, anchor), image, comp("Button", onClick=bindings)]
    components += extra or []
    return obj(name, components, [obj("Label", [full_rect(), comp("Text", text=text, fontSize=28, color=DARK,
                                                                  alignment="middle-center")])], active=active)


def panel(name, children, active=False, colour=PANEL, extra=None):
    return obj(name, [full_rect(), comp("Image", color=colour)] + (extra or []), children, active=active)


def pop_tween():
    return comp("Tween", kind="scale", **{"from": [0.6, 0.6, 0.6]}, to=[1, 1, 1], duration=0.3, ease="outBack")


GAME = "/Canvas"
STAR_COUNT = 5
LOADER = "/LevelLoading"


COUNTER = "/CounterManager"
# The usage counter a press of each level-scene operation raises.
COUNTED = {"resume": "Resume", "restart": "Restart", "main": "ToHome", "doubleReward": "DoubleReward"}


def on_game(operation, argument=None):
    bindings = [binding(GAME, operation, argument, "GamePlay")]
    if operation in COUNTED:
        bindings.append(binding(COUNTER, "count", COUNTED[operation], "CounterManager"))
    return bindings


def on_loader(operation):
    return [binding(LOADER, operation, cls="LevelLoading")]


# ---- Levels ----

def vec(values, what, n=3):
    if not isinstance(values, list) or len(values) < n or not all(isinstance(v, (int, float)) for v in values[:n]):
        raise DataError(f"{what}: expected {n} numbers, got {values!r}")
    return [float(v) for v in values[:n]]


# The level's links into the shared canvas.
LEVEL_UI = {"winPanel": "/Canvas/WinPanel", "winLevel": "/Canvas/WinPanel/Level", "winCoins": "/Canvas/WinPanel/CoinsWon",
            "failPanel": "/Canvas/FailPanel"}


def build_levels(levels, texture_count):
    """The level roots and each level's centre line."""
    roots, lines = [], []
    for n, course in enumerate(levels):
        road = course.get("road")
        if not isinstance(road, int) or not 1 <= road <= texture_count:
            raise DataError(f"level {n + 1}: road must be a texture number from 1 to {texture_count}")
        root, line = course_builder.build_level(n + 1, course, LEVEL_UI, ROAD_MATERIAL)
        root["children"].append(scenery_builder.build_scenery(n + 1, road, course_builder.walk(course["pieces"], f"level {n + 1}")))
        roots.append(root)
        lines.append(line)
    return roots, lines


def build_fly_through(levels):
    points = levels[0].get("flyThrough", [])
    if len(points) < 2:
        raise DataError("level 1: the fly-through needs at least two points")
    out = []
    for k, p in enumerate(points):
        values = vec(p, f"fly-through point {k + 1}")
        euler = vec(p[3:], f"fly-through point {k + 1} angles") if k == 0 and len(p) >= 6 else None
        out.append(obj(f"Point{k + 1}", position=values, euler=euler))
    return obj("FlyThrough", children=out)


# ---- Vehicles and cameras ----

def build_vehicle(index):
    """The drivable vehicle (model, wheels, handling and engine sound from vehicles.py)."""
    return vehicles.level_vehicle(index, [comp("Collectables", finishCam="FinishCam")],
                                  [obj("FinishCam", position=[7, 3, 9], euler=[12, 218, 0])])


def build_cameras():
    return [
        obj("MainCam", [comp("ChaseCamera", distance=6, height=3)],
            [obj("MainCamSub", [comp("Camera", enabled=False)])], active=False, position=[0, 3, -6]),
        obj("StartCam", [comp("Camera", depth=1)], active=False),
        obj("Sun", [comp("Light")], euler=[50, 30, 0]),
    ]


# ---- The canvas ----

# In-level controls sit in the corners and along the edges of the screen, where the
# thumbs and the eye expect them; offsets are from that anchor, so a wider or a taller
# screen moves them out with its edges. The panels stay centred: the canvas always
# keeps the whole 1280 x 720 reference in view.
TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
BOTTOM_LEFT, BOTTOM_RIGHT = (0, 0), (1, 0)


def build_canvas():
    driving_buttons = [
        button("Left", "<", (120, 110), [], size=(160, 160), anchor=BOTTOM_LEFT),
        button("Right", ">", (310, 110), [], size=(160, 160), anchor=BOTTOM_LEFT),
        button("Brake", "Brake", (-310, 110), [], size=(160, 160), anchor=BOTTOM_RIGHT),
        button("Throttle", "Go", (-120, 110), [], size=(160, 160), anchor=BOTTOM_RIGHT),
        obj("Wheel", [rect((220, 130), (260, 260), BOTTOM_LEFT), comp("Image", sprite="ui/wheel"), comp("Button"),
                      comp("SteeringWheel")], active=False),
    ]
    overlay = obj("DrivingOverlay", [full_rect()], [
        label("CoinCounter", "0", (240, 70), (140, -60), 44, anchor=TOP_LEFT),
        obj("Speed", [rect((0, -60), (300, 60), TOP), comp("Text", text="", fontSize=32, color=WHITE,
                                                            alignment="middle-center"),
                      comp("Dashboard", speedText=".", suffix=" km/h")]),
        button("Pause", "II", (-80, -60), on_game("pause"), size=(110, 90), anchor=TOP_RIGHT),
        obj("Controls", [full_rect(), comp("DrivingControls", leftButton="Left", rightButton="Right",
                                           throttleButton="Throttle", brakeButton="Brake", steeringWheel="Wheel",
                                           manageVisibility=True)], driving_buttons),
    ], active=False)

    # Each over the control it explains.
    hints = obj("Hints", [full_rect()], [
        label("LeftHint", "Tap < to steer left", (400, 60), (220, 280), 28, anchor=BOTTOM_LEFT),
        label("RightHint", "Tap > to steer right", (400, 60), (-220, 280), 28, anchor=BOTTOM_RIGHT),
        label("SteeringHint", "Turn the wheel to steer", (500, 60), (340, 300), 28, anchor=BOTTOM_LEFT),
    ])
    for hint in hints["children"]:
        hint["active"] = False

    start_panel = panel("StartPanel", [label("Title", "Level", (400, 80), (0, 60), 48),
                                       label("LevelNumber", "", (400, 120), (0, -40), 96)],
                        extra=[pop_tween()], colour=[0, 0, 0, 0.35])
    demo = panel("DemoPanel", [label("Text", "Drive to the finish. Coins pay 10 each.", (900, 80), (0, 60), 36),
                               button("Close", "OK", (0, -120), on_loader("closeDemo"))])
    # Bottom right, inset from the edge like the pause button.
    skip = button("SkipButton", "Skip", (-135, 60), on_loader("SkipButtonCamAnim"), active=False, anchor=BOTTOM_RIGHT)
    # It stays up while driving: top right beside the pause button, clear of Go and Brake.
    game_btn = button("GamePlayBtn", "Controls", (-265, -60), on_game("openControls"), size=(220, 90), active=False,
                      anchor=TOP_RIGHT)

    pause_buttons = [
        button("Resume", "Resume", (-360, -160), on_game("resume"), extra=[pop_tween()]),
        button("Restart", "Restart", (-120, -160), on_game("restart"), extra=[pop_tween()]),
        button("Home", "Home", (120, -160), on_game("main"), extra=[pop_tween()]),
        button("Levels", "Levels", (360, -160), on_game("Levelsbtn"), extra=[pop_tween()]),
        button("Skip", "Skip (90)", (-120, -280), on_game("SkipLevel"), extra=[pop_tween()]),
        button("Controls", "Controls", (120, -280), on_game("openControls"), extra=[pop_tween()]),
    ]
    pause_panel = panel("PausePanel", [
        obj("PauseImg", [rect((0, 150), (500, 160)), comp("Image", color=[0.9, 0.9, 0.95, 1]), pop_tween()],
            [label("Title", "Paused", (500, 80), (0, 30), 48, DARK)], active=False),
        label("Level", "", (300, 60), (0, 40), 36),
    ] + pause_buttons)

    control_panel = panel("ControlPanel", [
        obj("ControlImg", [rect((0, 120), (600, 200)), comp("Image", color=[0.9, 0.9, 0.95, 1]), pop_tween()],
            [label("Title", "Controls", (500, 80), (0, 40), 48, DARK)]),
        button("Dim", "Dim controls", (-150, -150), on_game("setControlsOpacity")),
        button("Close", "Close", (150, -150), on_game("closeControls")),
    ])

    win_panel = panel("WinPanel", [
        label("Title", "Level complete", (700, 80), (0, 240), 52),
        label("Level", "", (300, 60), (0, 160), 40),
        label("CoinsWon", "", (600, 80), (0, 60), 48),
        label("Balance", "", (600, 50), (0, 0), 32),
        obj("Coins2x", [rect((260, 60), (140, 70)), comp("Text", text="x2", fontSize=44, color=[1, 0.85, 0.2, 1],
                                                             alignment="middle-center")], active=False),
        button("DoubleReward", "Double it", (0, -100), on_game("doubleReward", {"object": "/Canvas/WinPanel/DoubleReward"}),
               size=(300, 100)),
        button("NoVideo", "?", (200, -100), on_game("NotAvilable"), size=(90, 90)),
        obj("NotAvailable2x", [rect((0, -180), (600, 50)), comp("Text", text="No video right now", fontSize=28,
                                                                  color=WHITE, alignment="middle-center")], active=False),
        button("Restart", "Restart", (-390, -260), on_game("restart")),
        button("Home", "Home", (-130, -260), on_game("main")),
        button("Levels", "Levels", (130, -260), on_game("Levelsbtn")),
        button("Next", "Next", (390, -260), on_game("nextLevel")),
    ])

    respawn_panel = panel("RespawnPanel", [
        label("Title", "Respawn?", (600, 80), (0, 200), 52),
        obj("Countdown", [rect((0, 40), (220, 220)), comp("Image", fillMethod="radial", fillAmount=0,
                                                          color=[0.3, 0.8, 0.4, 1])]),
        button("Respawn", "Respawn", (-150, -160),
               on_game("respawnClicked") + on_loader("unfreezePlayer")
               + on_game("respawnOnBtn", {"object": "/Canvas/RespawnPanel/Respawn"}) + on_game("closeRespawnPanel")),
        button("Later", "No thanks", (150, -160), on_game("LaterVedioNot")),
        obj("VideoNotAvailable", [rect((0, -260), (600, 50)), comp("Text", text="No video right now", fontSize=28,
                                                                     color=WHITE, alignment="middle-center")], active=False),
        obj("VedioNotAvailable", [rect((0, -300), (600, 50)), comp("Text", text="Try again later", fontSize=28,
                                                                     color=WHITE, alignment="middle-center")], active=False),
    ])

    fail_panel = panel("FailPanel", [
        label("Title", "Level failed", (700, 80), (0, 200), 52),
        label("Level", "", (300, 60), (0, 110), 40),
        button("Restart", "Restart", (-390, -200), on_game("restart")),
        button("Home", "Home", (-130, -200), on_game("main")),
        button("Levels", "Levels", (130, -200), on_game("Levelsbtn")),
        button("Skip", "Skip (90)", (390, -200), on_game("SkipLevel")),
    ])

    coins_warning = obj("CoinsWarning", [rect((0, 0), (700, 90)), comp("Image", color=[0.7, 0.15, 0.15, 0.95])],
                        [label("Text", "Not enough coins", (700, 90), (0, 0), 36)], active=False)
    unlit_star = [0.35, 0.37, 0.45, 1]
    stars = [obj(f"Star{i + 1}", [rect((-240 + 120 * i, 20), (100, 100)), comp("Image", color=unlit_star),
                                  comp("Button", onClick=on_game("starClicked", i))])
             for i in range(STAR_COUNT)]
    rate_panel = panel("WinRatePanel", [
        label("Title", "You finished every level! Enjoying the game?", (1000, 80), (0, 160), 44),
        obj("DummyColor", [rect((0, 0), (0, 0)), comp("Image", color=unlit_star, raycastTarget=False)]),
        obj("Stars", children=stars),
        button("RateBtn", "Rate it", (0, -120), on_game("rateGame"), active=False),
        button("ThankuBtn", "Thank you", (0, -120), on_game("thankuClicked"), active=False),
        button("Home", "Home", (0, -250), on_game("main")),
        label("InternetWarning", "No internet connection", (800, 60), (0, 260), 32),
    ])
    rate_panel["children"][-1]["active"] = False
    dummy = panel("DummyPanel", [obj("Label", [full_rect(), comp("Text", text="", fontSize=56, color=WHITE,
                                                                  alignment="middle-center")])],
                  colour=[0.08, 0.1, 0.16, 1])
    loading = panel("LoadingPanel", [obj("Label", [full_rect(), comp("Text", text="Loading\u2026", fontSize=56,
                                                                      color=WHITE, alignment="middle-center")])],
                    colour=[0.08, 0.1, 0.16, 1])

    controller = comp("GamePlay",
                      guiSound="GuiSound", coinSound="CoinSound", coinClip="sfx/coin",
                      collectableTxt="DrivingOverlay/CoinCounter", gamePlay="DrivingOverlay",
                      pausePanel="PausePanel", pauseImg="PausePanel/PauseImg",
                      pauseBtns=[f"PausePanel/{b['name']}" for b in pause_buttons],
                      lvlNumberPause="PausePanel/Level", controlPanel="ControlPanel",
                      controlImg="ControlPanel/ControlImg",
                      controlBtns=[f"DrivingOverlay/Controls/{b['name']}" for b in driving_buttons],
                      winSound="WinSound", dummyPanel="DummyPanel", loadingPanel="LoadingPanel",
                      winRatePanel="WinRatePanel", rateBtn="WinRatePanel/RateBtn",
                      thankuBtn="WinRatePanel/ThankuBtn", dummyColor="WinRatePanel/DummyColor",
                      stars=[f"WinRatePanel/Stars/Star{i + 1}" for i in range(STAR_COUNT)],
                      internetWarningImg="WinRatePanel/InternetWarning", coinsWarningImg="CoinsWarning",
                      coinTxtWin="WinPanel/CoinsWon", coinsTxt="WinPanel/Balance", coins2x="WinPanel/Coins2x",
                      NotAvailable2x="WinPanel/NotAvailable2x", respawnPanel="RespawnPanel",
                      respawnTimerBtn="RespawnPanel/Countdown", failPanel="FailPanel", failSound="FailSound",
                      lvlNumberFail="FailPanel/Level", videoNotAvailable="RespawnPanel/VideoNotAvailable",
                      VedioNotAvailable="RespawnPanel/VedioNotAvailable")

    return mark_back_controls(obj("Canvas", [comp("Canvas", screenMatchMode="expand"), controller], [
        {"include": "Pieces/GuiSound.json"},
        obj("CoinSound", [comp("AudioSource", clip="sfx/coin")]),
        obj("WinSound", [comp("AudioSource", clip="sfx/win", playOnAwake=True)], active=False),
        obj("FailSound", [comp("AudioSource", clip="sfx/fail", playOnAwake=True)], active=False),
        overlay, hints, start_panel, skip, game_btn, demo, pause_panel, control_panel, win_panel,
        respawn_panel, fail_panel, coins_warning, rate_panel, dummy, loading,
    ]), BACK_CONTROLS)


# The back controls; the back key presses the topmost one a press could reach. In a
# level it pauses, on the pause panel it resumes, and it closes the control panel and
# the first level's note. The win, fail and respawn panels have none: their choices
# are the player's to make.
BACK_CONTROLS = ["DrivingOverlay/Pause", "PausePanel/Resume", "ControlPanel/Close", "DemoPanel/Close"]


# ---- The scene ----

def build_scene(data):
    levels = data.get("levels")
    textures = data.get("roadTextures")
    if not isinstance(levels, list) or not levels:
        raise DataError("levels.json: \"levels\" must be a non-empty list")
    if not isinstance(textures, list) or not textures or not all(isinstance(t, str) for t in textures):
        raise DataError("levels.json: \"roadTextures\" must be a non-empty list of texture names")
    level_objects, centre_lines = build_levels(levels, len(textures))
    names = [f"Level{n + 1}" for n in range(len(levels))]
    loader = comp("LevelLoading",
                  levels=[f"/Levels/{n}" for n in names],
                  startCubes=[f"/Levels/{n}/Start" for n in names],
                  startAnimCubes=[f"/FlyThrough/{p['name']}" for p in build_fly_through(levels)["children"]],
                  playerCars=[f"/Vehicles/Car{i}" for i in range(VEHICLE_COUNT)],
                  roadMat=ROAD_MATERIAL,
                  roadTexture=textures,
                  mainCam="/MainCam", mainCamSub="/MainCam/MainCamSub", startCam="/StartCam",
                  SkipButton="/Canvas/SkipButton", GamePlayBtn="/Canvas/GamePlayBtn", startPanel="/Canvas/StartPanel",
                  levelTxt="/Canvas/StartPanel/LevelNumber", demoPanel="/Canvas/DemoPanel",
                  leftBtn="/Canvas/Hints/LeftHint", rightBtn="/Canvas/Hints/RightHint",
                  steering="/Canvas/Hints/SteeringHint", levelRoad="/LevelsData")
    return centre_lines, {
        "name": "GamePlay",
        "startOrder": ["LevelLoading", "GamePlay"],
        "objects": [
            obj("Levels", children=level_objects),
            build_fly_through(levels),
            obj("Vehicles", children=[build_vehicle(i) for i in range(VEHICLE_COUNT)]),
            *build_cameras(),
            obj("LevelsData", [comp("LevelsData", levelRoad=[course["road"] for course in levels])]),
            obj("LevelLoading", [loader]),
            obj("CounterManager", [comp("CounterManager")]),
            build_canvas(),
        ],
    }


def compact(value, indent=0):
    """JSON with one object member a line, and lists of numbers (points, colours, paths) kept short."""
    pad = " " * indent
    flat = json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    if len(flat) <= 100:
        return flat
    if isinstance(value, dict):
        items = [f'{pad} {json.dumps(k, ensure_ascii=False)}: {compact(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or all(
                isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value):
            return flat
        return "[\n" + ",\n".join(f"{pad} {compact(v, indent + 1)}" for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main(argv):
    try:
        data = json.loads(LEVELS_FILE.read_text())
        centre_lines, scene = build_scene(data)
        outputs = {SCENE_FILE: compact(scene) + "\n",
                   CENTRE_LINES_FILE: compact({"comment": "Generated by tools/make_gameplay_scene.py: x, y, z and the "
                                                          "advised speed (m/s) along each level's road.",
                                               "levels": centre_lines}) + "\n"}
    except (OSError, json.JSONDecodeError, DataError, KeyError) as e:
        print(f"make_gameplay_scene: {LEVELS_FILE.name}: {e}", file=sys.stderr)
        return 2
    if "--check" in argv:
        stale = [path for path, text in outputs.items() if not path.exists() or path.read_text() != text]
        for path in stale:
            print(f"{path} is out of date: run tools/make_gameplay_scene.py", file=sys.stderr)
        return 1 if stale else 0
    for path, text in outputs.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
