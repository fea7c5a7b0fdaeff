"""ArtClassRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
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

    # -- drawing
    O("WhiteBoard", "白色面板", "Default", "BlackboardComponent", (2.6, 6.2), (7.0, 2.9), order=9,
      colour="#9b8b7b", sprites=5, splash=4, keys={"dl": False}, board=(2.4, 1.6, "#fafafa")),
    O("ColourBall1", "美术室颜色球1", "Default", "CommonComponent", (0.4, 0.4), (-11.2, -1.3),
      drag=True, order=30, colour="#ff7bab"),
    O("ColourBall2", "美术室颜色球2", "Default", "CommonComponent", (0.4, 0.4), (-10.6, -1.3),
      drag=True, order=30, colour="#3da049"),
    O("ColourBall3", "美术室颜色球3", "Default", "CommonComponent", (0.4, 0.4), (-10.0, -1.3),
      drag=True, order=30, colour="#e23eff"),
    O("ColourBoard", "美术室涂色画板", "DrawBoard", "DrawingBoardComponent", (2.4, 2.0), (-4.8, 3.0),
      drag=True, order=12, colour="#b5835a", colouring=(2.0, 1.6)),
    O("PictureFrame1", "涂色画框1", "Default", "PictureFrameComponent", (2.4, 2.0), (-1.8, 5.6),
      order=8, colour="#8a6a4a", frame=True),
    O("PictureFrame2", "涂色画框2", "Default", "PictureFrameComponent", (2.4, 2.0), (2.8, 5.6),
      order=8, colour="#8a6a4a", frame=True),

    # -- mini-games

]
