#!/usr/bin/env python3
"""Writes the menu scene, Assets/Scenes/Main.json.

The scene is large and repetitive (a button and a lock for each level of
tools/levels.json, every vehicle of tools/vehicles.py, five stars), so it is built
here and the JSON is generated:

    python3 tools/make_menu_scene.py            # writes the scene
    python3 tools/make_menu_scene.py --check    # fails when the scene is stale

UI is laid out on a 1280 x 720 reference canvas. The main screen and the showroom
come first, then the top bar over them, then the level map (below the bar, with
its own back control over it) and the pop-ups.
"""
import argparse
import json
import pathlib
import sys

import catalogue
from scene_objects import (BLUE, GOLD, GREEN, GREY, INK, ORANGE, PANEL, PANEL_EDGE, RED, WHITE, button_sprite,
                           loading_spinner, mark_back_controls, obj)
import vehicles
from vehicles import part

SCENE = pathlib.Path(__file__).resolve().parent.parent / "Assets" / "Scenes" / "Main.json"
MAIN = "/Canvas"  # the object that carries Main
CONTROLS = "/Canvas/ControlPanel"  # the one that carries Controls
COUNTER = "/CounterManager"  # counts what the player uses

LEVEL_COUNT = catalogue.level_count()
LEVELS_PER_PAGE = catalogue.LEVELS_PER_PAGE
PAGES = catalogue.page_count(LEVEL_COUNT)
STAR_COUNT = 5
TOP_BAR_HEIGHT = 90

UNLIT_STAR = [0.42, 0.44, 0.5, 1]
DIM = [0, 0, 0, 0.6]


# ---------------------------------------------------------------- UI pieces

# Every canvas keeps the whole reference in view, whatever the screen's shape.
CANVAS = {"class": "Canvas", "fields": {"screenMatchMode": "expand"}}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    return {"class": "RectTransform", "fields": {
        "anchorMin": list(anchor),
        "anchorMax": list(anchor_max or anchor),
        "pivot": list(pivot or anchor),
        "anchoredPosition": list(pos),
        "sizeDelta": list(size)}}


def stretch(bottom=0.0, top=1.0):
    """Fills the parent, between two heights given as fractions."""
    return rect(anchor=(0, bottom), anchor_max=(1, top), pivot=(0.5, 0.5), size=(0, 0))


def image(color=WHITE, takes_presses=True, sprite=None):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    if not takes_presses:
        fields["raycastTarget"] = False
    return {"class": "Image", "fields": fields}


def button_image(color, size):
    """A raised, rounded button: the texture whose aspect suits its size, so its corners stay round."""
    return image(color, sprite=button_sprite(size))


def panel_image(color, size, takes_presses=True):
    """A rounded panel; every panel of the menu is wider than tall, as its texture is."""
    assert size[0] > size[1], size
    return image(color, takes_presses, "ui/panel")


def icon(name, sprite, pos, size, color=WHITE, anchor=(0.5, 0.5)):
    """A picture that takes no presses: the control under it gets them."""
    return obj(name, [rect(pos, size, anchor), image(color, takes_presses=False, sprite=sprite)])


def text(value, size=32, color=WHITE, align="middle-center"):
    return {"class": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align}}


def fade(duration=0.25, delay=0.0):
    """UI animations fade: the UI's placement ignores the 3D transform."""
    fields = {"kind": "fade", "fromAlpha": 0, "toAlpha": 1, "duration": duration, "ease": "outQuad",
              "realTime": True}
    if delay:
        fields["delay"] = delay
    return {"class": "Tween", "fields": fields}


