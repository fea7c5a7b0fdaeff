"""PlayGround: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Slide", "操场滑梯", "Default", "SlideContainer", (3.0, 2.8), (-9.0, 1.9), order=10,
      range=(0, 0, 3.0, 2.8), keys={"order": 3, "cc1": 0},
      path=[(1.0, 1.6), (-1.1, -0.3), (-1.9, -0.8)], seconds=2.4, colour="#e86a5c", uid=1),
    O("Chair", "操场长椅", "Chair", "ChairContainer", (3.4, 1.0), (4.0, 0.8), order=10,
      range=(0, 0.3, 3.4, 0.6), keys={"order": 3, "cc1": 0, "fr": False}, colour="#9b6b43",
      uid=2),
    O("Ball", "操场皮球", "Default", "CommonComponent", (0.7, 0.7), (2.5, -0.8), drag=True,
      order=30, colour="#ff7a7a", uid=3),
    O("Basketball", "篮球", "Default", "CommonComponent", (0.7, 0.7), (-3.0, -1.0), drag=True,
      order=30, colour="#e07a3c", uid=4),
    O("Rack", "操场器材架", "CommonContainer", "CommonContainer", (2.8, 1.6), (-5.0, 1.0),
      order=12, range=shelf_range(2.8, 1.6), colour="#8a9bb0",
      keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
            "limitSize": True, "bounce": True, "limitType": True, "dis": 3.0, "limit": 0,
            "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
            "cc1": 0}, uid=5),
    O("Volleyball", "排球", "Default", "CommonComponent", (0.6, 0.6), (0.5, -0.2), drag=True,
      parent="Rack", order=31, colour="#f5f5f5", uid=6),
    O("HatRack", "操场帽架", "PointContatiner", "PointContainer", (1.0, 2.6), (6.5, 1.6),
      order=11, range=(0, 0.6, 1.4, 1.4), colour="#7d5a3c",
      keys={"mode": 1, "lc": 1, "AllowTypes": [K["Accessory"]], "order": 3, "cc1": 0},
      children=[{"name": "points", "children": [
          {"name": "Accessory", "transform": {"position": [0, 1.45, 0]}}]},
          {"name": "point", "transform": {"position": [0, 1.45, 0]}}], uid=7),
    O("Cap", "操场棒球帽", "Accessory", "AccessoryComponent", (0.8, 0.4), (0, 1.45), drag=True,
      parent="HatRack", order=32, colour="#3c6fe0", acc=(2, 1), uid=8),
    O("Trash", "操场垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=9),
    O("FlowerBed", "操场花坛", "Cliff", "EdgeContainer", (3.0, 0.8), (0.5, -1.2), order=9,
      range=(0, 0, 3.0, 0.8), keys={"order": 1, "cc1": 0}, colour="#6fbf5f",
      children=[{"name": "liner", "components": [
          {"type": "EdgeCollider2D", "fields": {"isTrigger": True,
                                                "points": [[-1.6, 0.5], [1.6, 0.5]]}}]}], uid=10),
    O("ScoreCard1", "数字按键1", "Button", "ButtonComponent", (0.8, 1.0), (-1.2, 4.4), order=8,
      sprites=3, colour="#ffffff", uid=11),
    O("ScoreCard2", "数字按键2", "Button", "ButtonComponent", (0.8, 1.0), (-0.2, 4.4), order=8,
      sprites=3, colour="#ffffff", uid=12),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=13),
    O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-12.0, 0.6), drag=True,
      order=25, colour="#c9a45c", uid=14),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("Hoop", "操场篮筐", "UniversalContainer", "UniversalContainer", (1.1, 0.3), (3.0, 5.5),
      order=9, range=(0, 0.25, 1.0, 0.5), colour="#e0603c",
      keys={"order": 6, "cc1": 0, "allowTypes": [K["Default"]], "inEffects": [6], "outEffects": [],
            "conditions": [5, 12, 15, 13], "dir": 0, "tune": False, "dis": 0.9}),
    O("Basket", "操场篮子", "Basket", "UniversalContainer", (1.4, 0.9), (11.0, -0.6), order=11,
      range=(0, 0.2, 1.4, 1.3), colour="#c89b5a", basket=(0, 0.05),
      keys={"order": 4, "cc1": 0, "allowTypes": [K["Default"], K["Food"]], "inEffects": [8],
            "outEffects": [], "conditions": [5, 15, 13], "dir": 0, "tune": True, "dis": 3.0}),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory
    O("Sportswear", "运动服", "Cloths", "ClothesComponent", (0.9, 0.7), (-1.5, -1.3), drag=True,
      order=30, colour="#d94141", outfit=True),
    O("Wings", "翅膀", "Accessory", "AccessoryComponent", (1.4, 0.8), (-6.5, -1.0), drag=True,
      order=30, colour="#f0f6ff", acc=(-100, 1)),
    O("SunMoon", "太阳月亮", "MoonAndSun", "SunMoonComponent", (1.4, 1.4), (-4.0, 7.6), order=7,
      sprites=0, colour="#ffd34d"),

    # -- the room set-up's props

    # -- drawing

    # -- mini-games

]
