#!/usr/bin/env python3
"""Writes placeholder pictures (PNG) and sounds (WAV) for the names in a manifest.

Usage: tools/make_placeholders.py MANIFEST.json [--assets DIR] [--force]

The manifest is a JSON object:
  {
    "sprites": [ {"path": "Texture2D/Square", "size": [64, 64], "color": "#ffffff",
                  "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
                  "label": "text", "kind": "furniture"}, ... ],
    "sounds":  [ {"path": "Audio/Common/click", "seconds": 0.3, "tone": 660}, ... ]
  }
Paths are relative to assets/Resources and have no extension. A sprite without "color" is
tinted from its name (the same tint the engine gives a missing picture).

Every picture is something a parent can tell apart at a glance: a simple shape and a frame
colour per kind of thing (characters, furniture, things to carry, food, containers, buttons,
scenery, map spots, walkers, cards) and the thing's name written on it in the WenQuanYi face,
Chinese and English, wrapped between words. The kind and the name come from the manifest
("kind", "label") or else from the path and the room tables (tools/rooms, the character roster
of tools/make_objects.py). Pictures of pieces drawn at fewer than 100 pixels per unit are drawn
at a finer resolution so their writing stays sharp; their sidecar says so. Every sprite gets a
"<name>.sprite.json" sidecar with "noMirror": the engine draws pictures with writing the right
way round when their sprite is flipped.

Existing pictures are kept unless --force, so real art is never overwritten; only the flat
boxes of the generator's first version (no sidecar, a colour or two) are drawn again. Needs python3-pil
(scripts/setup installs it) and fonts-wqy-microhei.
"""
import argparse
import json
import math
import os
import re
import struct
import sys
import wave

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # a Python of its own on PATH: the system one has the Debian packages
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit("make_placeholders: python3-pil is needed (scripts/setup installs it)")

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
MAX_SIDE = 2048


def safe_path(path):
    if not isinstance(path, str) or not path or "\\" in path or "\0" in path:
        return False
    if path.startswith("/") or any(part in ("", ".", "..") for part in path.split("/")):
        return False
    return True


def name_tint(name):
    # FNV-1a over the UTF-8 bytes, hue from it, pastel; mirrors the engine's placeholder tint.
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    hue = (h % 360) / 60.0
    x = 1 - abs(math.fmod(hue, 2.0) - 1)
    sector = int(hue)
    r, g, b = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][min(sector, 5)]
    return tuple(int(round((0.55 + 0.4 * v) * 255)) for v in (r, g, b))


def parse_color(text):
    text = text.lstrip("#")
    if len(text) not in (6, 8):
        raise ValueError("colour must be #RRGGBB or #RRGGBBAA")
    vals = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
    return tuple(vals[:3]), (vals[3] if len(vals) == 4 else 255)


# --- what a picture shows -------------------------------------------------------------------

# Frame colour of each kind of thing.
KIND_COLOURS = {
    "character": (70, 90, 160), "furniture": (120, 80, 45), "thing": (60, 120, 60),
    "food": (225, 120, 30), "container": (40, 110, 170), "button": (200, 60, 60),
    "game": (150, 60, 190), "scenery": (110, 110, 110), "spot": (200, 120, 40),
    "walker": (90, 140, 60), "card": (70, 70, 120), "title": (40, 60, 140), "plain": None,
    "logo": (90, 90, 90), "wear": (170, 70, 140),
}

# Object kinds of the room tables by number, grouped.
FOOD_KINDS = {2, 38}
CONTAINER_KINDS = {4, 5, 10, 11, 23, 26, 35, 39}
FURNITURE_KINDS = {13, 17, 25, 43, 46, 47}
WEAR_KINDS = {7, 8}
BUTTON_KINDS = {40}

ROOM_NAMES = {
    "Restaurant": "餐厅 Restaurant", "PlayGround": "操场 Playground", "ArtClassRoom": "美术室 Art room",
    "MusicRoom": "音乐室 Music room", "ClassRoom": "教室 Classroom", "Laboratory": "实验室 Laboratory",
    "OfficeRoom": "办公室 Office",
}
GAME_NAMES = {
    "ArtRoom": "涂色 Colouring", "Piano": "钢琴 Piano", "Office": "答题 Quiz", "testing": "考试 Test",
    "Cooking": "做披萨 Pizza", "Basketball": "投篮 Basketball", "Light": "关灯 Lights out",
}
WALKERS = {"lu": "鹿 Deer", "yang": "羊 Sheep", "mao": "猫 Cat", "gou": "狗 Dog", "bianfu": "蝙蝠 Bat",
           "shizi": "狮子 Lion"}
