"""Content of the machines, seats and rides, hanger and bucket, planting and universal
containers: the parts their templates carry, their armatures, the plant catalogue and stage
templates, the fruit pictures and the sounds no table had yet.

Row options read here (besides those of tools/objects_common.py):
  path       slide: the waypoints (local, from the start at the slide's centre) of its ride
  seconds    slide: how long the ride takes
  rock       rocking chair: (seat position, width, height) of its picture and seat
  plants     soil: True for the shipped catalogue
  beam       universal container: the light beam's parts
  basket     universal container: local position of its "basketpoint"
  paint      paint bucket: True for the shipped colours and the brush's resting point
  brush      the brush: its shapes take the bucket colours
  drinks     drinks machine: {"stream": (width, height, y), "catch": y, "pool": y, "sound",
             "water": colour}
"""
import copy
import json
import os

SLIDE = "SlideContainer"
CHAIR = "ChairContainer"
ROCKING = "RockingChairContainer"
SOIL = "SoilContainer"
UNIVERSAL = "UniversalContainer"
BUCKET = "PaintBucketContainer"
DRINKS = "DrinksMachineComponent"
VENDING = "VendingMachineComponent"

# The buckets' colours; a bucket's "colorIndex" picks one (the brush takes the shape of that
# number), a number past them paints in random colours.
PAINTS = ["#e04040", "#3c6fe0", "#f2c230", "#4caf50", "#2b2b2b"]
# One drink picture per cup kind, by the cup's number.
CUP_TYPES = ["Glass", "CoffeeCup", "OfficeCup", "ConicalFlask", "Flask", "CoffeeCup2", "Glass2"]

# The four plants of every bed: seed name, stage templates (sprout, bud, bloom), fruit picture
# and the fruits' places on the bed.
PLANTS = [
    ("向日葵", ["xiaoya", "hua1", "hua1_1"], "hua1_flower", [(-0.3, 1.55), (0.3, 1.35)]),
    ("玫瑰", ["xiaoya", "hua2", "hua2_2"], "hua2_flower", [(-0.25, 1.4), (0.25, 1.5)]),
    ("郁金香", ["xiaoya", "hua3", "hua3_3"], "hua3_flower", [(0, 1.6)]),
    ("雏菊", ["xiaoya", "hua4", "hua4_4"], "hua4_flower", [(-0.3, 1.3), (0, 1.55), (0.3, 1.3)]),
]
# Stage pictures: size in world units and colour; their pivot is at the bottom centre, so that a
# stage grows up out of the bed.
STAGES = {
    "xiaoya": ((0.4, 0.45), "#6cc04a"),
    "hua1": ((0.55, 0.9), "#5aa83c"), "hua1_1": ((0.9, 1.5), "#f2c230"),
    "hua2": ((0.55, 0.85), "#4f9e3a"), "hua2_2": ((0.85, 1.4), "#d8344a"),
    "hua3": ((0.5, 0.9), "#58a640"), "hua3_3": ((0.8, 1.5), "#e070b0"),
    "hua4": ((0.5, 0.8), "#62b048"), "hua4_4": ((0.9, 1.3), "#f5f5f5"),
}
FRUIT_COLOURS = {"hua1_flower": "#ffd23c", "hua2_flower": "#e8304a", "hua3_flower": "#f080c0",
                 "hua4_flower": "#ffffff"}
STAGE_Y = 0.4     # where the stages stand on the bed (the top of its picture)
GROW, STAND = "grow", "idle"


def catalogue():
    plants = []
    for name, stages, fruit, places in PLANTS:
        plants.append({
            "name": name,
            "fruitsInfos": [{"name": fruit, "pos": {"x": x, "y": y, "z": -0.1}} for x, y in places],
            "plantStages": [{"name": s, "pos": {"x": 0, "y": STAGE_Y, "z": 0}, "defaultName": STAND,
                             "growName": GROW} for s in stages],
        })
    return json.dumps(plants, ensure_ascii=False, separators=(",", ":"))


def _components(t, kind):
    return [c for c in t["components"] if c["type"] == kind]


def record(room, o, r):
    b = o["behaviour"]
    if b == SOIL and o.get("plants"):
        r.update({"plants": catalogue(), "hasSeed": False, "matured": False, "stageNum": 0,
                  "plant.name": None, "iC": 0})
    elif b == ROCKING:
        # The armature draws the chair; the object has no sprites of its own.
        r["spritesJArray"] = []
        r["stateName"] = "yao"
    elif b == CHAIR:
        r.setdefault("fr", False)
    elif b == DRINKS:
        d = o["drinks"]
        red, green, blue, alpha = d["water"]
        r["spritesJArray"] = ["Atlas/%s/drink/%s" % (room, c) for c in CUP_TYPES]
        r.update({"sprite_abPath": "Atlas/RoomObjects/%s/%s_stream" % (room, o["key"]),
                  "switchState": False, "dcsn": d["sound"], "ucr": red, "ucg": green, "ucb": blue,
                  "uca": alpha})


