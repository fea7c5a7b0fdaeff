"""Laboratory: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from content.props import box_keys, pour_child  # noqa: F401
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
    O("Drawer", "教室抽屉1", "CommonContainer", "CommonContainer", (1.4, 0.5), (-11.2, 0.2), order=12,
      sprites=2, colour="#9b6b43", keys=box_keys(SMALL_THINGS, limit=2, dis=1.2),
      pc=[{"name": "range", "pos": (0, 0.1, 0), "components": [
              {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.2, 0.8]}}]},
          {"name": "mask", "pos": (0, 0.1, 0), "mask": (1.3, 0.5, 30, 40)}]),
    O("Magnifier", "实验室放大镜", "Default", "CommonComponent", (0.5, 0.3), (0, 0.15), drag=True,
      parent="Drawer", order=31, colour="#80c0e0"),
    O("Screen", "实验室屏幕", "Default", "CommonComponent", (1.6, 1.2), (-7.0, 5.6), order=6,
      sprites=4, colour="#203040"),
    O("Plant", "办公室盆栽", "Default", "CommonComponent", (0.9, 1.4), (11.8, 0.4), order=12,
      nosr=True, arm={
          "slots": [("pot", (0.6, 0.5), "#a0603a", 1), ("Penzai_9", (0.9, 0.9), ["#50a050", "#80d060"], 2)],
          "poses": {"pot": {"y": -0.45}, "Penzai_9": {"y": 0.25}},
          "default": "hd",
          "animations": [
              ("dj", 0.8, 1, {"Penzai_9": [{"time": 0, "rotation": 0}, {"time": 0.2, "rotation": 12},
                                           {"time": 0.4, "rotation": -12}, {"time": 0.6, "rotation": 8},
                                           {"time": 0.8, "rotation": 0}]}),
              ("hd", 2.0, 0, {"Penzai_9": [{"time": 0, "scaleY": 1}, {"time": 1.0, "scaleY": 1.05},
                                           {"time": 2.0, "scaleY": 1}]})]}),
    O("LightScreen", "实验室光幕", "Default", "CommonComponent", (2.0, 1.6), (4.0, 5.6), order=6,
      colour="#e8f4ff", pc=[{"name": "mask", "pos": (0, 0, -0.01), "size": (1.8, 1.5),
                             "colour": "#60a0e0", "order": 7}]),
    O("Chalk0", "实验室粉笔0", "Default", "CommonComponent", (0.3, 0.1), (-2.6, 3.3), drag=True,
      order=30, colour="#fc6959"),
    O("Chalk1", "实验室粉笔1", "Default", "CommonComponent", (0.3, 0.1), (-2.1, 3.3), drag=True,
      order=30, colour="#ffffff"),
    O("Chalk2", "实验室粉笔2", "Default", "CommonComponent", (0.3, 0.1), (-1.6, 3.3), drag=True,
      order=30, colour="#f9ca03"),
    O("Chalk3", "实验室粉笔3", "Default", "CommonComponent", (0.3, 0.1), (-1.1, 3.3), drag=True,
      order=30, colour="#a97cd8"),
    O("Chalk4", "实验室粉笔4", "Default", "CommonComponent", (0.3, 0.1), (-0.6, 3.3), drag=True,
      order=30, colour="#808080"),
    O("Eraser", "黑板擦", "Default", "CommonComponent", (0.5, 0.25), (0.1, 3.35), drag=True,
      order=30, colour="#09663c"),
    O("GermButton", "实验室细菌游戏按钮", "Button", "ButtonComponent", (1.0, 1.0), (10.5, 6.2), order=20,
      colour="#60d060", pc=[{"name": "tips", "pos": (0, 0.75, -0.01), "size": (0.7, 0.35),
                             "colour": "#ffffff", "order": 21}]),
    O("DeviceButton", "实验室装置按钮", "Button", "ButtonComponent", (0.6, 0.6), (7.5, 3.0), order=20,
      sprites=2, colour="#e0e040"),
    O("Cradle", "牛顿撞球", "Default", "CommonComponent", (1.2, 1.0), (1.6, 1.25), parent="Desk",
      order=31, nosr=True, arm={
          "slots": [("frame", (1.2, 1.0), "#808080", 1), ("left", (0.2, 0.2), "#d0d0d0", 1),
                    ("middle", (0.6, 0.2), "#d0d0d0", 1), ("right", (0.2, 0.2), "#d0d0d0", 1)],
          "poses": {"left": {"x": -0.4, "y": -0.2}, "middle": {"y": -0.2}, "right": {"x": 0.4, "y": -0.2}},
          "default": "moren",
          "animations": [
              ("dj", 1.0, 0, {"left": [{"time": 0, "x": -0.6, "y": -0.1}, {"time": 0.5, "x": -0.4, "y": -0.2},
                                       {"time": 1.0, "x": -0.4, "y": -0.2}],
                              "right": [{"time": 0, "x": 0.4, "y": -0.2}, {"time": 0.5, "x": 0.4, "y": -0.2},
                                        {"time": 0.75, "x": 0.6, "y": -0.1}, {"time": 1.0, "x": 0.4, "y": -0.2}]}),
              ("moren", 1.0, 0, {"left": [{"time": 0, "x": -0.4, "y": -0.2}],
                                 "right": [{"time": 0, "x": 0.4, "y": -0.2}]})]}),
    O("Flask", "实验室烧瓶", "Default", "CommonComponent", (0.5, 0.6), (-1.6, 1.1), drag=True,
      parent="Desk", order=31, colour="#c0e8f0"),
    O("Lamp", "实验室酒精灯", "Default", "LightComponent", (0.4, 0.5), (-2.3, 1.05), parent="Desk",
      order=31, colour="#e0e0e0"),
    O("LampStand", "实验室酒精灯架", "PointContatiner", "PointContainer", (0.7, 0.7), (-0.8, 1.1),
      parent="Desk", order=30, range=(0, 0.3, 0.8, 1.0), colour="#606060",
      keys={"mode": 0, "lc": 1, "order": 6, "cc1": 0},
      children=[{"name": "points", "children": [
          {"name": "实验室烧瓶", "transform": {"position": [0, 0.55, 0]}}]}]),
    O("Showcase", "实验室橱窗", "Default", "CommonComponent", (9.0, 2.6), (-4.0, 5.4), order=4,
      colour="#d8e8e8"),
    O("ShowcaseDoor1", "实验室橱窗门1", "Default", "CommonComponent", (4.4, 2.4), (-2.27, 0),
      parent="Showcase", order=7, colour="#a8d0e0"),
    O("ShowcaseDoor2", "实验室橱窗门2", "Default", "CommonComponent", (4.4, 2.4), (2.27, 0),
      parent="Showcase", order=7, colour="#a0c8d8"),
    O("Loudspeaker", "实验室广播喇叭", "Default", "CommonComponent", (0.8, 0.6), (1.5, 7.6), order=8,
      colour="#505050"),
    O("Sprinkler", "消防洒水器", "Default", "CommonComponent", (0.5, 0.3), (-1.0, 8.2), order=8,
      colour="#c0c0c0"),
    O("TubeYellow", "实验室试管黄", "Default", "CommonComponent", (0.2, 0.8), (0.6, 1.2), drag=True,
      parent="Desk", order=31, colour="#ffdd00", pc=[pour_child("#ffdd00")]),
    O("TubePink", "实验室试管粉", "Default", "CommonComponent", (0.2, 0.8), (0.9, 1.2), drag=True,
      parent="Desk", order=31, colour="#f4517f", pc=[pour_child("#f4517f")]),
    O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-12.9, 0.6), drag=True, order=25,
      colour="#c9a45c"),
    O("Meteorite", "实验室陨石", "Default", "CommonComponent", (0.8, 0.6), (12.8, -0.9), order=20,
      colour="#6a5a50"),

    # -- drawing

    # -- mini-games

]