FIXED = {
    "Atlas/RoomUI/back": ("button", "返回 Back", "back"),
    "Atlas/RoomUI/open": ("button", "人物 Open", "open"),
    "Atlas/RoomUI/close": ("button", "收起 Close", "close"),
    "Atlas/RoomUI/drawer": ("plain", "", None),
    "Atlas/RoomUI/strip": ("plain", "", None),
    "Atlas/RoomUI/light": ("plain", "", None),
    "Atlas/Start/kai_8": ("title", "学校小镇\nSchool Town", None),
    "Atlas/Start/kai_7": ("title", "School Town", None),
    "Atlas/Start/bg": ("scenery", "", None),
    "Atlas/Start/bus": ("thing", "校车 School bus", "bus"),
    "Atlas/Start/cat": ("walker", "猫 Cat", "animal"),
    "Atlas/Start/monkey": ("walker", "猴子 Monkey", "animal"),
    "Atlas/Start/play": ("button", "开始 Play", "play"),
    "Atlas/Map/bg": ("scenery", "", "town"),
    "Atlas/Map/button": ("button", "", "play"),
    "Atlas/Map/play": ("button", "", "play"),
    "Atlas/Map/close": ("button", "", "close"),
    "Atlas/Map/home": ("button", "", "home"),
    "Atlas/Map/card": ("card", "", "house"),
    "Atlas/Map/gamecard": ("card", "", "game"),
    "Atlas/Map/tile": ("card", "推荐 More apps", "star"),
    "Atlas/Map/recover": ("button", "按住重来 Hold to reset", "reset"),
    # Surfaces a mini-game draws on or lays its buttons over stay plain: writing there would
    # show through the child's picture.
    "Atlas/ArtRoom/paper": ("plain", "", None),
    "Atlas/ArtRoom/palette": ("plain", "", None),
    "Atlas/BackRec/play": ("button", "", "play"),
    "Atlas/BackRec/close": ("button", "", "close"),
}

CHARACTER_PARTS = {"head": "head", "body": "body"}


def words(name):
    """A data name as words: "ScoreCard1" -> "Score Card 1", "tree_2" -> "tree 2"."""
    name = name.replace("_", " ")
    name = re.sub(r"(?<=[a-z])(?=[A-Z])|(?<=[A-Za-z])(?=[0-9])|(?<=[A-Z])(?=[A-Z][a-z])", " ", name)
    return " ".join(name.split())


_tables = None


def tables():
    """Room rows by (room, key) and the roster by kid, from the generators' own tables."""
    global _tables
    if _tables is None:
        rows, roster = {}, {}
        sys.path.insert(0, HERE)
        try:
            import make_objects  # noqa: the tables only; its main() is not run
            for room, objs in make_objects.OBJECTS.items():
                for o in objs:
                    rows[(room, o["key"])] = o
            for kid, name, _skin, cloth, _factor in make_objects.ROSTER:
                roster[kid] = (name, cloth)
        except Exception as e:  # a broken table must not stop the pictures of the others
            print("make_placeholders: room tables not read (%s); names from paths only" % e, file=sys.stderr)
        _tables = (rows, roster)
    return _tables


_masks = None


def mask_sprites():
    """The pictures the shipped templates use as sprite masks (only their outline counts)."""
    global _masks
    if _masks is None:
        _masks = set()
        prefabs = os.path.join(HERE, "..", "assets", "Resources", "Prefabs")
        for folder, _dirs, files in os.walk(prefabs):
            for name in files:
                if not name.endswith(".prefab"):
                    continue
                try:
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        stack = [json.load(f)]
                except (OSError, ValueError):
                    continue
                while stack:
                    o = stack.pop()
                    if not isinstance(o, dict):
                        continue
                    for c in o.get("components", []):
                        if isinstance(c, dict) and c.get("type") == "SpriteMask":
                            sprite = c.get("fields", {}).get("sprite")
                            if isinstance(sprite, str):
                                _masks.add(sprite)
                    stack.extend(o.get("children", []))
    return _masks


