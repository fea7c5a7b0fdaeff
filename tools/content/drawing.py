"""Content of the drawing family: blackboards (chalk-line and spray-paint), the colouring board
and its six pictures, the picture frames, the colour balls, the line template and the pens.

Rows of these kinds (the "drawing" sections of tools/rooms/<Room>.py) may carry:
  board=(surface_w, surface_h, colour)   a BlackboardComponent; its drawing surface picture
                                          ("drawingpath") of that size in world units and tint
  colouring=(panel_w, panel_h)           the DrawingBoardComponent; its picture panel "Area"
  frame=True                              a PictureFrameComponent; its "fill" and "line" children
  splash=n                                number of splash shapes (sprites 1..n) of a spray board
Board, colouring-board and frame templates get a SortingGroup with the row's order, so that their
own pieces (surface, lines, panel, fill, line art) keep their orders among themselves.

write() writes "Prefabs/line", "Material/Pen", "Material/Pen2", the pictures
"Texture2D/Meishu_w1_8" .. "_19" (even numbers: fill layers, odd: line art of the same shape),
the splash shapes and the surfaces.
"""
import json
import math
import os
import struct
import zlib

PPU = 100
# The six pictures of the colouring board, in index order.
PICTURES = ["circle", "house", "star", "fish", "heart", "flower"]
PANEL = (2.0, 1.6)


def _surface_path(room, o):
    return "Texture2D/%s_%s_Surface" % (room, o["key"])


def record(room, o, r):
    if "board" in o:
        r.setdefault("dl", True)
        r["drawingpath"] = _surface_path(room, o)
    if "colouring" in o:
        r.setdefault("drawindex", 0)


def _group(t, o):
    comps = t["components"]
    for c in comps:
        if c["type"] == "SpriteRenderer":
            c["fields"]["sortingOrder"] = -3
    comps.append({"type": "SortingGroup", "fields": {"sortingOrder": o.get("order", 10)}})


def template(room, o, t):
    if "board" in o:
        _group(t, o)
    elif "colouring" in o:
        _group(t, o)
        # The board's own look is authored: its loading is the six pictures, not its sprites.
        for c in t["components"]:
            if c["type"] == "SpriteRenderer":
                c["fields"]["sprite"] = "Atlas/RoomObjects/%s/%s" % (room, o["key"])
        w, h = o["colouring"]
        t.setdefault("children", []).append(
            {"name": "Area", "transform": {"position": [0, 0, 0]},
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": "Atlas/RoomObjects/%s/%s_paper" % (room, o["key"]), "sortingOrder": -2,
                 "size": [w, h]}}],
             "children": [
                 {"name": "fill", "transform": {"position": [0, 0, 0]},
                  "components": [{"type": "SpriteRenderer", "fields": {"sortingOrder": -1}}]},
                 {"name": "line", "transform": {"position": [0, 0, 0]},
                  "components": [{"type": "SpriteRenderer", "fields": {"sortingOrder": 3000}}]}]})
    elif o.get("frame"):
        _group(t, o)
        t.setdefault("children", []).extend([
            {"name": "fill", "transform": {"position": [0, 0, 0]},
             "components": [{"type": "SpriteRenderer", "fields": {"sortingOrder": 1}}]},
            {"name": "line", "transform": {"position": [0, 0, 0]},
             "components": [{"type": "SpriteRenderer", "fields": {"sortingOrder": 2}}]}])


# ---- pictures --------------------------------------------------------------------------------

