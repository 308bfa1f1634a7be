"""The game's vehicles, in showroom order: their models, colours, handling and prices.

The menu's showroom and the level scene both build their vehicles from here, so a
vehicle looks the same in both and drives as its looks promise. A model is a list of
box, cylinder and sphere parts in the vehicle's own space: the ground under it at
y = 0, its front towards +z. The wheels are listed apart, because the level car's
wheels are objects of their own that the car controller turns and springs.

    import vehicles
    vehicles.showroom_vehicle(i, position, euler)   # the menu's display model
    vehicles.level_vehicle(i, extra_components, extra_children)  # the drivable car
"""
GRAVITY = 9.81

TYRE = [0.08, 0.08, 0.09, 1]
HUB = [0.72, 0.74, 0.78, 1]
GLASS = [0.14, 0.2, 0.3, 1]
DARK = [0.12, 0.12, 0.14, 1]
CHROME = [0.8, 0.82, 0.86, 1]
HEADLIGHT = [1, 0.97, 0.82, 1]
TAILLIGHT = [0.9, 0.08, 0.08, 1]


def part(name, shape, size, pos, color, euler=None, shadow=False):
    fields = {"shape": shape, "size": [round(float(s), 4) for s in size], "color": color}
    if shadow:
        fields["castShadow"] = True
    o = {"name": name, "position": [round(float(p), 4) for p in pos],
         "components": [{"class": "MeshRenderer", "fields": fields}]}
    if euler:
        o["euler"] = list(euler)
    return o


class Vehicle:
    """One vehicle: its look (body box, cabin box, extras) and its handling."""

    def __init__(self, key, paint, body, cabin, cabin_z, wheel_radius, wheelbase, track, clearance,
                 handling, extras=(), wheel_width=0.3, price=0, showroom_name="", gifted=False):
        self.key = key            # what it is, for people reading the scene
        self.price = price        # coins in the showroom
        self.showroom_name = showroom_name  # the name the showroom shows ("" for none)
        self.gifted = gifted      # owned from the first menu start: no price tag ever shows
        self.paint = paint
        self.body = body          # width, height, length of the main body box
        self.cabin = cabin        # width, height, length of the glasshouse (None: open)
        self.cabin_z = cabin_z    # the cabin's centre along the body
        self.wheel_radius = wheel_radius
        self.wheel_width = wheel_width
        self.wheelbase = wheelbase
        self.track = track
        self.clearance = clearance  # the body's underside above the ground
        self.handling = handling
        self.extras = list(extras)

    # ---- the look

    def body_top(self):
        return self.clearance + self.body[1]

    def body_parts(self):
        w, h, l = self.body
        top = self.body_top()
        parts = [part("Body", "box", self.body, (0, self.clearance + h / 2, 0), self.paint, shadow=True)]
        if self.cabin:
            cw, ch, cl = self.cabin
            parts.append(part("Cabin", "box", self.cabin, (0, top + ch / 2, self.cabin_z), GLASS))
        # Lamps on both ends make front and back readable at a glance.
        lamp_y = self.clearance + h * 0.62
        for side, x in (("L", -w / 2 + 0.28), ("R", w / 2 - 0.28)):
            parts.append(part(f"Headlight{side}", "box", (0.34, 0.14, 0.06), (x, lamp_y, l / 2 + 0.02), HEADLIGHT))
            parts.append(part(f"Taillight{side}", "box", (0.34, 0.12, 0.06), (x, lamp_y, -l / 2 - 0.02), TAILLIGHT))
        parts.append(part("Bumper", "box", (w * 0.96, 0.14, 0.12), (0, self.clearance + 0.07, l / 2 + 0.04), DARK))
        parts.append(part("RearBumper", "box", (w * 0.96, 0.14, 0.12), (0, self.clearance + 0.07, -l / 2 - 0.04), DARK))
        return parts + [part(*e) for e in self.extras]

    def wheel_places(self):
        """(name, x, z) of each wheel: front left, front right, rear left, rear right."""
        x, z = self.track / 2, self.wheelbase / 2
        return [("WheelFL", -x, z), ("WheelFR", x, z), ("WheelRL", -x, -z), ("WheelRR", x, -z)]

    def tyre(self, name, pos):
        """A tyre lying along x, with its hub cap: the part that shows the wheel."""
        d = 2 * self.wheel_radius
        tyre = part(name, "cylinder", (d, self.wheel_width, d), pos, TYRE, euler=(0, 0, 90))
        tyre["children"] = [part("Hub", "cylinder", (d * 0.55, self.wheel_width + 0.04, d * 0.55), (0, 0, 0), HUB)]
        return tyre

    # ---- the physics

    def sag(self):
        """How far the springs give under the car's weight (the raycast vehicle's springs
        carry stiffness x compression per unit of mass on each wheel)."""
        return GRAVITY / (4 * self.handling["suspensionStiffness"])

    def wheel_height(self):
        return self.handling.get("wheelHeight", 0.25)

    def hub_below_origin(self):
        """Where the hubs settle, below the body's centre of mass (negative: above it)."""
        return self.handling["suspensionRestLength"] - self.sag() - self.wheel_height()

    def origin_height(self):
        """The centre of mass above the model's ground, with the car resting on its springs."""
        return self.wheel_radius + self.hub_below_origin()

    def collider(self):
        """The chassis box, relative to the centre of mass: the body and most of the cabin."""
        bottom = max(self.clearance - self.origin_height(), 0.05)
        roof = self.body_top() + (self.cabin[1] * 0.6 if self.cabin else 0.1)
        top = roof - self.origin_height()
        size = [self.body[0], round(top - bottom, 3), self.body[2]]
        return size, [0, round((top + bottom) / 2, 3), 0]


