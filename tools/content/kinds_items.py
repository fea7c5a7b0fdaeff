"""Content of the item kinds: outfits and accessories, food and cups, books, shape changers,
instruments, masks, photos, the clock, the day-and-night switch, animals and the clone factory.

Rows of these kinds (tools/rooms/<Room>.py) name their behaviour and may carry:
  outfit=True              an outfit: seven pictures "Atlas/<Room>/<name>/<name>_<part>"
  acc=(type, id)           an accessory of AccessoryType number `type`, row `id` of its table
  food=n                   foodType (1 food, 2 feed, 3 only for people)
  cup=n                    cupType (0 Glass .. 6 Glass2)
  mg=[names], efn=name     an instrument's music group and start effect
  mask=(model, (w, h))     a mask's model and cut-out size
  animal={...}             an animal's animation names (its armature is written here)
The tables and pictures these kinds read are written by write() and room_scene().
"""
import copy
import json
import os

# The outfit's seven pictures, in sprite order, with their sizes in world units.
OUTFIT_PARTS = [("dianqi", (0.9, 0.7)), ("zhankai", (0.9, 1.0)), ("zuoshou", (0.27, 0.82)),
                ("youshou", (0.27, 0.82)), ("shenti", (0.84, 1.04)), ("zuojiao", (0.32, 0.72)),
                ("youjiao", (0.32, 0.72))]

ACCESSORY_TYPES = {2: "Hat", 1: "Eyeglass", 0: "Necklace", -2: "Cape", -100: "Wing", 100: "Mask"}

# Per character of the roster: scale and offset of each accessory type on it (the attach
# points already follow the character's height; taller characters wear things a little larger).
ROSTER_FACTORS = {"Kid01": 1.0, "Kid02": 0.95, "Kid03": 1.05, "Kid04": 0.92, "Kid05": 1.08,
                  "Kid06": 0.97}
TYPE_OFFSETS = {2: (0, 0.12, -0.05), 1: (0, 0, -0.05), 0: (0, 0, -0.05), -2: (0, -0.1, 0.05),
                -100: (0, 0.1, 0.05), 100: (0, 0, -0.06)}

CUP_TYPES = ["Glass", "CoffeeCup", "OfficeCup", "ConicalFlask", "Flask", "CoffeeCup2", "Glass2"]

CLOCK_SOUNDS = (["sd_time", "sd_dian", "sd_fen"] + ["sd_%d" % i for i in range(1, 11)] +
                ["en_sd_now", "en_sd_am", "en_sd_pm"] + ["en_sd_%d" % i for i in range(0, 20)] +
                ["en_sd_%d" % i for i in (20, 30, 40, 50)])

# Sounds of the instruments, by room.
INSTRUMENT_SOUNDS = {"MusicRoom": [("沙锤", 1.2, 880), ("铃鼓", 1.2, 990)]}

ANIMAL_ANIMATIONS = ("moren", "chi", "xiao")


def _rows(room):
    import importlib
    return importlib.import_module("rooms." + room).ROWS


def _children(t):
    return t.setdefault("children", [])


def _sprite_renderer(t):
    for c in t["components"]:
        if c["type"] == "SpriteRenderer":
            return c
    return None


def outfit_path(room, name, part):
    return "Atlas/%s/%s/%s_%s" % (room, name, name, part)


# ---- records ------------------------------------------------------------------------------------

def record(room, o, r):
    b = o["behaviour"]
    if o.get("outfit"):
        # The outfit names its pictures itself; the folder is the room.
        r["abFolder"] = room
        r["spritesJArray"] = [outfit_path(room, o["name"], p) for p, _ in OUTFIT_PARTS]
    if "acc" in o:
        kind, ident = o["acc"]
        r.update({"accessoryType": kind, "layered": False, "id": ident})
    if b in ("CommonFood", "FoodComponent"):
        r.update({"foodId": o.get("foodId", 0), "foodType": o.get("food", 1), "canSynthesis": False})
    if b == "CupComponent":
        r.update({"isFull": False, "drink_abPath": "", "cupType": o.get("cup", 0),
                  "wr": 1.0, "wg": 1.0, "wb": 1.0, "wa": 1.0})
    if b == "MusicINSTComponent":
        r.update({"loop": False, "cpm": "", "efn": o.get("efn", "音乐室其他乐器特效"),
                  "mg": json.dumps(o.get("mg", []), ensure_ascii=False, indent=2)})
    if b == "ChangeShapeComponent":
        r.update({"i": 0, "off": bool(o.get("off", False))})
    if b == "MaskComponent":
        model, (w, h) = o.get("mask", (2, o["size"]))
        r.update({"m": model, "cx": 0.0, "cy": 0.0, "cz": 0.0, "sx": float(w), "sy": float(h), "sz": 0.2})
    if b == "PhotoComponent":
        r["ext"] = ".png"
    if b == "SunMoonComponent":
        r.update({"followCam": False, "anim": True, "cpx": 0.0, "cpy": -3.0, "cpz": 0.0, "r": 3.0})
    if "animal" in o:
        a = o["animal"]
        r.update({"useDragonBones": True, "m_eat": a.get("eat", "chi"), "m_happiness": a.get("happy", "xiao"),
                  "m_sad": "", "m_default": a.get("default", "moren"), "m_sleep": ""})


