"""Piano songs: the scene "Piano", the marker table "TextAsset/MusicKeys", the score pages, key
pictures and title pictures, and the key sounds "0".."5" (C4 to A4) of the group "Game/Piano".

The two songs' lines are the controller's own constants; this table only has to agree with them:
a page per line shows the line's notes as grey heads on a staff, and the marker list of the line
puts the coloured note marker on the head of each note in turn."""
import json
import os

from minigames._common import Canvas2D, back_button, camera, canvas, circle_points, hex_rgb, node, sprite_renderer

SCENE = "Piano"

# The lines, as the controller holds them.
ODE = [[2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 2, 1, 1], [2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 1, 0, 0],
       [1, 1, 2, 0, 1, 2, 3, 2, 0, 1, 2, 3, 2, 1, 0, 1, 4, 2], [2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 1, 0, 0]]
TWINKLE = [[0, 0, 4, 4, 5, 5, 4, 3, 3, 2, 2, 1, 1, 0], [4, 4, 3, 3, 2, 2, 1, 4, 4, 3, 3, 2, 2, 1],
           [0, 0, 4, 4, 5, 5, 4, 3, 3, 2, 2, 1, 1, 0]]
LINES = ODE + TWINKLE  # marker lists 0..6
PAGES = [16, 17, 18, 19, 22, 23, 24]
KEY_COLOURS = ["FF0000", "FF7F00", "FFD400", "00C000", "00B8D4", "2962FF", "8B00FF"]
TONES = [262, 294, 330, 349, 392, 440]

PAGE_W, PAGE_H = 1200, 300  # pixels, 100 a unit


def note_pos(i, count, key):
    """A note's place on its page, in the page's local units (centre origin, y up)."""
    x = -5.2 + 10.4 * i / max(1, count - 1)
    y = -0.95 + 0.3 * key
    return round(x, 3), round(y, 3)


def page_picture(line):
    c = Canvas2D(PAGE_W, PAGE_H, (255, 253, 245, 255))
    for j in range(5):
        c.rect(20, 60 + j * 45, PAGE_W - 40, 3, (90, 90, 90, 255))
    for i, key in enumerate(line):
        x, y = note_pos(i, len(line), key)
        px, py = PAGE_W / 2 + x * 100, PAGE_H / 2 - y * 100
        c.circle(px, py, 16, (70, 70, 70, 255))
        c.rect(px + 12, py - 70, 4, 70, (70, 70, 70, 255))
    return c


def key_picture(pressed):
    c = Canvas2D(200, 480, (40, 40, 40, 255))
    c.rect(6, 0, 188, 474, (215, 215, 222, 255) if pressed else (255, 255, 255, 255))
    return c


def title_picture(stars, chinese):
    c = Canvas2D(600, 150, (255, 255, 255, 0))
    c.rect(0, 20, 600, 110, (255, 243, 224, 235))
    c.rect(0, 20, 16, 110, (229, 57, 53, 255) if chinese else (30, 136, 229, 255))
    for i in range(3):
        cx = 180 + i * 120
        if stars:
            from minigames.ArtRoom import STAR
            c.polygon(STAR(cx, 75, 46), (255, 193, 7, 255))
        else:
            c.circle(cx - 8, 100, 20, (123, 31, 162, 255))
            c.rect(cx + 6, 35, 7, 66, (123, 31, 162, 255))
            c.rect(cx + 6, 35, 30, 10, (123, 31, 162, 255))
    return c


def write(res):
    table = {}
    for k, line in enumerate(LINES):
        table[str(k)] = [{"localPosintion": dict(zip(("x", "y"), note_pos(i, len(line), key))),
                          "color": dict(zip("rgba", [round(v / 255.0, 4) for v in hex_rgb(KEY_COLOURS[key])[:3]] + [1]))}
                         for i, key in enumerate(line)]
    path = os.path.join(res, "TextAsset", "MusicKeys.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, indent=1)
        f.write("\n")
    for page, line in zip(PAGES, LINES):
        page_picture(line).save(res, "Atlas/Piano/Y_yinyue_%d" % page)
    key_picture(False).save(res, "Atlas/Piano/Y_yinyue_1")
    key_picture(True).save(res, "Atlas/Piano/Y_yinyue_2")
    # The key marker (an arrow pointing up at the key to play) and the note marker (a ring).
    arrow = Canvas2D(80, 80)
    arrow.polygon([(40, 2), (78, 48), (54, 48), (54, 78), (26, 78), (26, 48), (2, 48)], (229, 57, 53, 255))
    arrow.save(res, "Atlas/Piano/Y_yinyue_13")
    ring = Canvas2D(56, 56)
    ring.polygon(circle_points(28, 28, 27) + [(55, 28)] + circle_points(28, 28, 17)[::-1] + [(45, 28)],
                 (255, 255, 255, 255))
    ring.save(res, "Atlas/Piano/Y_yinyue_14")
    for stars, chinese, name in ((True, True, "title_xxx_zh"), (False, True, "title_hlz_zh"),
                                 (True, False, "title_xxx_en"), (False, False, "title_hlz_en")):
        title_picture(stars, chinese).save(res, "Atlas/Piano/" + name)
    path = os.path.join(res, "Data", "musicgame.asset")
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"list": []}\n')


def sound_table():
    return [(str(i), "Audio/Game/Piano/%d" % i) for i in range(len(TONES))]


def scene(sprites, sounds):
    sprites.append({"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"})
    sounds += [{"path": "Audio/Game/Piano/%d" % i, "seconds": 0.6, "tone": t} for i, t in enumerate(TONES)]
    keys = []
    for i in range(len(TONES)):
        keys.append(node("key%d" % i, [-5.5 + 2.2 * i, -2.3, 0], components=[
            sprite_renderer("Atlas/Piano/Y_yinyue_1", 1),
            {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [2.0, 4.8, 0.2]}},
            {"type": "MyButton_Game"}, {"type": "PianoKey"}]))
    controller = node("PianoContrl", [0, 0, 0], components=[
        {"type": "PianoContrl", "fields": {"sprites": ["Atlas/Piano/title_xxx_zh", "Atlas/Piano/title_hlz_zh",
                                                       "Atlas/Piano/title_xxx_en", "Atlas/Piano/title_hlz_en"]}}],
        children=keys + [
            node("PianoScore", [0, 2.55, 0], components=[sprite_renderer("Atlas/Piano/Y_yinyue_16", 1)],
                 children=[node("marker", [0, 0, -0.1], components=[sprite_renderer("Atlas/Piano/Y_yinyue_14", 3)])]),
            node("Title", [0, 4.55, 0], components=[sprite_renderer("Atlas/Piano/title_hlz_zh", 2)]),
            node("Y_yinyue_13", [0, 0, -0.1], components=[sprite_renderer("Atlas/Piano/Y_yinyue_13", 6)]),
        ])
    return {
        "name": SCENE,
        "objects": [
            camera("#f7e6ef"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            controller,
            canvas([back_button("Back", [{"target": "PianoContrl", "method": "backscene"}])]),
        ],
    }