def handling(mass, engine, top, grip, brake, steer, stiffness=40, rest=0.3, compression=4.4, damping=5.0,
             roll=0.08, high_steer=9, steer_speed=4, reverse=35, **more):
    h = {"mass": mass, "engineForce": engine, "topSpeed": top, "frictionSlip": grip, "brakeForce": brake,
         "maxSteerAngle": steer, "highSpeedSteerAngle": high_steer, "steerSpeed": steer_speed,
         "reverseSpeed": reverse, "suspensionStiffness": stiffness, "suspensionRestLength": rest,
         "suspensionCompression": compression, "suspensionDamping": damping, "rollInfluence": roll}
    h.update(more)
    return h


# Vehicle 0 is everyone's first car and the one the course bots drive: its handling
# is the car controller's proven default and must not get harder.
VEHICLES = [
    Vehicle("hatchback", [0.1, 0.62, 0.8, 1], (1.8, 0.55, 3.7), (1.56, 0.55, 2.3), -0.7, 0.34, 2.5, 1.6, 0.36,
            handling(800, 5200, 120, 1.6, 9000, 32),
            price=0,
            extras=[("RoofSpoiler", "box", (1.5, 0.06, 0.3), (0, 1.49, -1.72), [0.06, 0.4, 0.55, 1])]),
    Vehicle("saloon", [0.52, 0.1, 0.18, 1], (1.86, 0.5, 4.4), (1.6, 0.46, 2.2), -0.15, 0.35, 2.75, 1.62, 0.36,
            handling(950, 6300, 125, 1.7, 9500, 31),
            price=350,
            extras=[("Grille", "box", (0.9, 0.18, 0.05), (0, 0.62, 2.23), CHROME)]),
    Vehicle("suv", [0.42, 0.5, 0.28, 1], (2.0, 0.85, 4.3), (1.84, 0.66, 2.7), -0.45, 0.44, 2.7, 1.74, 0.5,
            handling(1350, 8600, 115, 1.8, 12000, 30, stiffness=45, rest=0.35, roll=0.05),
            price=700,
            extras=[("RoofRack", "box", (1.5, 0.08, 2.1), (0, 2.05, -0.45), DARK),
                    ("SpareWheel", "cylinder", (0.8, 0.24, 0.8), (0, 0.95, -2.27), TYRE, (90, 0, 0))]),
    Vehicle("pickup", [0.97, 0.76, 0.12, 1], (2.0, 0.7, 4.7), (1.84, 0.66, 1.5), 0.75, 0.43, 3.0, 1.72, 0.48,
            handling(1450, 9000, 118, 1.75, 12500, 29, stiffness=45, rest=0.35, roll=0.05),
            price=1200,
            extras=[("BedFloor", "box", (1.8, 0.05, 2.0), (0, 1.19, -1.2), [0.25, 0.25, 0.27, 1]),
                    ("BedSideL", "box", (0.08, 0.32, 2.1), (-0.96, 1.34, -1.2), [0.97, 0.76, 0.12, 1]),
                    ("BedSideR", "box", (0.08, 0.32, 2.1), (0.96, 1.34, -1.2), [0.97, 0.76, 0.12, 1]),
                    ("Tailgate", "box", (2.0, 0.32, 0.08), (0, 1.34, -2.3), [0.85, 0.65, 0.1, 1])]),
    Vehicle("roadster", [0.55, 0.2, 0.75, 1], (1.8, 0.42, 3.7), (1.3, 0.3, 0.9), -0.25, 0.33, 2.4, 1.58, 0.3,
            handling(780, 6200, 135, 1.95, 9500, 32),
            price=2000,
            extras=[("Spoiler", "box", (1.7, 0.06, 0.38), (0, 1.05, -1.65), DARK),
                    ("SpoilerPostL", "box", (0.06, 0.28, 0.1), (-0.6, 0.88, -1.65), DARK),
                    ("SpoilerPostR", "box", (0.06, 0.28, 0.1), (0.6, 0.88, -1.65), DARK)]),
    Vehicle("van", [0.93, 0.93, 0.93, 1], (2.05, 1.45, 4.8), (1.9, 0.5, 1.1), 1.6, 0.38, 3.1, 1.76, 0.4,
            handling(1600, 9200, 114, 1.6, 13000, 28, stiffness=48, rest=0.3, roll=0.04),
            price=2800,
            extras=[("Stripe", "box", (2.07, 0.18, 4.6), (0, 1.2, -0.05), [0.85, 0.2, 0.2, 1]),
                    ("RoofTop", "box", (1.9, 0.12, 3.4), (0, 1.91, -0.6), [0.85, 0.85, 0.85, 1])]),
    Vehicle("buggy", [1.0, 0.5, 0.1, 1], (1.6, 0.35, 3.0), None, 0, 0.48, 2.3, 1.8, 0.5,
            handling(650, 5300, 128, 2.2, 8500, 34, stiffness=38, rest=0.4, compression=3.8, damping=4.2),
            price=3200,
            extras=[("Seat", "box", (0.9, 0.35, 0.7), (0, 1.02, -0.35), DARK),
                    ("CagePostL", "box", (0.08, 0.8, 0.08), (-0.6, 1.25, -0.55), DARK),
                    ("CagePostR", "box", (0.08, 0.8, 0.08), (0.6, 1.25, -0.55), DARK),
                    ("CageBar", "box", (1.28, 0.08, 0.08), (0, 1.65, -0.55), DARK),
                    ("CageRoof", "box", (0.08, 0.08, 1.2), (0, 1.65, 0.0), DARK),
                    ("Engine", "box", (0.8, 0.35, 0.6), (0, 1.0, -1.2), CHROME)]),
    Vehicle("cyber truck", [0.7, 0.72, 0.75, 1], (2.1, 0.8, 5.0), None, 0, 0.45, 3.3, 1.9, 0.5,
            handling(2000, 14000, 132, 2.0, 16000, 29, stiffness=50, rest=0.33, roll=0.04),
            price=3850, showroom_name="Cyber Truck", gifted=True,
            # A wedge: two flat plates meet at a ridge over the windscreen, glass under them.
            extras=[("Glasshouse", "box", (1.9, 0.42, 2.2), (0, 1.51, -0.1), GLASS),
                    ("WedgeFront", "box", (2.06, 0.08, 2.4), (0, 1.625, 1.35), [0.7, 0.72, 0.75, 1], (15.8, 0, 0)),
                    ("WedgeRear", "box", (2.06, 0.08, 2.75), (0, 1.7, -1.15), [0.7, 0.72, 0.75, 1], (-10.5, 0, 0)),
                    ("Windshield", "box", (1.8, 0.04, 1.1), (0, 1.84, 0.75), GLASS, (15.8, 0, 0)),
                    ("LightBar", "box", (1.9, 0.07, 0.05), (0, 1.15, 2.53), HEADLIGHT)]),
    Vehicle("ferrar 124", [0.8, 0.05, 0.05, 1], (1.96, 0.48, 4.5), (1.45, 0.4, 1.6), -0.35, 0.35, 2.65, 1.78, 0.3,
            handling(1100, 9800, 142, 2.1, 11000, 30, high_steer=8),
            price=4200, showroom_name="Ferrar 124", gifted=True,
            extras=[("Fastback", "box", (1.4, 0.05, 1.17), (0, 0.98, -1.7), GLASS, (-20, 0, 0)),
                    ("IntakeL", "box", (0.05, 0.2, 0.8), (-0.99, 0.6, -0.5), DARK),
                    ("IntakeR", "box", (0.05, 0.2, 0.8), (0.99, 0.6, -0.5), DARK),
                    ("Stripe", "box", (0.36, 0.02, 4.52), (0, 0.79, 0), [1, 0.9, 0.2, 1])]),
    Vehicle("lambo vembo", [0.55, 0.88, 0.1, 1], (2.1, 0.42, 4.6), (1.44, 0.34, 1.7), -0.1, 0.36, 2.7, 1.86, 0.28,
            handling(1150, 10800, 148, 2.2, 11500, 30, high_steer=8),
            price=4800, showroom_name="Lambo vembo", gifted=True,
            extras=[("Windscreen", "box", (1.4, 0.05, 0.92), (0, 0.87, 1.175), GLASS, (21.8, 0, 0)),
                    ("EngineCover", "box", (1.4, 0.05, 0.99), (0, 0.895, -1.425), [0.45, 0.72, 0.08, 1], (-17, 0, 0)),
                    ("Wing", "box", (2.0, 0.06, 0.5), (0, 1.15, -2.05), DARK),
                    ("WingPostL", "box", (0.06, 0.4, 0.12), (-0.7, 0.9, -2.05), DARK),
                    ("WingPostR", "box", (0.06, 0.4, 0.12), (0.7, 0.9, -2.05), DARK),
                    ("Splitter", "box", (2.0, 0.04, 0.3), (0, 0.3, 2.35), DARK)]),
]
COUNT = len(VEHICLES)