def describe(path, entry):
    """(kind, label, icon) of a picture."""
    kind, label, icon = None, None, None
    if path in FIXED:
        kind, label, icon = FIXED[path]
    parts = path.split("/")
    # Boards drawn on, the drink that fills a cup and panels with buttons over them stay plain:
    # writing would show through what the child draws or pours. A sprite mask is its shape only.
    if kind is None and (re.match(r"^Texture2D/\w+_Surface$", path) or re.match(r"^Atlas/\w+/drink/", path)
                         or path == "Atlas/RoomUI/panel" or path in mask_sprites()):
        kind, label = "plain", ""
    last = parts[-1]
    rows, roster = tables()
    if kind is None and len(parts) == 4 and parts[:2] == ["Atlas", "RoomObjects"]:
        room, key = parts[2], last
        o = rows.get((room, key))
        suffix = ""
        if o is None:  # a second face ("Key_2") or a part ("Key_glow")
            m = re.match(r"^(.*?)_([A-Za-z0-9]+)$", key)
            if m and (room, m.group(1)) in rows:
                o, suffix = rows[(room, m.group(1))], m.group(2)
        if o is not None:
            k = o.get("kind")
            if o.get("key", "").startswith("GameButton"):
                kind, icon = "game", "game"
            elif k in BUTTON_KINDS:
                kind, icon = "button", None
            elif k in FOOD_KINDS:
                kind = "food"
            elif k in CONTAINER_KINDS or o.get("behaviour", "").endswith("Container"):
                kind = "container"
            elif k in WEAR_KINDS:
                kind = "wear"
            elif k in FURNITURE_KINDS or not o.get("drag"):
                kind = "furniture"
            else:
                kind = "thing"
            label = o.get("name", "")
            # The data names carry the room's prefix or a letter suffix; the key says what it is.
            label = re.sub(r"_[a-z]$", "", label)
            label = (label + " " if label else "") + words(o["key"]) + (" " + words(suffix) if suffix else "")
        else:
            kind, label = "thing", words(key)
    elif kind is None and len(parts) == 3 and parts[:2] == ["Atlas", "Character"]:
        m = re.match(r"^(Kid\d+)_(\w+)$", last)
        kind = "character"
        if m:
            kid, part = m.group(1), m.group(2)
            name = roster.get(kid, (kid, None))[0]
            label = (name + " " + kid) if part == "body" else ""
            icon = "face" if part == "head" else None
        else:
            label = words(last)
    elif kind is None and len(parts) == 3 and parts[:2] == ["Atlas", "Map"]:
        if last in ROOM_NAMES:
            kind, label, icon = "spot", ROOM_NAMES[last], "house"
        elif last.startswith("npc_"):
            kind, label, icon = "walker", WALKERS.get(last[4:], words(last[4:])), "animal"
    elif kind is None and len(parts) == 3 and parts[:2] == ["Atlas", "BackRec"]:
        if last in ROOM_NAMES:
            kind, label, icon = "spot", ROOM_NAMES[last], "house"
        elif last in GAME_NAMES:
            kind, label, icon = "game", GAME_NAMES[last], "game"
    elif kind is None and len(parts) == 3 and parts[:2] == ["Atlas", "Logo"]:
        kind, label = "logo", last
    elif kind is None and len(parts) == 3 and parts[0] == "Atlas" and parts[1] in ROOM_NAMES:
        kind, label = "scenery", words(last)
    if kind is None:
        kind, label = "thing", words(last)
    kind = entry.get("kind", kind)
    label = entry.get("label", label)
    return kind, label or "", icon


# --- drawing --------------------------------------------------------------------------------

_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT, size)
    return _fonts[size]


def tokens(text):
    """Breakable pieces: English words whole, each Chinese character on its own."""
    out = []
    for word in text.split():
        buf = ""
        for ch in word:
            if "\u2e80" <= ch <= "\u9fff" or "\uf900" <= ch <= "\ufaff":
                if buf:
                    out.append((buf, True))
                    buf = ""
                out.append((ch, False))
            else:
                buf += ch
        if buf:
            out.append((buf, True))
        if out:
            out[-1] = (out[-1][0], True)  # a space follows the word
    return out