def bind(operation, argument=None, target=MAIN):
    b = {"target": target, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def count(key):
    """A usage counter raised by the same press."""
    return bind("count", key, target=COUNTER)


def button(*bindings, interactable=True):
    fields = {"onClick": list(bindings)}
    if not interactable:
        fields["interactable"] = False
    return {"class": "Button", "fields": fields}


def label(value, size=32, color=WHITE, align="middle-center", name="Label"):
    return obj(name, [stretch(), text(value, size, color, align)])


def caption(name, value, pos, size, font=32, color=WHITE, align="middle-center", anchor=(0.5, 0.5)):
    return obj(name, [rect(pos, size, anchor), text(value, font, color, align)])


def push_button(name, title, pos, size, color, *bindings, font=34, ink=WHITE, anchor=(0.5, 0.5), pivot=None,
                active=True, interactable=True, extra=()):
    return obj(name, [rect(pos, size, anchor, pivot=pivot), button_image(color, size), button(*bindings, interactable=interactable),
                      *extra], [label(title, font, ink)], active)


def arrow_button(name, direction, pos, size, *bindings, anchor=(0.5, 0.5)):
    """A tall button with a drawn arrow, "left" or "right", in place of a title."""
    made = push_button(name, "", pos, size, PANEL_EDGE, *bindings, anchor=anchor)
    side = round(min(size) * 0.56)
    made["children"] = [icon("Arrow", f"ui/arrow-{direction}", (0, 4), (side, side))]
    return made


def backdrop(color, below_top_bar=False):
    """A full-screen panel that takes every press that misses its content; below_top_bar:
    it ends where the bar begins, however tall the screen."""
    backing = image(color)
    backing["fields"]["hidesBeneath"] = True  # what the panel is opened over neither shows nor takes presses
    if not below_top_bar:
        return [stretch(), backing]
    return [rect(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0), size=(0, -TOP_BAR_HEIGHT)), backing]


# ---------------------------------------------------------------- screens

def in_house_ads():
    ads = [("Ad0", "https://stuntline.example/games/ramp-rally", "Ramp Rally"),
           ("Ad1", "https://stuntline.example/games/tiny-trucks", "Tiny Trucks"),
           ("Ad2", "https://stuntline.example/games/coin-canyon", "Coin Canyon")]
    # In the bottom right corner, clear of the store panel's frame even at the top of
    # its pop-in, at every screen shape.
    children = []
    for name, link, title in ads:
        children.append(obj(name, [
            rect((-250, 62), (460, 84), anchor=(1, 0), pivot=(0.5, 0.5)),
            button_image([0.96, 0.96, 0.98, 1], (460, 84)),
            {"class": "Tween", "fields": {"kind": "scale", "from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.3,
                                          "ease": "outBack", "realTime": True}},
            button(bind("InHouseAd", link, target="..")),
        ], [label("MORE FROM US:  " + title.upper(), 26, INK)], active=False))
    return obj("InHouseAds", [{"class": "CustomAds", "fields": {"TimePop": 2, "adsSet": ["Ad0", "Ad1", "Ad2"]}}],
               children)


def main_panel():
    left = dict(anchor=(0, 0.5), pivot=(0, 0.5))
    return obj("MainPanel", children=[
        caption("Title", "STUNTLINE", (60, 190), (620, 110), 92, WHITE, "middle-left", anchor=(0, 0.5)),
        caption("Subtitle", "Stunt driving on impossible tracks", (64, 120), (620, 44), 28, [1, 1, 1, 0.85],
                "middle-left", anchor=(0, 0.5)),
        obj("PlayBtn", [rect((60, 20), (430, 110), **left), button_image(ORANGE, (430, 110)), button(bind("play"), count("PlayClick"))],
            [label("PLAY", 60)]),
        obj("SettingsBtn", [rect((60, -85), (210, 72), **left), button_image(BLUE, (210, 72)), button(bind("controls"), count("Settings"))],
            [icon("Gear", "ui/gear", (-78, 0), (36, 36)), caption("Label", "SETTINGS", (18, 0), (170, 72), 28)]),
        # The rate button until the player has rated; then the store page in its place.
        obj("RateMain", [rect((280, -85), (210, 72), **left), button_image(GREEN, (210, 72)),
                         button(bind("showRatePanel"), bind("enableCloseBtn"), count("RateUs"))], [label("RATE US", 28)]),
        obj("RateDummy", [rect((280, -85), (210, 72), **left), button_image(GREY, (210, 72)), button(bind("rateUs"))],
            [label("STORE PAGE", 28)], active=False),
        obj("MoreGamesBtn", [rect((60, -170), (210, 72), **left), button_image(BLUE, (210, 72)), button(bind("moreGames"), count("MoreGames"))],
            [label("MORE GAMES", 28)]),
        obj("PrivacyBtn", [rect((280, -170), (210, 72), **left), button_image(BLUE, (210, 72)), button(bind("privacyPolicy"), count("Privacy"))],
            [label("PRIVACY", 28)]),
        in_house_ads(),
    ], active=False)


