"""Pizza making: the scene "Cooking" (the pizza with its two sauce layers and nine topping spots,
the sauce bottle and three topping trays), the pizza pictures per sauce and topping, and the
sounds of the group "Game/Cooking".

The trays wait 10 units beyond their places (outside the view) until both sauces are spread;
each tray has three of the nine spots. The sauce layers start at size 0."""
import math

from minigames._common import Canvas2D, back_button, camera, canvas, circle_points, node, sprite_renderer

SCENE = "Cooking"
SOUNDS = [("1涂抹番茄酱芝士酱", 1.2, 330), ("2拖拽正确食材", 0.4, 784), ("3完成后冒星星", 0.6, 1047),
          ("4全部完成", 1.0, 523)]
TOPPINGS = ["pepperoni", "mushroom", "olive"]
# Final tray places; they start 10 units further out.
TRAYS = [(-6.8, 2.2), (-6.8, -2.4), (6.6, -2.6)]
PIZZA_Y = -0.4


def spots():
    out = [(0.0, 0.0)]
    for k in range(8):
        t = 2 * math.pi * k / 8 + math.pi / 8
        out.append((round(1.9 * math.cos(t), 3), round(1.9 * math.sin(t), 3)))
    return out


def disc(size, colour, rim=None, dots=None):
    c = Canvas2D(size, size)
    r = size / 2.0
    if rim:
        c.circle(r, r, r - 1, rim)
        c.circle(r, r, r - size * 0.07, colour)
    else:
        c.polygon([(r + (r - 2) * math.cos(t) * (1 + 0.04 * math.sin(7 * t)),
                    r + (r - 2) * math.sin(t) * (1 + 0.04 * math.sin(7 * t)))
                   for t in [2 * math.pi * i / 60 for i in range(60)]], colour)
    for (dx, dy, dr, dc) in dots or []:
        c.circle(r + dx * r, r + dy * r, dr * r, dc)
    return c


def topping_picture(kind):
    c = Canvas2D(90, 90)
    if kind == "pepperoni":
        c.circle(45, 45, 42, (198, 40, 40, 255))
        for dx, dy in ((-14, -10), (12, -14), (0, 14), (16, 10)):
            c.circle(45 + dx, 45 + dy, 5, (239, 154, 154, 255))
    elif kind == "mushroom":
        c.polygon([(8, 48)] + [(45 + 37 * math.cos(t), 48 - 34 * math.sin(t))
                               for t in [math.pi * i / 20 for i in range(21)]], (215, 204, 200, 255))
        c.rect(34, 46, 22, 36, (239, 235, 233, 255))
    else:
        c.circle(45, 45, 36, (46, 46, 46, 255))
        c.circle(45, 45, 15, (120, 144, 80, 255))
    return c


def tray_picture(kind):
    c = Canvas2D(300, 300)
    c.polygon(circle_points(150, 150, 146), (141, 110, 99, 255))
    c.polygon(circle_points(150, 150, 128), (188, 170, 164, 255))
    item = topping_picture(kind)
    for ox, oy in ((60, 60), (150, 60), (105, 150)):
        for y in range(90):
            for x in range(90):
                p = item.px[y * 90 + x]
                if p[3]:
                    c._blend(ox + x, oy + y, tuple(p))
    return c


def bottle_picture(colour, cap):
    c = Canvas2D(160, 320)
    c.polygon([(30, 300), (130, 300), (130, 120), (100, 80), (100, 40), (60, 40), (60, 80), (30, 120)], colour)
    c.rect(58, 8, 44, 36, cap)
    c.rect(50, 160, 60, 80, (255, 255, 255, 230))
    return c


def shadow_picture():
    c = Canvas2D(200, 60)
    c.polygon(circle_points(100, 30, 96, ry=26), (0, 0, 0, 70))
    return c


def spot_picture():
    c = Canvas2D(80, 80)
    c.polygon(circle_points(40, 40, 38) + [(78, 40)] + circle_points(40, 40, 30)[::-1] + [(70, 40)],
              (255, 255, 255, 200))
    return c


