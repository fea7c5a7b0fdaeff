#!/usr/bin/env python3
"""Writes the seven room scenes, their sound tables and the placeholder manifest for their art.

Usage: tools/make_rooms.py [--assets DIR]

Every room scene has the same frame: the main camera with the room camera behaviour and its
night overlay "light", a static "UICamera" that the room converts touches through (it draws
nothing), an event system, the canvas with "Back", the character drawer "CharacterRoot" (with
"Content" and "BG") and its buttons "Open" and "Close", and "BackGround" with the limit points
"MaxLeft" and "MaxRight" and the background pieces. ROOMS below holds what differs per room.
Writes assets/Scenes/<Room>.json, assets/Resources/Data/SoundData/<Room>Data.asset and
tools/placeholders_rooms.json; then run
  tools/make_placeholders.py tools/placeholders_rooms.json
for the pictures and sounds. Only the standard library is used.

Content modules (tools/content/*.py, see tools/make_objects.py) may also define
  room_sounds(room_name)               more (name, seconds, tone) rows of the room's sound table
  room_scene(room_name, scene, sprites)  change the room's scene (add objects, pictures)
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from objects_common import content_modules, image, rgba, ui, write_json  # noqa: E402

CONTENT = content_modules()

# Background pictures are drawn at this many pixels per world unit.
BG_PPU = 10

# One row per room: sky (camera clear colour), wall and floor colours, the horizontal limit
# (the room spans -limit..limit world units; the screen shows 19.2), the background music and the
# room's own sounds (name, seconds, tone), and the pieces drawn on the wall:
# (name, x, y, width, height, colour, layer) with layer "far" or "near" for the background groups.
ROOMS = [
    {
        "name": "PlayGround", "sky": "#9fd8f5", "wall": "#bfe6a8", "floor": "#d9b77c", "limit": 15,
        "bgm": ("0操场背景", "Audio/Other/0操场背景"),
        "sounds": [("8翻分数牌", 0.4, 700)],
        "pieces": [
            ("cloud1", -9, 3.8, 4, 1.4, "#ffffff", "far"), ("cloud2", 6, 4.2, 5, 1.6, "#ffffff", "far"),
            ("fence", 0, -1.2, 30, 1.2, "#f2f2f2", "near"), ("tree1", -11, 0.6, 3, 5, "#5aa85a", "near"),
            ("tree2", 11.5, 0.6, 3, 5, "#5aa85a", "near"), ("hoop", 3, 1.4, 1.6, 4.4, "#e07a3c", "near"),
        ],
    },
    {
        "name": "Restaurant", "sky": "#f6e4c6", "wall": "#f3d7a6", "floor": "#b98a5e", "limit": 14,
        "bgm": ("0背景音乐", "Audio/Other/0背景音乐"),
        "sounds": [("6窗帘", 0.6, 520), ("5自动贩卖机", 0.8, 330)],
        "pieces": [
            ("window1", -7, 2.4, 4, 3, "#bfe3f7", "near"), ("window2", 6, 2.4, 4, 3, "#bfe3f7", "near"),
            ("counter", 0, -1.6, 9, 1.8, "#a0522d", "near"), ("menu", 0, 3.0, 3.2, 2.0, "#3a3a3a", "near"),
            ("sun", -10, 4.3, 1.6, 1.6, "#ffd34d", "far"),
        ],
    },
    {
        "name": "ArtClassRoom", "sky": "#e9e2f7", "wall": "#f4eadb", "floor": "#c7a27c", "limit": 15,
        "bgm": ("bgm_0", "Audio/Other/bgm_0"),
        "sounds": [("主人房间收音机", 1.0, 440)],
        "pieces": [
            ("board", -2, 2.2, 8, 3.6, "#2f5d50", "near"), ("easel", 8, 0.4, 2.4, 4.2, "#b5835a", "near"),
            ("shelf", -11, 0.6, 3, 4.4, "#9b6b43", "near"), ("window", 12, 2.6, 3, 3, "#cbe8f7", "far"),
        ],
    },
    {
        "name": "MusicRoom", "sky": "#f7e6ef", "wall": "#f9dfe8", "floor": "#a47551", "limit": 14,
        "bgm": None,
        "sounds": [("4-1灰色猫咪叫", 0.5, 880), ("4-2橙色猫", 0.5, 990)],
        "pieces": [
            ("stage", 0, -1.4, 12, 1.2, "#7a4a2a", "near"), ("notes", -6, 3.0, 4, 1.6, "#4a4a8a", "near"),
            ("curtainL", -12, 1.0, 2.4, 7, "#b2223b", "near"), ("curtainR", 12, 1.0, 2.4, 7, "#b2223b", "near"),
            ("lamp", 5, 4.0, 1.2, 1.2, "#ffe08a", "far"),
        ],
    },
    {
        "name": "ClassRoom", "sky": "#e3eefa", "wall": "#e8f0dc", "floor": "#b48d62", "limit": 15,
        "bgm": ("0教室背景", "Audio/Other/0教室背景"),
        "sounds": [("6投影仪", 0.8, 300), ("7开关储藏柜门", 0.5, 600)],
        "pieces": [
            ("blackboard", 0, 2.2, 9, 3.4, "#28473c", "near"), ("screen", 9, 2.6, 3.4, 2.6, "#f7f7f7", "near"),
            ("locker", -11, 0.4, 3.2, 4.6, "#6f8fb3", "near"), ("clock", -5.5, 3.8, 1.2, 1.2, "#ffffff", "far"),
        ],
    },
    {
        "name": "Laboratory", "sky": "#dff5f2", "wall": "#e4f4f6", "floor": "#8fa3a8", "limit": 15,
        "bgm": ("0背景", "Audio/Other/0背景"),
        "sounds": [("5推拉玻璃门", 0.7, 360), ("6水龙头", 0.9, 250), ("7开关橱门", 0.5, 640)],
        "pieces": [
            ("bench", 0, -1.5, 12, 1.6, "#eeeeee", "near"), ("cabinet", -10, 0.8, 3.6, 4.8, "#9fc9d6", "near"),
            ("sink", 8, -0.6, 3, 1.4, "#c0c8cc", "near"), ("poster", -3, 2.8, 3, 2.2, "#f7d774", "far"),
            ("glassdoor", 12, 1.0, 2.6, 5.6, "#cdeff8", "near"),
        ],
    },
    {
        "name": "OfficeRoom", "sky": "#efe9dc", "wall": "#efe3cf", "floor": "#9a7b5b", "limit": 14,
        "bgm": ("0背景", "Audio/Other/0背景"),
        "sounds": [("7点击会卷藤的植物", 0.6, 560)],
        "pieces": [
            ("desk", 0, -1.4, 7, 1.6, "#7b5a3c", "near"), ("bookcase", -10, 0.8, 3.6, 5, "#8a6240", "near"),
            ("plant", 9, -0.2, 1.6, 3, "#4f9a57", "near"), ("window", 4, 2.6, 4, 2.8, "#cbe8f7", "far"),
            ("frame", -4, 3.0, 2, 1.6, "#d9a441", "far"),
        ],
    },
]

# Wall and floor meet here; the rooms' ground records sit at about y -3.5.
FLOOR_TOP = -2.4
VIEW_HALF_HEIGHT = 5.4


def rect(anchor, pivot, pos, size, anchor_max=None):
    return {"anchorMin": anchor, "anchorMax": anchor_max or anchor, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def sprite_object(name, sprite, pos, order, colour=None):
    fields = {"sprite": sprite, "sortingOrder": order}
    if colour:
        fields["color"] = colour
    return {"name": name, "transform": {"position": pos}, "components": [{"type": "SpriteRenderer", "fields": fields}]}


def room_scene(room, sprites):
    name, limit = room["name"], room["limit"]
    atlas = "Atlas/" + name + "/"
    width = 2 * limit + 8  # pictures run past the limits so a spring-back never shows the edge

    def picture(piece, w, h, colour):
        sprites.append({"path": atlas + piece, "size": [max(1, round(w * BG_PPU)), max(1, round(h * BG_PPU))],
                        "color": colour, "pixelsPerUnit": BG_PPU})
        return atlas + piece

    wall_h = VIEW_HALF_HEIGHT + 1 - FLOOR_TOP
    floor_h = FLOOR_TOP + VIEW_HALF_HEIGHT + 1
    background = [
        {"name": "MaxLeft", "transform": {"position": [-limit, 0, 0]}},
        {"name": "MaxRight", "transform": {"position": [limit, 0, 0]}},
        sprite_object("wall", picture("wall", width, wall_h, room["wall"]),
                      [0, FLOOR_TOP + wall_h / 2, 5], -100),
        sprite_object("floor", picture("floor", width, floor_h, room["floor"]),
                      [0, FLOOR_TOP - floor_h / 2, 5], -99),
    ]
    layers = {"far": [], "near": []}
    for piece, x, y, w, h, colour, layer in room["pieces"]:
        obj_name = layer + "_" + piece
        order = -95 if layer == "far" else -90
        background.append(sprite_object(obj_name, picture(piece, w, h, colour), [x, y, 4], order))
        layers[layer].append("BackGround/" + obj_name)
    bg_units = [
        {"center": [0, 0, 0], "range": 2, "coefficient": 0.5, "allBG": layers["far"], "unusual": False,
         "anim": 0, "speed": 1},
        {"center": [0, 0, 0], "range": 2, "coefficient": 1, "allBG": layers["near"], "unusual": False,
         "anim": 0, "speed": 1},
    ]

    camera = {
        "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [
            {"type": "Camera", "fields": {"orthographicSize": 5.4, "depth": 0, "backgroundColor": rgba(room["sky"])}},
            {"type": "AudioListener"},
            {"type": "MovingCam", "fields": {"useSpring": True, "sensitivityAmt": 1, "toleranceValue": 1}},
        ],
        # The night overlay: transparent by day; the room's brightness fades it.
        "children": [sprite_object("light", "Atlas/RoomUI/light", [0, 0, 9], 1000, [0.05, 0.05, 0.2, 0])],
    }
    # Touches are turned into world points through this camera: it stays put while the room
    # camera pans, so a finger's steps are measured against a still frame. It draws nothing.
    ui_camera = {
        "name": "UICamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "fields": {"orthographicSize": 5.4, "depth": -1, "cullingMask": 0,
                                                     "clearFlags": 4}}],
    }
    # The drawer spans the screen's width less the buttons' margin (1680 units on a 16:9
    # screen): on narrower screens its first slots would otherwise lie off the left edge,
    # where no finger reaches them; its row scrolls instead.
    drawer = ui("CharacterRoot", rect([0, 0], [0.5, 0], [90, -405], [-240, 300], anchor_max=[1, 0]),
                [image("Atlas/RoomUI/drawer", [1, 1, 1, 0.35]),
                 {"type": "NuboScrollRect", "fields": {"content": "Canvas/CharacterRoot/Content",
                                                       "horizontal": True, "vertical": False}},
                 {"type": "CharacterRootAdapter"}],
                [ui("BG", rect([0, 0], [0.5, 1], [0, 0], [0, 60], anchor_max=[1, 0]),
                    [image("Atlas/RoomUI/strip", [1, 1, 1, 0.5])]),
                 ui("Content", rect([0, 0.5], [0, 0.5], [0, 0], [1920, 260]),
                    [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 10, "childAlignment": 3}}])])
    # The canvas rides on the room camera: the drawer's characters are sprites parented under its
    # slots, so they are drawn and picked by the room camera where the child sees them.
    canvas = ui("Canvas", {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [1920, 1080]},
                [{"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": "Main Camera", "planeDistance": 10}},
                 {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080],
                                                     "matchWidthOrHeight": 1}}],
                [ui("Back", rect([0, 1], [0.5, 0.5], [110, -100], [150, 150]),
                    [image("Atlas/RoomUI/back"), {"type": "Button"}]),
                 drawer,
                 ui("Open", rect([0, 0], [0.5, 0.25], [110, 21], [150, 150]),
                    [image("Atlas/RoomUI/open"), {"type": "Button"}]),
                 ui("Close", rect([0, 0], [0.5, 0.25], [110, 21], [150, 150]),
                    [image("Atlas/RoomUI/close"), {"type": "Button"}], active=False)])
    # The canvas's own pose as its camera lays it out (100 canvas units a world unit), so that
    # whatever is parented under it on the first frame keeps its world size.
    canvas["transform"] = {"position": [0, 0, 0], "scale": [0.01, 0.01, 0.01]}
    scene = {
        "name": name,
        "objects": [
            camera,
            ui_camera,
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            canvas,
            {"name": "BackGround", "transform": {"position": [0, 0, 0]},
             "components": [{"type": "BGContrl", "fields": {"bgUnits": bg_units}}], "children": background},
        ],
    }
    for m in CONTENT:
        if hasattr(m, "room_scene"):
            m.room_scene(name, scene, sprites)
    return scene


def sound_table(room, sounds):
    infos = []
    entries = []
    if room["bgm"]:
        entries.append(room["bgm"])
    extra = [row for m in CONTENT if hasattr(m, "room_sounds") for row in m.room_sounds(room["name"])]
    for sound, seconds, tone in room["sounds"] + extra:
        path = "Audio/" + room["name"] + "/" + sound
        entries.append((sound, path))
        sounds.append({"path": path, "seconds": seconds, "tone": tone})
    for i, (sound, path) in enumerate(entries):
        infos.append({"name": sound, "index": i, "abPath": path, "loadFinish": False, "isCommon": False})
    return {"infos": infos}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = ap.parse_args()
    sprites = [
        {"path": "Atlas/RoomUI/light", "size": [200, 120], "color": "#ffffff", "pixelsPerUnit": 5},
        {"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"},
        {"path": "Atlas/RoomUI/open", "size": [150, 150], "color": "#4fb3e8"},
        {"path": "Atlas/RoomUI/close", "size": [150, 150], "color": "#e85a4f"},
        {"path": "Atlas/RoomUI/drawer", "size": [168, 30], "color": "#fff4d6"},
        {"path": "Atlas/RoomUI/strip", "size": [168, 6], "color": "#c89b5a"},
    ]
    sounds = []
    for room in ROOMS:
        write_json(os.path.join(args.assets, "Scenes", room["name"] + ".json"), room_scene(room, sprites))
        write_json(os.path.join(args.assets, "Resources", "Data", "SoundData", room["name"] + "Data.asset"),
                   sound_table(room, sounds))
    write_json(os.path.join(here, "placeholders_rooms.json"), {"sprites": sprites, "sounds": sounds})
    print("make_rooms: %d rooms written" % len(ROOMS))


if __name__ == "__main__":
    main()