def _png(width, height, pixel):
    """PNG bytes; pixel(x, y) gives (r, g, b, a) with y = 0 the top row."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes(pixel(x, y))
        rows.append(b"\x00" + bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def _inside(shape, u, v):
    """Whether the normalised point (u, v) in -1..1 (v up) lies inside the shape."""
    if shape == "circle":
        return u * u + v * v <= 0.7
    if shape == "house":
        body = abs(u) <= 0.55 and -0.8 <= v <= 0.1
        roof = v > 0.1 and v <= 0.85 and abs(u) <= 0.75 * (0.85 - v) / 0.75
        return body or roof
    if shape == "star":
        r = math.hypot(u, v)
        a = math.atan2(v, u)
        k = 0.45 + 0.4 * (0.5 + 0.5 * math.cos(5 * (a - math.pi / 2)))
        return r <= k
    if shape == "fish":
        body = (u / 0.6) ** 2 + (v / 0.45) ** 2 <= 1
        tail = 0.45 <= u <= 0.95 and abs(v) <= (u - 0.45) * 0.9
        return body or tail
    if shape == "heart":
        x, y = u * 1.2, v * 1.2 + 0.2
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0
    if shape == "flower":
        r = math.hypot(u, v)
        a = math.atan2(v, u)
        return r <= 0.3 + 0.45 * abs(math.cos(3 * a))
    return False


def _picture(shape, width, height, outline):
    aspect = width / height

    def test(x, y):
        u = (2 * (x + 0.5) / width - 1) * aspect
        v = 1 - 2 * (y + 0.5) / height
        return _inside(shape, u / aspect * 1.1 if aspect < 1 else u / 1.1, v / 1.1)

    inside = [[test(x, y) for x in range(width)] for y in range(height)]
    t = 2

    def pixel(x, y):
        me = inside[y][x]
        if not outline:
            return (250, 250, 250, 255) if me else (0, 0, 0, 0)
        for dy in range(-t, t + 1):
            for dx in range(-t, t + 1):
                xx, yy = x + dx, y + dy
                other = inside[yy][xx] if 0 <= xx < width and 0 <= yy < height else False
                if other != me:
                    return (20, 20, 20, 255)
        return (0, 0, 0, 0)

    return _png(width, height, pixel)


def _splash(i, size):
    def pixel(x, y):
        u, v = 2 * (x + 0.5) / size - 1, 1 - 2 * (y + 0.5) / size
        a = math.atan2(v, u)
        r = 0.55 + 0.18 * math.sin(5 * a + i) + 0.1 * math.cos(9 * a + 2 * i)
        return (255, 255, 255, 255) if math.hypot(u, v) <= r else (0, 0, 0, 0)

    return _png(size, size, pixel)


def _write(res, path, data):
    full = os.path.join(res, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def _write_json(res, path, value):
    full = os.path.join(res, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write(res, sprites, sounds):
    from objects_common import ROOMS, load_rooms
    _write_json(res, "Prefabs/line.prefab", {
        "name": "line",
        "components": [{"type": "LineRenderer", "fields": {
            "startWidth": 0.1, "endWidth": 0.1, "useWorldSpace": False}}]})
    _write_json(res, "Material/Pen.mat", {"shader": "Sprites/Default", "color": [1, 1, 1, 1]})
    _write_json(res, "Material/Pen2.mat", {"shader": "Sprites/Default", "color": [1, 1, 1, 1]})

    pw, ph = int(PANEL[0] * PPU), int(PANEL[1] * PPU)
    for i, shape in enumerate(PICTURES):
        _write(res, "Texture2D/Meishu_w1_%d.png" % (8 + 2 * i), _picture(shape, pw, ph, False))
        _write(res, "Texture2D/Meishu_w1_%d.png" % (9 + 2 * i), _picture(shape, pw, ph, True))

    rooms = load_rooms()
    for room in ROOMS:
        for o in rooms[room]:
            if "board" in o:
                w, h, colour = o["board"]
                # A surface is drawn on: one plain colour, no placeholder label.
                sprites.append({"path": _surface_path(room, o), "size": [int(w * PPU), int(h * PPU)],
                                "color": colour, "kind": "plain"})
                # Splash shapes are real pictures with transparent edges: a stamp paints exactly
                # their opaque pixels. They replace the placeholders of faces 1..n.
                for face in range(1, o.get("splash", 0) + 1):
                    path = "Atlas/RoomObjects/%s/%s_%d" % (room, o["key"], face)
                    sprites[:] = [s for s in sprites if s["path"] != path]
                    _write(res, path + ".png", _splash(face, 80 + 10 * face))
            if "colouring" in o:
                w, h = o["colouring"]
                sprites.append({"path": "Atlas/RoomObjects/%s/%s_paper" % (room, o["key"]),
                                "size": [int(w * PPU), int(h * PPU)], "color": "#ffffff", "kind": "plain"})
