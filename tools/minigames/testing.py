"""Classroom test: the scene "testing" (the classroom, the object that loads the actors with the
teacher's four places "point1".."point4", the back button "Canvas/Button" and the 30-second bar
"Canvas/UIProgressBar"), the six pupils' and the teacher's templates and armatures under
"DragonBones/TestingGame/", their pictures, the hint "Atlas/Hint" and the sounds of the group
"Game/testing".

Armatures (the engine's format, DragonBones/TestingGame/<name>.ske.json): pupils have "hd"
(endless idle), "zuobi", "guilian", "tushe" (misbehaving, three plays, so a pupil that is not
caught comes back to normal by itself), "ganga" and "wenhao" (the reactions, one play); the
teacher has "zou2" and "zou1" (walking, endless) and "shengqi" (angry, endless). The teacher's
pictures face left; the game flips the armature for the other direction.

Places: points 1 and 2 are left of the class (2 outside the view), 3 and 4 right of it (4
outside); the teacher starts away at point 4."""
import json
import math
import os

from minigames._common import (Canvas2D, back_button, camera, canvas, circle_points, hex_rgb, image, node, rect, rgba,
                               sprite_renderer, ui)

SCENE = "testing"
FOLDER = "DragonBones/TestingGame/"
# name, animal, fur colour, caught sound
PUPILS = [("jiao_g1", "dog", "#a1887f", "小狗被抓"), ("jiao_h1", "monkey", "#bc8f5f", "猴子被抓"),
          ("jiao_lu1", "deer", "#d7a86e", "小鹿被抓"), ("jiao_mao1", "cat", "#ffb74d", "小猫被抓"),
          ("jiao_niao1", "bird", "#64b5f6", "小鸟被抓"), ("jiao_shi1", "lion", "#ffd54f", "狮子被抓")]
TEACHER = "j_jiaoshi_tu"
SEATS = [(-4.6, 0.9), (0, 0.9), (4.6, 0.9), (-4.6, -2.5), (0, -2.5), (4.6, -2.5)]
POINTS = {"point1": (-7.2, 0.2), "point2": (-12.5, 0.2), "point3": (7.2, 0.2), "point4": (12.5, 0.2)}
SOUNDS = [("1疑问", 0.5, 660), ("3尴尬", 0.6, 220), ("4鬼脸", 0.5, 520), ("5吐舌头", 0.5, 600),
          ("6兔子回头", 0.3, 880), ("4完成后", 1.0, 523)] + [(s, 0.6, 300 + 40 * i) for i, (_, _, _, s) in
                                                            enumerate(PUPILS)]
ATLAS = "Atlas/Testing/"


# ---- pictures ----------------------------------------------------------------------------------

def ears(c, animal, fur):
    dark = tuple(max(0, v - 50) for v in fur[:3]) + (255,)
    if animal == "dog":
        c.polygon([(22, 40), (44, 22), (40, 92), (18, 100)], dark)
        c.polygon([(138, 40), (116, 22), (120, 92), (142, 100)], dark)
    elif animal == "cat":
        c.polygon([(30, 56), (40, 8), (66, 36)], fur)
        c.polygon([(130, 56), (120, 8), (94, 36)], fur)
    elif animal == "deer":
        for s in (-1, 1):
            x = 80 + s * 36
            c.rect(x - 3, 0, 6, 40, (121, 85, 72, 255))
            c.rect(x - 3 + s * 6, 10, 14 * s if s > 0 else 14, 5, (121, 85, 72, 255))
    elif animal == "lion":
        c.polygon(circle_points(80, 84, 76), (230, 120, 30, 255))
    elif animal == "monkey":
        c.circle(18, 84, 18, fur)
        c.circle(142, 84, 18, fur)


def head_picture(animal, fur_hex, mood):
    fur = hex_rgb(fur_hex)
    c = Canvas2D(160, 160)
    ears(c, animal, fur)
    c.polygon(circle_points(80, 86, 58), fur)
    if animal == "monkey":
        c.polygon(circle_points(80, 96, 40, ry=34), (255, 224, 178, 255))
    if animal == "bird":
        c.polygon([(70, 98), (90, 98), (80, 116)], (255, 160, 0, 255))
    eye = (40, 30, 30, 255)
    if mood == "face":  # pulling a face: crossed eyes and a wide mouth
        c.rect(52, 70, 18, 5, eye)
        c.rect(90, 70, 18, 5, eye)
        c.polygon(circle_points(80, 112, 20, ry=10), (183, 28, 28, 255))
    else:
        c.circle(60, 78, 7, eye)
        c.circle(100, 78, 7, eye)
        if mood == "blush":
            c.polygon(circle_points(48, 98, 12, ry=7), (244, 143, 177, 220))
            c.polygon(circle_points(112, 98, 12, ry=7), (244, 143, 177, 220))
            c.rect(66, 112, 28, 4, eye)
        elif animal != "bird":
            c.polygon([(64, 108), (96, 108), (80, 120)], eye)
    return c


