"""MusicRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from content.props import box_keys  # noqa: F401
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Piano", "音乐室钢琴", "Default", "MusicINSTComponent", (3.2, 2.2), (-3.0, 1.6), order=10,
      colour="#333333", mg=["钢琴"], efn="音乐室钢琴特效", uid=1),
    O("PianoChair", "音乐室钢琴椅", "Chair", "ChairContainer", (3.2, 0.8), (-3.0, -0.2),
      order=12, range=(0, 0.2, 3.2, 0.6), keys={"order": 3, "cc1": 0, "fr": False},
      colour="#6b4a2b", uid=2),
    O("Drum", "音乐室鼓", "Default", "CommonComponent", (0.9, 0.8), (3.0, -0.8), drag=True,
      order=30, colour="#c0504d", uid=3),
    O("Stand", "音乐室乐器架", "PointContatiner", "PointContainer", (2.4, 1.8), (6.5, 1.2),
      order=11, range=(0, 0.3, 2.4, 1.6), colour="#8a6a4a",
      keys={"mode": 0, "lc": 2, "order": 3, "cc1": 0},
      children=[{"name": "points", "children": [
          {"name": "音乐室沙锤", "transform": {"position": [-0.6, 0.9, 0]}},
          {"name": "音乐室铃鼓", "transform": {"position": [0.6, 0.9, 0]}}]},
          {"name": "point", "transform": {"position": [0, 0.9, 0]}}], uid=4),
    O("Maraca", "音乐室沙锤", "Default", "MusicINSTComponent", (0.35, 0.8), (-0.6, 0.9), drag=True,
      mg=["沙锤"],
      parent="Stand", order=31, colour="#e8b84a", uid=5),
    O("Tambourine", "音乐室铃鼓", "Default", "MusicINSTComponent", (0.7, 0.7), (0.6, 0.9), mg=["铃鼓"],
      drag=True, parent="Stand", order=31, colour="#d8a070", uid=6),
    O("MusicStand", "音乐室谱架", "FixedPosition", "FixedPositionComponent", (0.8, 1.8),
      (0.5, 1.4), drag=True, order=13, colour="#555555", uid=7),
    O("Trash", "音乐室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (9.0, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=8),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=9),
    O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-11.0, 0.6), drag=True,
      order=25, colour="#c9a45c", uid=10),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("Sewing", "音乐室缝纫机", "UniversalContainer", "UniversalContainer", (1.6, 1.2),
      (11.5, -0.2), order=11, range=(0, 0.1, 1.6, 1.4), colour="#6a9a8a",
      keys={"order": 4, "cc1": 0, "allowTypes": [K["Default"]], "inEffects": [10],
            "outEffects": [], "conditions": [5, 15], "dir": 0, "tune": False}),
    O("Yarn", "毛线球", "Default", "CommonComponent", (0.45, 0.45), (10.2, -1.4), drag=True,
      order=30, colour="#e05a8a"),
    O("Spool", "线卷", "Default", "CommonComponent", (0.3, 0.4), (12.8, -1.4), drag=True,
      order=30, colour="#5a8ae0"),
    O("DrumKit", "音乐室架子鼓", "UniversalContainer", "UniversalContainer", (2.4, 1.8),
      (-9.0, 0.6), order=11, range=(0, 0.2, 2.4, 1.8), colour="#b03a3a",
      keys={"order": 3, "cc1": 0, "allowTypes": [K["Human"]], "inEffects": [3, 9],
            "outEffects": [1], "conditions": [5, 15, 13], "dir": 1, "tune": True}),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory
    O("Cat", "猫", "Animals", "CommonAnimals", (1.0, 0.8), (-7.0, 0.3), drag=True, order=30,
      colour="#ff9a3c", animal={"mouth": (0.4, 0.15), "parts": [
          ("body", (0, 0), (0.8, 0.45), "#f0a050"), ("head", (0.38, 0.2), (0.4, 0.38), "#f5b060"),
          ("tail", (-0.45, 0.15), (0.12, 0.45), "#d98030")]}),
    O("Dog", "狗", "Animals", "CommonAnimals", (1.2, 0.9), (-4.5, 0.1), drag=True, order=30,
      colour="#b08060", animal={"mouth": (0.5, 0.15), "parts": [
          ("body", (0, 0), (0.95, 0.5), "#a07050"), ("head", (0.48, 0.25), (0.45, 0.42), "#b88a64"),
          ("tail", (-0.55, 0.2), (0.12, 0.4), "#8a5a3a")]}),
    O("CatFood", "猫粮", "Food", "CommonFood", (0.5, 0.3), (-8.6, -1.4), drag=True, order=31,
      colour="#c8a050", food=2, foodId=4),
    O("Bone", "骨头", "Food", "CommonFood", (0.6, 0.25), (-2.6, -1.5), drag=True, order=31,
      colour="#f4f0e0", food=2, foodId=5),

    # -- the room set-up's props
    O("Speaker", "音乐室音箱", "Default", "CommonComponent", (1.0, 1.6), (-7.5, 0.9), order=11,
      colour="#404040", pc=[{"name": "waves", "pos": (0.9, 0.4, -0.01), "size": (0.8, 0.8),
                             "colour": "#a0e0ff", "active": False}]),
    O("Statue", "音乐室雕像", "Default", "CommonComponent", (1.2, 2.0), (11.5, 1.1), order=11,
      sprites=5, colour="#c8b090", pc=[{"name": "carving", "pos": (0, 0.2, -0.01), "size": (1.0, 1.4),
                                        "colour": "#a08060", "order": 12}]),
    O("Drape", "音乐室布幕", "Default", "CommonComponent", (3.0, 2.0), (0.0, 6.6), order=6,
      sprites=3, colour="#b2223b"),
    O("Box", "音乐室箱子", "CommonContainer", "CommonContainer", (1.2, 0.8), (-10.0, -0.5), order=12,
      range=(0, 0.2, 1.2, 1.2), colour="#a07040", keys=box_keys(SMALL_THINGS, limit=3, dis=1.5),
      pc=[{"name": "open", "pos": (0, 0.55, -0.01), "size": (1.2, 0.3), "colour": "#c09060"}]),
    O("Toy", "音乐室玩具", "Default", "CommonComponent", (0.5, 0.5), (0, 0.3), drag=True,
      parent="Box", order=31, colour="#f08080"),
    O("Portrait", "音乐室画像", "Default", "CommonComponent", (1.0, 1.2), (-5.5, 5.8), order=6,
      sprites=3, colour="#e0c080"),
    # The cymbals' own pictures are clear and as wide as the plate, so that the plate a child
    # aims at takes the touch (an object is touched inside its own picture); the stand is drawn
    # by a child.
    O("Cymbal1", "音乐室架子鼓吊镲1", "Default", "CommonComponent", (0.9, 1.4), (1.9, 0.9), order=11,
      colour="#808080", tint=[1, 1, 1, 0],
      pc=[{"name": "plate", "pos": (0, 0.6, -0.01), "size": (0.9, 0.12), "colour": "#e8c040", "pivot": None},
          {"name": "stand", "pos": (0, 0, -0.005), "size": (0.15, 1.2), "colour": "#808080"}]),
    O("Cymbal2", "音乐室架子鼓吊镲2", "Default", "CommonComponent", (0.9, 1.6), (3.0, 1.0), order=11,
      colour="#808080", tint=[1, 1, 1, 0],
      pc=[{"name": "plate", "pos": (0, 0.7, -0.01), "size": (0.9, 0.12), "colour": "#e8c040"},
          {"name": "stand", "pos": (0, 0, -0.005), "size": (0.15, 1.4), "colour": "#808080"}]),
    O("Cymbal3", "音乐室架子鼓吊镲3", "Default", "CommonComponent", (0.9, 1.4), (4.1, 0.9), order=11,
      colour="#808080", tint=[1, 1, 1, 0],
      pc=[{"name": "plate", "pos": (0, 0.6, -0.01), "size": (0.9, 0.12), "colour": "#e8c040"},
          {"name": "stand", "pos": (0, 0, -0.005), "size": (0.15, 1.2), "colour": "#808080"}]),
    O("DiscoBall", "音乐室灯球", "Default", "CommonComponent", (0.9, 0.9), (3.0, 7.8), order=8,
      nosr=True, arm={
          "slots": [("ball", (0.9, 0.9), ["#c0c0ff", "#ffe0ff"], 2)],
          "default": "",
          "animations": [
              ("hd", 2.0, 0, {"ball": [{"time": 0, "rotation": 0, "displayIndex": 0},
                                       {"time": 1.0, "rotation": 180, "displayIndex": 1},
                                       {"time": 2.0, "rotation": 360, "displayIndex": 0}]}),
              ("1", 2.0, 1, {"ball": [{"time": 0, "rotation": 0, "displayIndex": 0},
                                      {"time": 2.0, "rotation": 0, "displayIndex": 0}]})]}),
    O("Bell", "音乐室警铃", "Default", "CommonComponent", (0.6, 0.6), (-3.0, 7.4), order=8,
      sprites=2, colour="#e04040"),
    O("Kitten1", "音乐室小猫1", "Default", "CommonComponent", (0.8, 0.6), (-12.5, -0.9), order=20,
      colour="#f0a040"),
    O("Kitten2", "音乐室小猫2", "Default", "CommonComponent", (0.8, 0.6), (12.8, -1.0), order=20,
      colour="#a0a0a0"),
    O("Score", "音乐室图纸", "Default", "CommonComponent", (0.9, 0.7), (0.5, 2.9), order=14,
      sprites=3, colour="#f8f8f0"),

    # -- drawing

    # -- mini-games

]
