"""ClassRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from content.props import box_keys  # noqa: F401
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Desk", "教室课桌", "Desk", "DeskContainer", (3.0, 1.5), (-2.0, 0.9), order=10,
      range=shelf_range(3.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
      colour="#caa070", uid=1),
    O("Chair", "教室椅子", "Chair", "ChairContainer", (1.0, 1.4), (0.8, 0.4), order=11,
      range=(0, 0.1, 1.0, 0.6), keys={"order": 3, "cc1": 0, "fr": False}, colour="#6f8fb3",
      uid=2),
    O("Book", "教室书本", "Book", "CommonComponent", (0.7, 0.9), (0.6, 1.1), drag=True,
      parent="Desk", order=31, colour="#e05050", uid=3),
    O("Bookshelf", "教室书架", "CommonContainer", "CommonContainer", (2.2, 2.6), (6.0, 1.5),
      order=11, range=shelf_range(2.2, 2.6), colour="#9b6b43",
      keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
            "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
            "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
            "cc1": 0}, uid=4),
    O("Storybook", "教室故事书", "Book", "CommonComponent", (0.7, 0.9), (0, -0.05), drag=True,
      parent="Bookshelf", order=31, colour="#50a0e0", uid=5),
    O("PenHolder", "教室笔筒", "CommonContainer", "CommonContainer", (0.6, 0.7), (-1.0, 0.8),
      parent="Desk", order=32, range=(0, 0.2, 0.6, 1.4), colour="#708090",
      keys={"JudgeDir": 0, "PlaceDir": 1, "containsSituation": 0, "FallX": 1,
            "limitSize": False, "bounce": False, "limitType": True, "dis": 1.5, "limit": 0,
            "AllowTypes": [K["Pen"]], "sortingDirection": 0, "limitCount": 4, "order": 4,
            "cc1": 0}, uid=6),
    O("Pencil", "教室铅笔", "Pen", "CommonComponent", (0.15, 0.9), (2.5, -1.0), drag=True,
      order=30, colour="#f0c020", uid=7),
    O("Cap", "学士帽", "Accessory", "CommonComponent", (1.0, 0.5), (-6.0, -0.9), drag=True,
      order=30, colour="#222222", uid=8),
    O("Globe", "教室地球仪", "Default", "CloneComponent", (0.8, 1.0), (4.5, -0.6), drag=True,
      order=30, colour="#4fa0d8", uid=9),
    O("Trash", "教室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.6, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=10),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=11),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory

    # -- the room set-up's props
    O("Sprinkler", "消防洒水器", "Default", "CommonComponent", (0.5, 0.3), (2.0, 8.2), order=8,
      colour="#c0c0c0"),
    O("FireCabinet", "教室消防柜", "Default", "CommonComponent", (1.6, 2.2), (-11.8, 1.3), order=14,
      sprites=2, colour="#d03030"),
    O("FireBox", "教室消防柜容器1", "CommonContainer", "CommonContainer", (1.2, 0.3), (-11.8, 0.45),
      order=12, range=(0, 0.3, 1.2, 0.9), colour="#802020", keys=box_keys(SMALL_THINGS, limit=2, dis=1.2)),
    O("Extinguisher", "教室灭火器", "Default", "CommonComponent", (0.4, 0.9), (0, 0.5), drag=True,
      parent="FireBox", order=31, colour="#e02020"),
    O("ClassAlarm", "教室警报器", "Default", "CommonComponent", (0.6, 0.6), (-4.0, 7.4), order=8,
      sprites=2, colour="#e04040"),
    O("Locker", "教室储物柜", "CommonContainer", "CommonContainer", (1.6, 2.4), (11.6, 1.4),
      order=11, range=(0, 0, 1.6, 2.4), sprites=2, colour="#6080a0",
      keys=box_keys(SMALL_THINGS, limit=3, dis=2.0)),
    O("Schoolbag", "教室书包", "Default", "CommonComponent", (0.7, 0.7), (0, -0.6), drag=True,
      parent="Locker", order=31, colour="#e08040"),
    O("Picture", "教室图画", "Default", "CommonComponent", (1.2, 1.0), (-7.5, 5.6), order=6,
      sprites=3, colour="#f0e0a0"),
    O("Window", "教室窗户", "Default", "CommonComponent", (2.6, 2.6), (8.0, 5.2), order=5,
      colour="#cbe8f7"),
    O("SideWindow", "教室侧窗", "Default", "CommonComponent", (2.4, 1.4), (0, 1.05), parent="Window",
      order=6, sprites=2, colour="#e0d0a0", z=-0.05),
    O("DisplayBoard", "教室展示板", "Default", "CommonComponent", (2.0, 1.4), (-3.2, 5.4), order=6,
      sprites=4, colour="#d8c8a8"),
    O("Loudspeaker", "教室喇叭", "Default", "CommonComponent", (0.8, 0.6), (4.5, 7.6), order=8,
      colour="#505050"),
    O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-12.9, 0.6), drag=True, order=25,
      colour="#c9a45c"),
    O("Projector", "Group", "Group", "GroupComponent", (0, 0), (0.5, 5.8), order=20),
    O("ProjectorSwitch", "教室投影仪1", "Default", "CommonComponent", (0.5, 0.4), (-2.4, 1.8),
      parent="Projector", order=22, colour="#303030"),
    O("ProjectorScreen", "教室投影仪2", "Default", "CommonComponent", (3.0, 2.4), (0, 3.0),
      parent="Projector", order=21, colour="#f4f4f4"),
    O("ProjectorPicture", "教室投影画面", "Default", "CommonComponent", (2.6, 2.0), (0, 0),
      parent="ProjectorScreen", order=22, sprites=3, colour="#90c0f0", z=0.05),
    O("ProjectorBody", "教室投影仪3", "Default", "CommonComponent", (0.9, 0.4), (0, 2.1),
      parent="Projector", order=22, colour="#505060"),
    O("Drawer", "教室抽屉1", "CommonContainer", "CommonContainer", (1.4, 0.5), (-8.5, 0.2), order=12,
      range=(0, 0.1, 1.4, 0.8), sprites=2, colour="#9b6b43",
      keys=box_keys(SMALL_THINGS, limit=2, dis=1.2),
      pc=[{"name": "mask", "pos": (0, 0.1, 0), "mask": (1.3, 0.5, 30, 40)}]),
    O("Rubber", "教室橡皮", "Default", "CommonComponent", (0.4, 0.2), (0, 0.15), drag=True,
      parent="Drawer", order=31, colour="#f0a0c0"),
    O("Chalk0", "教室粉笔0", "Default", "CommonComponent", (0.3, 0.1), (-1.6, 3.3), drag=True,
      order=30, colour="#a97cd8"),
    O("Chalk1", "教室粉笔1", "Default", "CommonComponent", (0.3, 0.1), (-1.1, 3.3), drag=True,
      order=30, colour="#94ca13"),
    O("Chalk2", "教室粉笔2", "Default", "CommonComponent", (0.3, 0.1), (-0.6, 3.3), drag=True,
      order=30, colour="#25a8d3"),
    O("Chalk3", "教室粉笔3", "Default", "CommonComponent", (0.3, 0.1), (-0.1, 3.3), drag=True,
      order=30, colour="#fc6959"),
    O("Eraser", "黑板擦", "Default", "CommonComponent", (0.5, 0.25), (0.6, 3.35), drag=True,
      order=30, colour="#f4f5f7"),

    # -- drawing

    # -- mini-games

]
