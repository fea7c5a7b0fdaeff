"""Helpers the mini-game modules share: scene nodes, a small picture painter (PNG) and the
polygon glyphs of digits and capital letters used for labels and drawn texts."""
import math
import os
import struct
import zlib

from objects_common import UI_LAYER, image, rgba, ui  # noqa: F401  (shared with the room scenes)


# ---- scene nodes -------------------------------------------------------------------------------

def node(name, pos=None, components=None, children=None, active=True, scale=None, euler=None, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if pos is not None or scale is not None or euler is not None:
        t = {}
        if pos is not None:
            t["position"] = pos
        if scale is not None:
            t["scale"] = scale
        if euler is not None:
            t["euler"] = euler
        n["transform"] = t
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def sprite_renderer(sprite, order=0, colour=None):
    fields = {"sprite": sprite, "sortingOrder": order}
    if colour:
        fields["color"] = colour
    return {"type": "SpriteRenderer", "fields": fields}


def camera(background):
    return node("Main Camera", [0, 0, -10], tag="MainCamera", components=[
        {"type": "Camera", "fields": {"orthographicSize": 5.4, "depth": 0, "backgroundColor": rgba(background)}},
        {"type": "AudioListener"}])


def canvas(children):
    """A canvas on the main camera, laid out for 1920 x 1080 and matched by height, with the Back
    button's usual place at the top left."""
    c = ui("Canvas", {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [1920, 1080]},
           [{"type": "Canvas", "fields": {"renderMode": 1, "worldCamera": "Main Camera", "planeDistance": 10}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080],
                                                "matchWidthOrHeight": 1}}],
           children)
    c["transform"] = {"position": [0, 0, 0], "scale": [0.01, 0.01, 0.01]}
    return c


def back_button(name="Button", on_click=None):
    comps = [image("Atlas/RoomUI/back"), {"type": "Button", "fields": {"onClick": on_click}} if on_click
             else {"type": "Button"}]
    return ui(name, rect((0, 1), (110, -100), (150, 150)), comps)


# ---- pictures ----------------------------------------------------------------------------------

class Canvas2D:
    """An RGBA picture painted with filled shapes (y down, pixel centres at +0.5)."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def _blend(self, x, y, c, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = c[3] / 255.0 * cover
        p = self.px[y * self.w + x]
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = int(round((c[i] * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a))
        p[3] = int(round(out_a * 255))

    def polygon(self, pts, colour, samples=2):
        """Filled polygon (even-odd), `samples` x `samples` supersampling per pixel."""
        c = colour if len(colour) == 4 else tuple(colour) + (255,)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, x1 = max(0, int(min(xs))), min(self.w - 1, int(max(xs)) + 1)
        y0, y1 = max(0, int(min(ys))), min(self.h - 1, int(max(ys)) + 1)
        edges = list(zip(pts, pts[1:] + pts[:1]))
        n = samples
        for y in range(y0, y1 + 1):
            rows = []
            for sy in range(n):
                yy = y + (sy + 0.5) / n
                xs_cross = sorted(a[0] + (yy - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                                  for a, b in edges if (a[1] <= yy) != (b[1] <= yy))
                rows.append(xs_cross)
            for x in range(x0, x1 + 1):
                hits = 0
                for sy, cross in enumerate(rows):
                    for sx in range(n):
                        xx = x + (sx + 0.5) / n
                        inside = sum(1 for cx in cross if cx < xx) % 2 == 1
                        hits += inside
                if hits:
                    self._blend(x, y, c, hits / (n * n))

    def rect(self, x, y, w, h, colour):
        """Axis-aligned rectangle with exact edge coverage."""
        c = colour if len(colour) == 4 else tuple(colour) + (255,)
        for py in range(max(0, int(y)), min(self.h, int(math.ceil(y + h)))):
            cy = min(py + 1, y + h) - max(py, y)
            for px in range(max(0, int(x)), min(self.w, int(math.ceil(x + w)))):
                cx = min(px + 1, x + w) - max(px, x)
                if cx > 0 and cy > 0:
                    self._blend(px, py, c, cx * cy)

    def circle(self, cx, cy, r, colour):
        self.polygon(circle_points(cx, cy, r), colour)

    def png(self):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def save(self, res, path, pixels_per_unit=None, pivot=None):
        full = os.path.join(res, *path.split("/")) + ".png"
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(self.png())
        if pixels_per_unit or pivot:
            side = {"size": [self.w, self.h]}
            if pixels_per_unit:
                side["pixelsPerUnit"] = pixels_per_unit
            if pivot:
                side["pivot"] = pivot
            with open(full[:-4] + ".sprite.json", "w", encoding="utf-8") as f:
                f.write(__import__("json").dumps(side))


def hex_rgb(h, alpha=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def circle_points(cx, cy, r, n=40, ry=None):
    ry = r if ry is None else ry
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


# ---- glyphs ------------------------------------------------------------------------------------
# Seven-segment digits and a few block letters, as lists of rectangles (x, y, w, h) in a 6 x 10 cell
# (y down), so that labels and texts need no font.

_SEG = {
    "a": (1, 0, 4, 1), "b": (5, 1, 1, 4), "c": (5, 5, 1, 4), "d": (1, 9, 4, 1),
    "e": (0, 5, 1, 4), "f": (0, 1, 1, 4), "g": (1, 4.5, 4, 1),
}
_DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
           "7": "abc", "8": "abcdefg", "9": "abcdfg"}
_EXTRA = {
    "+": [(2.5, 2, 1, 6), (0.5, 4.5, 5, 1)],
    "=": [(0.5, 3, 5, 1), (0.5, 6, 5, 1)],
    "-": [(0.5, 4.5, 5, 1)],
}


def glyph_rects(ch):
    if ch in _DIGITS:
        return [_SEG[s] for s in _DIGITS[ch]]
    return _EXTRA.get(ch, [])


def text_rects(text, x, y, height):
    """Rectangles (x, y, w, h) of `text` with its top-left corner at (x, y)."""
    s = height / 10.0
    out = []
    for i, ch in enumerate(text):
        ox = x + i * 8 * s
        out += [(ox + gx * s, y + gy * s, gw * s, gh * s) for gx, gy, gw, gh in glyph_rects(ch)]
    return out


def text_width(text, height):
    return (len(text) * 8 - 2) * height / 10.0