# ---- templates ----------------------------------------------------------------------------------

def template(room, o, t):
    b = o["behaviour"]
    w, h = o["size"]
    if b == "CupComponent":
        _children(t).append({"name": "drink", "transform": {"position": [0, -0.05, -0.01]},
                             "components": [{"type": "SpriteRenderer", "fields": {
                                 "sortingOrder": o.get("order", 10) + 1, "size": [w * 0.8, h * 0.6]}}]})
    if b == "ClockComponent":
        order = o.get("order", 10)
        _children(t).extend([
            {"name": "Pendulum", "transform": {"position": [0, -h * 0.35, 0.01]}, "children": [
                {"name": "bob", "transform": {"position": [0, -0.45, 0]}, "components": [
                    {"type": "SpriteRenderer", "fields": {"sprite": "Atlas/RoomObjects/%s/%s_pendulum" % (room, o["key"]),
                                                          "sortingOrder": order - 1, "size": [0.12, 0.9]}}]}]},
            {"name": "Hour", "transform": {"position": [0, 0, -0.01]}, "children": [
                {"name": "hand", "transform": {"position": [0, 0.18, 0]}, "components": [
                    {"type": "SpriteRenderer", "fields": {"sprite": "Atlas/RoomObjects/%s/%s_hour" % (room, o["key"]),
                                                          "sortingOrder": order + 1, "size": [0.08, 0.36]}}]}]},
            {"name": "Minute", "transform": {"position": [0, 0, -0.02]}, "children": [
                {"name": "hand", "transform": {"position": [0, 0.26, 0]}, "components": [
                    {"type": "SpriteRenderer", "fields": {"sprite": "Atlas/RoomObjects/%s/%s_minute" % (room, o["key"]),
                                                          "sortingOrder": order + 2, "size": [0.05, 0.52]}}]}]},
        ])
    if b == "SunMoonComponent":
        # The switch draws through its sun and moon only.
        t["components"] = [c for c in t["components"] if c["type"] != "SpriteRenderer"]
        for body in ("sun", "moon"):
            _children(t).append({"name": body, "active": body == "sun", "transform": {"position": [0, 0, 0]},
                                 "components": [{"type": "SpriteRenderer", "fields": {
                                     "sprite": "Atlas/RoomObjects/%s/%s_%s" % (room, o["key"], body),
                                     "sortingOrder": o.get("order", 10), "size": [w, h]}}]})
    if b == "PhotoComponent":
        _children(t).append({"name": "photo", "transform": {"position": [0, 0, -0.01]},
                             "components": [{"type": "SpriteRenderer", "fields": {
                                 "sortingOrder": o.get("order", 10) + 1, "size": [w * 0.85, h * 0.8]}}]})
    if "animal" in o:
        t["components"].append({"type": "ArmatureComponent", "fields": {
            "armatureData": "DragonBones/Animals/" + o["key"], "animationName": "moren", "playTimes": 0,
            "sortingOrder": o.get("order", 10)}})
        # The armature draws the animal; its own picture stays empty.
        sr = _sprite_renderer(t)
        if sr is not None:
            sr["fields"]["color"] = [1, 1, 1, 0]
        mx, my = o["animal"].get("mouth", (0.3, 0.2))
        _children(t).append({"name": "mouth", "transform": {"position": [mx, my, 0]}})


# ---- tables, pictures, armatures ----------------------------------------------------------------