def background_picture():
    c = Canvas2D(240, 120, (255, 236, 179, 255))
    for i in range(0, 240, 20):
        for j in range(0, 120, 20):
            if (i // 20 + j // 20) % 2 == 0:
                c.rect(i, j, 20, 20, (255, 224, 130, 255))
    return c


def write(res):
    disc(640, (255, 204, 128, 255), rim=(214, 145, 72, 255)).save(res, "Atlas/Cooking/pizza")
    disc(560, (211, 47, 47, 255)).save(res, "Atlas/Cooking/sauce_tomato")
    disc(540, (255, 235, 130, 255), dots=[(-0.4, -0.2, 0.08, (255, 245, 180, 255)),
                                          (0.3, 0.35, 0.1, (255, 245, 180, 255)),
                                          (0.2, -0.5, 0.07, (255, 245, 180, 255))]).save(res, "Atlas/Cooking/sauce_cheese")
    for kind in TOPPINGS:
        topping_picture(kind).save(res, "Atlas/Cooking/" + kind)
        tray_picture(kind).save(res, "Atlas/Cooking/tray_" + kind)
    bottle_picture((229, 57, 53, 255), (255, 255, 255, 255)).save(res, "Atlas/Cooking/bottle_tomato")
    bottle_picture((253, 216, 53, 255), (230, 81, 0, 255)).save(res, "Atlas/Cooking/bottle_cheese")
    shadow_picture().save(res, "Atlas/Cooking/shadow")
    spot_picture().save(res, "Atlas/Cooking/spot")
    background_picture().save(res, "Atlas/Cooking/bg", pixels_per_unit=10)


def sound_table():
    return [(n, "Audio/Game/Cooking/" + n) for n, _, _ in SOUNDS]


def scene(sprites, sounds):
    sprites.append({"path": "Atlas/RoomUI/back", "size": [150, 150], "color": "#ff9a3c"})
    sounds += [{"path": "Audio/Game/Cooking/" + n, "seconds": s, "tone": t} for n, s, t in SOUNDS]
    # A placed topping is given sorting order 0 by the game: the pizza, its sauces and the spot
    # marks lie below it.
    spot_nodes = [node("pos%d" % k, [x, y, -0.1], components=[sprite_renderer("Atlas/Cooking/spot", -1)])
                  for k, (x, y) in enumerate(spots())]
    pizza = node("pizza", [0, PIZZA_Y, 0], components=[sprite_renderer("Atlas/Cooking/pizza", -4)], children=[
        node("jam1", [0, 0, 0], scale=[0, 0, 0], components=[sprite_renderer("Atlas/Cooking/sauce_tomato", -3)]),
        node("jam2", [0, 0, 0], scale=[0, 0, 0], components=[sprite_renderer("Atlas/Cooking/sauce_cheese", -2)]),
        node("poss", [0, 0, 0], active=False, children=spot_nodes),
    ])
    bottle = node("Jam", [6.4, 1.4, 0], components=[
        sprite_renderer("Atlas/Cooking/bottle_tomato", 10),
        {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1.6, 3.2, 0.2]}},
        {"type": "MyButton_Game"},
        {"type": "Jam", "fields": {"sprites": ["Atlas/Cooking/bottle_tomato", "Atlas/Cooking/bottle_cheese"]}}],
        children=[node("shadow", [0, -1.55, 0.1], components=[sprite_renderer("Atlas/Cooking/shadow", 9)])])
    trays = []
    for i, (kind, (x, y)) in enumerate(zip(TOPPINGS, TRAYS)):
        start = x - 10 if x < 0 else x + 10
        trays.append(node("Ingredient%d" % i, [start, y, 0], components=[
            sprite_renderer("Atlas/Cooking/tray_" + kind, 1),
            {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [3.0, 3.0, 0.2]}},
            {"type": "MyButton_Game"},
            {"type": "Ingredient", "fields": {"itemSpr": "Atlas/Cooking/" + kind,
                                              "poss": ["Kitchen/pizza/poss/pos%d" % k for k in range(i, 9, 3)]}}]))
    kitchen = node("Kitchen", [0, 0, 0], children=[pizza, bottle] + trays)
    return {
        "name": SCENE,
        "objects": [
            camera("#ffecb3"),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            node("BG", [0, 0, 5], components=[sprite_renderer("Atlas/Cooking/bg", -10)]),
            kitchen,
            canvas([back_button("Back", [{"target": "Kitchen/Jam", "method": "BackScene"}])]),
        ],
    }