def body_picture(colour_hex):
    c = Canvas2D(180, 150)
    col = hex_rgb(colour_hex)
    c.polygon([(30, 150), (150, 150), (140, 30), (40, 30)], col)
    c.polygon([(70, 30), (110, 30), (90, 60)], (255, 255, 255, 255))
    return c


def desk_picture():
    c = Canvas2D(300, 150)
    c.rect(0, 0, 300, 30, (161, 110, 75, 255))
    c.rect(10, 30, 280, 120, (188, 134, 95, 255))
    c.rect(110, 6, 80, 16, (255, 255, 255, 255))
    return c


def extra_pictures(res):
    paper = Canvas2D(70, 50)
    paper.rect(0, 0, 70, 50, (255, 255, 255, 255))
    for y in (12, 24, 36):
        paper.rect(8, y, 54, 3, (100, 100, 200, 255))
    paper.save(res, ATLAS + "paper")
    tongue = Canvas2D(40, 50)
    tongue.polygon(circle_points(20, 28, 16, ry=20), (236, 64, 122, 255))
    tongue.save(res, ATLAS + "tongue")
    q = Canvas2D(80, 110)
    q.polygon(circle_points(40, 34, 30) + [(70, 34)] + circle_points(40, 34, 16)[::-1] + [(56, 34)], (33, 150, 243, 255))
    q.rect(32, 44, 16, 34, (33, 150, 243, 255))
    q.circle(40, 96, 10, (33, 150, 243, 255))
    q.save(res, ATLAS + "question")
    sweat = Canvas2D(40, 60)
    sweat.polygon([(20, 0), (36, 40)] + circle_points(20, 42, 16)[::-1][:20] + [(4, 40)], (129, 212, 250, 255))
    sweat.save(res, ATLAS + "sweat")
    anger = Canvas2D(80, 80)
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        anger.polygon([(40 + dx * 8, 40 + dy * 8), (40 + dx * 36, 40 + dy * 20), (40 + dx * 20, 40 + dy * 36)],
                      (229, 57, 53, 255))
    anger.save(res, ATLAS + "anger")
    hint = Canvas2D(160, 160)
    hint.polygon(circle_points(80, 80, 76) + [(156, 80)] + circle_points(80, 80, 62)[::-1] + [(142, 80)],
                 (255, 193, 7, 255))
    hint.polygon([(80, 20), (96, 60), (140, 62), (104, 88), (116, 132), (80, 106), (44, 132), (56, 88), (20, 62),
                  (64, 60)], (255, 235, 59, 255))
    hint.save(res, "Atlas/Hint")


def rabbit_pictures(res):
    white = (250, 250, 250, 255)
    pink = (248, 187, 208, 255)
    for mood in ("calm", "angry"):
        c = Canvas2D(160, 220)
        for x in (50, 100):
            c.polygon(circle_points(x, 46, 14, ry=44), white)
            c.polygon(circle_points(x, 50, 6, ry=32), pink)
        c.polygon(circle_points(80, 146, 58), white)
        eye = (40, 30, 30, 255)
        if mood == "angry":
            c.polygon([(44, 120), (72, 130), (70, 136), (42, 126)], eye)
            c.polygon([(116, 120), (88, 130), (90, 136), (118, 126)], eye)
            c.rect(62, 176, 36, 5, eye)
        else:
            c.circle(60, 138, 7, eye)
            c.circle(100, 138, 7, eye)
            c.polygon([(70, 168), (90, 168), (80, 178)], pink)
        # glasses, looking left
        c.rect(34, 132, 56, 3, (66, 66, 66, 255))
        c.save(res, ATLAS + "rabbit_head_" + mood)
    body = Canvas2D(180, 200)
    body.polygon([(40, 200), (140, 200), (130, 20), (50, 20)], (121, 134, 203, 255))
    body.rect(76, 20, 28, 90, (255, 255, 255, 255))
    body.save(res, ATLAS + "rabbit_body")
    leg = Canvas2D(40, 90)
    leg.rect(6, 0, 28, 80, (63, 81, 181, 255))
    leg.polygon(circle_points(16, 82, 20, ry=8), (66, 66, 66, 255))
    leg.save(res, ATLAS + "rabbit_leg")


# ---- armatures ----------------------------------------------------------------------------------

