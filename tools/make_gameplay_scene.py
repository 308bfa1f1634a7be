#!/usr/bin/env python3
"""Writes the level scene Assets/Scenes/GamePlay.json from tools/levels.json.

Adding a level is adding an entry to levels.json (its road texture number and its
course as pieces, see course_builder.py) and running tools/make_scenes.py, which
runs this script with the menu's and the catalogue's; the level list,
start positions and road texture numbers of the scene's controllers follow from the
entries, and each level's centre line goes to tools/generated/centrelines.json; every road surface wears the shared road material
(Assets/Materials/road.json), whose texture the level loader swaps. Everything else (vehicles, cameras, panels)
is the same for every level and built here; the world around each course comes from
scenery_builder.py, as two model files a level (the ground apart) under Assets/Models/Scenery/,
which the level's Scenery object and its Ground child draw.

    python3 tools/make_gameplay_scene.py [--check]

--check compares instead of writing and exits 1 when the scene is out of date or a
model file in the scenery folder belongs to no level; a run without it removes those.
"""
import json
import math
import pathlib
import sys

import course_builder
import scenery_builder
from course_builder import DataError
from scene_objects import (BLUE, GOLD, GREEN, GREY, INK, ORANGE, PANEL_EDGE, RED, SOFT, button_sprite, comp,
                           loading_spinner, mark_back_controls, obj)
import vehicles

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS_FILE = ROOT / "tools" / "levels.json"
SCENE_FILE = ROOT / "Assets" / "Scenes" / "GamePlay.json"
# Each level's objects, a file a level beside the scene, built only when that level is
# played: loading the scene costs the same however many levels the game has.
LEVELS_FOLDER = "Levels"  # holds nothing but these files
# Each level's centre line with its advised speeds, for drivers that are not people (tests, bots).
CENTRE_LINES_FILE = ROOT / "tools" / "generated" / "centrelines.json"
# Each level's world, read only when that level is played.
MODELS_DIR = ROOT / "Assets" / "Models"
SCENERY_FOLDER = "Scenery"  # holds nothing but these models
SCENERY_MODEL = SCENERY_FOLDER + "/Level{}"
# Each level's medal targets in seconds, as settings the game reads at start.
MEDALS_FILE = ROOT / "Assets" / "Settings" / "medals.json"

ROAD_MATERIAL = "road"
VEHICLE_COUNT = vehicles.COUNT
WHITE = [1, 1, 1, 1]
PANEL = [0.08, 0.1, 0.16, 0.9]  # the dimmed world behind a panel
CARD = [0.13, 0.16, 0.24, 0.97]  # the menu's panel face
HINT_BACKING = [0.08, 0.1, 0.16, 0.5]  # behind a driving hint, the world still showing through
# Round the driving overlay's texts, so they read over snow, sky and lamp posts alike.
HUD_OUTLINE = [0.04, 0.05, 0.09, 0.95]
HUD_OUTLINE_WIDTH = 5  # canvas units: about 3 px at 1280x720
# The ghost of the best run: the first vehicle's shape in one see-through colour.
GHOST = [0.55, 0.8, 1, 0.35]


# ---- UI helpers ----

def rect(position=(0, 0), size=(200, 100), anchor=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=[0.5, 0.5],
                anchoredPosition=list(position), sizeDelta=list(size))


def full_rect():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                sizeDelta=[0, 0])


def hud_text(**fields):
    """What the driving overlay's texts share: an outline thick enough to read over
    snow and sky at a phone's size, and digits that keep their place."""
    return dict(outlineColor=HUD_OUTLINE, outlineWidth=HUD_OUTLINE_WIDTH, fixedDigits=True, **fields)


def label(name, text, size=(600, 80), position=(0, 0), font=40, colour=WHITE, anchor=(0.5, 0.5), align="middle-center",
          hud=False):
    fields = dict(text=text, fontSize=font, color=colour, alignment=align)
    return obj(name, [rect(position, size, anchor), comp("Text", **(hud_text(**fields) if hud else fields))])


def binding(target, operation, argument=None, cls=None):
    b = {"target": target, "operation": operation}
    if cls:
        b["class"] = cls
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, text, position, bindings, size=(220, 90), active=True, extra=None, colour=BLUE, anchor=(0.5, 0.5),
           icon=None, font=30, ink=WHITE):
    """The menu's raised button in one of its colours, with capitals (white unless
    told); an icon sits above the label (or alone when the label is empty)."""
    components = [rect(position, size, anchor), comp("Image", color=colour, sprite=button_sprite(size)),
                  comp("Button", onClick=bindings)]
    components += extra or []
    children = []
    if icon:
        side = min(size) * (0.6 if text else 0.62)
        lift = min(size) * 0.12 if text else 4
        children.append(obj("Icon", [rect((0, lift), (side, side)),
                                     comp("Image", color=WHITE, sprite=icon, raycastTarget=False)]))
    label_rect = rect((0, -size[1] * 0.32), (size[0], font + 8)) if icon and text else full_rect()
    children.append(obj("Label", [label_rect, comp("Text", text=text.upper(), fontSize=font, color=ink,
                                                   alignment="middle-center")]))
    return obj(name, components, children, active=active)