def wrap(text, f, width):
    """Lines of `text` no wider than `width`, broken only between words or Chinese characters;
    None when a single word does not fit."""
    lines = []
    for para in text.split("\n"):
        line = ""
        pieces = tokens(para)
        for i, (piece, space_after) in enumerate(pieces):
            candidate = line + piece
            if line and f.getlength(candidate.rstrip()) > width:
                lines.append(line.rstrip())
                candidate = piece
            if f.getlength(piece) > width:
                return None
            line = candidate + (" " if space_after and i + 1 < len(pieces) else "")
        lines.append(line.rstrip())
    return [l for l in lines if l]


def fit_text(text, box_w, box_h, largest):
    """(font, lines, line height) of the largest size whose wrapped lines fit the box."""
    size = max(6, int(largest))
    while size >= 6:
        f = font(size)
        lines = wrap(text, f, box_w)
        if lines is not None:
            ascent, descent = f.getmetrics()
            lh = ascent + descent
            if lh * len(lines) <= box_h:
                return f, lines, lh
        size = int(size * 0.88) if size > 12 else size - 1
    return None


def lighten(c, amount):
    return tuple(int(v + (255 - v) * amount) for v in c)


def darken(c, amount):
    return tuple(int(v * (1 - amount)) for v in c)


def draw_icon(d, icon, box, colour, fg=(255, 255, 255)):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    s = min(w, h)
    line = max(2, int(s * 0.08))
    dark = darken(colour, 0.45)
    if icon == "play":
        d.polygon([(cx - s * 0.22, cy - s * 0.3), (cx - s * 0.22, cy + s * 0.3), (cx + s * 0.32, cy)], fill=fg)
    elif icon == "close":
        r = s * 0.28
        d.line([(cx - r, cy - r), (cx + r, cy + r)], fill=fg, width=line * 2)
        d.line([(cx - r, cy + r), (cx + r, cy - r)], fill=fg, width=line * 2)
    elif icon == "home":
        d.polygon([(cx, cy - s * 0.34), (cx - s * 0.34, cy), (cx + s * 0.34, cy)], fill=fg)
        d.rectangle([cx - s * 0.24, cy, cx + s * 0.24, cy + s * 0.3], fill=fg)
        d.rectangle([cx - s * 0.07, cy + s * 0.1, cx + s * 0.07, cy + s * 0.3], fill=colour)
    elif icon == "back":
        d.polygon([(cx - s * 0.32, cy), (cx, cy - s * 0.28), (cx, cy + s * 0.28)], fill=fg)
        d.rectangle([cx - s * 0.02, cy - s * 0.1, cx + s * 0.3, cy + s * 0.1], fill=fg)
    elif icon in ("open", "close_drawer"):
        up = icon == "open"
        tip, base = (cy - s * 0.3, cy + s * 0.05) if up else (cy + s * 0.3, cy - s * 0.05)
        d.polygon([(cx - s * 0.3, base), (cx + s * 0.3, base), (cx, tip)], fill=fg)
    elif icon == "game":
        # A game pad: body, cross and two buttons.
        d.rounded_rectangle([cx - s * 0.4, cy - s * 0.22, cx + s * 0.4, cy + s * 0.22], radius=s * 0.2, fill=dark)
        a = s * 0.05
        d.rectangle([cx - s * 0.26, cy - a, cx - s * 0.1, cy + a], fill=fg)
        d.rectangle([cx - s * 0.18 - a, cy - s * 0.08, cx - s * 0.18 + a, cy + s * 0.08], fill=fg)
        for bx, by, col in ((0.14, -0.05, (255, 210, 60)), (0.25, 0.05, (90, 220, 120))):
            r = s * 0.05
            d.ellipse([cx + s * bx - r, cy + s * by - r, cx + s * bx + r, cy + s * by + r], fill=col)
    elif icon == "house":
        d.polygon([(cx, cy - s * 0.36), (cx - s * 0.38, cy - s * 0.02), (cx + s * 0.38, cy - s * 0.02)], fill=dark)
        d.rectangle([cx - s * 0.28, cy - s * 0.02, cx + s * 0.28, cy + s * 0.34], fill=lighten(colour, 0.3), outline=dark,
                    width=line)
        d.rectangle([cx - s * 0.07, cy + s * 0.12, cx + s * 0.07, cy + s * 0.34], fill=dark)
    elif icon == "star":
        pts = []
        for i in range(10):
            r = s * (0.36 if i % 2 == 0 else 0.15)
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.polygon(pts, fill=(255, 215, 60), outline=dark)
    elif icon == "reset":
        r = s * 0.3
        d.arc([cx - r, cy - r, cx + r, cy + r], start=40, end=330, fill=fg, width=line * 2)
        d.polygon([(cx + r * 0.95, cy - r * 0.55), (cx + r * 1.25, cy + r * 0.2), (cx + r * 0.45, cy + r * 0.05)],
                  fill=fg)
    elif icon == "face":
        r = s * 0.07
        for ex in (-0.18, 0.18):
            d.ellipse([cx + s * ex - r, cy - s * 0.08 - r, cx + s * ex + r, cy - s * 0.08 + r], fill=(40, 40, 40))
        d.arc([cx - s * 0.2, cy - s * 0.05, cx + s * 0.2, cy + s * 0.25], start=20, end=160, fill=(150, 50, 50), width=line)
    elif icon == "animal":
        r = s * 0.36
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=lighten(colour, 0.2), outline=dark, width=line)
        for ex in (-0.35, 0.35):
            d.ellipse([cx + s * ex - s * 0.12, cy - r - s * 0.05, cx + s * ex + s * 0.12, cy - r + s * 0.17], fill=dark)
        e = s * 0.05
        for ex in (-0.13, 0.13):
            d.ellipse([cx + s * ex - e, cy - s * 0.08 - e, cx + s * ex + e, cy - s * 0.08 + e], fill=(30, 30, 30))
    elif icon == "bus":
        d.rounded_rectangle([x0 + w * 0.05, y0 + h * 0.12, x1 - w * 0.05, y1 - h * 0.25], radius=s * 0.12,
                            fill=(250, 200, 40), outline=dark, width=line)
        for i in range(4):
            wx = x0 + w * (0.12 + i * 0.2)
            d.rectangle([wx, y0 + h * 0.2, wx + w * 0.14, y0 + h * 0.42], fill=(180, 220, 250))
        for wx in (0.25, 0.75):
            r = h * 0.13
            d.ellipse([x0 + w * wx - r, y1 - h * 0.3 - r, x0 + w * wx + r, y1 - h * 0.3 + r], fill=(40, 40, 40))
    elif icon == "town":
        # Roads across the town, so the map reads as a map.
        road = (225, 215, 190)
        for fy in (0.3, 0.7):
            d.rectangle([x0, y0 + h * fy - h * 0.03, x1, y0 + h * fy + h * 0.03], fill=road)
        for fx in (0.28, 0.72):
            d.rectangle([x0 + w * fx - h * 0.03, y0, x0 + w * fx + h * 0.03, y1], fill=road)