def _accessory_tables():
    rows = {kind: {} for kind in ACCESSORY_TYPES}
    from objects_common import ROOMS
    for room in ROOMS:
        for o in _rows(room):
            if "acc" in o:
                kind, ident = o["acc"]
                rows[kind][ident] = o["name"]
    tables = {}
    for kind, name in ACCESSORY_TYPES.items():
        table = []
        for ident, acc_name in sorted(rows[kind].items()):
            infos = {}
            for kid, factor in ROSTER_FACTORS.items():
                x, y, z = TYPE_OFFSETS[kind]
                infos[kid] = {"name": acc_name, "localScale": round(factor, 3),
                              "localPosition": {"x": x, "y": round(y * factor, 3), "z": z},
                              "backScale": round(factor, 3), "backPos": {"x": 0, "y": 0, "z": 0}}
            table.append({"id": ident, "infos": infos})
        tables[name] = table
    return tables


def _animal_armature(key, size, colour_parts):
    w, h = size
    slots = []
    for name, (x, y), (pw, ph) in colour_parts:
        slots.append({"name": name, "x": x, "y": y, "rotation": 0, "scaleX": 1, "scaleY": 1, "alpha": 1,
                      "displayIndex": 0, "displays": ["Atlas/Animals/%s_%s" % (key, name)]})
    head = [s for s in slots if s["name"] == "head"][0]
    tail = [s for s in slots if s["name"] == "tail"][0]
    return {
        "name": key, "frameRate": 24, "defaultAnimation": "moren", "slots": slots,
        "animations": [
            {"name": "moren", "duration": 2.0, "playTimes": 0, "slots": {
                "tail": [{"time": 0, "rotation": 0}, {"time": 1.0, "rotation": 12}, {"time": 2.0, "rotation": 0}]}},
            {"name": "chi", "duration": 0.8, "playTimes": 1, "slots": {
                "head": [{"time": 0, "y": head["y"]}, {"time": 0.4, "y": head["y"] - 0.12},
                         {"time": 0.8, "y": head["y"]}]}},
            {"name": "xiao", "duration": 0.6, "playTimes": 1, "slots": {
                "tail": [{"time": 0, "rotation": 0}, {"time": 0.3, "rotation": 25}, {"time": 0.6, "rotation": 0}],
                "head": [{"time": 0, "y": head["y"]}, {"time": 0.3, "y": head["y"] + 0.08},
                         {"time": 0.6, "y": head["y"]}]}},
        ],
    }


def _write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=2)
        f.write("\n")


def _clone_template(name, behaviour, size, colour_key, record_, extra_children=()):
    w, h = size
    return {
        "name": name, "transform": {"position": [0, 0, 0]},
        "components": [
            {"type": behaviour},
            {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [w, h, 0.2]}},
            {"type": "SpriteRenderer", "fields": {"sortingOrder": record_["sortingOrder"], "size": [w, h]}},
            {"type": "AuthoredRecord", "fields": {"record": record_}},
        ],
        "children": list(extra_children),
    }


def _clone_record(instance, name, kind, sprites, order=30):
    return {
        "instanceId": instance, "prefabId": -1, "parentId": "", "firstParentId": None, "canEat": False,
        "canSit": False, "canDrag": True, "name": name, "sceneName": "OfficeRoom", "containerId": "",
        "sortingOrder": order, "localPositionX": 0.0, "localPositionY": 0.0, "localPositionZ": 0.0,
        "firstlocalPositionX": 0.0, "firstlocalPositionY": 0.0, "firstlocalPositionZ": 0.0,
        "localScale": 1.0, "firstLocalScale": 1.0, "firstOrder": order, "eulerAngles": 0.0, "moveEuler": 0.0,
        "startEuler": 0.0, "abFolder": "Common/", "abPath": "Common/" + name, "layer": 0, "use": True,
        "componetType": kind, "spritesJArray": sprites, "hQ": False, "dw": 0, "adx": None,
    }