def caption(name, text, position, size=(300, 40), font=26):
    """A fixed word naming the number beside it."""
    return label(name, text, size, position, font, SOFT)


def card(size, position=(0, 0)):
    """The menu's rounded panel face behind a panel's content; it takes no presses."""
    return obj("Card", [rect(position, size), comp("Image", color=CARD, sprite="ui/panel", raycastTarget=False)])


def panel(name, children, active=False, colour=PANEL, extra=None, hides=True):
    """A full-screen panel: its backing hides the screen it is opened over (hides=False:
    a card shown over play for a moment, which must not blink the HUD away)."""
    return obj(name, [full_rect(), comp("Image", color=colour, **({"hidesBeneath": True} if hides else {}))]
               + (extra or []), children, active=active)


def star_pop(i):
    """A rating star lighting up: a short pop, each star a moment after the one before
    (real time: the win stops the clock)."""
    return comp("Tween", kind="scale", **{"from": [0.7, 0.7, 1]}, to=[1, 1, 1], duration=0.22, delay=0.05 * i,
                ease="outBack", realTime=True)


def pop_tween(real_time=False):
    """real_time: on a panel that nearly stops scaled time, or it would hang part-grown."""
    fields = {"realTime": True} if real_time else {}
    return comp("Tween", kind="scale", **{"from": [0.6, 0.6, 0.6]}, to=[1, 1, 1], duration=0.3, ease="outBack",
                **fields)


GAME = "/Canvas"
SKIP_TEXT = "Skip: 90 coins"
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
            "failPanel": "/Canvas/FailPanel", "winTime": "/Canvas/WinPanel/Time", "winBest": "/Canvas/WinPanel/Best",
            "winMedal": "/Canvas/WinPanel/Medal", "winRecord": "/Canvas/WinPanel/NewRecord",
            "winMedalIcon": "/Canvas/WinPanel/MedalIcon", "winNextMedal": "/Canvas/WinPanel/NextMedal"}


def build_levels(levels, texture_count):
    """The level roots, each level's centre line and each level's scenery model."""
    roots, lines, models = [], [], {}
    for n, course in enumerate(levels):
        if not isinstance(course, dict):
            raise DataError(f"level {n + 1}: a level is an object with \"road\" and \"pieces\", got {course!r}")
        road = course.get("road")
        if not isinstance(road, int) or not 1 <= road <= texture_count:
            raise DataError(f"level {n + 1}: road must be a texture number from 1 to {texture_count}")
        root, line = course_builder.build_level(n + 1, course, LEVEL_UI, ROAD_MATERIAL)
        name = SCENERY_MODEL.format(n + 1)
        ground, world = scenery_builder.build_models(n + 1, road, course_builder.walk(course["pieces"], f"level {n + 1}"))
        models[name], models[name + "Ground"] = world, ground
        root["children"].append(obj("Scenery", [comp("ModelRenderer", model=name)],
                                    [obj("Ground", [comp("ModelRenderer", model=name + "Ground", layer=1)])]))
        roots.append(root)
        lines.append(line)
    return roots, lines, models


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
    """The drivable vehicle (model, wheels, handling and engine sound from vehicles.py).

    The finish pose sits behind and above the car, looking down the road: the car rolls
    on for a second after the cut and stays in view as it goes, instead of driving out of
    a pose ahead of it."""
    return vehicles.level_vehicle(index, [comp("Collectables", finishCam="FinishCam")],
                                  [obj("FinishCam", position=[2.5, 4, -9], euler=[12, -6, 0])],
                                  quiet_under=ENGINE_QUIET_UNDER)


# The engine drops out under the panels that end or hold the drive, so the jingles
# and the player's choice are heard over nothing.
ENGINE_QUIET_UNDER = [f"/Canvas/{name}" for name in ("WinPanel", "FailPanel", "PausePanel", "RespawnPanel")]


def build_cameras():
    return [
        obj("MainCam", [comp("ChaseCamera", distance=6, height=3)],
            [obj("MainCamSub", [comp("Camera", enabled=False)])], active=False, position=[0, 3, -6]),
        obj("StartCam", [comp("Camera", depth=1)], active=False),
        obj("Sun", [comp("Light")], euler=[50, 30, 0]),
    ]


def ghost_look(part):
    """The part and its children in the ghost's colour, casting no shadow."""
    for c in part.get("components", []):
        if c["class"] == "MeshRenderer":
            c["fields"]["color"] = GHOST
            c["fields"].pop("castShadow", None)
    for child in part.get("children", []):
        ghost_look(child)
    return part