def picture(kind, label, icon, w, h, tint, alpha, scale):
    """An RGBA image of w x h pixels (already multiplied by scale)."""
    frame = KIND_COLOURS.get(kind)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = min(w, h)
    bw = max(1, int(round(s / 22)))
    fill = tint + (alpha,)
    if kind == "plain" or frame is None:
        d.rectangle([0, 0, w - 1, h - 1], fill=fill)
        return img
    edge = darken(frame, 0.1) + (255,)
    if kind == "character":
        if icon == "face":
            d.ellipse([0, 0, w - 1, h - 1], fill=fill, outline=darken(tint, 0.35) + (255,), width=bw)
        else:
            d.rounded_rectangle([0, 0, w - 1, h - 1], radius=s * 0.3, fill=fill, outline=darken(tint, 0.35) + (255,),
                                width=bw)
    elif kind == "food":
        d.ellipse([0, 0, w - 1, h - 1], fill=fill, outline=edge, width=bw * 2)
    elif kind == "container":
        # An open tray: walls and bottom in the frame colour, the inside in the object's tint.
        d.rectangle([0, 0, w - 1, h - 1], fill=lighten(tint, 0.35) + (alpha,))
        t = bw * 2
        d.rectangle([0, 0, t, h - 1], fill=edge)
        d.rectangle([w - 1 - t, 0, w - 1, h - 1], fill=edge)
        d.rectangle([0, h - 1 - t, w - 1, h - 1], fill=edge)
        d.line([(0, 0), (w - 1, 0)], fill=edge, width=max(1, bw // 2))
    elif kind in ("button", "game"):
        body = frame if kind == "game" or tint == (255, 255, 255) else tint
        d.ellipse([0, 0, w - 1, h - 1], fill=body + (255,), outline=darken(body, 0.35) + (255,), width=bw * 2)
    elif kind in ("spot", "card"):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=s * 0.12, fill=lighten(tint, 0.25) + (alpha,), outline=edge,
                            width=bw * (2 if kind == "spot" else 1))
    elif kind == "walker":
        pass  # the animal's face is the whole picture
    elif kind == "scenery":
        d.rectangle([0, 0, w - 1, h - 1], fill=fill)
        d.rectangle([0, 0, w - 1, h - 1], outline=darken(tint, 0.2) + (255,), width=bw)
    elif kind == "title":
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=s * 0.25, fill=(255, 250, 230, 255), outline=edge, width=bw * 3)
    else:  # furniture, things to carry, clothes, logos
        radius = 0 if kind == "furniture" else s * 0.18
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=fill, outline=edge, width=bw * 2)
        if kind == "furniture":
            d.line([(bw * 2, h * 0.72), (w - bw * 2, h * 0.72)], fill=darken(tint, 0.2) + (255,), width=max(1, bw))

    # Icon and writing go on a layer of their own that is laid over the shape: drawing straight
    # into the picture would replace its pixels, plate and glyph edges leaving see-through holes.
    over = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    text_box = [bw * 3, bw * 3, w - bw * 3, h - bw * 3]
    if icon:
        # The icon in the upper part (all of it without writing), the name below.
        share = (0.42 if kind == "walker" else 0.58) if label else 1.0
        body = frame if kind == "game" or tint == (255, 255, 255) else tint
        fg = (40, 40, 55) if kind in ("button", "game") and luma(body) > 0.62 else (255, 255, 255)
        ib = (text_box[0], text_box[1], text_box[2], text_box[1] + (text_box[3] - text_box[1]) * share)
        if kind == "card":  # the card's own label says what it is; the icon stays modest
            cw, ch = (ib[2] - ib[0]) * 0.2, (ib[3] - ib[1]) * 0.2
            ib = (ib[0] + cw, ib[1] + ch, ib[2] - cw, ib[3] - ch)
        draw_icon(d, icon, ib, frame if kind not in ("button", "game") else darken(frame, 0.2), fg)
        if label:
            text_box[1] = text_box[1] + (text_box[3] - text_box[1]) * share
    if label:
        body = frame if kind == "game" or tint == (255, 255, 255) else tint
        draw_label(d, label, text_box, kind, scale, luma(body) if kind in ("button", "game") else None)
    return Image.alpha_composite(img, over)