HANDLING_ROWS = [("Speed", "SPEED"), ("Acceleration", "ACCELERATION"), ("Grip", "GRIP")]


def handling_bars():
    """The vehicle's speed, acceleration and grip beside it: a caption over a bar each,
    filled from the catalogue's handling shares by Main."""
    rows = []
    for k, (name, title) in enumerate(HANDLING_ROWS):
        y = 62 - 60 * k
        rows.append(caption(f"{name}Caption", title, (0, y + 16), (240, 28), 22, [1, 1, 1, 0.85]))
        rows.append(obj(f"{name}Track", [rect((0, y - 8), (240, 16)), image([1, 1, 1, 0.2], False, "ui/pill")]))
        bar = image(GOLD, False, "ui/pill")
        bar["fields"].update({"fillMethod": "horizontal", "fillAmount": 0})
        rows.append(obj(f"{name}Bar", [rect((0, y - 8), (240, 16)), bar]))
    backing = image([0.08, 0.1, 0.16, 0.7], False, "ui/panel")
    return obj("Handling", [rect((200, 140), (280, 200), (0, 0)), backing], rows)


def car_panel():
    return obj("CarPanel", children=[
        handling_bars(),
        caption("CarName", "", (110, -140), (600, 60), 46, WHITE, anchor=(0.5, 1)),
        obj("PriceTag", [rect((110, -205), (240, 64), (0.5, 1)), image(GOLD, takes_presses=False, sprite="ui/pill")],
            [icon("CoinIcon", "ui/coin", (-82, 0), (44, 44)),
             caption("Price", "0", (18, 0), (180, 64), 36, INK)], active=False),
        arrow_button("BackArrow", "left", (90, 0), (110, 150), bind("previousCar"), bind("Next", False),
                     count("SwitchCar"), anchor=(0, 0.5)),
        arrow_button("NextArrow", "right", (-90, 0), (110, 150), bind("nextCar"), bind("Next", True),
                     count("SwitchCar"), anchor=(1, 0.5)),
        push_button("PurchaseBtn", "BUY", (110, 90), (340, 96), ORANGE, bind("purchaseCar"), count("BuyCar"), font=48,
                    anchor=(0.5, 0), active=False),
        push_button("SelectBtn", "SELECT", (110, 90), (340, 96), GREEN, bind("selectCar"), count("SelectCar"), font=48,
                    anchor=(0.5, 0)),
    ], active=False)


BUTTON_X = [-360, -180, 0, 180, 360]
BUTTON_Y = [70, -95]
BUTTON_SIZE = (160, 136)