def build_ghost():
    """Placed like the drivable car (its origin the centre of mass), hidden until it drives."""
    v = vehicles.VEHICLES[0]
    hub_y = -round(v.hub_below_origin(), 4)
    parts = v.body_parts() + [v.tyre(name, (x, hub_y + round(v.origin_height(), 4), z))
                              for name, x, z in v.wheel_places()]
    model = obj("Model", position=[0, -round(v.origin_height(), 4), 0],
                children=[ghost_look(p) for p in parts], active=False)
    return obj("Ghost", [comp("GhostCar", model="/Ghost/Model", gapTxt="/Canvas/DrivingOverlay/GhostGap")], [model])


# Medal targets from the autopilot's drives (scripts/medal-drives.sh writes them): gold
# just above the time of the drive nearer the limit of grip, so it is reachable and asks
# for more than the advised speeds; silver with room over the advised drive; any finish
# is bronze. The advised drive may take gold on at most one level in four.
MEDAL_DRIVES_FILE = ROOT / "tools" / "generated" / "medal_drives.json"
MEDAL_TABLE_FILE = ROOT / "docs" / "medals.md"
GOLD_SLACK, GOLD_MARGIN = 1.03, 0.5  # the limit drive's time to gold: 3 % and half a second to spare
SILVER_SLACK, SILVER_START = 1.2, 3
MOST_ADVISED_GOLDS = 0.25   # share of the levels


def ceil_tenth(seconds):
    return math.ceil(seconds * 10 - 1e-6) / 10


