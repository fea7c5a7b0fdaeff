"""The laboratory's microscope game: the view template "View/LaboratoryMiniGameView" (a dimmed
panel over the room, the lens "BG" with the germs, each an image named "bacteria_<letter><kind>")
and the germ frames "Atlas/Laboratory/Germs/germ<kind>_<frame>", two per kind.

The view shows over the room's canvas (1920 x 1080 reference, matched by height); its panel takes
the taps, so the room under it is not played while the germs are shown."""
import json
import math
import os

from minigames._common import Canvas2D, circle_points

KINDS = [("#66bb6a", 6), ("#ab47bc", 8), ("#ffa726", 5), ("#29b6f6", 7), ("#ec407a", 9)]
# letter, kind, anchored position on the lens
GERMS = [("a", 0, (-230, 180)), ("b", 1, (60, 250)), ("c", 2, (260, 120)), ("d", 3, (-300, -60)),
         ("e", 4, (-60, 20)), ("f", 0, (230, -150)), ("g", 1, (-140, -260)), ("h", 2, (110, -300))]
FRAMES = "Atlas/Laboratory/Germs/germ%d_%d"


def germ_picture(colour, spikes, frame):
    c = Canvas2D(150, 150)
    h = colour.lstrip("#")
    col = (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)
    dark = tuple(max(0, v - 70) for v in col[:3]) + (255,)
    wobble = 0.12 if frame == 0 else -0.12
    body = [(75 + (48 + 8 * math.sin(spikes * t + wobble * 10)) * math.cos(t),
             75 + (44 + 8 * math.sin(spikes * t + wobble * 10)) * math.sin(t))
            for t in [2 * math.pi * i / 72 for i in range(72)]]
    c.polygon(body, dark)
    c.polygon([(75 + (x - 75) * 0.86, 75 + (y - 75) * 0.86) for x, y in body], col)
    for ex in (58, 92):
        c.polygon(circle_points(ex, 66, 11), (255, 255, 255, 255))
        c.polygon(circle_points(ex + (3 if frame == 0 else -3), 68, 5), (30, 30, 30, 255))
    c.rect(62, 92 + (0 if frame == 0 else 4), 26, 5, (30, 30, 30, 255))
    return c


def lens_picture():
    c = Canvas2D(450, 450)
    c.polygon(circle_points(225, 225, 224, n=90), (84, 110, 122, 255))
    c.polygon(circle_points(225, 225, 206, n=90), (232, 245, 233, 255))
    for r, a in ((150, 40), (90, 40)):
        c.polygon(circle_points(225, 225, r, n=60) + [(225 + r, 225)] + circle_points(225, 225, r - 3, n=60)[::-1] +
                  [(225 + r - 3, 225)], (129, 199, 132, a))
    return c


def ui(name, pos, size, components=None, children=None, anchor=(0.5, 0.5)):
    n = {"name": name, "layer": 5, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                            "pivot": [0.5, 0.5], "anchoredPosition": list(pos),
                                            "sizeDelta": list(size)}}
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def view_template():
    germs = [ui("bacteria_%s%d" % (letter, kind), pos, (150, 150),
                [{"type": "Image", "fields": {"sprite": FRAMES % (kind, 0)}}]) for letter, kind, pos in GERMS]
    lens = ui("BG", (0, 0), (900, 900), [{"type": "Image", "fields": {"sprite": "Atlas/Laboratory/Germs/lens"}}],
              germs)
    frames = [FRAMES % (k, f) for k in range(len(KINDS)) for f in (0, 1)]
    return ui("LaboratoryMiniGameView", (0, 0), (1920, 1080), [
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.65]}},
        {"type": "LaboratoryMiniGameView", "fields": {"raycastTarget": True, "bacteriasSprs": frames}}], [lens])


def write(res, sprites, sounds):
    for k, (colour, spikes) in enumerate(KINDS):
        for f in (0, 1):
            germ_picture(colour, spikes, f).save(res, FRAMES % (k, f))
    lens_picture().save(res, "Atlas/Laboratory/Germs/lens")
    path = os.path.join(res, "View", "LaboratoryMiniGameView.prefab")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(view_template(), f, ensure_ascii=False, indent=1)
        f.write("\n")
