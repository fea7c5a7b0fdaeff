"""Ball throwing: the scene "Basketball" (the ball on 2D physics, the hoop with its trigger and rim,
the ground, and the result panel with its faces, marks and score), its pictures, the score's font
resource "Fonts/OLVR93W" and the sounds of the group "Game/Basketball".

The ball rests at (0.3011436, -2.415647) and is thrown straight up with a speed of 13; the
gravity scale puts the top of a straight throw at about y 4, so that it falls through the hoop
(rim at y 2.6 around x 0.3). The ball and the net share one sorting order, so that a ball that
scored (moved to z 1 by the game) drops behind the net."""
import math

from minigames._common import (Canvas2D, back_button, camera, canvas, circle_points, hex_rgb, node, rect, rgba,
                               sprite_renderer, ui, image)

SCENE = "Basketball"

HOOP_X, RIM_Y = 0.3, 2.6
RIM_HALF = 0.78
GROUND_Y = -4.75
SOUNDS = ["1篮球投中", "2进球欢呼", "3没投中", "4球没进"]
TONES = [880, 990, 300, 240]
FACES_HAPPY = ["happy1", "happy2", "happy3"]
FACES_SAD = ["sad1", "sad2", "sad3"]


def ball_picture():
    c = Canvas2D(100, 100)
    c.circle(50, 50, 49, (239, 108, 0, 255))
    seam = (90, 40, 10, 255)
    c.rect(2, 48, 96, 4, seam)
    c.rect(48, 2, 4, 96, seam)
    # Two curved seams: thin crescents left and right of the middle.
    for side in (-1, 1):
        outer = [(50 + side * (26 + 14 * math.cos(t)), 50 + 46 * math.sin(t))
                 for t in [math.pi * (i / 16.0 - 0.5) for i in range(17)]]
        inner = [(x - side * 4, y) for x, y in outer[::-1]]
        c.polygon(outer + inner, seam)
    return c


def background_picture():
    # 10 pixels a unit: the 19.2 x 10.8 view and a margin for wider screens.
    w, h = 260, 120
    c = Canvas2D(w, h, hex_rgb("#bfe6ff"))
    c.rect(0, 70, w, 50, hex_rgb("#e6b17a"))        # the court
    c.rect(0, 68, w, 3, hex_rgb("#ffffff"))
    for x in range(0, w, 26):                        # the fence
        c.rect(x, 40, 2, 29, hex_rgb("#8d6e63"))
    c.rect(0, 44, w, 2, hex_rgb("#8d6e63"))
    c.circle(40, 18, 10, hex_rgb("#fff59d"))         # the sun
    return c


def backboard_picture():
    c = Canvas2D(220, 160)
    c.rect(0, 0, 220, 160, (255, 255, 255, 255))
    c.rect(0, 0, 220, 8, (211, 47, 47, 255))
    c.rect(0, 152, 220, 8, (211, 47, 47, 255))
    c.rect(0, 0, 8, 160, (211, 47, 47, 255))
    c.rect(212, 0, 8, 160, (211, 47, 47, 255))
    c.rect(70, 70, 80, 6, (211, 47, 47, 255))
    c.rect(70, 70, 6, 60, (211, 47, 47, 255))
    c.rect(144, 70, 6, 60, (211, 47, 47, 255))
    return c


def pole_picture():
    c = Canvas2D(20, 200)
    c.rect(0, 0, 20, 200, (96, 125, 139, 255))
    return c


def net_picture():
    # The rim (orange bar) and the net below it; 100 pixels a unit, 1.7 units wide.
    c = Canvas2D(170, 110)
    c.rect(0, 0, 170, 10, (230, 81, 0, 255))
    white = (250, 250, 250, 255)
    for i in range(7):
        x0 = 6 + i * 26
        c.polygon([(x0, 10), (x0 + 4, 10), (x0 + 24 - i * 2 + 20, 105), (x0 + 20 - i * 2 + 20, 105)], white)
        c.polygon([(x0 + 160 - i * 52, 10), (x0 + 164 - i * 52, 10), (x0 + 120 - i * 44, 105),
                   (x0 + 116 - i * 44, 105)], white)
    c.rect(30, 100, 110, 5, white)
    return c


def face_picture(mood, level):
    c = Canvas2D(160, 160)
    c.circle(80, 80, 76, (255, 213, 79, 255) if mood == "happy" else (144, 202, 249, 255))
    c.circle(55, 62, 9, (60, 40, 20, 255))
    c.circle(105, 62, 9, (60, 40, 20, 255))
    if mood == "happy":
        depth = 14 + 10 * level
        c.polygon([(45, 100), (115, 100), (80, 100 + depth)], (183, 28, 28, 255))
    else:
        drop = 6 + 6 * level
        c.polygon([(50, 120), (80, 104 - drop), (110, 120), (106, 124), (80, 110 - drop), (54, 124)],
                  (60, 40, 20, 255))
        if level >= 2:
            c.circle(110, 84, 8, (33, 150, 243, 255))
    return c