def medal_targets(level_count, drives_file=MEDAL_DRIVES_FILE):
    try:
        drives = json.loads(drives_file.read_text())["levels"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise DataError(f"{drives_file.name}: cannot read the medal drives ({e}): run scripts/medal-drives.sh")
    if not isinstance(drives, list) or len(drives) != level_count:
        raise DataError(f"{drives_file.name}: {len(drives) if isinstance(drives, list) else 'no'} drives for "
                        f"{level_count} levels: run scripts/medal-drives.sh")
    targets, advised_golds = {}, []
    for n, d in enumerate(drives, 1):
        advised, limit = (d.get("advised"), d.get("limit")) if isinstance(d, dict) else (None, None)
        if not all(isinstance(v, (int, float)) and v > 0 for v in (advised, limit)) or limit > advised:
            raise DataError(f"{drives_file.name}: level {n}: the drives must be times with the limit no slower "
                            f"than the advised one, got {d!r}")
        gold = ceil_tenth(GOLD_SLACK * limit + GOLD_MARGIN)
        if advised <= gold:
            advised_golds.append(n)
        targets[f"medals.gold.{n}"] = gold
        targets[f"medals.silver.{n}"] = ceil_tenth(SILVER_SLACK * advised + SILVER_START)
    if len(advised_golds) > MOST_ADVISED_GOLDS * level_count:
        raise DataError(f"{drives_file.name}: the advised drive takes gold on levels {advised_golds}: more than one in four")
    return targets, drives


def medal_table(targets, drives):
    """docs/medals.md: the targets per level and the drives they come from."""
    lines = ["# Medal targets", "",
             "Generated by `tools/make_gameplay_scene.py` from the autopilot's drives in",
             "`tools/generated/medal_drives.json` (`scripts/medal-drives.sh` drives them again). Times are",
             "the level timer's, in seconds, with the default car. Bronze is any finish; silver asks for",
             f"the advised drive's time with {round((SILVER_SLACK - 1) * 100)} % and {SILVER_START} s to spare; gold asks for the",
             f"time of the drive nearer the limit of grip (the advised speeds times its pace) with",
             f"{round((GOLD_SLACK - 1) * 100)} % and {GOLD_MARGIN} s to spare.", "",
             "| Level | Advised drive | Its medal | Limit drive | Pace | Gold | Silver |",
             "|---:|---:|:---|---:|---:|---:|---:|"]
    for n, d in enumerate(drives, 1):
        gold, silver = targets[f"medals.gold.{n}"], targets[f"medals.silver.{n}"]
        medal = "gold" if d["advised"] <= gold else "silver" if d["advised"] <= silver else "bronze"
        lines.append(f"| {n} | {d['advised']:.2f} | {medal} | {d['limit']:.2f} | {d['pace']:g} | {gold:.1f} | {silver:.1f} |")
    return "\n".join(lines) + "\n"


# ---- The canvas ----

# In-level controls sit in the corners and along the edges of the screen, where the
# thumbs and the eye expect them; offsets are from that anchor, so a wider or a taller
# screen moves them out with its edges. The panels stay centred: the canvas always
# keeps the whole 1280 x 720 reference in view.
TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
BOTTOM_LEFT, BOTTOM_RIGHT = (0, 0), (1, 0)


def build_canvas():
    driving_buttons = [
        button("Left", "", (120, 110), [], size=(160, 160), anchor=BOTTOM_LEFT, colour=PANEL_EDGE, icon="ui/arrow-left"),
        button("Right", "", (310, 110), [], size=(160, 160), anchor=BOTTOM_LEFT, colour=PANEL_EDGE,
               icon="ui/arrow-right"),
        button("Brake", "BRAKE", (-310, 110), [], size=(160, 160), anchor=BOTTOM_RIGHT, colour=RED,
               icon="ui/pedal-brake", font=24),
        button("Throttle", "GO", (-120, 110), [], size=(160, 160), anchor=BOTTOM_RIGHT, colour=GREEN,
               icon="ui/pedal-go", font=24),
        obj("Wheel", [rect((220, 130), (260, 260), BOTTOM_LEFT), comp("Image", sprite="ui/wheel"), comp("Button"),
                      comp("SteeringWheel")], active=False),
    ]
    overlay = obj("DrivingOverlay", [full_rect()], [
        obj("CoinIcon", [rect((60, -60), (56, 56), TOP_LEFT), comp("Image", sprite="ui/coin", raycastTarget=False)]),
        label("CoinCounter", "0", (240, 70), (222, -60), 44, anchor=TOP_LEFT, align="middle-left", hud=True),
        label("Timer", "0:00.00", (240, 56), (222, -125), 36, anchor=TOP_LEFT, align="middle-left", hud=True),
        # The gap to the best run's ghost, shown while one drives.
        {**label("GhostGap", "", (240, 44), (222, -178), 30, anchor=TOP_LEFT, align="middle-left", hud=True),
         "active": False},
        obj("Speed", [rect((0, -60), (300, 60), TOP), comp("Text", **hud_text(text="", fontSize=32, color=WHITE,
                                                                              alignment="middle-center")),
                      comp("Dashboard", speedText=".", suffix=" km/h")]),
        button("Pause", "", (-80, -60), on_game("pause"), size=(110, 90), anchor=TOP_RIGHT, colour=PANEL_EDGE,
               icon="ui/pause"),
        obj("Controls", [full_rect(), comp("DrivingControls", leftButton="Left", rightButton="Right",
                                           throttleButton="Throttle", brakeButton="Brake", steeringWheel="Wheel",
                                           manageVisibility=True)], driving_buttons),
    ], active=False)

    # Each over the control it explains, on a dark backing: white text alone is lost over
    # a white rail or a snowfield.
    def hint(name, text, size, position, anchor):
        made = label(name, text, size, position, 28, anchor=anchor)
        made["components"].insert(1, comp("Image", color=HINT_BACKING, sprite="ui/pill", raycastTarget=False))
        return made

    hints = obj("Hints", [full_rect()], [
        hint("LeftHint", "Tap the arrows to steer", (400, 52), (220, 280), BOTTOM_LEFT),
        hint("RightHint", "Hold GO to drive", (300, 52), (-220, 280), BOTTOM_RIGHT),
        hint("SteeringHint", "Turn the wheel to steer", (410, 52), (340, 300), BOTTOM_LEFT),
    ])
    for hint in hints["children"]:
        hint["active"] = False

    start_panel = panel("StartPanel", [label("Title", "Level", (400, 80), (0, 60), 48),
                                       label("LevelNumber", "", (400, 120), (0, -40), 96)],
                        extra=[pop_tween()], colour=[0, 0, 0, 0.35], hides=False)
    demo = panel("DemoPanel", [card((960, 390), (0, -32)),
                               label("Text", "Drive to the finish. Coins pay 10 each.", (900, 80), (0, 60), 36),
                               button("Close", "OK", (0, -120), on_loader("closeDemo"), colour=GREEN)],
                 )
    # Bottom right, inset from the edge like the pause button.
    skip = button("SkipButton", "Skip intro", (-135, 60), on_loader("SkipButtonCamAnim"), active=False,
                  anchor=BOTTOM_RIGHT, colour=PANEL_EDGE)
    # It stays up while driving: top right beside the pause button, clear of Go and Brake.
    game_btn = button("GamePlayBtn", "Controls", (-265, -60), on_game("openControls"), size=(220, 90), active=False,
                      anchor=TOP_RIGHT, colour=PANEL_EDGE)

    pause_buttons = [
        button("Resume", "Resume", (-360, -160), on_game("resume"), extra=[pop_tween()], colour=GREEN),
        button("Restart", "Restart", (-120, -160), on_game("restart"), extra=[pop_tween()]),
        button("Home", "Home", (120, -160), on_game("main"), extra=[pop_tween()]),
        button("Levels", "Levels", (360, -160), on_game("Levelsbtn"), extra=[pop_tween()]),
        button("Skip", SKIP_TEXT, (-120, -280), on_game("SkipLevel"), extra=[pop_tween()], colour=ORANGE, font=26),
        button("Controls", "Controls", (120, -280), on_game("openControls"), extra=[pop_tween()]),
    ]
    # The pause panel's header card: its title and the level being played.
    pause_panel = panel("PausePanel", [
        card((1100, 680), (0, -10)),
        obj("PauseImg", [rect((0, 150), (500, 160)), comp("Image", color=[1, 1, 1, 0], raycastTarget=False),
                         pop_tween()],
            [label("Title", "Paused", (500, 80), (0, 30), 56)], active=False),
        caption("LevelCaption", "Level", (-40, 40), (160, 60), 36),
        label("Level", "", (120, 60), (60, 40), 40, GOLD),
    ] + pause_buttons)

    control_panel = build_control_panel()

    # The game writes the numbers (level, reward, balance); the captions beside them say what they are.
    # The no-video help sits on the double-reward button, so it goes when the offer is used.
    double_reward = button("DoubleReward", "Double it: video", (-70, -95),
                           on_game("doubleReward", {"object": "/Canvas/WinPanel/DoubleReward"}), size=(320, 96),
                           colour=ORANGE)
    double_reward["children"].append(button("NoVideo", "No video?", (250, 0), on_game("NotAvilable"), size=(160, 70),
                                            colour=PANEL_EDGE, font=24))
    win_panel = panel("WinPanel", [
        card((1180, 640), (0, -10)),
        # The timed run beside the coins: its time and the best on the left, its medal on the right.
        label("Time", "", (260, 56), (-450, 60), 32),
        label("Best", "", (260, 50), (-450, 0), 28),
        label("Medal", "", (260, 56), (470, 60), 32, GOLD),
        obj("MedalIcon", [rect((330, 62), (56, 56)), comp("Image", sprite="ui/medal", raycastTarget=False)],
            active=False),
        label("NextMedal", "", (300, 40), (-450, -48), 24, SOFT),
        obj("NewRecord", [rect((450, 0), (260, 50)), comp("Text", text="New record!", fontSize=28, color=GOLD,
                                                          alignment="middle-center")], active=False),
        label("Title", "Level complete", (700, 80), (0, 250), 52),
        caption("LevelCaption", "Level", (-40, 180), (160, 50), 34),
        label("Level", "", (120, 60), (60, 180), 40, GOLD),
        caption("RewardCaption", "Reward", (-180, 115)),
        obj("RewardCoin", [rect((-290, 60), (52, 52)), comp("Image", sprite="ui/coin", raycastTarget=False)]),
        label("CoinsWon", "", (220, 80), (-180, 60), 52, GOLD),
        caption("BalanceCaption", "Total coins", (180, 115)),
        label("Balance", "", (220, 80), (180, 60), 52),
        obj("Coins2x", [rect((-40, 60), (100, 70)), comp("Text", text="x2", fontSize=44, color=GOLD,
                                                             alignment="middle-center")], active=False),
        double_reward,
        obj("NotAvailable2x", [rect((0, -170), (700, 50)), comp("Text", text="No video right now: try again in a moment",
                                                                  fontSize=28, color=WHITE, alignment="middle-center")],
            active=False),
        button("Restart", "Restart", (-390, -260), on_game("restart")),
        button("Home", "Home", (-130, -260), on_game("main")),
        button("Levels", "Levels", (130, -260), on_game("Levelsbtn")),
        button("Next", "Next", (390, -260), on_game("nextLevel"), colour=GREEN),
    ])

    # The ring fills as the seconds run out; the number says how many are left.
    respawn_panel = panel("RespawnPanel", [
        card((900, 600), (0, -10)),
        label("Title", "Crashed! Respawn?", (700, 80), (0, 230), 52),
        obj("CountdownBack", [rect((0, 50), (220, 220)), comp("Image", sprite="ui/ring", color=[1, 1, 1, 0.15],
                                                              raycastTarget=False)]),
        obj("Countdown", [rect((0, 50), (220, 220)), comp("Image", sprite="ui/ring", fillMethod="radial", fillAmount=0,
                                                          color=[0.98, 0.55, 0.13, 1])]),
        label("Seconds", "", (200, 120), (0, 50), 84),
        caption("SecondsCaption", "seconds left", (0, -80), (300, 40), 26),
        button("Respawn", "Respawn", (-150, -170),
               on_game("respawnClicked") + on_loader("unfreezePlayer")
               + on_game("respawnOnBtn", {"object": "/Canvas/RespawnPanel/Respawn"}) + on_game("closeRespawnPanel"),
               colour=GREEN),
        button("Later", "No thanks", (150, -170), on_game("LaterVedioNot")),
        obj("VideoNotAvailable", [rect((0, -260), (600, 50)), comp("Text", text="No video right now", fontSize=28,
                                                                     color=WHITE, alignment="middle-center")], active=False),
        obj("VedioNotAvailable", [rect((0, -300), (600, 50)), comp("Text", text="Try again later", fontSize=28,
                                                                     color=WHITE, alignment="middle-center")], active=False),
    ])

    fail_panel = panel("FailPanel", [
        card((1180, 560), (0, -20)),
        label("Title", "Level failed", (700, 80), (0, 190), 52),
        caption("LevelCaption", "Level", (-40, 110), (160, 50), 34),
        label("Level", "", (120, 60), (60, 110), 40, GOLD),
        caption("Advice", "Try again, or pay coins to skip to the next level", (0, 20), (800, 40), 28),
        button("Restart", "Restart", (-390, -200), on_game("restart"), colour=GREEN),
        button("Home", "Home", (-130, -200), on_game("main")),
        button("Levels", "Levels", (130, -200), on_game("Levelsbtn")),
        button("Skip", SKIP_TEXT, (390, -200), on_game("SkipLevel"), colour=ORANGE, font=26),
    ])

    coins_warning = obj("CoinsWarning", [rect((0, 0), (700, 90)), comp("Image", color=RED, sprite="ui/pill")],
                        [label("Text", "Not enough coins: a skip costs 90", (700, 90), (0, 0), 34)], active=False)
    unlit_star = [0.35, 0.37, 0.45, 1]
    stars = [obj(f"Star{i + 1}", [rect((-240 + 120 * i, 20), (100, 100)),
                                  comp("Image", color=unlit_star, sprite="ui/star"),
                                  comp("Button", onClick=on_game("starClicked", i)), star_pop(i)])
             for i in range(STAR_COUNT)]
    rate_panel = panel("WinRatePanel", [
        card((1100, 640)),
        label("Title", "You finished every level! Enjoying the game?", (1000, 80), (0, 160), 44),
        obj("DummyColor", [rect((0, 0), (0, 0)), comp("Image", color=unlit_star, raycastTarget=False)]),
        obj("Stars", children=stars),
        button("RateBtn", "Rate it", (0, -120), on_game("rateGame"), active=False, colour=ORANGE),
        button("ThankuBtn", "Thank you", (0, -120), on_game("thankuClicked"), active=False, colour=GREEN),
        button("Home", "Home", (0, -250), on_game("main")),
        label("InternetWarning", "No internet connection", (800, 60), (0, 260), 32),
    ])
    rate_panel["children"][-1]["active"] = False
    dummy = panel("DummyPanel", [obj("Label", [full_rect(), comp("Text", text="", fontSize=56, color=WHITE,
                                                                  alignment="middle-center")])],
                  colour=[0.08, 0.1, 0.16, 1])
    loading = panel("LoadingPanel", [obj("Label", [full_rect(), comp("Text", text="Loading\u2026", fontSize=56,
                                                                      color=WHITE, alignment="middle-center")]),
                                     *loading_spinner()],
                    colour=[0.08, 0.1, 0.16, 1])

    controller = comp("GamePlay",
                      guiSound="GuiSound", coinSound="CoinSound", coinClip="sfx/coin",
                      collectableTxt="DrivingOverlay/CoinCounter", gamePlay="DrivingOverlay",
                      pausePanel="PausePanel", pauseImg="PausePanel/PauseImg",
                      pauseBtns=[f"PausePanel/{b['name']}" for b in pause_buttons],
                      lvlNumberPause="PausePanel/Level", controlPanel="ControlPanel",
                      controlImg="ControlPanel/ControlImg", dimOn="ControlPanel/DimOn", dimOff="ControlPanel/DimOff",
                      controlBtns=[f"DrivingOverlay/Controls/{b['name']}" for b in driving_buttons],
                      winSound="WinSound", dummyPanel="DummyPanel", loadingPanel="LoadingPanel",
                      winRatePanel="WinRatePanel", rateBtn="WinRatePanel/RateBtn",
                      thankuBtn="WinRatePanel/ThankuBtn", dummyColor="WinRatePanel/DummyColor",
                      stars=[f"WinRatePanel/Stars/Star{i + 1}" for i in range(STAR_COUNT)],
                      internetWarningImg="WinRatePanel/InternetWarning", coinsWarningImg="CoinsWarning",
                      coinTxtWin="WinPanel/CoinsWon", coinsTxt="WinPanel/Balance", coins2x="WinPanel/Coins2x",
                      NotAvailable2x="WinPanel/NotAvailable2x", respawnPanel="RespawnPanel",
                      respawnTimerBtn="RespawnPanel/Countdown", respawnSecondsTxt="RespawnPanel/Seconds",
                      failPanel="FailPanel", failSound="FailSound",
                      lvlNumberFail="FailPanel/Level", videoNotAvailable="RespawnPanel/VideoNotAvailable",
                      VedioNotAvailable="RespawnPanel/VedioNotAvailable")

    return mark_back_controls(obj("Canvas", [comp("Canvas", screenMatchMode="expand"), controller], [
        {"include": "Pieces/GuiSound.json"},
        obj("CoinSound", [comp("AudioSource", clip="sfx/coin")]),
        obj("WinSound", [comp("AudioSource", clip="sfx/win", playOnAwake=True)], active=False),
        obj("FailSound", [comp("AudioSource", clip="sfx/fail", playOnAwake=True)], active=False),
        overlay, hints, start_panel, skip, game_btn, demo, pause_panel, control_panel, win_panel,
        respawn_panel, fail_panel, coins_warning, rate_panel, dummy, loading, build_respawn_flash(),
        {"include": "Pieces/StoreNotice.json"},
    ]), BACK_CONTROLS)


CONTROLS = "/Canvas/ControlPanel"  # the one that carries Controls


def on_controls(operation):
    return [binding(CONTROLS, operation, cls="Controls")]


def scheme_button(name, title, x, operation):
    """As in the menu's settings: the scheme in force cannot be pressed, keeps a light
    green tint and a green bar under it; dark capitals read on white and on green."""
    made = button(name, title, (x, 65), on_controls(operation), size=(240, 90), colour=WHITE, font=32, ink=INK)
    made["components"][2]["fields"]["disabledColor"] = [0.72, 1, 0.72, 1]
    made["children"].append(obj("Chosen", [rect((0, -52), (160, 6)), comp("Image", color=GREEN, sprite="ui/pill",
                                                                          raycastTarget=False)], active=False))
    return made


# The steering choice as the menu's settings make it, tilt's calibration, the dimming of
# the driving controls; opened over play or over the pause panel, whose face it hides.
def build_control_panel():
    controls = comp("Controls", btn="Buttons", tilt="Tilt", steering="Steering", guiSound="/Canvas/GuiSound",
                    tiltHint="TiltHint", tiltCalibrate="TiltCalibrate", tiltCalibrated="TiltCalibrated")
    return panel("ControlPanel", [
        card((1000, 600), (0, -10)),
        obj("ControlImg", [rect((0, 225), (600, 100)), comp("Image", color=[1, 1, 1, 0], raycastTarget=False),
                           pop_tween(real_time=True)],
            [label("Title", "Controls", (500, 80), (0, 0), 52)]),
        caption("SteeringCaption", "Steering", (0, 150), (600, 44), 30),
        scheme_button("Buttons", "Buttons", -270, "selectBtns"),
        scheme_button("Tilt", "Tilt", 0, "selectTilt"),
        scheme_button("Steering", "Wheel", 270, "selectSteering"),
        {**label("TiltHint", "Tilt the phone left and right to steer", (560, 36), (-170, -25), 26), "active": False},
        {**label("TiltCalibrated", "Done: the way you hold it now drives straight", (560, 32), (-170, -58), 24, GOLD),
         "active": False},
        button("TiltCalibrate", "Calibrate", (290, -40), on_controls("calibrateTilt"), size=(300, 76), active=False,
               font=26),
        label("Note", "Dimmed controls show more of the road", (560, 70), (-170, -150), 26),
        # The pair shows the one that changes the switch: "off" while the controls are bright.
        button("DimOn", "Dim controls: off", (290, -150), on_game("playGuiSound") + on_game("setControlsOpacity"),
               size=(300, 76), colour=GREY, font=26),
        button("DimOff", "Dim controls: on", (290, -150), on_game("playGuiSound") + on_game("brightenControls"),
               size=(300, 76), colour=GREEN, font=26, active=False),
        button("Close", "Close", (0, -255), on_game("closeControls"), colour=GREEN),
    ], extra=[controls])


# Covers the car being put back after a fall: white at once, then fading out. It takes
# no presses, so nothing under it is blocked.
def build_respawn_flash():
    fade = comp("Tween", kind="fade", fromAlpha=0.9, toAlpha=0, delay=0.2, duration=0.5, ease="outQuad")
    return obj("RespawnFlash", [full_rect(), comp("Image", color=[1, 1, 1, 0.9], raycastTarget=False), fade,
                                comp("AudioSource", clip="sfx/respawn"), comp("RespawnFlash")], active=False)


# The car's hard moments: sparks on a hit, dust on a big landing, a cloud where it
# falls out. Each burst is moved to the spot and switched on again; its cubes join the
# scene's batch of boxes.
def build_feedback():
    effects = [
        obj("Sparks", [comp("ParticleBurst", count=18, lifetime=0.55, speed=7, size=0.2, gravity=12,
                            color=[1, 0.72, 0.18, 1])], active=False),
        obj("Dust", [comp("ParticleBurst", count=16, lifetime=0.8, speed=4, size=0.35, gravity=2,
                          color=[0.66, 0.58, 0.47, 1])], active=False),
        obj("Cloud", [comp("ParticleBurst", count=16, lifetime=1.0, speed=5, size=0.9, gravity=1,
                           color=[0.82, 0.84, 0.87, 1])], active=False),
    ]
    feedback = comp("StuntFeedback", sparks="/StuntFeedback/Sparks", dust="/StuntFeedback/Dust",
                    cloud="/StuntFeedback/Cloud", sound="/StuntFeedback", impactClip="sfx/crash",
                    landingClip="sfx/thump", fallClip="sfx/fall", chase="/MainCam")
    return obj("StuntFeedback", [comp("AudioSource"), feedback], effects)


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
    level_objects, centre_lines, models = build_levels(levels, len(textures))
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
                  steering="/Canvas/Hints/SteeringHint", levelRoad="/LevelsData",
                  respawnFlash="/Canvas/RespawnFlash")
    return centre_lines, models, {
        "name": "GamePlay",
        "startOrder": ["LevelLoading", "GamePlay", "LevelTimer", "GhostCar"],
        "objects": [
            obj("Levels", children=level_objects),
            build_fly_through(levels),
            obj("Vehicles", children=[build_vehicle(i) for i in range(VEHICLE_COUNT)]),
            *build_cameras(),
            obj("LevelsData", [comp("LevelsData", levelRoad=[course["road"] for course in levels])]),
            obj("LevelLoading", [loader]),
            obj("CounterManager", [comp("CounterManager")]),
            obj("LevelTimer", [comp("LevelTimer", timerTxt="/Canvas/DrivingOverlay/Timer")]),
            build_feedback(),
            build_ghost(),
            build_canvas(),
        ],
    }