def luma(c):
    return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255.0


def draw_label(d, label, box, kind, scale, body_luma=None):
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    if bw < 8 or bh < 6:
        return
    largest = min(bh, 64 * scale, bw / 2.2) if kind != "title" else bh * 0.5
    fitted = fit_text(label, bw * 0.94, bh, largest)
    if not fitted:
        return
    f, lines, lh = fitted
    total = lh * len(lines)
    widest = max(f.getlength(l) for l in lines)
    light = kind in ("button", "game")
    top = y0 + (bh - total) / 2
    if not light:
        # A pale plate behind the writing keeps it readable on any tint.
        pad = lh * 0.15
        d.rounded_rectangle([(x0 + x1) / 2 - widest / 2 - pad, top - pad, (x0 + x1) / 2 + widest / 2 + pad,
                             top + total + pad], radius=lh * 0.3, fill=(255, 255, 255, 170))
    colour = (255, 255, 255, 255) if light else (25, 25, 35, 255)
    if light and body_luma is not None and body_luma > 0.62:
        colour = (25, 25, 35, 255)
    for i, l in enumerate(lines):
        lw = f.getlength(l)
        d.text(((x0 + x1) / 2 - lw / 2, top + i * lh), l, font=f, fill=colour)


def wav_write(path, seconds, tone):
    rate = 22050
    frames = max(1, int(rate * seconds))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            # A soft tone with a fade so placeholders are audible but never click.
            env = min(1.0, i / (0.01 * rate), (frames - i) / (0.01 * rate))
            v = int(6000 * env * math.sin(2 * math.pi * tone * i / rate)) if tone > 0 else 0
            data += struct.pack("<h", v)
        w.writeframes(bytes(data))


