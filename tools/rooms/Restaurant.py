"""Restaurant: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Desk", "餐厅桌子", "Desk", "DeskContainer", (3.4, 1.6), (-2.0, 1.0), order=10,
      range=shelf_range(3.4, 1.6), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
      colour="#b5835a", uid=1),
    O("Cup", "餐厅杯子", "Cup", "CupComponent", (0.5, 0.6), (-1.0, 1.1), drag=True,
      parent="Desk", order=31, colour="#7fc8f8", cup=0, uid=2),
    O("Plate", "餐厅盘子", "Plate", "PlateContainer", (1.0, 0.3), (0.6, 0.95), drag=True,
      parent="Desk", order=30, range=(0, 0.15, 1.0, 0.9), keys={"havePlate": False,
      "AllowTypes": [K["Food"], K["Cup"], K["Plate"]], "order": 3, "cc1": 0},
      colour="#f2f2f2", uid=3),
    O("Burger", "汉堡", "Food", "CommonFood", (0.6, 0.5), (0, 0.4), drag=True,
      parent="Plate", order=32, eat=True, colour="#d9943c", food=1, foodId=1, uid=4),
    O("Apple", "苹果", "Food", "CommonFood", (0.45, 0.45), (3.5, -1.0), drag=True,
      order=30, eat=True, colour="#e04040", food=1, foodId=2, uid=5),
    O("Shelf", "餐厅货架", "CommonContainer", "CommonContainer", (2.4, 2.4), (6.0, 1.4),
      order=11, range=shelf_range(2.4, 2.4), colour="#9b6b43",
      keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
            "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
            "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
            "cc1": 0}, uid=6),
    O("Sugar", "白糖", "Default", "CommonComponent", (0.35, 0.6), (-0.5, -0.2), drag=True,
      parent="Shelf", order=31, colour="#ffffff", uid=7),
    O("Pepper", "胡椒", "Default", "CommonComponent", (0.35, 0.6), (0.5, -0.2), drag=True,
      parent="Shelf", order=31, colour="#844c4c", uid=8),
    O("Lunchbox", "餐厅饭盒", "Container_Lid", "MatchedContainer", (1.2, 0.6), (2.6, -0.4),
      order=20, range=(0, 0.1, 1.2, 1.0), colour="#4aa8a0",
      keys={"lidnName": "餐厅饭盒盖", "allowTypes": [K["Food"]], "order": 4, "cc1": 0},
      children=[{"name": "lidpos", "transform": {"position": [0, 0.4, 0]}}], uid=9),
    O("LunchboxLid", "餐厅饭盒盖", "LidContainer", "CommonComponent", (1.25, 0.25),
      (4.4, -0.6), drag=True, order=21, colour="#2f7f78", uid=10),
    O("Trash", "餐厅垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.6, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=11),
    # Hung from its top edge: drawn down (local y 3.1) it covers the window below it, pulled up
    # (7.4) only its hem shows above the window.
    O("FrontCurtain", "餐厅正视窗帘", "Button", "ButtonComponent", (4.4, 4.4), (-7.0, 7.4),
      order=6, colour="#c0504d", uid=12, pivot=(0.5, 0.0)),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=13),
    O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-12.4, 0.6), drag=True,
      order=25, colour="#c9a45c", uid=14),
    O("Vending", "自动贩卖机", "Default", "VendingMachineComponent", (1.6, 2.8), (-8.0, 1.9),
      order=9, range=(0, 0, 1.6, 2.8), keys={"order": 3, "cc1": 0}, colour="#3a6fb0",
      children=[{"name": "point", "transform": {"position": [0, -1.05, 0]}}], uid=15),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("Chips", "薯片", "Food", "CommonFood", (0.35, 0.45), (-0.4, 0.75), parent="Vending",
      drag=True, order=10, eat=True, colour="#f0c040"),
    O("Candy", "糖果", "Food", "CommonFood", (0.35, 0.3), (0.4, 0.75), parent="Vending",
      drag=True, order=10, eat=True, colour="#e070b0"),
    O("Cookie", "饼干", "Food", "CommonFood", (0.35, 0.3), (-0.4, 0.15), parent="Vending",
      drag=True, order=10, eat=True, colour="#c08040"),
    O("Coin", "贩卖机硬币", "Default", "CommonComponent", (0.3, 0.3), (-6.4, -1.3), drag=True,
      order=30, colour="#f2c230"),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory
    O("Cake", "蛋糕", "Food", "CommonFood", (0.55, 0.45), (-2.2, 1.0), drag=True,
      parent="Desk", order=32, eat=True, colour="#f5b7c8", food=3, foodId=3),

    # -- the room set-up's props
    O("SideCurtain", "餐厅侧视窗帘", "Button", "ButtonComponent", (3.4, 3.4), (7.5, 5.6), order=6,
      colour="#bfe3f7", pc=[{"name": "mask", "pos": (-3.7, 0, -0.01), "size": (3.0, 3.4),
                             "colour": "#d06060", "order": 7}]),
    O("Photo", "餐厅照片", "Button", "ButtonComponent", (1.2, 1.0), (-3.5, 5.4), order=6, sprites=3,
      colour="#e8d8a0"),
    O("Lantern", "餐厅灯笼", "Default", "CommonComponent", (0.9, 1.3), (1.5, 7.4), order=7,
      colour="#e04030", pivot=(0.5, 1.0)),
    O("Steam", "", "Default", "CommonComponent", (0.4, 0.4), (0, 0.9), parent="Plate", order=36,
      tint=[1, 1, 1, 0], comps=[{"type": "ParticleSystem", "main": {
          "duration": 1.0, "loop": True, "startLifetime": [0.8, 1.4], "startSpeed": [0.2, 0.5],
          "startSize": [0.1, 0.25], "startColor": "#C0C0C080", "gravityModifier": -0.05,
          "playOnAwake": True, "simulationSpace": "World", "maxParticles": 40},
          "emission": {"rateOverTime": 6}, "shape": {"shapeType": "Circle", "radius": 0.15}}]),

    # -- drawing

    # -- mini-games

]