def level_button(level, slot):
    pos = (BUTTON_X[slot % 5], BUTTON_Y[slot // 5])
    return obj(f"Level{level}", [rect(pos, BUTTON_SIZE), button_image(WHITE, BUTTON_SIZE), button(bind("selectLevel", level))], [
        # The next-level marker is the first child.
        obj("Marker", [rect((0, -4), (150, 34), (0.5, 1), pivot=(0.5, 1)), image(ORANGE, False, "ui/pill")],
            [label("NEXT", 24)], active=False),
        label(str(level), 56, INK),
        # The level's best time, and the medal it holds in the corner; blank until it has one.
        caption("Medal", "", (0, -48), (150, 30), 22, INK),
        {**icon("MedalIcon", "ui/medal", (52, 40), (44, 44)), "active": False},
    ])


def lock(level, slot):
    """Covers its level's button and takes its presses."""
    pos = (BUTTON_X[slot % 5], BUTTON_Y[slot // 5])
    return obj(f"Lock{level}", [rect(pos, BUTTON_SIZE), button_image(GREY, BUTTON_SIZE)], [
        caption("Number", str(level), (0, 18), (150, 70), 48, [0.55, 0.58, 0.65, 1]),
        icon("Icon", "ui/lock", (0, -36), (44, 44), [0.72, 0.75, 0.82, 1]),
    ])


def page(k):
    first = k * LEVELS_PER_PAGE + 1
    levels = list(range(first, min(first + LEVELS_PER_PAGE, LEVEL_COUNT + 1)))
    children = [level_button(level, slot) for slot, level in enumerate(levels)]
    children += [lock(level, slot) for slot, level in enumerate(levels) if level >= 2]
    if k > 0:  # the previous-page arrow on page k passes k
        children.append(arrow_button("PreviousPage", "left", (-515, -12), (76, 150), bind("previousPanel", k)))
    if k < PAGES - 1:  # the next-page arrow on page k passes k + 1
        children.append(arrow_button("NextPage", "right", (515, -12), (76, 150), bind("nextPanel", k + 1)))
    children.append(caption("PageNumber", f"PAGE {k + 1} / {PAGES}", (0, -215), (400, 40), 26, [1, 1, 1, 0.8]))
    return obj(f"Page{k + 1}", children=children, active=k == 0)


def level_panel():
    # Its back control is its own: no code shows it, so it shows with the map.
    medals = {"class": "LevelMedals", "fields": {
        "marks": [f"Frame/Page{(level - 1) // LEVELS_PER_PAGE + 1}/Level{level}/Medal" for level in range(1, LEVEL_COUNT + 1)],
        "icons": [f"Frame/Page{(level - 1) // LEVELS_PER_PAGE + 1}/Level{level}/MedalIcon"
                  for level in range(1, LEVEL_COUNT + 1)]}}
    return obj("LevelPanel", backdrop([0.06, 0.08, 0.13, 0.94], below_top_bar=True) + [medals], [
        back_control("LevelBack", "« BACK", "backLevelPanel", active=True, over_top_bar=True),
        obj("Frame", [rect((0, -40), (1140, 520)), panel_image(PANEL, (1140, 520), takes_presses=False), fade()], [
            caption("Heading", "CHOOSE A LEVEL", (0, 205), (800, 70), 46),
            *[page(k) for k in range(PAGES)],
        ]),
    ], active=False)


def back_control(name, title, operation, active=False, over_top_bar=False, counter="Back"):
    """Top left in the top bar; over_top_bar: placed from a panel that begins below it."""
    pos, anchor, pivot = ((24, 13), (0, 1), (0, 0)) if over_top_bar else ((24, 0), (0, 0.5), (0, 0.5))
    bindings = [bind(operation)] + ([count(counter)] if counter else [])
    return push_button(name, title, pos, (170, 64), PANEL_EDGE, *bindings, font=30,
                       anchor=anchor, pivot=pivot, active=active)


def top_bar():
    return obj("TopBar", [rect((0, 0), (0, TOP_BAR_HEIGHT), (0, 1), (1, 1), (0.5, 1)),
                          image([1, 1, 1, 0.7], takes_presses=False)], [
        back_control("MainBack", "EXIT", "quitGame", active=True, counter=None),
        back_control("CarBack", "« BACK", "backCarPanel"),
        back_control("SettingBack", "« BACK", "closeControl"),
        caption("CoinCaption", "COINS", (-449, 0), (130, 90), 28, [0.25, 0.25, 0.3, 1], "middle-right",
                anchor=(1, 0.5)),
        icon("CoinIcon", "ui/coin", (-380, 0), (48, 48), anchor=(1, 0.5)),
        obj("Coins", [rect((-214, 0), (160, 90), (1, 0.5), pivot=(1, 0.5)),
                      text("0", 44, INK, "middle-left"), fade(0.4)]),
        push_button("StoreBtn", "+ GET COINS", (-24, 0), (180, 64), ORANGE, bind("showStore"), count("Shop"), font=26,
                    anchor=(1, 0.5), pivot=(1, 0.5)),
    ])


def scheme_button(name, title, x, operation, y=110):
    """The scheme in force is the one that cannot be pressed: it keeps a light green
    tint instead of the greyed look of a switched-off control, and a green bar under it."""
    made = push_button(name, title, (x, y), (220, 84), WHITE, bind(operation, target=CONTROLS), count("SwitchControl"),
                       font=32, ink=INK)
    made["components"][2]["fields"]["disabledColor"] = [0.72, 1, 0.72, 1]
    made["children"].append(obj("Chosen", [rect((0, -49), (150, 6)), image(GREEN, False, "ui/pill")], active=False))
    return made


def switch(name, title, x, operation, color, active=True):
    counter = "MusicSwitch" if operation.startswith("music") else "SoundSwitch"
    return push_button(name, title, (x, -115), (300, 76), color, bind(operation, target=CONTROLS), count(counter),
                       font=28, active=active)


def ghost_switch(name, title, operation, color, active=True):
    return push_button(name, title, (0, -205), (300, 60), color, bind(operation, target=CONTROLS), font=26,
                       active=active)


def tilt_row(y):
    """Shown while tilt steers: how it steers, and the control that takes the phone's
    resting angle as straight, with its note once it has."""
    return [
        {**caption("TiltHint", "Tilt the phone left and right to steer", (-130, y + 14), (500, 30), 22,
                   [1, 1, 1, 0.85]), "active": False},
        {**caption("TiltCalibrated", "Done: the way you hold it now drives straight", (-130, y - 16), (500, 28), 20,
                   GOLD), "active": False},
        push_button("TiltCalibrate", "CALIBRATE", (250, y), (220, 60), BLUE, bind("calibrateTilt", target=CONTROLS),
                    font=26, active=False),
    ]


def control_panel():
    controls = {"class": "Controls", "fields": {
        "btn": "Frame/Buttons", "tilt": "Frame/Tilt", "steering": "Frame/Steering",
        "soundOn": "Frame/SoundOn", "soundOff": "Frame/SoundOff",
        "musicOn": "Frame/MusicOn", "musicOff": "Frame/MusicOff",
        "ghostOn": "Frame/GhostOn", "ghostOff": "Frame/GhostOff",
        "guiSound": "/Canvas/GuiSound", "tiltHint": "Frame/TiltHint",
        "tiltCalibrate": "Frame/TiltCalibrate", "tiltCalibrated": "Frame/TiltCalibrated"}}
    frame = obj("Frame", [rect((0, -25), (800, 560)), panel_image(PANEL, (800, 560)), fade()], [
        caption("Heading", "SETTINGS", (0, 230), (600, 64), 46),
        caption("SchemeCaption", "STEERING", (0, 170), (600, 40), 28, [1, 1, 1, 0.75]),
        scheme_button("Buttons", "BUTTONS", -250, "selectBtns"),
        scheme_button("Tilt", "TILT", 0, "selectTilt"),
        scheme_button("Steering", "WHEEL", 250, "selectSteering"),
        *tilt_row(18),
        caption("SoundCaption", "SOUND", (0, -50), (600, 40), 28, [1, 1, 1, 0.75]),
        # Each pair shows the one that changes the switch: "off" while the sound is off.
        switch("SoundOn", "EFFECTS: OFF", -170, "soundOnBtn", GREY),
        switch("SoundOff", "EFFECTS: ON", -170, "soundOffBtn", GREEN),
        switch("MusicOn", "MUSIC: OFF", 170, "musicOnBtn", GREY),
        switch("MusicOff", "MUSIC: ON", 170, "musicOffBtn", GREEN),
        # The ghost of the best run, for this run of the game like the other switches.
        ghost_switch("GhostOn", "GHOST CAR: OFF", "ghostOnBtn", GREY, active=False),
        ghost_switch("GhostOff", "GHOST CAR: ON", "ghostOffBtn", GREEN),
    ])
    return obj("ControlPanel", [*backdrop(DIM, below_top_bar=True), controls], [frame],
               active=False)


def quit_panel():
    return obj("QuitPanel", backdrop(DIM), [
        obj("Frame", [rect((0, 0), (600, 320)), panel_image(PANEL, (600, 320)), fade()], [
            caption("Question", "LEAVE THE GAME?", (0, 75), (560, 70), 44),
            push_button("Yes", "QUIT", (-130, -70), (220, 84), RED, bind("quit"), count("Quits"), font=36),
            push_button("No", "STAY", (130, -70), (220, 84), GREEN, bind("quitNo"), count("QuitNo"), font=36),
        ]),
    ], active=False)


def store_panel():
    # Its back control is its own so that it lies over every screen's, the map's included.
    return obj("StorePanel", backdrop(DIM, below_top_bar=True), [
        back_control("StoreBack", "« BACK", "closeStore", active=True, over_top_bar=True),
        # Shown when a purchase fell short: what the car still needs, before the video is offered.
        obj("CoinsNeeded", [rect((0, 200), (780, 56)), image([0.08, 0.1, 0.16, 0.9], False, "ui/pill"),
                            text("", 30, [1, 0.75, 0.35, 1])], active=False),
        obj("Frame", [rect((0, -45), (660, 400)), panel_image(PANEL, (660, 400)), fade()], [
            caption("Heading", "FREE COINS", (0, 140), (600, 70), 50, GOLD),
            caption("Offer", "Watch a short video and get 100 coins.", (0, 65), (600, 50), 30),
            push_button("FreeCoins", "WATCH VIDEO  +100", (0, -35), (420, 96), ORANGE, bind("reward100Coins"), count("WatchForMoney"),
                        font=36),
            obj("Warning", [rect((0, -140), (600, 50)), text("No internet connection. Try again later.", 28,
                                                             [1, 0.45, 0.4, 1])], active=False),
        ]),
    ], active=False)


def rate_panel():
    stars = [obj(f"Star{i}", [rect((-220 + 110 * i, 30), (88, 88)), image(UNLIT_STAR, sprite="ui/star"),
                             button(bind("starClicked", i)),
                             {"class": "Tween", "fields": {"kind": "scale", "from": [0.7, 0.7, 1], "to": [1, 1, 1],
                                                           "duration": 0.22, "delay": 0.05 * i, "ease": "outBack",
                                                           "realTime": True}}],
                 [label(str(i + 1), 34, INK)])
             for i in range(STAR_COUNT)]
    return obj("RatePanel", backdrop(DIM), [
        obj("Frame", [rect((0, -10), (720, 440)), panel_image(PANEL, (720, 440)), fade()], [
            caption("Heading", "ENJOYING STUNTLINE?", (0, 165), (620, 64), 44),
            caption("Ask", "Tap the stars to rate the game", (0, 110), (620, 44), 28, [1, 1, 1, 0.8]),
            *stars,
            push_button("RateBtn", "RATE NOW", (0, -120), (320, 90), GREEN, bind("rateClicked"), font=38,
                        active=False),
            push_button("ThankuBtn", "THANK YOU", (0, -120), (320, 90), BLUE, bind("thankuClicked"), font=38,
                        active=False),
            obj("Warning", [rect((0, -190), (620, 40)), text("No internet connection.", 26, [1, 0.45, 0.4, 1])],
                active=False),
            # Made interactive by the rate button's second binding.
            push_button("CloseBtn", "×", (-14, -14), (70, 70), PANEL_EDGE, bind("closeRatePanel"), font=48,
                        anchor=(1, 1), pivot=(1, 1), interactable=False, extra=[fade(0.3, 0.2)]),
        ]),
        # Outside the frame: the frame's fade would change the colour it keeps.
        obj("DummyColor", [rect((0, 0), (10, 10)), image(UNLIT_STAR, takes_presses=False)], active=False),
    ], active=False)


def level_dummy_panel():
    return obj("LevelDummyPanel", backdrop(DIM), [
        obj("Frame", [rect((0, 0), (600, 280)), panel_image(PANEL, (600, 280))], [
            caption("Note", "More levels are on the way!", (0, 50), (560, 60), 36),
            push_button("Ok", "OK", (0, -70), (220, 84), GREEN, bind("closeLevelDummyPanel"), font=36),
        ]),
    ], active=False)


def internet_warning():
    return obj("InternetWarning", [rect((0, 70), (560, 80), (0.5, 0)), image(RED, False, "ui/pill"), fade()],
               [label("No internet connection", 34)], active=False)


def loading_panel():
    return obj("LoadingPanel", [stretch(), image([0.08, 0.1, 0.16, 1])], [
        caption("Label", "Loading\u2026", (0, 0), (800, 120), 56),
        *loading_spinner(),
    ], active=False)


def main_component():
    pages = [f"LevelPanel/Frame/Page{k + 1}" for k in range(PAGES)]

    def level_path(level):
        return f"{pages[(level - 1) // LEVELS_PER_PAGE]}/Level{level}"

    def lock_path(level):
        return f"{pages[(level - 1) // LEVELS_PER_PAGE]}/Lock{level}"

    return {"class": "Main", "fields": {
        "mainPanel": "MainPanel",
        "levelPanel": "LevelPanel",
        "carPanel": "CarPanel",
        "loadingPanel": "LoadingPanel",
        "levelImg": "LevelPanel/Frame",
        "quitPanel": "QuitPanel",
        "quitImg": "QuitPanel/Frame",
        "mainBack": "TopBar/MainBack",
        "carBack": "TopBar/CarBack",
        "LevelBack": "LevelPanel/LevelBack",
        "settingBack": "TopBar/SettingBack",
        "purchaseBtn": "CarPanel/PurchaseBtn",
        "selectBtn": "CarPanel/SelectBtn",
        "controlPanel": "ControlPanel",
        "controlImg": "ControlPanel/Frame",
        "guiSound": "GuiSound",
        "internetWarning": "InternetWarning",
        "levelDummyPanel": "LevelDummyPanel",
        "rateMain": "MainPanel/RateMain",
        "rateDummy": "MainPanel/RateDummy",
        "carPriceBtn": "CarPanel/PriceTag",
        "topbar": "TopBar",
        "locks": [lock_path(level) for level in range(2, LEVEL_COUNT + 1)],
        "cars": [f"/Cars/Car{i}" for i in range(len(CARS))],
        "levels": [level_path(level) for level in range(1, LEVEL_COUNT + 1)],
        "levelPanels": pages,
        "coinTxt": "TopBar/Coins",
        "carPriceTxt": "CarPanel/PriceTag/Price",
        "carNameText": "CarPanel/CarName",
        "speedBar": "CarPanel/Handling/SpeedBar", "accelerationBar": "CarPanel/Handling/AccelerationBar",
        "gripBar": "CarPanel/Handling/GripBar",
        "BackBtn": "CarPanel/BackArrow",
        "nextBtn": "CarPanel/NextArrow",
        "ratePanel": "RatePanel",
        "rateImg": "RatePanel/Frame",
        "dummyColor": "RatePanel/DummyColor",
        "rateBtn": "RatePanel/Frame/RateBtn",
        "thankuBtn": "RatePanel/Frame/ThankuBtn",
        "warning": "RatePanel/Frame/Warning",
        "closeBtn": "RatePanel/Frame/CloseBtn",
        "stars": [f"RatePanel/Frame/Star{i}" for i in range(STAR_COUNT)],
        "storePanel": "StorePanel",
        "storeBack": "StorePanel/StoreBack",
        "storeImg": "StorePanel/Frame",
        "storeBtn": "TopBar/StoreBtn",
        "storeWarning": "StorePanel/Frame/Warning", "coinsNeededTxt": "StorePanel/CoinsNeeded",
    }}


# The back controls; the back key presses the topmost one a press could reach: each
# screen's back control (the main screen's opens the quit prompt) and each pop-up's
# way out (on the quit prompt: stay).
BACK_CONTROLS = ["TopBar/MainBack", "TopBar/CarBack", "TopBar/SettingBack", "LevelPanel/LevelBack",
                 "StorePanel/StoreBack", "QuitPanel/Frame/No", "RatePanel/Frame/CloseBtn", "LevelDummyPanel/Frame/Ok"]


def canvas():
    return mark_back_controls(obj("Canvas", [CANVAS, main_component()], [
        {"include": "Pieces/GuiSound.json"},
        main_panel(),
        car_panel(),
        top_bar(),
        level_panel(),
        control_panel(),
        store_panel(),
        rate_panel(),
        quit_panel(),
        level_dummy_panel(),
        internet_warning(),
        loading_panel(),
        {"include": "Pieces/StoreNotice.json"},
    ]), BACK_CONTROLS)


def review_dialog():
    """The desktop's stand-in for the store's review screen, on its own canvas over the menu."""
    target = "/ReviewDialog"
    return mark_back_controls(obj("ReviewDialog", [CANVAS, {"class": "ReviewDialog", "fields": {"panel": "Panel"}}], [
        obj("Panel", backdrop([0, 0, 0, 0.7]), [
            obj("Box", [rect((0, 0), (640, 340)), panel_image([0.96, 0.96, 0.98, 1], (640, 340))], [
                caption("Heading", "RATE THIS APP", (0, 110), (600, 60), 42, INK),
                caption("Note", "The store's review screen opens here on a phone.", (0, 45), (600, 44), 26,
                        [0.3, 0.3, 0.36, 1]),
                push_button("Submit", "SEND REVIEW", (-140, -80), (250, 84), GREEN,
                            bind("submit", target=target), font=30),
                push_button("Dismiss", "NOT NOW", (140, -80), (250, 84), GREY,
                            bind("dismiss", target=target), font=30),
            ]),
        ], active=False),
    ]), ["Panel/Box/Dismiss"])


# ---------------------------------------------------------------- showroom

DISPLAY_SPOT = (1.5, -1, 0)
# Vehicle 9 stands on display behind the main screen until the showroom opens.
CARS = [vehicles.showroom_vehicle(i, DISPLAY_SPOT, (0, 120, 0), active=i == vehicles.COUNT - 1)
        for i in range(vehicles.COUNT)]


# ---------------------------------------------------------------- the scene

def scene():
    return {
        "name": "Main",
        "startOrder": ["MobileAds", "SoundManager", "Main"],
        "objects": [
            obj("MobileAds", [{"class": "MobileAds"}]),
            {"include": "Pieces/SoundManager.json"},
            obj("RuStoreInit", [{"class": "RuStoreInit"}]),
            canvas(),
            review_dialog(),
            obj("CounterManager", [{"class": "CounterManager"}]),
            {"name": "Camera", "position": [0, 2.5, -9], "euler": [12, 0, 0], "components": [
                {"class": "Camera", "fields": {"skyTop": [0.16, 0.4, 0.86, 1], "skyBottom": [0.72, 0.86, 0.98, 1]}}]},
            {"name": "Sun", "euler": [50, -30, 0], "components": [
                {"class": "Light", "fields": {"color": [1, 0.96, 0.9, 1], "intensity": 1,
                                              "ambient": [0.35, 0.38, 0.45, 1]}}]},
            part("Ground", "box", (60, 1, 60), (0, -1.5, 10), [0.35, 0.6, 0.35, 1]),
            # The turntable under the display spot.
            part("Stage", "cylinder", (7, 0.06, 7), (1.5, -1.02, 0), [0.55, 0.57, 0.62, 1]),
            {"name": "Cars", "children": CARS},
        ],
    }


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the scene file is not up to date")
    args = parser.parse_args(argv)
    generated = json.dumps(scene(), indent=2, ensure_ascii=False) + "\n"
    if args.check:
        if SCENE.read_text(encoding="utf-8") != generated:
            print(f"{SCENE} is stale: run {pathlib.Path(__file__).name}", file=sys.stderr)
            return 1
        return 0
    SCENE.write_text(generated, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