def stale_placeholder(png):
    """True for a flat box left by an early version of this generator: hardly a colour in it
    and no sidecar of this version beside it (which always gives the pixels per unit). Real
    art has colours."""
    side = png[:-len(".png")] + ".sprite.json"
    if os.path.exists(side):
        try:
            with open(side, encoding="utf-8") as f:
                if "pixelsPerUnit" in json.load(f):
                    return False
        except (OSError, ValueError):
            pass
    try:
        with Image.open(png) as im:
            return im.convert("RGBA").getcolors(4) is not None
    except OSError:
        return False


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("manifest")
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "assets"))
    ap.add_argument("--force", action="store_true")
    args = ap.parse_args(argv)
    if not os.path.exists(FONT):
        sys.exit("make_placeholders: the font %s is missing (fonts-wqy-microhei)" % FONT)
    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    root = os.path.join(args.assets, "Resources")
    written = skipped = 0
    errors = []

    def target(path, ext):
        full = os.path.join(root, *path.split("/")) + ext
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    for entry in manifest.get("sprites", []):
        path = entry.get("path")
        if not safe_path(path):
            errors.append("bad sprite path %r" % (path,))
            continue
        size = entry.get("size", [100, 100])
        try:
            w, h = int(size[0]), int(size[1])
            if not (0 < w <= 8192 and 0 < h <= 8192):
                raise ValueError
            color, alpha = parse_color(entry["color"]) if "color" in entry else (None, 255)
            ppu = float(entry.get("pixelsPerUnit", 100))
            if not ppu > 0:
                raise ValueError
        except (ValueError, TypeError, IndexError, KeyError):
            errors.append("bad size, colour or pixels per unit for %s" % path)
            continue
        kind, label, icon = describe(path, entry)
        # Writing on pieces stretched over many screen pixels is drawn finer; the world size
        # (pixels / pixels per unit) stays.
        scale = 1
        if kind != "plain" and ppu < 100:
            scale = max(1, min(int(100 / ppu), MAX_SIDE // max(w, h), 4))
        elif kind == "spot":
            scale = 3  # also shown large, on the carousels' cards
        out = target(path, ".png")
        if os.path.exists(out) and not args.force and not stale_placeholder(out):
            skipped += 1
            continue
        img = picture(kind, label, icon, w * scale, h * scale, color or name_tint(path.split("/")[-1]), alpha, scale)
        img.save(out, "PNG")
        written += 1
        side = target(path, ".sprite.json")
        settings = {}
        if os.path.exists(side):
            try:
                with open(side, encoding="utf-8") as f:
                    settings = json.load(f)
            except (OSError, ValueError):
                settings = {}
        for k in ("pivot",):
            if k in entry:
                settings[k] = entry[k]
        settings["size"] = [w * scale, h * scale]
        settings["pixelsPerUnit"] = int(ppu * scale) if float(ppu * scale).is_integer() else ppu * scale
        if kind != "plain":
            settings["noMirror"] = True
        else:
            settings.pop("noMirror", None)
        with open(side, "w", encoding="utf-8") as f:
            json.dump(settings, f, ensure_ascii=False)

    for entry in manifest.get("sounds", []):
        path = entry.get("path")
        if not safe_path(path):
            errors.append("bad sound path %r" % (path,))
            continue
        try:
            seconds = float(entry.get("seconds", 0.5))
            tone = float(entry.get("tone", 440))
            if not (0 < seconds <= 600):
                raise ValueError
        except (ValueError, TypeError):
            errors.append("bad length for %s" % path)
            continue
        out = target(path, ".wav")
        if os.path.exists(out) and not args.force:
            skipped += 1
            continue
        wav_write(out, seconds, tone)
        written += 1

    for e in errors:
        print("make_placeholders: " + e, file=sys.stderr)
    print("make_placeholders: %d written, %d kept" % (written, skipped))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
