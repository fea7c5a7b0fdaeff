"""What the room tables (tools/rooms/<Room>.py) share: kind numbers, the row constructor and a few
ranges; and what the scene generators share: interface nodes, colours and the JSON writer."""
import json
import os

PPU = 100
GROUND_Y = -3.5
FLOOR_LOCAL_TOP = 1.1
FLOOR_LOCAL_BOTTOM = -1.9

# Object kinds by number.
K = {
    "Default": 0, "Human": 1, "Food": 2, "Animals": 3, "CommonContainer": 4, "PointContatiner": 5,
    "Ground": 6, "Cloths": 7, "Accessory": 8, "UniversalContainer": 9, "Container_Lid": 10,
    "LidContainer": 11, "Desk": 13, "WaterDispenser": 15, "Chair": 17, "RockingChair": 19,
    "Soil": 23, "MoonAndSun": 24, "Sofa": 25, "Trash": 26, "Basket": 27, "Model": 29, "Pen": 34,
    "Pot": 35, "Seed": 36, "Cup": 38, "Plate": 39, "Button": 40, "Broom": 42, "DrawBoard": 43,
    "PaintBucke": 44, "Book": 45, "Cliff": 46, "FixedPosition": 47, "Group": 48, "Mask": 49,
}

# What shelves, desks and hands usually take.
SMALL_THINGS = [K[n] for n in ("Default", "Food", "Cup", "Plate", "Pot", "Pen", "Seed", "Book",
                               "Accessory", "Cloths", "LidContainer", "Container_Lid",
                               "PaintBucke")]
# A bin takes whatever is let go over it, tall things too.
TRASH_RANGE = (0, 0, 1.2, 2.2)

ROOMS = ["PlayGround", "Restaurant", "ArtClassRoom", "MusicRoom", "ClassRoom", "Laboratory",
         "OfficeRoom"]


def shelf_range(w, h, above=0.6):
    """The drop range of a shelf or table top: from just below the picture's centre (a thing let
    go over the middle of the furniture still counts) to a little above its top edge."""
    bottom, top = -0.5, h / 2 + above
    return (0, round((bottom + top) / 2, 3), w, round(top - bottom, 3))


def O(key, name, kind, behaviour, size, pos, **kw):
    """One room object. size (w, h) of its picture in world units; pos its local position."""
    o = {"key": key, "name": name, "kind": K[kind], "behaviour": behaviour, "size": size, "pos": pos}
    o.update(kw)
    return o


# Per room: the objects after the ground, in record order. Options:
#   drag      the child can carry it
#   parent    key of the parent object (default: the ground); pos is then local to it
#   order     sorting order
#   range     (offsetX, offsetY, w, h) of the container's 2D range collider (containers)
#   keys      extra record keys of the kind
#   sprites   number of pictures (faces), default 1
#   colour    tint of the placeholder picture
#   children  extra template children (list of dicts in template format)
#   fields    authored fields of the behaviour
#   eat       record canEat
#   hand      ((x, y), turn) hand pose of the left hand (the right mirrors it); default: held a
#             third of its height above its centre
#   uid       the number in the instance id of the rows of the first tables ("<room>_<key>_<uid>");
#             rows added later leave it out and are "<room>_<key>"
# Anything else a row carries is for the content modules (tools/content/*.py) to read.


def load_rooms():
    """{room: rows} from tools/rooms/<Room>.py, in the order of ROOMS."""
    import importlib
    return {room: importlib.import_module("rooms." + room).ROWS for room in ROOMS}


def instance_id(room, o):
    return "%s_%s_%d" % (room, o["key"], o["uid"]) if "uid" in o else "%s_%s" % (room, o["key"])


def content_modules():
    """The content modules tools/content/*.py, in name order."""
    import importlib
    import os
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "content")
    names = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".py") and f != "__init__.py")
    return [importlib.import_module("content." + n) for n in names]


# ---- scene nodes and files (make_rooms.py, the mini-game modules) ----------------------------

UI_LAYER = 5


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [alpha]


def ui(name, rect, components=None, children=None, active=True):
    node = {"name": name, "layer": UI_LAYER, "rect": rect}
    if not active:
        node["active"] = False
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def image(sprite, colour=None):
    fields = {"sprite": sprite}
    if colour:
        fields["color"] = colour
    return {"type": "Image", "fields": fields}


def write_json(path, data, indent=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=indent)
        f.write("\n")
