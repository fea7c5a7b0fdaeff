"""OfficeRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from objects_common import K, O, SMALL_THINGS, TRASH_RANGE, shelf_range  # noqa: F401

ROWS = [
    # -- furniture, containers and things to carry
    O("Desk", "办公室桌子", "Desk", "DeskContainer", (3.4, 1.6), (-2.0, 1.0), order=10,
      range=shelf_range(3.4, 1.6), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
      colour="#8b6b4b", uid=1),
    O("Cup", "办公室杯子", "Cup", "CupComponent", (0.5, 0.6), (1.0, 1.1), drag=True,
      parent="Desk", order=31, colour="#f0f0f0", cup=2, uid=2),
    O("Sofa", "办公室沙发", "Sofa", "ChairContainer", (3.2, 1.4), (5.0, 0.6), order=10,
      range=(0, 0.2, 3.2, 0.8), keys={"order": 3, "cc1": 0, "fr": True}, colour="#6a8ab0",
      uid=3),
    O("Cabinet", "办公室文件柜", "CommonContainer", "CommonContainer", (1.8, 2.6), (-8.0, 1.5),
      order=11, range=shelf_range(1.8, 2.6), colour="#a0a8b0",
      keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
            "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
            "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
            "cc1": 0}, uid=4),
    O("Folder", "办公室文件夹", "Book", "BookComonent", (0.7, 0.9), (0, -0.05), drag=True, sprites=3,
      parent="Cabinet", order=31, colour="#e0b040", uid=5),
    O("Group", "Group", "Group", "GroupComponent", (0, 0), (-3.0, 2.2), order=32, uid=6),
    O("Computer", "办公室电脑", "Default", "CommonComponent", (1.2, 1.0), (0, 0.1),
      parent="Group", order=33, colour="#404040", uid=7),
    O("Screen", "办公室电脑屏幕", "Button", "ButtonComponent", (1.0, 0.7), (0, 0.2),
      parent="Group", order=34, sprites=2, colour="#80c0ff", uid=8),
    O("Switch", "办公室灯开关", "Default", "LightComponent", (0.5, 0.7), (-9.5, 4.0), order=8,
      keys={"lightState": True, "lightnum": 0.3}, colour="#eeeeee",
      fields={"isDragonBones": False}, uid=9),
    O("Trash", "办公室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
      range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a", uid=10),
    O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
      colour="#ffcc33", uid=11),
    O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-11.5, 0.6), drag=True,
      order=25, colour="#c9a45c", uid=12),
    # -- machines, seats and rides, hanger and bucket, planting, universal containers
    O("Dispenser", "办公室饮水机", "WaterDispenser", "DrinksMachineComponent", (1.0, 2.0),
      (-5.6, 0.9), order=10, range=(0, 0.85, 0.9, 0.7), keys={"order": 6, "cc1": 0},
      colour="#d0e4f0", drinks={"stream": (0.08, 0.35, 0.85), "catch": 0.7, "sound": "",
                                "water": (0.7, 0.9, 1.0, 1.0)}),
    O("RockingChair", "办公室摇椅", "RockingChair", "RockingChairContainer", (1.4, 1.6),
      (1.6, 0.3), order=10, range=(0, 0.1, 1.4, 1.2), rock=((0.05, -0.05), 1.4, 1.6),
      keys={"order": 3, "cc1": 0}, colour="#a0724a"),

    # -- outfits and accessories, food and cups, props, clock, animals, clone factory
    O("Photo", "办公室照片", "Default", "PhotoComponent", (0.9, 0.7), (0.5, 0.9), drag=True,
      parent="Desk", order=31, colour="#d8c8a8"),
    O("Clock", "办公室时钟", "Default", "ClockComponent", (1.0, 1.0), (3.0, 6.0), order=8,
      colour="#f8f0e0"),

    # -- the room set-up's props

    # -- drawing
    O("Blackboard", "办公室黑板", "Default", "BlackboardComponent", (3.4, 2.4), (-0.5, 5.9), order=9,
      colour="#8a6a4a", board=(3.2, 2.2, "#f4f5f7")),

    # -- mini-games

]