def moved_down(objects):
    """Objects whose includes name files beside the scene, for a file one folder down."""
    def walk(o):
        o = dict(o)
        if "include" in o:
            o["include"] = "../" + o["include"]
        if "children" in o:
            o["children"] = [walk(c) for c in o["children"]]
        return o
    return [walk(o) for o in objects]


def split_levels(scene):
    """The scene with each level root's children in a file of their own (named relative
    to the scene file), and those files' contents by name."""
    scene = dict(scene, objects=[dict(o) for o in scene["objects"]])
    holder = next(o for o in scene["objects"] if o["name"] == "Levels")
    files, roots = {}, []
    for root in holder["children"]:
        name = f"{LEVELS_FOLDER}/{root['name']}.json"
        files[name] = moved_down(root.get("children", []))
        roots.append(dict({k: v for k, v in root.items() if k != "children"}, childrenFile=name))
    holder["children"] = roots
    return scene, files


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


def model_text(model):
    """A model file with one group a line."""
    groups = ",\n ".join(json.dumps(g, separators=(",", ":")) for g in model["groups"])
    return '{"groups": [\n ' + groups + "\n]}\n"


def leftover_models(outputs):
    """Model and level files that no level has any more: their folders are this
    generator's alone, so what it did not write is left over from a removed level."""
    folders = (MODELS_DIR / SCENERY_FOLDER, SCENE_FILE.parent / LEVELS_FOLDER)
    return sorted(path for folder in folders for path in folder.glob("*.json") if path not in outputs)