def _group(t, order, own):
    """A sorting group at the object's order, its own picture at `own` inside: what sits on it
    or rides it (children, drawn in their own groups at 0 and up) is drawn on top."""
    for c in _components(t, "SpriteRenderer"):
        c["fields"]["sortingOrder"] = own
    t["components"].append({"type": "SortingGroup", "fields": {"sortingOrder": order}})


def template(room, o, t):
    b = o["behaviour"]
    order = o.get("order", 10)
    if b in (SLIDE, CHAIR, VENDING, BUCKET):
        _group(t, order, -1)
    elif b == DRINKS:
        # A cup comes in at whatever order it had (0 from a desk): in the machine's group it is
        # drawn over the machine, and picked before it.
        _group(t, order, -2)
    if b == SLIDE:
        t.setdefault("children", []).append({
            "name": "GameObject", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "DOTweenPath", "fields": {
                "waypoints": [list(p) + [0] for p in o["path"]], "duration": o.get("seconds", 2.4),
                "isLocal": True, "pathType": "Linear", "easeType": "InOutSine", "autoPlay": False,
                "autoKill": False}}]})
    elif b == ROCKING:
        (sx, sy), w, h = o["rock"]
        t["components"] = [c for c in t["components"] if c["type"] != "SpriteRenderer"]
        t["components"].append({"type": "SortingGroup", "fields": {"sortingOrder": order}})
        t["components"].append({"type": "ArmatureComponent", "fields": {
            "armatureData": "DragonBones/%s/%s" % (room, o["key"]), "sortingOrder": 0}})
        t.setdefault("children", []).append({"name": "yizi", "transform": {"position": [sx, sy, 0]},
                                             "components": [{"type": "ArmatureFollower", "fields": {
                                                 "slot": "chair"}}]})
    elif b == SOIL:
        # The stages grow behind the bed's own picture (they are at -1).
        _group(t, order, 0)
    elif b == UNIVERSAL and o.get("beam"):
        w, h = o["size"]
        t.setdefault("children", [])[:0] = [
            # Shown while the beam is on (the container's first child).
            {"name": "column", "transform": {"position": [0, 0, 0]}, "components": [
                {"type": "SpriteRenderer", "fields": {
                    "sprite": "Atlas/RoomObjects/%s/%s_column" % (room, o["key"]),
                    "sortingOrder": order + 1, "size": [w * 0.8, h], "color": [1, 1, 1, 0.55]}}]},
            {"name": "obj", "transform": {"position": [0, o["beam"]["hover"], 0]}},
            {"name": "Feichuan_12", "transform": {"position": [0, -h / 2 + 0.2, 0]}, "components": [
                {"type": "SpriteRenderer", "fields": {
                    "sprite": "Atlas/RoomObjects/%s/%s_ring" % (room, o["key"]),
                    "sortingOrder": order + 2, "size": [w, 0.4]}}]},
            {"name": "Shiyanshi1_16", "transform": {"position": [0, h / 2 - 0.3, 0]}, "components": [
                {"type": "SpriteRenderer", "fields": {
                    "sprite": "Atlas/RoomObjects/%s/%s_light" % (room, o["key"]),
                    "sortingOrder": order + 2, "size": [w * 0.7, 0.5]}}]},
        ]
    elif b == BUCKET and o.get("paint"):
        t["components"][0].setdefault("fields", {})["colors"] = PAINTS
        t.setdefault("children", []).append({"name": "point", "transform": {"position": [0.1, 0.45, 0]}})
    elif b == DRINKS:
        d = o["drinks"]
        w, h = o["size"]
        sw, sh, sy = d["stream"]
        for c in _components(t, "SpriteRenderer"):
            # The machine's own look; its record's pictures are the drinks it pours.
            c["fields"]["sprite"] = "Atlas/RoomObjects/%s/%s" % (room, o["key"])
        children = t.setdefault("children", [])
        children.append({"name": "drink", "transform": {"position": [0, sy, 0]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sortingOrder": -1, "size": [sw, sh],
                                                  "color": list(d["water"])}}]})
        children.append({"name": "CatchPoint", "transform": {"position": [0, d["catch"], 0]}})
        if "pool" in d:
            children.append({"name": "pool", "transform": {"position": [0, d["pool"], 0]}, "components": [
                {"type": "SpriteRenderer", "fields": {
                    "sprite": "Atlas/RoomObjects/%s/%s_pool" % (room, o["key"]),
                    "sortingOrder": -3, "size": [w * 1.6, 0.3], "color": [1, 1, 1, 0]}}]})
    elif b == UNIVERSAL and "basket" in o:
        x, y = o["basket"]
        t.setdefault("children", []).append({"name": "basketpoint", "transform": {"position": [x, y, 0]}})


