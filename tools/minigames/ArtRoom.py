"""Colour-by-number painting: the scene "ArtRoom", the six pictures as vector pieces with their
layouts, the colour table and the sound group.

A picture is a list of regions (colour number, outer ring, holes) drawn in a 900 x 800 box (y
down). Each region becomes "SVG/ArtRoom/<pic>/ele<k>_<i>_0.svg" (white, tinted when filled), its
number label "ele<k>_<i>_1.svg" (the digits as shapes), and the outline "line.svg" strokes every
region. Pieces have tight view boxes; the layout places each by the centre of its box relative
to the picture's centre, in hundredths of a unit (100 picture pixels make one unit)."""
import json
import math
import os

from minigames._common import (back_button, camera, canvas, circle_points, image, node, rect, text_rects,
                               text_width, ui, Canvas2D)

SCENE = "ArtRoom"
W, H = 900, 800


def R(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def C(cx, cy, r, n=36):
    return circle_points(cx, cy, r, n)


def E(cx, cy, rx, ry, n=40, turn=0.0):
    c, s = math.cos(turn), math.sin(turn)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def STAR(cx, cy, r, inner=0.45, points=5):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + math.pi * i / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def HEART(cx, cy, s):
    pts = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return pts


# (k, outer, holes); a region's holes are regions of their own.
def robot():
    eyes = [C(380, 250, 35), C(520, 250, 35)]
    mouth = R(390, 310, 120, 30)
    buttons = [C(410, 510, 22), C(490, 510, 22)]
    panel = R(360, 450, 180, 120)
    return ["B0BEC5", "29B6F6", "EF5350", "FFCA28", "5C6BC0", "66BB6A", "FFA726", "78909C"], [
        (4, C(450, 92, 28), []), (4, R(440, 120, 20, 50), []),
        (1, R(300, 170, 300, 200), eyes + [mouth]),
        (2, eyes[0], []), (2, eyes[1], []), (3, mouth, []),
        (7, R(268, 225, 32, 90), []), (7, R(600, 225, 32, 90), []),
        (8, R(420, 370, 60, 30), []),
        (5, R(280, 400, 340, 240), [panel]), (6, panel, buttons), (3, buttons[0], []), (3, buttons[1], []),
        (7, R(200, 420, 80, 170), []), (7, R(620, 420, 80, 170), []),
        (8, R(330, 640, 80, 100), []), (8, R(490, 640, 80, 100), []),
        (4, R(300, 740, 130, 40), []), (4, R(470, 740, 130, 40), []),
    ]


def cake():
    dots = [C(340, 450, 18), C(450, 450, 18), C(560, 450, 18)]
    heart = HEART(450, 325, 2.2)
    flames = [E(372, 140, 14, 24), E(450, 140, 14, 24), E(528, 140, 14, 24)]
    return ["E0E0E0", "8D6E63", "F8BBD0", "FFE082", "E53935", "CE93D8", "FFF3C4", "42A5F5", "FF9800", "EC407A"], [
        (1, E(450, 730, 330, 45), []),
        (2, R(200, 600, 500, 100), []), (3, R(200, 520, 500, 80), []),
        (4, R(260, 380, 380, 140), dots), (5, dots[0], []), (5, dots[1], []), (5, dots[2], []),
        (6, R(320, 270, 260, 110), [heart]), (10, heart, []),
        (7, R(305, 248, 290, 22), []),
        (8, R(360, 170, 24, 78), []), (8, R(438, 170, 24, 78), []), (8, R(516, 170, 24, 78), []),
        (9, flames[0], []), (9, flames[1], []), (9, flames[2], []),
    ]


def sweet():
    rings = [C(450, 250, 190), C(450, 250, 130), C(450, 250, 70)]
    return ["D7CCC8", "E91E63", "FFEB3B", "4CAF50", "2196F3", "FF5722", "FFC107", "9C27B0", "00BCD4",
            "8BC34A", "F06292"], [
        (2, rings[0], [rings[1]]), (3, rings[1], [rings[2]]), (4, rings[2], []),
        (1, R(430, 440, 40, 320), []),
        (5, [(428, 500), (340, 455), (340, 545)], []), (5, [(472, 500), (560, 455), (560, 545)], []),
        (6, R(140, 620, 46, 80), []), (7, R(186, 620, 48, 80), []), (6, R(234, 620, 46, 80), []),
        (8, [(140, 660), (70, 612), (70, 708)], []), (8, [(280, 660), (350, 612), (350, 708)], []),
        (9, R(620, 620, 46, 80), []), (10, R(666, 620, 48, 80), []), (9, R(714, 620, 46, 80), []),
        (11, [(620, 660), (550, 612), (550, 708)], []), (11, [(760, 660), (830, 612), (830, 708)], []),
    ]


def water():
    rocks = [E(200, 752, 60, 28), E(700, 752, 70, 30)]
    star = STAR(450, 752, 36)
    eye = C(585, 315, 12)

    def blade(x, h, lean):
        return [(x, 700), (x + 34, 700), (x + 40 + lean, 700 - h * 0.5), (x + 24 + lean * 2, 700 - h),
                (x + 8 + lean * 2, 700 - h + 10), (x + 16 + lean, 700 - h * 0.5)]
    return ["FFE0B2", "9E9E9E", "43A047", "66BB6A", "2E7D32", "FF7043", "212121", "FFA726", "FFB74D",
            "81D4FA", "E53935", "BA68C8"], [
        (1, R(0, 700, 900, 100), rocks + [star]), (2, rocks[0], []), (2, rocks[1], []), (11, star, []),
        (3, blade(80, 320, 18), []), (4, blade(150, 240, -14), []), (5, blade(760, 300, -20), []),
        (3, blade(820, 220, 10), []),
        (6, E(520, 330, 110, 65), [eye]), (7, eye, []),
        (8, [(412, 330), (340, 280), (340, 380)], []),
        (9, [(490, 262), (530, 214), (556, 262)], []),
        (10, C(650, 205, 20), []), (10, C(684, 155, 14), []), (10, C(712, 115, 10), []),
        (12, E(260, 200, 60, 34), []), (12, [(201, 200), (150, 172), (150, 228)], []),
    ]


def flower():
    petals = []
    for i in range(6):
        a = math.radians(-60 + 60 * i)
        petals.append((2 + i % 2, E(450 + 118 * math.cos(a), 260 + 118 * math.sin(a), 58, 38, turn=a), []))
    return ["FFEB3B", "F44336", "FF80AB", "388E3C", "66BB6A", "A1887F", "795548", "FFC107", "B3E5FC",
            "7E57C2"], [(1, C(450, 260, 58), [])] + petals + [
        (4, R(438, 420, 24, 260), []),
        (5, [(437, 560), (330, 500), (300, 545), (437, 600)], []),
        (5, [(463, 600), (580, 520), (612, 562), (463, 640)], []),
        (6, R(330, 680, 240, 30), []), (7, [(345, 710), (555, 710), (530, 790), (370, 790)], []),
        (8, C(110, 110, 60), []), (9, E(770, 110, 95, 40), []),
        (10, [(720, 400), (660, 350), (665, 440)], []), (10, [(724, 400), (784, 350), (779, 440)], []),
    ]


def rocket():
    window, glass = C(450, 300, 50), C(450, 300, 34)
    band = R(380, 460, 140, 30)
    outer = [(390, 600), (510, 600), (450, 775)]
    middle = [(414, 606), (486, 606), (450, 722)]
    inner = [(432, 612), (468, 612), (450, 680)]
    return ["E53935", "CFD8DC", "FFB300", "4FC3F7", "1E88E5", "8E24AA", "546E7A", "FF6F00", "FFA000",
            "FFEB3B", "FFF176", "26A69A", "FFCC80", "F48FB1", "9CCC65"], [
        (1, [(450, 50), (540, 200), (360, 200)], []),
        (2, R(360, 200, 180, 360), [window, band]), (3, window, [glass]), (4, glass, []), (5, band, []),
        (6, [(360, 420), (265, 610), (360, 560)], []), (6, [(540, 420), (635, 610), (540, 560)], []),
        (7, R(390, 560, 120, 40), []),
        (8, outer, [middle]), (9, middle, [inner]), (10, inner, []),
        (11, STAR(130, 140, 40), []), (11, STAR(790, 230, 34), []), (11, STAR(220, 420, 26), []),
        (12, C(760, 560, 62), []), (13, C(140, 640, 52), []),
        (14, STAR(690, 90, 22), []), (14, STAR(300, 720, 22), []),
        (15, R(80, 300, 70, 44), []), (15, R(60, 310, 20, 24), []), (15, R(150, 310, 20, 24), []),
    ]


PICTURES = [("1jiqiren", robot), ("2dangao", cake), ("3tangguo", sweet), ("4shuicao", water), ("5hua", flower),
            ("6xingchuan", rocket)]


# ---- vector pieces -----------------------------------------------------------------------------

def bbox(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def inside(p, ring):
    x, y = p
    c = False
    for (x1, y1), (x2, y2) in zip(ring, ring[1:] + ring[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c


def label_point(outer, holes):
    """The region's centre, or the nearest point of the region to it when the centre is in a hole."""
    x0, y0, x1, y1 = bbox(outer)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    if inside((cx, cy), outer) and not any(inside((cx, cy), h) for h in holes):
        return cx, cy
    best = None
    steps = 40
    for i in range(steps + 1):
        for j in range(steps + 1):
            p = (x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * j / steps)
            if inside(p, outer) and not any(inside(p, h) for h in holes):
                # Away from the hole's edge: the label sits in the middle of a ring.
                d = (p[0] - cx) ** 2 + (p[1] - cy) ** 2
                if all(not inside((p[0] + dx, p[1] + dy), h) for h in holes for dx, dy in
                       ((12, 0), (-12, 0), (0, 12), (0, -12))) and (best is None or d < best[0]):
                    best = (d, p)
    return best[1] if best else (cx, cy)


def path_d(rings):
    return " ".join("M" + " L".join("%.1f,%.1f" % p for p in ring) + " Z" for ring in rings)


def svg(view, body):
    x0, y0, x1, y1 = view
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%.1f %.1f %.1f %.1f" width="%.1f" height="%.1f">\n'
            '%s\n</svg>\n' % (x0, y0, x1 - x0, y1 - y0, x1 - x0, y1 - y0, body))


def placed(view):
    """Layout offset of a piece whose view box is `view`: its centre from the picture's, y up."""
    x0, y0, x1, y1 = view
    return round((x0 + x1) / 2 - W / 2, 1), round(H / 2 - (y0 + y1) / 2, 1)


def write_picture(res, name, regions):
    folder = os.path.join(res, "SVG", "ArtRoom", name)
    os.makedirs(folder, exist_ok=True)
    for f in os.listdir(folder):
        if f.endswith(".svg"):
            os.remove(os.path.join(folder, f))
    items = []
    pad = 4
    for i, (k, outer, holes) in enumerate(regions):
        stem = "ele%d_%d_" % (k, i)
        x0, y0, x1, y1 = bbox(outer)
        view = (x0 - pad, y0 - pad, x1 + pad, y1 + pad)
        body = '<path d="%s" fill="#ffffff" fill-rule="evenodd"/>' % path_d([outer] + holes)
        with open(os.path.join(folder, stem + "0.svg"), "w", encoding="utf-8") as f:
            f.write(svg(view, body))
        x, y = placed(view)
        items.append({"x": x, "y": y, "n": stem + "0.svg"})
        # The label: the number as dark shapes centred on the region's label point.
        lx, ly = label_point(outer, holes)
        text = str(k)
        th = 26
        tw = text_width(text, th)
        rects = text_rects(text, lx - tw / 2, ly - th / 2, th)
        lview = (lx - tw / 2 - 2, ly - th / 2 - 2, lx + tw / 2 + 2, ly + th / 2 + 2)
        lbody = '<path d="%s" fill="#37474f"/>' % path_d([[(a, b), (a + w, b), (a + w, b + h), (a, b + h)]
                                                          for a, b, w, h in rects])
        with open(os.path.join(folder, stem + "1.svg"), "w", encoding="utf-8") as f:
            f.write(svg(lview, lbody))
        x, y = placed(lview)
        items.append({"x": x, "y": y, "n": stem + "1.svg"})
    every = [p for _, outer, _ in regions for p in outer]
    x0, y0, x1, y1 = bbox(every)
    view = (x0 - 6, y0 - 6, x1 + 6, y1 + 6)
    body = "\n".join('<path d="%s" fill="none" stroke="#263238" stroke-width="5" stroke-linejoin="round"/>'
                     % path_d([outer]) for _, outer, _ in regions)
    with open(os.path.join(folder, "line.svg"), "w", encoding="utf-8") as f:
        f.write(svg(view, body))
    x, y = placed(view)
    return {"width": W, "height": H, "line": {"x": x, "y": y, "n": "line.svg"}, "items": items}


def write(res):
    lines = []
    for name, make in PICTURES:
        colours, regions = make()
        used = {k for k, _, _ in regions}
        assert used == set(range(1, len(colours) + 1)), (name, sorted(used), len(colours))
        assert len(colours) in (8, 10, 11, 12, 15), name
        layout = write_picture(res, name, regions)
        path = os.path.join(res, "TextAsset", "ArtRoom", name, "infos.json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(layout, f, ensure_ascii=False, indent=1)
            f.write("\n")
        lines.append("\t".join(colours))
    with open(os.path.join(res, "TextAsset", "ArtRoom", "color.txt"), "w", encoding="utf-8") as f:
        f.write("\r\n".join(lines) + "\r\n")
    # The palette button: a white disc the button's image colour tints.
    disc = Canvas2D(96, 96)
    disc.circle(48, 48, 46, (255, 255, 255, 255))
    disc.save(res, "Atlas/ArtRoom/colorbtn")


SOUNDS = [("1选中一个颜色", 0.25, 880), ("2填色音效", 0.3, 660), ("3相同数字全部填完", 0.4, 330), ("4完成后", 1.2, 990)]


def sound_table():
    return [(n, "Audio/Game/ArtRoom/" + n) for n, _, _ in SOUNDS]


# ---- scene -------------------------------------------------------------------------------------

PALETTES = [("view", 8), ("view1", 10), ("view2", 11), ("view3", 12), ("view4", 15)]


def palette(name, count):
    cols = 2 if count <= 10 else 3
    size, gap = 112, 14
    rows = (count + cols - 1) // cols
    buttons = []
    for i in range(count):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * (size + gap)
        y = ((rows - 1) / 2 - r) * (size + gap)
        buttons.append(ui("c%d" % (i + 1), rect((0.5, 0.5), (x, y), (size, size)),
                          [image("Atlas/ArtRoom/colorbtn"), {"type": "Button"}, {"type": "ColorBtn"}]))
    width = cols * (size + gap) + gap
    height = rows * (size + gap) + gap
    return ui(name, rect((1, 0.5), (-40 - width / 2, -20), (width, height)),
              [image("Atlas/ArtRoom/palette", [1, 1, 1, 0.85])], buttons, active=False)


def scene(sprites, sounds):
    sprites += [
        {"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"},
        {"path": "Atlas/ArtRoom/palette", "size": [64, 64], "color": "#fff8e7"},
        {"path": "Atlas/ArtRoom/paper", "size": [140, 110], "color": "#fffdf6", "pixelsPerUnit": 10},
    ]
    sounds += [{"path": "Audio/Game/ArtRoom/" + n, "seconds": s, "tone": t} for n, s, t in SOUNDS]
    # The picture is centred left of the palette; the limits leave the palette's side free.
    frame = node("Frame", [0, 0, 0], children=[
        node("LeftDown", [-9.0, -5.0, 0]), node("RightUp", [5.2, 5.0, 0]), node("Center", [-2.2, -0.1, 0]),
        node("view", [0, 0, 0], components=[
            {"type": "TouchScale"},
            # The picture's surroundings: a drag that starts beside the picture still pans it.
            {"type": "BoxCollider", "fields": {"center": [-2.2, -0.1, 1], "size": [14, 10.4, 0.2]}}],
            children=[node("GameObject", [0, 0, 0]),
                      node("paper", [-2.2, -0.1, 2], components=[
                          {"type": "SpriteRenderer", "fields": {"sprite": "Atlas/ArtRoom/paper", "sortingOrder": -10}}])]),
    ])
    return {
        "name": SCENE,
        "objects": [
            camera("#f3e9d8"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            node("ArtRoomMgr", [0, 0, 0], components=[{"type": "ArtRoomMgr"}], children=[frame]),
            canvas([back_button("Button")] + [palette(n, c) for n, c in PALETTES]),
        ],
    }
