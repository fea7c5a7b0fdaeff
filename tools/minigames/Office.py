"""Drawn-answer quiz: the scene "Office", its ten pictures, the stroke template and the tick and
cross gesture templates of "GestureSet/10-stylus-MEDIUM/".

Each picture is a sum that is right (answered with a tick) or wrong (a cross), in the order of the
controller's answers table. The templates are point lists in the recogniser's XML, y pointing
down as the game feeds its drawings (it negates the screen's y); tick classes are named "right",
crosses "cross". Several proportions of each shape are shipped so that a child's tick or cross
lies near one of them."""
import math
import os

from minigames._common import Canvas2D, back_button, camera, canvas, node, sprite_renderer, text_rects, text_width

SCENE = "Office"

# Picture i: the sum and whether it is right; the answers must be those of the controller.
SUMS = ["1+1=3", "2+2=4", "3+1=5", "1+2=3", "2+3=5", "4+1=6", "3+3=5", "4+2=6", "5+2=7", "2+5=8"]
ANSWERS = [False, True, False, True, True, False, False, True, True, False]


def picture(text):
    c = Canvas2D(400, 260, (255, 255, 255, 255))
    c.rect(0, 0, 400, 8, (120, 144, 156, 255))
    th = 70
    x0 = (400 - text_width(text, th)) / 2
    for x, y, w, h in text_rects(text, x0, (260 - th) / 2, th):
        c.rect(x, y, w, h, (38, 50, 56, 255))
    return c


def polyline(points, per_segment=8):
    out = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for i in range(per_segment):
            t = i / per_segment
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    out.append(points[-1])
    return out


def gesture_xml(name, strokes):
    rows = ['<?xml version="1.0" encoding="utf-8"?>', '<Gesture Name="%s">' % name]
    t = 0
    for stroke in strokes:
        rows.append("  <Stroke>")
        for x, y in stroke:
            rows.append('    <Point X="%d" Y="%d" T="%d" />' % (round(x), round(y), t))
            t += 10
        rows.append("  </Stroke>")
    rows.append("</Gesture>")
    return "\n".join(rows) + "\n"


def ticks():
    """Ticks: a short arm down to the bottom, a long arm up to the right (y down), in a spread of
    arm lengths and angles."""
    out = []
    for short in (25, 35, 45):
        for down in (30, 45, 60):  # the short arm's angle from the vertical
            for long_ in (80, 100, 125):
                for up in (42, 54, 66):  # the long arm's angle from the horizontal
                    a, u = math.radians(down), math.radians(up)
                    vertex = (short * math.sin(a), 100.0)
                    start = (0.0, 100.0 - short * math.cos(a))
                    end = (vertex[0] + long_ * math.cos(u), 100.0 - long_ * math.sin(u))
                    out.append([polyline([start, vertex, end])])
    return out


def crosses():
    """Crosses: two bars, in a spread of proportions, crossing points, bar lengths and orders."""
    out = []
    for aspect in (0.7, 0.85, 1.0, 1.2, 1.45):
        for shift in (-0.12, 0.0, 0.12):
            for second in (0.85, 1.0, 1.15):
                for first_left in (True, False):
                    w, h = 100.0 * aspect, 100.0
                    a = polyline([(0, 0), (w, h)])
                    cx, cy = w / 2 + shift * w, h / 2
                    dx, dy = w / 2 * second, h / 2 * second
                    b = polyline([(cx + dx, cy - dy), (cx - dx, cy + dy)])
                    out.append([a, b] if first_left else [b, a])
    return out


def write(res):
    for i, text in enumerate(SUMS):
        picture(text).save(res, "Atlas/Office/Y_bangong_%d" % (i + 3))
    folder = os.path.join(res, "GestureSet", "10-stylus-MEDIUM")
    os.makedirs(folder, exist_ok=True)
    for f in os.listdir(folder):
        if f.endswith(".xml"):
            os.remove(os.path.join(folder, f))
    for i, strokes in enumerate(ticks()):
        with open(os.path.join(folder, "right-%03d.xml" % i), "w", encoding="utf-8") as f:
            f.write(gesture_xml("right", strokes))
    for i, strokes in enumerate(crosses()):
        with open(os.path.join(folder, "cross-%03d.xml" % i), "w", encoding="utf-8") as f:
            f.write(gesture_xml("cross", strokes))
    stroke = {"name": "Stroke", "components": [{"type": "LineRenderer", "fields": {
        "startWidth": 0.14, "endWidth": 0.14, "useWorldSpace": True,
        "sortingOrder": 4}}]}
    path = os.path.join(res, "Prefabs", "Office", "Stroke.prefab")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(__import__("json").dumps(stroke, ensure_ascii=False, indent=1) + "\n")
    board = Canvas2D(120, 128, (54, 84, 66, 255))
    board.rect(0, 0, 120, 6, (141, 110, 99, 255))
    board.rect(0, 122, 120, 6, (141, 110, 99, 255))
    board.save(res, "Atlas/Office/board", pixels_per_unit=16)
    pen = Canvas2D(40, 200)
    pen.rect(10, 0, 20, 150, (30, 136, 229, 255))
    pen.polygon([(10, 150), (30, 150), (20, 196)], (255, 224, 178, 255))
    pen.save(res, "Atlas/Office/pen", pivot=[0.5, 0.0])
    flower = Canvas2D(200, 200)
    for k in range(6):
        a = 2 * math.pi * k / 6
        flower.circle(100 + 52 * math.cos(a), 100 + 52 * math.sin(a), 38, (244, 143, 177, 255))
    flower.circle(100, 100, 34, (255, 213, 79, 255))
    flower.save(res, "Atlas/Office/hua1")


def scene(sprites, sounds):
    sprites.append({"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"})

    def board(name, x, left, picture_name):
        return node(name, [x, -0.6, 0], components=[
            sprite_renderer("Atlas/Office/board", 0),
            {"type": "BoxCollider2D", "fields": {"size": [7.5, 8.0]}},
            {"type": "Questions", "fields": {"isLeft": left, "gestureOnScreenPrefab": "Prefabs/Office/Stroke"}}],
            children=[node(picture_name, [0, 2.0, 0], components=[sprite_renderer("Atlas/Office/Y_bangong_3", 2)])])
    controller = node("OfficeGameContrl", [0, 0, 0], components=[
        {"type": "OfficeGameContrl", "fields": {"questions": ["OfficeGameContrl/Board1", "OfficeGameContrl/Board2"]}}],
        children=[
            board("Board1", -4.2, True, "Question1"),
            board("Board2", 4.2, False, "Question2"),
            node("pen", [8.4, -3.2, 0], euler=[0, 0, -40], components=[sprite_renderer("Atlas/Office/pen", 20)]),
            node("hua1", [0, 6.5, 0], scale=[0, 0, 0], active=False,
                 components=[sprite_renderer("Atlas/Office/hua1", 30)]),
        ])
    return {
        "name": SCENE,
        "objects": [
            camera("#efe3cf"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            controller,
            canvas([back_button("Back", [{"target": "OfficeGameContrl", "method": "BackScene"}])]),
        ],
    }
