"""The room props' content: the extra parts of the templates of the objects the room set-ups
give behaviour (children such as "mask", "drawer", "open", "fire", "cover", "point", "tips",
strips, hammers, duet and pouring animations, particle systems), the armatures of the objects
drawn by one (disco ball, potted plants, Newton's cradle, chameleon), and the sounds the props
play that the shared tables lack.

Row options read here (rows of the section "the room set-up's props" in tools/rooms/<Room>.py,
and a few rows of other sections matched by data name in EXTRA_CHILDREN below):
  pc    extra children, each a dict:
          name        child name (the behaviours find some by name)
          pos         (x, y) or (x, y, z), local to the object
          size        (w, h) of its picture, drawn from "Atlas/RoomObjects/<Room>/<Key>_<name>";
                      none for a child without a picture
          colour      tint of the placeholder picture
          order       sorting order of its picture (default: the object's + 1)
          faces       number of pictures of a child armature slot (see arm)
          arm         an armature on the child (same form as the row's arm)
          components  more components, in template form
          children    grandchildren, in the same form
          active      false for a child that starts hidden
          mi          mask interaction of its picture (1 inside the masks, 2 outside)
          mask        (w, h, back, front): a sprite mask of that size over the sorting orders
                      (back, front]
  arm   an armature drawing the object: {"slots": [(slot, (w, h), colour, faces), ...],
        "animations": [(name, seconds, playTimes, {slot: [keyframes]}), ...],
        "default": name}; written to "DragonBones/RoomObjects/<Room>/<Key>[_<child>]"
  nosr  the object draws no picture of its own (an armature draws it)
  pivot (x, y) pivot of the object's own pictures (0..1; default the centre)
  comps more components on the object itself, in template form
  tint  colour of the object's own renderer as the template sets it ([r, g, b, a])
  z     local z of the object (nearer the camera below 0: it is picked before what lies behind)
"""
import copy
import json
import os

PPU = 100

# Children added to rows of other sections (their rows have no "pc" of ours), by room and data
# name: what the set-ups read of those objects.
def _globe(order):
    # The map is two long strips behind a round window (a mask over the strips' order only).
    return [
        {"name": "stand", "pos": (0, -0.45, -0.02), "size": (0.5, 0.15), "colour": "#806040"},
        {"name": "strip1", "pos": (0, 0.08, -0.01), "size": (4.472, 0.7), "colour": "#4f9fd8",
         "order": order + 1, "mi": 1},
        {"name": "strip2", "pos": (4.472, 0.08, -0.01), "size": (4.472, 0.7), "colour": "#5fb878",
         "order": order + 1, "mi": 1},
        {"name": "window", "pos": (0, 0.08, 0), "mask": (0.7, 0.7, order, order + 1)},
    ]


def _pour(colour):
    # The tube tipped over with its stream: shown in place of the tube while it pours.
    return {"name": "pour", "pos": (0.15, 0.2, -0.01), "active": False, "arm": {
        "slots": [("tube", (0.2, 0.8), colour, 1), ("stream", (0.06, 0.6), colour, 1)],
        "poses": {"tube": {"rotation": 60}, "stream": {"x": -0.35, "y": -0.2, "alpha": 0}},
        "default": "",
        "animations": [("hd", 0.8, 1, {"tube": [{"time": 0, "rotation": 20}, {"time": 0.3, "rotation": 70}],
                                       "stream": [{"time": 0, "alpha": 0}, {"time": 0.3, "alpha": 1},
                                                  {"time": 0.8, "alpha": 0}]})]}}


def pour_child(colour):
    return _pour(colour)


def _tube(room, key, order):
    colours = {"TubeRed": "#e03030", "TubeBlue": "#25a8d3"}
    return [_pour(colours.get(key, "#ffffff"))]