def write(res, sprites, sounds):
    from objects_common import ROOMS, PPU
    # Accessory placement tables.
    for name, table in _accessory_tables().items():
        _write_json(os.path.join(res, "TextAsset/DefaultInfo/%sInfo.json" % name), table)

    for room in ROOMS:
        for o in _rows(room):
            b = o["behaviour"]
            w, h = o["size"]
            colour = o.get("colour", "#cccccc")
            if o.get("outfit"):
                for i, (part, (pw, ph)) in enumerate(OUTFIT_PARTS):
                    sprites.append({"path": outfit_path(room, o["name"], part),
                                    "size": [int(round(pw * PPU)), int(round(ph * PPU))], "color": colour})
            if b == "ClockComponent":
                base = "Atlas/RoomObjects/%s/%s_" % (room, o["key"])
                sprites += [{"path": base + "pendulum", "size": [12, 90], "color": "#b08040"},
                            {"path": base + "hour", "size": [8, 36], "color": "#222222"},
                            {"path": base + "minute", "size": [5, 52], "color": "#444444"}]
            if b == "SunMoonComponent":
                base = "Atlas/RoomObjects/%s/%s_" % (room, o["key"])
                sprites += [{"path": base + "sun", "size": [int(w * PPU), int(h * PPU)], "color": "#ffd34d"},
                            {"path": base + "moon", "size": [int(w * PPU), int(h * PPU)], "color": "#dfe6ff"}]
            if "animal" in o:
                parts = o["animal"]["parts"]
                _write_json(os.path.join(res, "DragonBones/Animals/%s.armature.json" % o["key"]),
                            _animal_armature(o["key"], o["size"], [(n, p, s) for n, p, s, _ in parts]))
                for n, _, (pw, ph), c in parts:
                    sprites.append({"path": "Atlas/Animals/%s_%s" % (o["key"], n),
                                    "size": [int(round(pw * PPU)), int(round(ph * PPU))], "color": c})

    # The plain drink picture of each cup type, the toys sewn from yarn, the mask's square.
    for name in CUP_TYPES:
        sprites.append({"path": "Atlas/Common/" + name, "size": [40, 36], "color": "#ffffff"})
    toy_colours = ["#e86a5c", "#f0c020", "#4fb3e8", "#6fbf5f", "#b070d0"]
    for i, c in enumerate(toy_colours, 1):
        sprites.append({"path": "Atlas/MusicRoom/toy/Yin_wanju_%d" % i, "size": [60, 60], "color": c})
    sprites.append({"path": "Texture2D/Square", "size": [100, 100], "color": "#ffffff"})
    sprites.append({"path": "Atlas/Common/打印机纸张", "size": [60, 80], "color": "#fafafa"})
    sprites.append({"path": "Atlas/Common/办公室杯子", "size": [50, 60], "color": "#f0f0f0"})

    # Clone templates: sheets (also fruits and toys, which name their own pictures) and cups.
    paper = _clone_record("打印机纸张", "打印机纸张", 0, ["Atlas/Common/打印机纸张"])
    _write_json(os.path.join(res, "Prefabs/Common/打印机纸张.prefab"),
                _clone_template("打印机纸张", "CommonComponent", (0.6, 0.8), "#fafafa", paper))
    cup = _clone_record("办公室杯子", "办公室杯子", 38, ["Atlas/Common/办公室杯子"])
    cup.update({"isFull": False, "drink_abPath": "", "cupType": 2, "wr": 1.0, "wg": 1.0, "wb": 1.0, "wa": 1.0})
    drink = {"name": "drink", "transform": {"position": [0, -0.05, -0.01]},
             "components": [{"type": "SpriteRenderer", "fields": {"sortingOrder": 31, "size": [0.4, 0.36]}}]}
    _write_json(os.path.join(res, "Prefabs/Common/办公室杯子.prefab"),
                _clone_template("办公室杯子", "CupComponent", (0.5, 0.6), "#f0f0f0", cup, [drink]))


# ---- rooms: sounds and scene --------------------------------------------------------------------

def room_sounds(room_name):
    rows = []
    names = {o["behaviour"] for o in _rows(room_name)}
    if "ClockComponent" in names:
        for n in CLOCK_SOUNDS:
            rows.append((n, 0.35, 500 + (sum(map(ord, n)) % 400)))
    rows += INSTRUMENT_SOUNDS.get(room_name, [])
    return rows


def room_scene(room_name, scene, sprites):
    # A room with a day-and-night switch has a day layer in its background that fades out at
    # night.
    if not any(o["behaviour"] == "SunMoonComponent" for o in _rows(room_name)):
        return
    for obj in scene["objects"]:
        if obj["name"] != "BackGround":
            continue
        path = "Atlas/%s/daysky" % room_name
        sprites.append({"path": path, "size": [360, 60], "color": "#bfe8ff", "pixelsPerUnit": 10})
        obj["children"].append({"name": "Day", "transform": {"position": [0, 0, 0]}, "children": [
            {"name": "sky", "transform": {"position": [0, 5.5, 4.5]}, "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": path, "sortingOrder": -98}}]}]})