def rocking_armature(room, o):
    (sx, sy), w, h = o["rock"]
    path = "Atlas/RoomObjects/%s/%s" % (room, o["key"])
    # The chair rocks about the middle of its runners.
    keys = [(0, 0), (0.6, 7), (1.2, 0), (1.8, -7), (2.4, 0)]
    return {
        "name": o["key"], "frameRate": 24, "defaultAnimation": "",
        "slots": [{"name": "chair", "x": 0, "y": 0, "displays": [path]}],
        "animations": [{"name": "yao", "duration": 2.4, "playTimes": 0, "slots": {
            "chair": [{"time": t_, "rotation": r_} for t_, r_ in keys]}}],
    }


def stage_armature(name):
    (w, h), _ = STAGES[name]
    return {
        "name": name, "frameRate": 24, "defaultAnimation": "",
        "slots": [{"name": "plant", "x": 0, "y": 0, "displays": ["Atlas/Plant/" + name]}],
        "animations": [
            {"name": GROW, "duration": 0.8, "playTimes": 1, "slots": {"plant": [
                {"time": 0, "scaleX": 0.3, "scaleY": 0.05}, {"time": 0.5, "scaleX": 1.1, "scaleY": 1.1},
                {"time": 0.8, "scaleX": 1, "scaleY": 1}]}},
            {"name": STAND, "duration": 2.0, "playTimes": 0, "slots": {"plant": [
                {"time": 0, "rotation": 0}, {"time": 0.5, "rotation": 3}, {"time": 1.5, "rotation": -3},
                {"time": 2.0, "rotation": 0}]}},
        ],
    }


def stage_template(name):
    return {"name": name, "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "ArmatureComponent", "fields": {"armatureData": "DragonBones/Plant/" + name,
                                                 "sortingOrder": -1}}]}


def _write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=2)
        f.write("\n")


def write(res, sprites, sounds):
    from objects_common import load_rooms
    for room, rows in load_rooms().items():
        for o in rows:
            if o.get("brush"):
                # The brush's shapes, one per paint colour.
                base = "Atlas/RoomObjects/%s/%s" % (room, o["key"])
                for i, colour in enumerate(PAINTS):
                    path = base if i == 0 else "%s_%d" % (base, i)
                    for e in sprites:
                        if e["path"] == path:
                            e["color"] = colour
            if o["behaviour"] == DRINKS:
                d = o["drinks"]
                sw, sh, _ = d["stream"]
                sprites.append({"path": "Atlas/RoomObjects/%s/%s_stream" % (room, o["key"]),
                                "size": [max(4, int(sw * 100)), int(sh * 100)], "color": "#ffffff",
                                "pivot": [0.5, 1]})
                if "pool" in d:
                    sprites.append({"path": "Atlas/RoomObjects/%s/%s_pool" % (room, o["key"]),
                                    "size": [int(o["size"][0] * 160), 30], "color": "#9fd8f5"})
                for c in CUP_TYPES:
                    sprites.append({"path": "Atlas/%s/drink/%s" % (room, c), "size": [40, 36],
                                    "color": "#8fd0f0"})
            if o["behaviour"] == ROCKING:
                _write(os.path.join(res, "DragonBones/%s/%s.armature.json" % (room, o["key"])),
                       rocking_armature(room, o))
            if o["behaviour"] == UNIVERSAL and o.get("beam"):
                w, h = o["size"]
                base = "Atlas/RoomObjects/%s/%s" % (room, o["key"])
                sprites.append({"path": base + "_column", "size": [int(w * 80), int(h * 100)],
                                "color": "#bff4ff"})
                sprites.append({"path": base + "_ring", "size": [int(w * 100), 40], "color": "#7fe0ff"})
                sprites.append({"path": base + "_light", "size": [int(w * 70), 50], "color": "#ffffff"})
    for name, ((w, h), colour) in STAGES.items():
        _write(os.path.join(res, "Prefabs/Plant/%s.prefab" % name), stage_template(name))
        _write(os.path.join(res, "DragonBones/Plant/%s.armature.json" % name), stage_armature(name))
        sprites.append({"path": "Atlas/Plant/" + name, "size": [int(w * 100), int(h * 100)],
                        "color": colour, "pivot": [0.5, 0]})
    for fruit, colour in FRUIT_COLOURS.items():
        sprites.append({"path": "Atlas/Common/" + fruit, "size": [45, 45], "color": colour})


def room_sounds(room_name):
    if room_name == "Laboratory":
        return [("4-2关闭光线", 0.5, 300)]
    return []
