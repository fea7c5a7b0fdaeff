"""ClassRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Desk", "教室课桌", "Desk", "DeskContainer", (3.0, 1.5), (-2.0, 0.9), order=10,
      range=shelf_range(3.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
      colour="#caa070", uid=1),
    O("Chair", "教室椅子", "Chair", "ChairContainer", (1.0, 1.4), (0.8, 0.4), order=11,
      range=(0, 0.1, 1.0, 0.6), keys={"order": 3, "cc1": 0, "fr": False}, colour="#6f8fb3",
      uid=2),
    O("Book", "教室书本", "Book", "BookComonent", (0.7, 0.9), (0.6, 1.1), drag=True, sprites=3,
      parent="Desk", order=31, colour="#e05050", uid=3),
    O("Bookshelf", "教室书架", "CommonContainer", "CommonContainer", (2.2, 2.6), (6.0, 1.5),
      order=11, range=shelf_range(2.2, 2.6), colour="#9b6b43",
      keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
            "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
            "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
            "cc1": 0}, uid=4),
    O("Storybook", "教室故事书", "Book", "BookComonent", (0.7, 0.9), (0, -0.05), drag=True, sprites=3,
      parent="Bookshelf", order=31, colour="#50a0e0", uid=5),
    O("PenHolder", "教室笔筒", "CommonContainer", "CommonContainer", (0.6, 0.7), (-1.0, 0.8),
      parent="Desk", order=32, range=(0, 0.2, 0.6, 1.4), colour="#708090",
      keys={"JudgeDir": 0, "PlaceDir": 1, "containsSituation": 0, "FallX": 1,
            "limitSize": False, "bounce": False, "limitType": True, "dis": 1.5, "limit": 0,
            "AllowTypes": [K["Pen"]], "sortingDirection": 0, "limitCount": 4, "order": 4,
            "cc1": 0}, uid=6),
    O("Pencil", "教室铅笔", "Pen", "CommonComponent", (0.15, 0.9), (2.5, -1.0), drag=True,
      order=30, colour="#f0c020", uid=7),
    O("Cap", "学士帽", "Accessory", "AccessoryComponent", (1.0, 0.5), (-6.0, -0.9), drag=True,
      order=30, colour="#222222", acc=(2, 2), uid=8),
    O("Globe", "教室地球仪", "Default", "CloneComponent", (0.8, 1.0), (4.5, -0.6), drag=True,
      order=30, colour="#4fa0d8", uid=9),
    O("Trash", "教室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.6, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=10),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=11),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("Hanger", "教室衣架", "Model", "HangerContainer", (1.2, 2.4), (-8.0, 1.1), order=10,
      range=(0, 0, 1.2, 2.4), keys={"order": 4, "cc1": 0}, colour="#b0a090",
      children=[{"name": "Show", "transform": {"position": [0, 0.35, -0.01]}, "components": [
          {"type": "SpriteRenderer", "fields": {"sortingOrder": 11, "size": [1.0, 1.0]}}]}]),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory
    O("Uniform", "校服", "Cloths", "ClothesComponent", (0.9, 0.7), (-4.2, -1.0), drag=True,
      order=30, colour="#2d4d8f", outfit=True),
    O("Glasses", "眼镜", "Accessory", "AccessoryComponent", (0.6, 0.25), (-1.4, 1.0), drag=True,
      parent="Desk", order=32, colour="#303030", acc=(1, 1)),
    O("Clock", "教室时钟", "Default", "ClockComponent", (1.0, 1.0), (1.0, 6.2), order=8,
      colour="#f8f0e0"),
    O("Necklace", "项链", "Accessory", "AccessoryComponent", (0.6, 0.4), (-2.9, -1.4), drag=True,
      order=30, colour="#e0c040", acc=(0, 1)),
    O("Cube", "魔方", "Default", "ChangeShapeComponent", (0.5, 0.5), (2.8, -1.2), drag=True,
      order=30, sprites=4, colour="#f0a030"),

    # -- the room set-up's props

    # -- drawing
    O("Blackboard", "教室黑板", "Default", "BlackboardComponent", (3.4, 2.4), (-0.5, 4.8), order=9,
      colour="#8a6a4a", board=(3.2, 2.2, "#2f5d3a")),

    # -- mini-games

]
