#!/usr/bin/env python3
"""Writes the rooms' default object records, their templates, the character roster and the
placeholder manifest for all of their pictures, from the room tables tools/rooms/<Room>.py (one
per room; their vocabulary is tools/objects_common.py) and the tables below.

Content modules: every tools/content/<name>.py is loaded, in name order, and may define
  record(room, o, r)           change the record r of row o (after the common keys)
  template(room, o, t)         change the template t of row o (after the common parts)
  write(res, sprites, sounds)  write its own tables under res (assets/Resources) and add
                               placeholder entries to the manifest lists
so that each kind of work keeps its content code in a module of its own.

Usage: tools/make_objects.py [--assets DIR]

Writes
  assets/Resources/TextAsset/DefaultInfo/<Room>.json        default records of each room
  assets/Resources/Prefabs/<Room>/<Key>.prefab               one template per record path
  assets/Resources/Prefabs/Common/Group.prefab               the holder template of groups
  assets/Resources/TextAsset/DefaultInfo/humanInfo.json      the character roster
  assets/Resources/TextAsset/DefaultInfo/ClothesInfo.json    outfit anchor table
  assets/Resources/TextAsset/DefaultInfo/human_<Room>_SceneInfo.json   (empty: everyone starts
                                                             in the character drawer)
  assets/Resources/TextAsset/HandQueryInfos.json             hand poses of holdable objects
  assets/Resources/Prefabs/Character/<Kid>.prefab and DragonBones/Character/<Kid>.armature.json
  tools/placeholders_objects.json
then run
  tools/make_placeholders.py tools/placeholders_objects.json
for the pictures. Only the standard library is used.

Geometry: every room object's origin is the centre of its picture (pictures are drawn at 100
pixels per world unit). Records place objects in their parent; the room's ground sits at world
y -3.5 and its floor band reaches from the bottom of the view (-5.4) to the wall line (-2.4),
that is local y -1.9 .. 1.1 below the ground. Rooms span about -14 .. 14 world units.
"""
import argparse
import copy
import importlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from objects_common import *  # noqa: F401,F403  (the tables' vocabulary)
from objects_common import K, ROOMS, GROUND_Y, FLOOR_LOCAL_TOP, FLOOR_LOCAL_BOTTOM, PPU
from objects_common import content_modules, instance_id, load_rooms

# The rooms' tables, one module per room under tools/rooms.
OBJECTS = load_rooms()


CONTENT = content_modules()


def each_content(hook, *args):
    for m in CONTENT:
        f = getattr(m, hook, None)
        if f is not None:
            f(*args)

# Kinds a hand takes; every draggable object of these kinds gets a hand pose.
HAND_KINDS = {27, 9, 10, 8, 7, 38, 0, 2, 37, 39, 35, 34, 23, 11, 36, 45, 3}

# Hand poses (left hand; the right hand mirrors x and the turn) of objects held in a particular
# way; others are held a third of their height above their centre.
HAND_POSES = {
    "餐厅杯子": ((0.05, 0.15), 0), "餐厅盘子": ((0.1, 0.1), -10), "操场皮球": ((0, 0.25), 0),
    "教室书本": ((0.05, 0.2), 0), "篮球": ((0, 0.25), 0), "排球": ((0, 0.25), 0),
    "汉堡": ((0, 0.15), 0), "苹果": ((0, 0.12), 0), "白糖": ((0, 0.2), 0), "胡椒": ((0, 0.2), 0),
    "办公室杯子": ((0.05, 0.15), 0), "美术室画笔": ((0, 0.3), -30), "教室铅笔": ((0, 0.3), -30),
    "扫帚_a": ((0, 0.6), 0), "实验室水壶": ((0.2, 0.2), 0), "实验室随机种子": ((0, 0.1), 0),
}

# The roster: instanceId, name, tint of the skin, tint of the clothes, height factor.
ROSTER = [
    ("Kid01", "小明", "#f2c9a0", "#4a7fd0", 1.0),
    ("Kid02", "小红", "#f5d0b0", "#e05a6a", 0.95),
    ("Kid03", "小刚", "#d9a877", "#4caf50", 1.05),
    ("Kid04", "小美", "#f7dcc4", "#b070d0", 0.92),
    ("Kid05", "小军", "#c98f62", "#f0a030", 1.08),
    ("Kid06", "小丽", "#f0c8a8", "#30b0b0", 0.97),
]