def showroom_vehicle(index, position, euler, active=False):
    """The display model: the body and its four tyres, standing on its origin."""
    v = VEHICLES[index]
    wheels = [v.tyre(name, (x, v.wheel_radius, z)) for name, x, z in v.wheel_places()]
    o = {"name": f"Car{index}", "position": list(position), "euler": list(euler),
         "children": v.body_parts() + wheels}
    if not active:
        o["active"] = False
    return o


CAR_FIELDS = ("wheelHeight", "suspensionRestLength", "suspensionStiffness", "suspensionCompression",
              "suspensionDamping", "frictionSlip", "rollInfluence", "engineForce", "brakeForce", "maxSteerAngle",
              "highSpeedSteerAngle", "steerSpeed", "topSpeed", "reverseSpeed")

# Engine loops from idle to full revs; each is heard around its share of top speed.
ENGINE_LOOPS = ["engine/idle", "engine/low", "engine/mid", "engine/high"]


def level_vehicle(index, components=(), children=(), quiet_under=()):
    """The drivable car: its origin is its centre of mass, the model hangs below it
    so that the tyres sit where the controller's wheels rest. Its engine falls silent
    while any of the `quiet_under` objects is shown."""
    v = VEHICLES[index]
    h = v.handling
    size, center = v.collider()
    car = {"class": "CarController", "fields": {
        "wheelbase": v.wheelbase, "track": v.track, "wheelRadius": v.wheel_radius,
        **{k: (v.wheel_height() if k == "wheelHeight" else h[k]) for k in CAR_FIELDS},
        "wheelObjects": [name for name, _, _ in v.wheel_places()], "role": "player"}}
    engine = {"class": "EngineSound", "fields": {
        "loops": [f"Engine/Loop{k}" for k in range(len(ENGINE_LOOPS))],
        "fullSpeedKmh": h["topSpeed"], "soundSwitch": "Controls.isFX"}}
    if quiet_under:
        engine["fields"]["quietUnder"] = list(quiet_under)
    drop = -round(v.origin_height(), 4)
    hub_y = -round(v.hub_below_origin(), 4)
    # The controller places the wheel objects; the tyre inside each lies along the axle.
    wheels = [{"name": name, "position": [x, hub_y, z],
               "children": [v.tyre("Tyre", (0, 0, 0))]} for name, x, z in v.wheel_places()]
    loops = {"name": "Engine", "children": [
        {"name": f"Loop{k}", "components": [{"class": "AudioSource", "fields": {"clip": clip, "loop": True, "volume": 0}}]}
        for k, clip in enumerate(ENGINE_LOOPS)]}
    return {
        "name": f"Car{index}", "tag": "Player", "active": False,
        "components": [{"class": "Rigidbody", "fields": {"mass": h["mass"], "drag": 0.05}},
                       {"class": "BoxCollider", "fields": {"size": size, "center": center}},
                       car, engine, *components],
        "children": [{"name": "Model", "position": [0, drop, 0], "children": v.body_parts()},
                     *wheels, loops, *children],
    }


def table():
    """name, mass (kg), engine force (N), top speed (km/h), grip: for people, not for the scenes."""
    return [(v.key, v.handling["mass"], v.handling["engineForce"], v.handling["topSpeed"], v.handling["frictionSlip"])
            for v in VEHICLES]


if __name__ == "__main__":
    for i, row in enumerate(table()):
        print(i, *row, sep="\t")