def main(argv):
    try:
        data = json.loads(LEVELS_FILE.read_text())
        centre_lines, models, scene = build_scene(data)
        targets, drives = medal_targets(len(centre_lines))
        scene, level_files = split_levels(scene)
        outputs = {SCENE_FILE: compact(scene) + "\n",
                   **{SCENE_FILE.parent / name: compact(children) + "\n" for name, children in level_files.items()},
                   **{MODELS_DIR / f"{name}.json": model_text(model) for name, model in models.items()},
                   SCENE_FILE.parent / course_builder.COIN_PIECE: compact(course_builder.coin_piece()) + "\n",
                   CENTRE_LINES_FILE: compact({"comment": "Generated by tools/make_gameplay_scene.py: x, y, z and the "
                                                          "advised speed (m/s) along each level's road, then 1 round a loop.",
                                               "levels": centre_lines}) + "\n",
                   MEDALS_FILE: json.dumps(targets, indent=1) + "\n",
                   MEDAL_TABLE_FILE: medal_table(targets, drives)}
    except (OSError, json.JSONDecodeError, DataError, KeyError) as e:
        print(f"make_gameplay_scene: {LEVELS_FILE.name}: {e}", file=sys.stderr)
        return 2
    leftovers = leftover_models(outputs)
    if "--check" in argv:
        stale = [path for path, text in outputs.items() if not path.exists() or path.read_text() != text]
        for path in stale:
            print(f"{path} is out of date: run tools/make_gameplay_scene.py", file=sys.stderr)
        for path in leftovers:
            print(f"{path} belongs to no level: run tools/make_gameplay_scene.py to remove it", file=sys.stderr)
        return 1 if stale or leftovers else 0
    for path, text in outputs.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    for path in leftovers:
        path.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