# Outfit anchors: where the five outfit pictures sit in the character's parts (each picture is
# a child of its arm, leg or the body; arms and legs hang 0.2 below their joint). Arms are a
# little nearer than the body so their sleeves cover it.
CLOTHES = [
    ("校服", (0, -0.2, -0.02), (0, -0.2, -0.02), (0, -0.2, -0.01), (0, -0.2, -0.01),
     (0, 0, -0.01)),
    ("运动服", (0, -0.2, -0.02), (0, -0.2, -0.02), (0, -0.2, -0.01), (0, -0.2, -0.01),
     (0, 0, -0.01)),
]


def sprite_path(room, key, face=0):
    base = "Atlas/RoomObjects/%s/%s" % (room, key)
    return base if face == 0 else "%s_%d" % (base, face)


def record(room, o, instance_ids):
    key = o["key"]
    parent = instance_ids.get(o.get("parent", "Ground"), "")
    container = ""
    if o.get("parent") and o["parent"] in CONTAINER_KEYS[room]:
        container = instance_ids[o["parent"]]
    x, y = o["pos"]
    order = o.get("order", 10)
    faces = o.get("sprites", 1)
    sprites = [] if o["behaviour"] in ("GroundContainer", "GroupComponent") else \
        [sprite_path(room, key, i) for i in range(faces)]
    ab = "Common/Group" if o["behaviour"] == "GroupComponent" else "%s/%s" % (room, key)
    r = {
        "instanceId": instance_ids[key],
        "prefabId": 400043 if o["behaviour"] == "GroupComponent" else -1,
        "parentId": parent,
        "firstParentId": parent if parent else None,
        "canEat": bool(o.get("eat", False)),
        "canSit": False,
        "canDrag": bool(o.get("drag", False)),
        "name": o["name"],
        "sceneName": room,
        "containerId": container,
        "sortingOrder": order,
        "localPositionX": float(x),
        "localPositionY": float(y),
        "localPositionZ": 0.0,
        "firstlocalPositionX": float(x),
        "firstlocalPositionY": float(y),
        "firstlocalPositionZ": 0.0,
        "localScale": 1.0,
        "firstLocalScale": 1.0,
        "firstOrder": order,
        "eulerAngles": 0.0,
        "moveEuler": 0.0,
        "startEuler": 0.0,
        "abFolder": "Common/" if o["behaviour"] == "GroupComponent" else room + "/",
        "abPath": ab,
        "layer": 0,
        "use": True,
        "componetType": o["kind"],
        "spritesJArray": sprites,
        "hQ": False,
        "dw": 0,
        "adx": None,
    }
    if o["behaviour"] == "FixedPositionComponent" and parent == room + "_Ground":
        # A fixed-place object goes back to its first position while it has no parent, that is
        # to a world position, and is then given to the ground keeping it: its first position is
        # therefore written in world units.
        r["firstlocalPositionY"] = float(y) + GROUND_Y
    r.update(o.get("keys", {}))
    each_content("record", room, o, r)
    return r


CONTAINER_BEHAVIOURS = {"CommonContainer", "DeskContainer", "PlateContainer", "PointContainer",
                        "MatchedContainer", "TrashContainer", "EdgeContainer", "GroundContainer",
                        "ChairContainer", "RockingChairContainer", "SlideContainer", "SoilContainer",
                        "UniversalContainer", "VendingMachineComponent", "DrinksMachineComponent",
                        "HangerContainer", "PaintBucketContainer"}
CONTAINER_KEYS = {room: {o["key"] for o in objs if o["behaviour"] in CONTAINER_BEHAVIOURS} | {"Ground"}
                  for room, objs in OBJECTS.items()}


