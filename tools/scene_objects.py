"""The scene file's objects and components as Python values, shared by the scene
generators (the course builder, the level scene script and the menu scene script)."""


# The UI's palette, shared by the menu and the level scene so both look one game.
WHITE = [1, 1, 1, 1]
INK = [0.1, 0.1, 0.15, 1]
PANEL = [0.13, 0.16, 0.24, 1]
PANEL_EDGE = [0.2, 0.24, 0.34, 1]
ORANGE = [0.98, 0.55, 0.13, 1]
GREEN = [0.2, 0.68, 0.35, 1]
BLUE = [0.22, 0.45, 0.85, 1]
RED = [0.85, 0.22, 0.2, 1]
GOLD = [1, 0.8, 0.2, 1]
GREY = [0.32, 0.35, 0.42, 1]
SOFT = [0.72, 0.76, 0.86, 1]  # captions beside the numbers they name


def obj(name, components=None, children=None, active=True, position=None, euler=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if euler is not None:
        o["euler"] = euler
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def button_sprite(size):
    """The raised button texture whose aspect suits the size, so its corners stay round."""
    aspect = size[0] / size[1]
    return "ui/button" if aspect >= 1.8 else "ui/button-square" if aspect >= 0.85 else "ui/button-tall"


def loading_spinner(position=(0, -110), size=120):
    """A loading screen's sign of life: an orange arc on a faint ring, turning once a
    second in real time while the next scene loads."""
    def ring(name, colour, **fields):
        return obj(name, [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
                               anchoredPosition=list(position), sizeDelta=[size, size]),
                          comp("Image", sprite="ui/ring", color=colour, raycastTarget=False, **fields)])
    arc = ring("Spinner", ORANGE, fillMethod="radial", fillAmount=0.3)
    arc["components"].append(comp("Tween", kind="rotate", **{"from": [0, 0, 0]}, to=[0, 0, -360], duration=1,
                                  ease="linear", loop="restart", playOnEnable=True, realTime=True))
    return [ring("SpinnerTrack", [1, 1, 1, 0.15]), arc]


def comp(cls, enabled=True, **fields):
    c = {"class": cls}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def box(size, colour, texture=None, shadow=False, material=None):
    fields = {"shape": "box", "size": size, "color": colour}
    if texture:
        fields["texture"] = texture
    if material:
        fields["material"] = material
    if shadow:
        fields["castShadow"] = True
    return comp("MeshRenderer", **fields)


def burst(**fields):
    """A ParticleBurst; fields left out keep the engine's defaults (8 gold cubes, 0.5 s)."""
    return comp("ParticleBurst", **fields)


def volume(size):
    return comp("BoxCollider", isTrigger=True, size=size)


def mark_back_controls(root, paths):
    """Puts a BackButton on each button at these paths below root (names joined by "/"):
    the back key presses the topmost one a press could reach."""
    for path in paths:
        node = root
        for name in path.split("/"):
            matches = [c for c in node.get("children", []) if c.get("name") == name]
            if len(matches) != 1:
                raise KeyError(f"back control {path}: no single object named {name!r}")
            node = matches[0]
        if not any(c.get("class") == "Button" for c in node.get("components", [])):
            raise KeyError(f"back control {path}: the object has no Button")
        node["components"].append(comp("BackButton"))
    return root