def mark_picture(on):
    c = Canvas2D(90, 90)
    c.circle(45, 45, 42, (120, 144, 156, 255))
    c.circle(45, 45, 34, (236, 239, 241, 255))
    if on:
        c.circle(45, 45, 30, (239, 108, 0, 255))
    return c


def write(res):
    ball_picture().save(res, "Atlas/Basketball/ball")
    background_picture().save(res, "Atlas/Basketball/bg", pixels_per_unit=10)
    backboard_picture().save(res, "Atlas/Basketball/backboard")
    pole_picture().save(res, "Atlas/Basketball/pole")
    net_picture().save(res, "Atlas/Basketball/net", pivot=[0.5, 1.0])
    for i in range(3):
        face_picture("happy", i).save(res, "Atlas/Basketball/" + FACES_HAPPY[i])
        face_picture("sad", i).save(res, "Atlas/Basketball/" + FACES_SAD[i])
    mark_picture(False).save(res, "Atlas/Basketball/mark_off")
    mark_picture(True).save(res, "Atlas/Basketball/mark_on")
    # The score's face: a free font of the system (Debian's fonts-dejavu-core), bold for the
    # numbers, under the resource name the game asks for.
    import json
    import os
    path = os.path.join(res, "Fonts", "OLVR93W.font.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"files": ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]}, f)
        f.write("\n")


def sound_table():
    return [(n, "Audio/Game/Basketball/" + n) for n in SOUNDS]


def collider_box(name, pos, size, trigger=False):
    fields = {"size": size}
    if trigger:
        fields["isTrigger"] = True
    return node(name, pos, components=[{"type": "BoxCollider2D", "fields": fields}])


def panel():
    marks = [ui("mark%d" % i, rect((0.5, 0.5), (-110 + 110 * i, 0), (90, 90)),
                [image("Atlas/Basketball/mark_off"),
                 {"type": "Toggle", "fields": {"isOn": False, "interactable": False,
                                               "graphic": "Canvas/AnimationPanel/marks/mark%d/on" % i}}],
                [ui("on", rect((0.5, 0.5), (0, 0), (90, 90)), [image("Atlas/Basketball/mark_on")])])
             for i in range(3)]
    return ui("AnimationPanel", rect((1, 1), (-300, -190), (460, 300)),
              [image("Atlas/RoomUI/panel", rgba("#ffffff", 0.85)),
               {"type": "AnimationPanel", "fields": {
                   "happinessSpr": ["Atlas/Basketball/" + n for n in FACES_HAPPY],
                   "unhappinessSpr": ["Atlas/Basketball/" + n for n in FACES_SAD]}}],
              [ui("face", rect((0.5, 1), (-120, -85), (140, 140)), [image("Atlas/Basketball/happy1")]),
               ui("marks", rect((0.5, 0), (0, 60), (360, 100)), children=marks),
               ui("score", rect((0.5, 1), (80, -85), (220, 120)),
                  [{"type": "Text", "fields": {"text": "0", "fontSize": 96, "alignment": 4,
                                               "color": rgba("#e65100")}}])])


def scene(sprites, sounds):
    sprites.append({"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"})
    sprites.append({"path": "Atlas/RoomUI/panel", "size": [64, 64], "color": "#ffffff"})
    sounds += [{"path": "Audio/Game/Basketball/" + n, "seconds": 0.6, "tone": t} for n, t in zip(SOUNDS, TONES)]
    ball = node("Basketball", [0.3011436, -2.415647, -1], components=[
        sprite_renderer("Atlas/Basketball/ball", 5),
        {"type": "Rigidbody2D", "fields": {"mass": 1, "gravityScale": 1.35, "simulated": False}},
        {"type": "CircleCollider2D", "fields": {"radius": 0.5, "bounciness": 0.45, "friction": 0.3}},
        {"type": "Basketball"}])
    hoop = node("Hoop", [HOOP_X, 0, 0], children=[
        node("pole", [0, 0.7, 0.5], scale=[1, 3.5, 1], components=[sprite_renderer("Atlas/Basketball/pole", 1)]),
        node("backboard", [0, 3.3, 0.4], components=[sprite_renderer("Atlas/Basketball/backboard", 2)]),
        node("net", [0, RIM_Y + 0.05, 0], components=[sprite_renderer("Atlas/Basketball/net", 5)]),
        collider_box("HoopTrigger", [0, RIM_Y - 0.35, 0], [1.1, 0.3], trigger=True),
        node("RimLeft", [-RIM_HALF, RIM_Y, 0], components=[{"type": "CircleCollider2D", "fields": {"radius": 0.07}}]),
        node("RimRight", [RIM_HALF, RIM_Y, 0], components=[{"type": "CircleCollider2D", "fields": {"radius": 0.07}}]),
    ])
    return {
        "name": SCENE,
        "objects": [
            camera("#bfe6ff"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            node("BG", [0, 0, 5], components=[sprite_renderer("Atlas/Basketball/bg", -10)]),
            hoop,
            collider_box("Ground", [0, GROUND_Y, 0], [40, 0.6]),
            ball,
            canvas([back_button("Back", [{"target": "Basketball", "method": "BackScene"}]), panel()]),
        ],
    }