def template(room, o):
    w, h = o["size"]
    comps = [{"type": o["behaviour"]}]
    if o.get("fields"):
        comps[0]["fields"] = o["fields"]
    if o["behaviour"] != "GroupComponent":
        comps.append({"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [w, h, 0.2]}})
        comps.append({"type": "SpriteRenderer", "fields": {"sortingOrder": o.get("order", 10),
                                                           "size": [w, h]}})
    else:
        comps.append({"type": "SortingGroup", "fields": {"sortingOrder": o.get("order", 10)}})
    if "range" in o:
        ox, oy, rw, rh = o["range"]
        comps.append({"type": "BoxCollider2D", "fields": {"isTrigger": True, "offset": [ox, oy],
                                                          "size": [rw, rh]}})
    t = {"name": o["key"], "transform": {"position": [0, 0, 0]}, "components": comps}
    children = copy.deepcopy(o.get("children", []))
    if o["behaviour"] == "LightComponent":
        # The first child is the lamp glow the switch shows and hides; "switch" is the lever.
        children = [
            {"name": "light", "transform": {"position": [0, -0.9, 0]},
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": "Atlas/RoomObjects/%s/%s_glow" % (room, o["key"]), "sortingOrder": 7,
                 "size": [1.2, 0.6]}}]},
            {"name": "switch", "transform": {"position": [0, 0, -0.01]},
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": "Atlas/RoomObjects/%s/%s_lever" % (room, o["key"]),
                 "sortingOrder": o.get("order", 10) + 1, "size": [0.15, 0.4]}}]},
        ] + children
    if children:
        t["children"] = children
    each_content("template", room, o, t)
    return t


def ground(room):
    return {"key": "Ground", "name": "地面", "kind": K["Ground"], "behaviour": "GroundContainer",
            "size": (0, 0), "pos": (0.0, GROUND_Y), "order": 0}


def ground_template():
    top, bottom = FLOOR_LOCAL_TOP, FLOOR_LOCAL_BOTTOM
    return {"name": "Ground", "transform": {"position": [0, 0, 0]}, "layer": 8, "components": [
        {"type": "GroundContainer"},
        {"type": "BoxCollider2D", "fields": {"offset": [0, (top + bottom) / 2],
                                             "size": [40, top - bottom]}}]}


def ground_record(room):
    r = record(room, ground(room), {"Ground": room + "_Ground"})
    r.update({"parentId": "", "firstParentId": None, "order": -100, "cc1": 0})
    return r


def room_records(room):
    objs = OBJECTS[room]
    ids = {"Ground": room + "_Ground"}
    for o in objs:
        if o["key"] in ids:
            raise SystemExit("make_objects: %s has two rows keyed %s" % (room, o["key"]))
        ids[o["key"]] = instance_id(room, o)
    out = [ground_record(room)]
    for o in objs:
        out.append(record(room, o, ids))
    return out


def character_record(kid, name):
    return {
        "instanceId": kid, "prefabId": -1, "parentId": "", "firstParentId": None,
        "canEat": True, "canSit": True, "canDrag": True, "name": name, "sceneName": "",
        "containerId": "", "sortingOrder": 10, "localPositionX": 0.0, "localPositionY": 0.0,
        "localPositionZ": 0.0, "firstlocalPositionX": 0.0, "firstlocalPositionY": 0.0,
        "firstlocalPositionZ": 0.0, "localScale": 1.0, "firstLocalScale": 1.0, "firstOrder": 10,
        "eulerAngles": 0.0, "moveEuler": 0.0, "startEuler": 0.0, "abFolder": "Character",
        "abPath": "Character/" + kid, "layer": 0, "use": True, "componetType": K["Human"],
        "spritesJArray": [], "hQ": False, "dw": 0, "adx": None,
        "humanState": 0, "stateName": "moren", "onScroll": True, "ClothesJson": None,
        "clothId": "", "HatJson": None, "capId": "", "GlassesJson": None,
        "left": [], "right": [], "head": [],
    }


def character_template(base, kid, factor):
    t = copy.deepcopy(base)
    t["name"] = kid
    for c in t["components"]:
        if c["type"] == "BoxCollider":
            c["fields"]["size"][1] = round(c["fields"]["size"][1] * factor, 3)
            c["fields"]["center"][1] = round(c["fields"]["center"][1] * factor, 3)
    for child in t["children"]:
        if child["name"] == "Armature":
            child["components"][0]["fields"]["armatureData"] = "DragonBones/Character/" + kid
        else:
            p = child["transform"]["position"]
            p[1] = round(p[1] * factor, 3)
    return t


def character_armature(base, kid, factor):
    a = copy.deepcopy(base)
    a["name"] = kid
    for s in a["slots"]:
        s["y"] = round(s["y"] * factor, 3)
        s["displays"] = ["Atlas/Character/%s_%s" % (kid, s["name"])]
    for anim in a["animations"]:
        for keys in anim.get("slots", {}).values():
            for k in keys:
                if "y" in k:
                    k["y"] = round(k["y"] * factor, 3)
    return a


PART_SIZES = {"head": (90, 80), "body": (80, 100), "leftarm": (25, 80), "rightarm": (25, 80),
              "leftleg": (30, 70), "rightleg": (30, 70)}