def pupil_armature(name, animal):
    a = ATLAS + name + "_"
    slots = [
        {"name": "body", "y": 0.75, "displays": [a + "body"]},
        {"name": "head", "y": 2.05, "displays": [a + "head", a + "head_face", a + "head_blush"]},
        {"name": "extra", "x": 0.9, "y": 2.6, "displayIndex": -1,
         "displays": [ATLAS + "paper", ATLAS + "tongue", ATLAS + "question", ATLAS + "sweat"]},
    ]

    def anim(n, duration, plays, slot_frames):
        return {"name": n, "duration": duration, "playTimes": plays, "slots": slot_frames}

    animations = [
        anim("hd", 2.0, 0, {"head": [{"time": 0, "y": 2.05, "rotation": 0, "displayIndex": 0},
                                     {"time": 1.0, "y": 2.12, "rotation": 3}, {"time": 2.0, "y": 2.05, "rotation": 0}],
                            "extra": [{"time": 0, "displayIndex": -1, "tween": "step"}]}),
        anim("zuobi", 1.2, 3, {"head": [{"time": 0, "rotation": 0, "x": 0, "displayIndex": 0},
                                        {"time": 0.4, "rotation": -18, "x": 0.4}, {"time": 0.9, "rotation": -18, "x": 0.4},
                                        {"time": 1.2, "rotation": 0, "x": 0}],
                               "extra": [{"time": 0, "displayIndex": 0, "x": 1.1, "y": 1.2, "tween": "step"}]}),
        anim("guilian", 1.0, 3, {"head": [{"time": 0, "displayIndex": 1, "scaleX": 1, "scaleY": 1},
                                          {"time": 0.5, "scaleX": 1.12, "scaleY": 0.92},
                                          {"time": 1.0, "scaleX": 1, "scaleY": 1}],
                                 "extra": [{"time": 0, "displayIndex": -1, "tween": "step"}]}),
        anim("tushe", 1.0, 3, {"head": [{"time": 0, "displayIndex": 0, "rotation": -6},
                                        {"time": 0.5, "rotation": 6}, {"time": 1.0, "rotation": -6}],
                               "extra": [{"time": 0, "displayIndex": 1, "x": 0, "y": 1.55, "scaleY": 0.6},
                                         {"time": 0.5, "scaleY": 1.1}, {"time": 1.0, "scaleY": 0.6}]}),
        anim("ganga", 1.6, 1, {"head": [{"time": 0, "displayIndex": 2, "y": 2.05}, {"time": 0.8, "y": 1.9},
                                        {"time": 1.6, "y": 2.0}],
                               "extra": [{"time": 0, "displayIndex": 3, "x": 0.75, "y": 2.5},
                                         {"time": 1.6, "y": 2.2}]}),
        anim("wenhao", 1.0, 1, {"head": [{"time": 0, "displayIndex": 0, "rotation": 0}, {"time": 0.5, "rotation": 10},
                                         {"time": 1.0, "rotation": 0}],
                                "extra": [{"time": 0, "displayIndex": 2, "x": 0.9, "y": 2.8, "scaleX": 0.6, "scaleY": 0.6},
                                          {"time": 0.3, "scaleX": 1, "scaleY": 1}, {"time": 1.0, "y": 3.0}]}),
    ]
    return {"name": name, "frameRate": 24, "defaultAnimation": "hd", "slots": slots, "animations": animations}


def teacher_armature():
    a = ATLAS + "rabbit_"
    slots = [
        {"name": "leg1", "x": -0.3, "y": 0.45, "displays": [a + "leg"]},
        {"name": "leg2", "x": 0.3, "y": 0.45, "displays": [a + "leg"]},
        {"name": "body", "y": 1.7, "displays": [a + "body"]},
        {"name": "head", "y": 3.25, "displays": [a + "head_calm", a + "head_angry"]},
        {"name": "extra", "x": -0.6, "y": 4.2, "displayIndex": -1, "displays": [ATLAS + "anger"]},
    ]

    def walk(n):
        return {"name": n, "duration": 0.5, "playTimes": 0, "slots": {
            "leg1": [{"time": 0, "rotation": 18}, {"time": 0.25, "rotation": -18}, {"time": 0.5, "rotation": 18}],
            "leg2": [{"time": 0, "rotation": -18}, {"time": 0.25, "rotation": 18}, {"time": 0.5, "rotation": -18}],
            "head": [{"time": 0, "displayIndex": 0, "y": 3.25}, {"time": 0.25, "y": 3.32}, {"time": 0.5, "y": 3.25}],
            "extra": [{"time": 0, "displayIndex": -1, "tween": "step"}]}}

    animations = [
        walk("zou2"), walk("zou1"),
        {"name": "shengqi", "duration": 0.6, "playTimes": 0, "slots": {
            "leg1": [{"time": 0, "rotation": 0}], "leg2": [{"time": 0, "rotation": 0}],
            "head": [{"time": 0, "displayIndex": 1, "rotation": -4}, {"time": 0.3, "rotation": 4},
                     {"time": 0.6, "rotation": -4}],
            "extra": [{"time": 0, "displayIndex": 0, "scaleX": 0.8, "scaleY": 0.8},
                      {"time": 0.3, "scaleX": 1.1, "scaleY": 1.1}, {"time": 0.6, "scaleX": 0.8, "scaleY": 0.8}]}},
    ]
    return {"name": TEACHER, "frameRate": 24, "defaultAnimation": "zou1", "slots": slots, "animations": animations}