def _beaker(room, key, order):
    frames = [_picture(_atlas(room, key, "boom_%d" % i), (0.8 + 0.3 * i, 0.8 + 0.3 * i),
                       ["#ffe080", "#ff9040", "#ff4020"][i]) for i in range(3)]
    return [
        {"name": "liquid", "pos": (0, -0.02, -0.01), "size": (0.44, 0.5), "colour": "#ffffff",
         "order": order + 1, "mi": 1},
        {"name": "mask", "pos": (0, -0.7, 0), "mask": (0.6, 0.6, order, order + 1)},
        {"name": "point1", "pos": (-0.45, 0.9)},
        {"name": "point2", "pos": (0.45, 0.9)},
        {"name": "0", "pos": (0, 0.4, -0.02), "active": False, "order": order + 3, "arm": {
            "slots": [("puff", (0.6, 0.6), "#ffb0c0", 1)], "default": "",
            "animations": [("hd", 1.0, 1, {"puff": [{"time": 0, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1},
                                                    {"time": 1.0, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0}]})]}},
        {"name": "1", "pos": (0, 0.3, -0.02), "components": [
            {"type": "ParticleSystem", "main": {
                "duration": 1.0, "loop": False, "startLifetime": [0.6, 1.0], "startSpeed": [0.5, 1.5],
                "startSize": [0.08, 0.2], "startColor": "#C3E016FF", "playOnAwake": False,
                "simulationSpace": "World", "maxParticles": 60},
             "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
             "shape": {"shapeType": "Circle", "radius": 0.2}},
            {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": order + 3}}]},
        {"name": "2", "pos": (0, 0.4, -0.02), "components": [
            {"type": "SpriteRenderer", "fields": {"sortingOrder": order + 3}},
            {"type": "SpriteSheetAnimation", "fields": {"frames": frames, "frameTime": 0.08}}]},
    ]


def _duet(room, key, order):
    def singer(name, colour):
        return {"name": name, "pos": (0, 0.7, -0.02), "active": False, "order": order + 2, "arm": {
            "slots": [("singer", (0.8, 0.9), colour, 1)], "default": "",
            "animations": [("tan", 2.0, 1, {"singer": [{"time": 0, "rotation": -8}, {"time": 0.5, "rotation": 8},
                                                       {"time": 1.0, "rotation": -8}, {"time": 1.5, "rotation": 8},
                                                       {"time": 2.0, "rotation": 0}]})]}}
    return [singer("duet1", "#f0a040"), singer("duet2", "#806040")]


def _globe_children(room, key, order):
    return _globe(order)


EXTRA_CHILDREN = {
    ("ClassRoom", "教室地球仪"): _globe_children,
    ("ArtClassRoom", "美术室地球仪"): _globe_children,
    ("Laboratory", "实验室烧杯"): _beaker,
    ("Laboratory", "实验室试管红"): _tube,
    ("Laboratory", "实验室试管蓝"): _tube,
}
# Children the set-ups read by index: they go at these places among the template's children.
INDEXED_CHILDREN = {
    ("MusicRoom", "音乐室钢琴椅"): (1, _duet),
}

# Sounds the props play that neither the common table nor the room's own rows have.
ROOM_SOUNDS = {
    "Restaurant": [],
    "ArtClassRoom": [("11-2关上抽屉", 0.5, 392)],
    "MusicRoom": [("钢琴", 2.0, 523)],
    "ClassRoom": [],
    "Laboratory": [("红+黄", 1.0, 600), ("黄+蓝", 1.0, 640), ("5推拉玻璃门", 0.6, 300)],
    "OfficeRoom": [("6推拉门", 0.8, 280)],
}

_sprites = []
_armatures = {}
_pivots = {}


def box_keys(allow, limit=6, dis=2.0, place_dir=0, order=2):
    """Record keys of a common container (shelf, drawer, box) that takes the kinds in `allow`."""
    return {"JudgeDir": 0, "PlaceDir": place_dir, "containsSituation": 0, "FallX": 2, "limitSize": False,
            "bounce": False, "limitType": True, "dis": dis, "limit": 0, "AllowTypes": allow,
            "sortingDirection": 0, "limitCount": limit, "order": order, "cc1": 0}


def _atlas(room, key, part):
    return "Atlas/RoomObjects/%s/%s_%s" % (room, key, part)


def _picture(path, size, colour):
    w, h = size
    entry = {"path": path, "size": [max(1, int(round(w * PPU))), max(1, int(round(h * PPU)))]}
    if colour:
        entry["color"] = colour
    _sprites.append(entry)
    return path


def _armature(room, key, part, spec):
    name = key if not part else "%s_%s" % (key, part)
    path = "DragonBones/RoomObjects/%s/%s" % (room, name)
    slots = []
    for slot, size, colour, faces in spec["slots"]:
        displays = []
        for i in range(faces):
            p = _atlas(room, name, slot if i == 0 else "%s_%d" % (slot, i))
            displays.append(_picture(p, size, colour[i] if isinstance(colour, (list, tuple)) else colour))
        slots.append({"name": slot, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "alpha": 1,
                      "displayIndex": 0, "displays": displays})
    for extra in spec.get("poses", {}).items():
        for s in slots:
            if s["name"] == extra[0]:
                s.update(extra[1])
    animations = []
    for anim, seconds, times, timelines in spec["animations"]:
        animations.append({"name": anim, "duration": seconds, "playTimes": times, "slots": timelines})
    _armatures[path] = {"name": name, "frameRate": 24, "defaultAnimation": spec.get("default", ""),
                        "slots": slots, "animations": animations}
    return path


def _child(room, key, order, c):
    pos = list(c.get("pos", (0, 0)))
    if len(pos) == 2:
        pos.append(0)
    out = {"name": c["name"], "transform": {"position": pos}}
    comps = []
    if c.get("size"):
        w, h = c["size"]
        fields = {"sprite": _picture(_atlas(room, key, c["name"]), c["size"], c.get("colour")),
                  "sortingOrder": c.get("order", order + 1), "size": [w, h]}
        if c.get("mi"):
            fields["maskInteraction"] = c["mi"]
        comps.append({"type": "SpriteRenderer", "fields": fields})
    if c.get("mask"):
        w, h, back, front = c["mask"]
        comps.append({"type": "SpriteMask", "fields": {
            "sprite": _picture(_atlas(room, key, c["name"]), (w, h), "#ffffff"),
            "isCustomRangeActive": True, "backSortingOrder": back, "frontSortingOrder": front}})
    if c.get("arm"):
        comps.append({"type": "ArmatureComponent", "fields": {
            "armatureData": _armature(room, key, c["name"], c["arm"]),
            "animationName": c["arm"].get("default", ""), "playTimes": 0,
            "sortingOrder": c.get("order", order + 1)}})
    comps += copy.deepcopy(c.get("components", []))
    if comps:
        out["components"] = comps
    if c.get("children"):
        out["children"] = [_child(room, key, order, g) for g in c["children"]]
    if c.get("active") is False:
        out["active"] = False
    return out


# Tints of pictures other than an object's first (faces that mean a colour).
FACE_COLOURS = {
    "Atlas/RoomObjects/ArtClassRoom/LizardFood_2": "#f0d020",
    "Atlas/RoomObjects/ArtClassRoom/LizardFood_3": "#f080b0",
    "Atlas/RoomObjects/ArtClassRoom/LizardFood_4": "#e03030",
    "Atlas/RoomObjects/ArtClassRoom/Chameleon": "#f0d020",
    "Atlas/RoomObjects/ArtClassRoom/Chameleon_1": "#f080b0",
    "Atlas/RoomObjects/ArtClassRoom/Chameleon_2": "#e03030",
}

# More pictures for rows of other sections whose props show a second look (a pen in the pot).
EXTRA_FACES = {
    ("ClassRoom", "教室铅笔"): 2,
}


def record(room, o, r):
    if "z" in o:
        r["localPositionZ"] = r["firstlocalPositionZ"] = float(o["z"])
    if o["name"] == "":
        # An object without a data name is stored as the game writes it back: no name at all.
        r["name"] = None
    faces = EXTRA_FACES.get((room, o["name"]))
    if faces and faces > len(r["spritesJArray"]) and r["spritesJArray"]:
        base = r["spritesJArray"][0]
        w, h = o["size"]
        for i in range(len(r["spritesJArray"]), faces):
            path = "%s_%d" % (base, i)
            r["spritesJArray"].append(path)
            _picture(path, (w, h), None)


def template(room, o, t):
    order = o.get("order", 10)
    if o.get("pivot"):
        base = "Atlas/RoomObjects/%s/%s" % (room, o["key"])
        for i in range(o.get("sprites", 1)):
            _pivots[base if i == 0 else "%s_%d" % (base, i)] = list(o["pivot"])
        # The touch box is fitted to the picture's size only, so it must sit over the picture.
        w, h = o["size"]
        for c in t["components"]:
            if c["type"] == "BoxCollider":
                c["fields"]["center"] = [round((0.5 - o["pivot"][0]) * w, 3), round((0.5 - o["pivot"][1]) * h, 3), 0]
    if o.get("comps"):
        t["components"] += copy.deepcopy(o["comps"])
    if o.get("tint"):
        for c in t["components"]:
            if c["type"] == "SpriteRenderer":
                c["fields"]["color"] = list(o["tint"])
    extra = list(o.get("pc", []))
    if (room, o["name"]) in EXTRA_CHILDREN:
        extra += EXTRA_CHILDREN[(room, o["name"])](room, o["key"], order)
    if (room, o["name"]) in INDEXED_CHILDREN:
        at, make = INDEXED_CHILDREN[(room, o["name"])]
        kids = t.setdefault("children", [])
        while len(kids) < at:
            kids.append({"name": "slot%d" % len(kids), "transform": {"position": [0, 0, 0]}})
        kids[at:at] = [_child(room, o["key"], order, c) for c in make(room, o["key"], order)]
    if extra:
        t.setdefault("children", [])
        t["children"] += [_child(room, o["key"], order, c) for c in extra]
    if o.get("arm"):
        t["components"].append({"type": "ArmatureComponent", "fields": {
            "armatureData": _armature(room, o["key"], None, o["arm"]),
            "animationName": o["arm"].get("default", ""), "playTimes": 0, "sortingOrder": order}})
    if o.get("nosr"):
        for c in t["components"]:
            if c["type"] == "SpriteRenderer":
                c["fields"]["enabled"] = False


def write(res, sprites, sounds):
    for path, data in sorted(_armatures.items()):
        full = os.path.join(res, path + ".armature.json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")
    for s in sprites:
        if s["path"] in _pivots:
            s["pivot"] = _pivots[s["path"]]
        if s["path"] in FACE_COLOURS:
            s["color"] = FACE_COLOURS[s["path"]]
    seen = {s["path"] for s in sprites}
    for s in _sprites:
        if s["path"] not in seen:
            sprites.append(s)
            seen.add(s["path"])


def room_sounds(room_name):
    return ROOM_SOUNDS.get(room_name, [])