def write_json(path, value, indent=2):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=indent)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = ap.parse_args()
    res = os.path.join(args.assets, "Resources")
    sprites = []

    for room in ROOMS:
        write_json(os.path.join(res, "TextAsset/DefaultInfo/%s.json" % room), room_records(room))
        write_json(os.path.join(res, "Prefabs/%s/Ground.prefab" % room), ground_template())
        for o in OBJECTS[room]:
            if o["behaviour"] == "GroupComponent":
                continue
            write_json(os.path.join(res, "Prefabs/%s/%s.prefab" % (room, o["key"])),
                       template(room, o))
            w, h = o["size"]
            for i in range(o.get("sprites", 1)):
                entry = {"path": sprite_path(room, o["key"], i),
                         "size": [int(round(w * PPU)), int(round(h * PPU))]}
                if i == 0 and o.get("colour"):
                    entry["color"] = o["colour"]
                sprites.append(entry)
            if o["behaviour"] == "LightComponent":
                sprites.append({"path": "Atlas/RoomObjects/%s/%s_glow" % (room, o["key"]),
                                "size": [120, 60], "color": "#fff3a0"})
                sprites.append({"path": "Atlas/RoomObjects/%s/%s_lever" % (room, o["key"]),
                                "size": [15, 40], "color": "#666666"})
        write_json(os.path.join(res, "TextAsset/DefaultInfo/human_%s_SceneInfo.json" % room), [])
    write_json(os.path.join(res, "Prefabs/Common/Group.prefab"),
               {"name": "Group", "transform": {"position": [0, 0, 0]},
                "components": [{"type": "GroupComponent"},
                               {"type": "SortingGroup", "fields": {"sortingOrder": 0}}]})

    # Characters: Kid01's template and armature are the model of every other character.
    with open(os.path.join(res, "Prefabs/Character/Kid01.prefab"), encoding="utf-8") as f:
        base_template = json.load(f)
    with open(os.path.join(res, "DragonBones/Character/Kid01.armature.json"), encoding="utf-8") as f:
        base_armature = json.load(f)
    roster = []
    for kid, name, skin, cloth, factor in ROSTER:
        roster.append(character_record(kid, name))
        if kid != "Kid01":
            write_json(os.path.join(res, "Prefabs/Character/%s.prefab" % kid),
                       character_template(base_template, kid, factor))
            write_json(os.path.join(res, "DragonBones/Character/%s.armature.json" % kid),
                       character_armature(base_armature, kid, factor))
        for part, (pw, ph) in PART_SIZES.items():
            colour = skin if part == "head" else cloth
            sprites.append({"path": "Atlas/Character/%s_%s" % (kid, part),
                            "size": [pw, int(round(ph * factor))], "color": colour})
    write_json(os.path.join(res, "TextAsset/DefaultInfo/humanInfo.json"), roster)

    clothes = []
    for name, lh, rh, ll, rl, body in CLOTHES:
        e = {"name": name}
        for prefix, v in (("lefthand", lh), ("righthand", rh), ("leftleg", ll), ("rightleg", rl),
                          ("body", body)):
            e[prefix + "X"], e[prefix + "Y"], e[prefix + "Z"] = v
        clothes.append(e)
    write_json(os.path.join(res, "TextAsset/DefaultInfo/ClothesInfo.json"), clothes)

    hands = []
    poses = {}
    for room in ROOMS:
        for o in OBJECTS[room]:
            if o.get("drag") and o["kind"] in HAND_KINDS and o["name"] not in poses:
                poses[o["name"]] = o.get("hand") or HAND_POSES.get(
                    o["name"], ((0, round(o["size"][1] / 3, 2)), 0))
    for name, ((x, y), euler) in poses.items():
        side = lambda sx, e, flip: {"localPos": {"x": sx, "y": y, "z": 0}, "localEuler": e,
                                    "scale": 1, "flipX": flip, "flipY": False}
        hands.append({"name": name, "left": side(x, euler, False), "right": side(-x, -euler, euler != 0)})
    write_json(os.path.join(res, "TextAsset/HandQueryInfos.json"), hands)

    sounds = []
    each_content("write", res, sprites, sounds)
    write_json(os.path.join(here, "placeholders_objects.json"), {"sprites": sprites, "sounds": sounds})


if __name__ == "__main__":
    main()