def pupil_template(name, seat, order):
    return {"name": name, "transform": {"position": [seat[0], seat[1], 0]}, "components": [
        {"type": "ArmatureComponent", "fields": {"armatureData": FOLDER + name, "animationName": "hd",
                                                 "sortingOrder": order}},
        {"type": "BoxCollider", "fields": {"center": [0, 1.5, 0], "size": [2.4, 2.8, 0.2]}},
        {"type": "MyButton_Game"}, {"type": "Student"}]}


def teacher_template():
    x, y = POINTS["point4"]
    return {"name": TEACHER, "transform": {"position": [x, y, -0.5]}, "components": [
        {"type": "ArmatureComponent", "fields": {"armatureData": FOLDER + TEACHER, "animationName": "zou1",
                                                 "sortingOrder": 20}},
        {"type": "Teacher"}]}


def save_json(res, path, data):
    full = os.path.join(res, *path.split("/"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write(res):
    shirts = ["#ef5350", "#66bb6a", "#42a5f5", "#ab47bc", "#ffa726", "#26a69a"]
    for (name, animal, fur, _), shirt in zip(PUPILS, shirts):
        head_picture(animal, fur, "calm").save(res, ATLAS + name + "_head")
        head_picture(animal, fur, "face").save(res, ATLAS + name + "_head_face")
        head_picture(animal, fur, "blush").save(res, ATLAS + name + "_head_blush")
        body_picture(shirt).save(res, ATLAS + name + "_body")
    rabbit_pictures(res)
    extra_pictures(res)
    desk_picture().save(res, ATLAS + "desk")
    classroom = Canvas2D(240, 120, (255, 248, 225, 255))
    classroom.rect(0, 84, 240, 36, (188, 170, 164, 255))
    classroom.rect(70, 8, 100, 44, (46, 125, 50, 255))
    classroom.rect(66, 4, 108, 4, (121, 85, 72, 255))
    classroom.save(res, ATLAS + "classroom", pixels_per_unit=10)
    bar = Canvas2D(64, 24, (255, 255, 255, 255))
    bar.save(res, ATLAS + "bar")
    head = Canvas2D(60, 60)
    head.polygon(circle_points(30, 30, 28), (255, 255, 255, 255))
    head.polygon([(30, 8), (36, 24), (52, 24), (40, 34), (44, 50), (30, 40), (16, 50), (20, 34), (8, 24), (24, 24)],
                 (255, 193, 7, 255))
    head.save(res, ATLAS + "barhead")
    for i, (name, animal, _, _) in enumerate(PUPILS):
        save_json(res, FOLDER + name + ".ske.json", pupil_armature(name, animal))
        save_json(res, FOLDER + name + ".prefab", pupil_template(name, SEATS[i], 5 if SEATS[i][1] > 0 else 15))
    save_json(res, FOLDER + TEACHER + ".ske.json", teacher_armature())
    save_json(res, FOLDER + TEACHER + ".prefab", teacher_template())


def sound_table():
    return [(n, "Audio/Game/testing/" + n) for n, _, _ in SOUNDS]


def scene(sprites, sounds):
    sprites.append({"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"})
    sounds += [{"path": "Audio/Game/testing/" + n, "seconds": s, "tone": t} for n, s, t in SOUNDS]
    desks = [node("desk%d" % i, [x, y + 0.35, 0], components=[sprite_renderer(ATLAS + "desk", 6 if y > 0 else 16)])
             for i, (x, y) in enumerate(SEATS)]
    game = node("TestingGame", [0, 0, 0], components=[{"type": "TestingGame"}],
                children=[node(n, [x, y, 0]) for n, (x, y) in sorted(POINTS.items())])
    bar = ui("UIProgressBar", rect((0.5, 1), (0, -70), (900, 44)),
             [image(ATLAS + "bar", rgba("#cfd8dc")), {"type": "UIProgressBar", "fields": {"progressBarType": 0}}],
             [ui("bar", rect((0.5, 0.5), (0, 0), (880, 30)), [image(ATLAS + "bar", rgba("#66bb6a"))]),
              ui("head", rect((0.5, 0.5), (0, 0), (70, 70)), [image(ATLAS + "barhead")])])
    return {
        "name": SCENE,
        "objects": [
            camera("#fff8e1"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            node("BG", [0, 0, 5], components=[sprite_renderer(ATLAS + "classroom", -10)]),
            node("Desks", [0, 0, 0], children=desks),
            game,
            canvas([back_button("Button"), bar]),
        ],
    }
