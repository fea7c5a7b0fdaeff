"""Laboratory: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Soil", "实验室花盆", "Soil", "SoilContainer", (1.0, 0.9), (-2.0, 1.2), parent="Desk",
      order=31, range=(0, 0.2, 1.0, 1.3), keys={"order": 5, "cc1": 0}, plants=True,
      colour="#8b5a2b", uid=1),
    O("Seed", "随机种子", "Seed", "CommonComponent", (0.4, 0.5), (1.0, -1.0), drag=True,
      order=30, colour="#c8a050", hand=((0, 0.1), 0), uid=2),
    O("Pot", "实验室水壶", "Pot", "CommonComponent", (0.9, 0.7), (3.0, -0.8), drag=True,
      order=30, colour="#5aa0c8", uid=3),
    O("Desk", "实验室桌子", "Desk", "DeskContainer", (5.0, 1.5), (-3.0, 0.9), order=10,
      range=shelf_range(5.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
      colour="#d0d8dc", uid=4),
    O("Beaker", "实验室烧杯", "Default", "CommonComponent", (0.5, 0.6), (0.2, 1.05),
      drag=True, parent="Desk", order=31, colour="#b0e0f0", uid=5),
    O("TubeRack", "实验室试管架", "PointContatiner", "PointContainer", (1.6, 0.8), (6.0, 0.6),
      order=11, range=(0, 0.2, 1.6, 1.2), colour="#8a6a4a",
      keys={"mode": 0, "lc": 2, "order": 3, "cc1": 0},
      children=[{"name": "points", "children": [
          {"name": "实验室试管红", "transform": {"position": [-0.4, 0.5, 0]}},
          {"name": "实验室试管蓝", "transform": {"position": [0.4, 0.5, 0]}}]},
          {"name": "point", "transform": {"position": [0, 0.5, 0]}}], uid=6),
    O("TubeRed", "实验室试管红", "Default", "CommonComponent", (0.2, 0.8), (-0.4, 0.5),
      drag=True, parent="TubeRack", order=31, colour="#e04040", uid=7),
    O("TubeBlue", "实验室试管蓝", "Default", "CommonComponent", (0.2, 0.8), (0.4, 0.5),
      drag=True, parent="TubeRack", order=31, colour="#4060e0", uid=8),
    O("Switch", "实验室小灯光1", "Default", "LightComponent", (0.5, 0.7), (-9.0, 4.0), order=8,
      keys={"lightState": True, "lightnum": 0.3}, colour="#eeeeee",
      fields={"isDragonBones": False}, uid=9),
    O("Trash", "实验室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=10),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=11),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("Tap", "实验室水龙头", "Default", "DrinksMachineComponent", (0.8, 0.5), (4.4, 3.4),
      order=9, range=(0, -1.35, 1.2, 3.2), keys={"order": 6, "cc1": 0}, colour="#b0b8c0",
      drinks={"stream": (0.12, 1.6, -0.25), "catch": -1.5, "pool": -2.6, "sound": "dcsn",
              "water": (0.55, 0.8, 1.0, 0.9)}),
    O("Flask", "实验室锥形瓶", "Cup", "CupComponent", (0.45, 0.6), (5.4, -1.0), drag=True,
      order=30, cup=3, colour="#d8f0f8"),
    O("Soil2", "实验室花盆", "Soil", "SoilContainer", (1.0, 0.9), (-0.9, 1.2), parent="Desk",
      order=31, range=(0, 0.2, 1.0, 1.3), keys={"order": 5, "cc1": 0}, plants=True,
      colour="#8b5a2b"),
    O("SunflowerSeed", "向日葵种子", "Seed", "CommonComponent", (0.4, 0.5), (-0.2, -1.2),
      drag=True, order=30, colour="#e8c040"),
    O("RoseSeed", "玫瑰种子", "Seed", "CommonComponent", (0.4, 0.5), (0.4, -1.3), drag=True,
      order=30, colour="#d04050"),
    O("Beam", "实验室光柱", "UniversalContainer", "UniversalContainer", (2.0, 4.6), (-7.0, 2.6),
      order=8, range=(0, 0, 2.0, 4.6), beam={"hover": -0.6}, colour="#9aa8b0",
      keys={"order": 4, "cc1": 0, "allowTypes": [K["Human"], K["Default"], K["Food"], K["Seed"]],
            "inEffects": [7], "outEffects": [], "conditions": [14], "dir": 0, "tune": False,
            "dis": 4.6}),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory

    # -- the room set-up's props

    # -- drawing
    O("Blackboard", "实验室黑板", "Default", "BlackboardComponent", (3.4, 2.4), (-1.2, 4.8), order=9,
      colour="#8a6a4a", board=(3.2, 2.2, "#2f5d3a")),

    # -- mini-games

]
