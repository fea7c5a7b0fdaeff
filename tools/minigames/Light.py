"""Lights-out: the scene "Light" with a grid of ROWS x COLUMNS lamps (more columns than rows, to
fill a wide screen), each lamp with its two glow children (a halo behind it and rays around it),
and the lit and unlit lamp pictures. The grid's root carries LightingGroup; its children are the
rows and theirs the lamps, in order."""
import math

from minigames._common import Canvas2D, back_button, camera, canvas, circle_points, node, sprite_renderer

SCENE = "Light"
ROWS, COLUMNS = 4, 5
GAP_X, GAP_Y = 2.7, 2.15


def lamp_picture(lit):
    c = Canvas2D(160, 160)
    glass = (255, 235, 59, 255) if lit else (120, 120, 130, 255)
    c.circle(80, 68, 52, glass)
    c.circle(62, 50, 14, (255, 255, 255, 150 if lit else 70))
    c.rect(56, 112, 48, 14, (96, 96, 104, 255))
    c.rect(60, 128, 40, 10, (80, 80, 88, 255))
    c.rect(66, 140, 28, 8, (64, 64, 72, 255))
    return c


def halo_picture():
    c = Canvas2D(200, 200)
    for r, a in ((96, 50), (80, 80), (64, 110)):
        c.circle(100, 100, r, (255, 241, 118, a))
    return c


def rays_picture():
    c = Canvas2D(220, 220)
    for i in range(12):
        t = 2 * math.pi * i / 12
        cx, cy = 110 + 96 * math.cos(t), 110 + 96 * math.sin(t)
        nx, ny = -math.sin(t) * 4, math.cos(t) * 4
        dx, dy = math.cos(t) * 12, math.sin(t) * 12
        c.polygon([(cx - dx + nx, cy - dy + ny), (cx + dx + nx, cy + dy + ny), (cx + dx - nx, cy + dy - ny),
                   (cx - dx - nx, cy - dy - ny)], (255, 193, 7, 255))
    return c


def background_picture():
    c = Canvas2D(240, 120, (38, 50, 78, 255))
    for i in range(0, 240, 24):
        c.rect(i, 0, 1, 120, (48, 62, 94, 255))
    c.polygon(circle_points(200, 20, 10), (255, 255, 210, 255))
    return c


def write(res):
    lamp_picture(True).save(res, "Atlas/Light/lamp_on")
    lamp_picture(False).save(res, "Atlas/Light/lamp_off")
    halo_picture().save(res, "Atlas/Light/halo")
    rays_picture().save(res, "Atlas/Light/rays")
    background_picture().save(res, "Atlas/Light/bg", pixels_per_unit=10)


def lamp(i, j):
    x = (j - (COLUMNS - 1) / 2.0) * GAP_X
    return node("light%d" % j, [round(x, 3), 0, 0], components=[
        sprite_renderer("Atlas/Light/lamp_off", 2),
        {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1.6, 1.6, 0.2]}},
        {"type": "MyButton_Game"}, {"type": "Rindle.Game.Light"}],
        children=[node("glow0", [0, 0.12, 0.1], active=False, components=[sprite_renderer("Atlas/Light/halo", 1)]),
                  node("glow1", [0, 0.12, 0.1], active=False, components=[sprite_renderer("Atlas/Light/rays", 1)])])


def scene(sprites, sounds):
    sprites.append({"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"})
    rows = [node("row%d" % i, [0, round(((ROWS - 1) / 2.0 - i) * GAP_Y, 3), 0],
                 children=[lamp(i, j) for j in range(COLUMNS)]) for i in range(ROWS)]
    grid = node("LightingGroup", [0, -0.4, 0], components=[
        {"type": "LightingGroup", "fields": {"onSpr": "Atlas/Light/lamp_on", "offSpr": "Atlas/Light/lamp_off"}}],
        children=rows)
    return {
        "name": SCENE,
        "objects": [
            camera("#26324e"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            node("BG", [0, 0, 5], components=[sprite_renderer("Atlas/Light/bg", -10)]),
            grid,
            canvas([back_button("Back", [{"target": "LightingGroup", "method": "BackScene"}])]),
        ],
    }
