"""ArtClassRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from content.props import box_keys  # noqa: F401
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("DrawBoard", "美术室画架", "DrawBoard", "CommonComponent", (2.0, 2.8), (-2.5, 1.9),
      order=10, colour="#b5835a", uid=1),
    O("PaintBucke", "美术室颜料桶", "PaintBucke", "PaintBucketContainer", (0.7, 0.7), (1.0, -0.9),
      drag=True, order=30, range=(0, 0, 0.7, 0.7), keys={"order": 4, "cc1": 0, "colorIndex": 1},
      paint=True, colour="#4f7fd8", uid=2),
    O("Pen", "美术室画笔", "Pen", "CommonComponent", (0.2, 0.9), (0.8, 1.0), drag=True,
      parent="Desk", order=31, colour="#d84f9b", uid=3),
    O("Desk", "美术室桌子", "Desk", "DeskContainer", (3.0, 1.5), (3.5, 0.9), order=10,
      range=shelf_range(3.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
      colour="#caa070", uid=4),
    O("Bookshelf", "美术室书架", "CommonContainer", "CommonContainer", (2.2, 2.6), (-7.5, 1.5),
      order=11, range=shelf_range(2.2, 2.6), colour="#9b6b43",
      keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
            "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
            "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
            "cc1": 0}, uid=5),
    O("Album", "美术室画册", "Book", "BookComonent", (0.7, 0.9), (0, -0.05), drag=True, sprites=3,
      parent="Bookshelf", order=31, colour="#e0c040", uid=6),
    O("Globe", "美术室地球仪", "Default", "CommonComponent", (0.8, 1.0), (7.0, -0.6), drag=True,
      order=30, colour="#4fa0d8", uid=7),
    O("Trash", "美术室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=8),
    O("Switch", "美术室灯开关", "Default", "LightComponent", (0.5, 0.7), (-9.0, 4.0), order=8,
      keys={"lightState": True, "lightnum": 0.3}, colour="#eeeeee",
      fields={"isDragonBones": False}, uid=9),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=10),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("BlackBucket", "颜料桶_黑", "PaintBucke", "PaintBucketContainer", (0.7, 0.7), (-0.2, -1.2),
      drag=True, order=30, range=(0, 0, 0.7, 0.7), keys={"order": 4, "cc1": 0, "colorIndex": 4},
      paint=True, colour="#2b2b2b"),
    O("RainbowBucket", "美术室彩虹颜料桶", "PaintBucke", "PaintBucketContainer", (0.7, 0.7),
      (2.3, -1.1), drag=True, order=30, range=(0, 0, 0.7, 0.7),
      keys={"order": 4, "cc1": 0, "colorIndex": 9}, paint=True, colour="#b070d0"),
    O("Brush", "美术室涂色刷子", "Default", "ChangeShapeComponent", (0.25, 0.9), (1.6, -1.5),
      drag=True, order=31, sprites=5, off=True, brush=True, colour="#e04040"),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory
    O("Cape", "披风", "Accessory", "AccessoryComponent", (1.0, 1.2), (-4.8, -0.8), drag=True,
      order=30, colour="#c03050", acc=(-2, 1)),
    O("FaceMask", "面具", "Accessory", "AccessoryComponent", (0.7, 0.6), (5.8, -1.2), drag=True,
      order=30, colour="#f0e060", acc=(100, 1)),
    O("Frame", "美术室画框", "Mask", "MaskComponent", (1.6, 1.2), (0.5, 5.8), order=8,
      colour="#8a6a4a", mask=(2, (1.2, 0.8))),

    # -- the room set-up's props
    O("Sprinkler", "消防洒水器", "Default", "CommonComponent", (0.5, 0.3), (0.5, 8.2), order=8,
      colour="#c0c0c0"),
    O("SprayCan0", "喷漆罐0", "Default", "CommonComponent", (0.3, 0.6), (-1.1, 1.05), drag=True,
      parent="Desk", order=31, colour="#ff1d1d"),
    O("SprayCan2", "喷漆罐2", "Default", "CommonComponent", (0.3, 0.6), (-0.7, 1.05), drag=True,
      parent="Desk", order=31, colour="#ff9136"),
    O("SprayCan5", "喷漆罐5", "Default", "CommonComponent", (0.3, 0.6), (-0.3, 1.05), drag=True,
      parent="Desk", order=31, colour="#f2f0f1"),
    O("Drawer", "美术室抽屉1", "CommonContainer", "CommonContainer", (1.6, 0.6), (-10.2, 0.2),
      order=12, range=(0, 0.2, 1.6, 1.0), colour="#9b6b43",
      keys=box_keys(SMALL_THINGS, limit=3, dis=1.5),
      pc=[{"name": "drawer", "pos": (0, 0.25, -0.01), "size": (1.5, 0.4), "colour": "#b88858"}]),
    O("Crayons", "美术室蜡笔", "Default", "CommonComponent", (0.6, 0.3), (0, 0.4), drag=True,
      parent="Drawer", order=31, colour="#e0a0e0"),
    O("Radio", "美术室收音机", "Default", "CommonComponent", (0.9, 0.6), (-7.5, 3.2), order=12,
      colour="#606080"),
    O("ShelfBook", "美术室书", "Book", "BookComonent", (0.5, 0.8), (0.6, -0.05), drag=True,
      parent="Bookshelf", order=31, sprites=2, colour="#40a080"),
    O("Curtain", "美术室窗帘", "Button", "ButtonComponent", (3.2, 3.4), (12.0, 5.6), order=6,
      colour="#cbe8f7", pc=[{"name": "mask", "pos": (3.36, 0, -0.01), "size": (3.0, 3.4),
                             "colour": "#a070c0", "order": 7}]),
    O("StarLantern", "美术室灯笼", "Default", "CommonComponent", (0.8, 1.1), (5.5, 7.2), order=8,
      colour="#f0c040", pc=[
          {"name": "glow", "pos": (0, 0, -0.01), "size": (1.2, 1.2), "colour": "#fff6b0",
           "order": 7, "components": [{"type": "DOTweenAnimation", "fields": {
               "animationType": "Scale", "endValueFloat": 1.3, "optionalBool0": True,
               "duration": 0.6, "loops": -1, "loopType": "Yoyo", "autoPlay": False}}]},
          {"name": "stars", "pos": (0, -0.2, -0.02), "components": [
              {"type": "ParticleSystem", "main": {
                  "duration": 1.0, "loop": True, "startLifetime": [0.6, 1.0],
                  "startSpeed": [0.3, 0.8], "startSize": [0.08, 0.18], "startColor": "#FFF080FF",
                  "playOnAwake": False, "simulationSpace": "World", "maxParticles": 60},
               "emission": {"rateOverTime": 12}, "shape": {"shapeType": "Circle", "radius": 0.5}},
              {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 9}}]}]),
    O("Alarm", "美术室警报器", "Default", "CommonComponent", (0.6, 0.6), (-3.0, 7.2), order=8,
      sprites=2, colour="#e04040"),
    O("Stain1", "污渍", "Default", "CommonComponent", (1.0, 0.5), (-4.5, -1.3), order=2,
      colour="#806040", tint=[1, 1, 1, 0]),
    O("Stain2", "污渍", "Default", "CommonComponent", (1.0, 0.5), (5.5, -1.4), order=2,
      colour="#806040", tint=[1, 1, 1, 0]),
    O("Stain3", "污渍", "Default", "CommonComponent", (1.0, 0.5), (9.5, -1.1), order=2,
      colour="#806040", tint=[1, 1, 1, 0]),
    O("Broom", "美术室扫帚", "Broom", "CommonComponent", (0.5, 1.8), (-12.9, 0.6), drag=True,
      order=25, colour="#c9a45c"),
    O("Mop", "美术室拖把", "Broom", "CommonComponent", (0.5, 1.9), (-12.3, 0.6), drag=True,
      order=25, colour="#7090c0"),
    O("SecretBox1", "秘密容器1", "PointContatiner", "PointContainer", (1.0, 1.0), (-5.182, 5.4),
      order=9, range=(0, 0, 1.0, 1.0), colour="#503020",
      keys={"mode": 1, "lc": 1, "order": 6, "cc1": 0},
      children=[{"name": "point", "transform": {"position": [0, -0.3, 0]}}]),
    O("SecretBox2", "秘密容器2", "PointContatiner", "PointContainer", (1.0, 1.0), (5.044, 5.4),
      order=9, range=(0, 0, 1.0, 1.0), colour="#503020",
      keys={"mode": 1, "lc": 1, "order": 6, "cc1": 0},
      children=[{"name": "point", "transform": {"position": [0, -0.3, 0]}}]),
    O("AlbumSwitch1", "相册机关1", "Default", "CommonComponent", (1.4, 1.2), (-5.182, 5.4),
      order=14, colour="#c06040", z=-0.1),
    O("AlbumSwitch2", "相册机关2", "Default", "CommonComponent", (1.4, 1.2), (5.044, 5.4),
      order=14, colour="#4060c0", z=-0.1),
    O("Chameleon", "美术室蜥蜴", "Default", "LizardComponent", (1.4, 0.8), (12.5, 2.2), order=12,
      sprites=3, nosr=True, arm={
          "slots": [("body", (1.4, 0.8), ["#e0c030", "#e04040", "#40b040", "#f090c0"], 4)],
          "poses": {"body": {}},
          "default": "huang",
          "animations": [
              (name, 1.2, 0, {"body": [{"time": 0, "displayIndex": face, "scaleY": 1, "tween": "linear"},
                                      {"time": 0.6, "scaleY": 1.06}, {"time": 1.2, "scaleY": 1}]})
              for face, name in enumerate(["huang", "hong", "lv", "fen"])]}),
    O("LizardFood", "美术室蜥蜴食物", "Default", "ChangeShapeComponent", (0.5, 0.4), (11.0, -1.0),
      drag=True, order=30, sprites=5, colour="#d0a060", off=True),

    # -- drawing

    # -- mini-games

]
