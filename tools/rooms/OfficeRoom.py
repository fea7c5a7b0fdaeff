"""OfficeRoom: the objects after the ground, in record order (see tools/make_objects.py for the
options of a row). Each kind of work keeps its rows in its own section, so that work on one kind
never edits another's lines; an object's instance id is "<room>_<key>_<uid>" for the rows that
have a uid and "<room>_<key>" for the others, so adding rows never renames an object.
"""
from content.props import box_keys  # noqa: F401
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
    O("Sprinkler", "消防洒水器", "Default", "CommonComponent", (0.5, 0.3), (0.0, 8.2), order=8,
      colour="#c0c0c0"),
    O("Loudspeaker", "办公室广播喇叭", "Default", "CommonComponent", (0.8, 0.6), (3.0, 7.6), order=8,
      colour="#505050"),
    O("Alarm", "办公室警报器", "Default", "CommonComponent", (0.6, 0.6), (-5.5, 7.2), order=8,
      sprites=2, colour="#e04040"),
    O("Plant", "办公室盆栽", "Default", "CommonComponent", (0.9, 1.4), (-12.8, 0.4), order=12,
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
    O("Microwave", "办公室微波炉", "CommonContainer", "CommonContainer", (1.4, 0.9), (10.6, 0.2),
      order=12, range=(0, 0, 1.2, 0.8), sprites=3, colour="#d0d0d0",
      keys=box_keys(SMALL_THINGS, limit=2, dis=1.2),
      pc=[{"name": "cover", "pos": (-0.15, 0, -0.02), "size": (1.0, 0.8), "colour": "#404850",
           "order": 40},
          {"name": "fire", "pos": (-0.15, 0, -0.01), "size": (0.9, 0.7), "colour": "#ffb040",
           "order": 39}]),
    O("Bread", "办公室面包", "Food", "CommonFood", (0.5, 0.3), (-0.15, -0.2), drag=True,
      parent="Microwave", order=31, eat=True, colour="#e0a050"),
    O("Printer", "办公室打印机", "Default", "CommonComponent", (1.2, 0.8), (11.9, 0.0), order=12,
      colour="#e8e8e8", pc=[{"name": "point", "pos": (0, 0.7, 0)}]),
    O("Chalk0", "办公室粉笔0", "Default", "CommonComponent", (0.3, 0.1), (-1.6, 4.4), drag=True,
      order=30, colour="#d80a00"),
    O("Chalk1", "办公室粉笔1", "Default", "CommonComponent", (0.3, 0.1), (-1.1, 4.4), drag=True,
      order=30, colour="#717ccc"),
    O("Chalk2", "办公室粉笔2", "Default", "CommonComponent", (0.3, 0.1), (-0.6, 4.4), drag=True,
      order=30, colour="#35332d"),
    O("Chalk3", "办公室粉笔3", "Default", "CommonComponent", (0.3, 0.1), (-0.1, 4.4), drag=True,
      order=30, colour="#808080"),
    O("Eraser", "黑板擦", "Default", "CommonComponent", (0.5, 0.25), (0.6, 4.45), drag=True,
      order=30, colour="#ffffff"),
    O("Cupboard", "办公室橱柜", "Default", "CommonComponent", (4.8, 2.6), (7.3, 4.6), order=4,
      colour="#b08860"),
    O("CupboardDoor", "办公室橱柜门", "Default", "CommonComponent", (2.4, 2.4), (6.1, 4.6), order=6,
      colour="#d0a878", z=-0.05),
    O("AirConditioner", "办公室空调", "Default", "CommonComponent", (1.6, 0.6), (-8.0, 6.9), order=8,
      colour="#f0f0f0"),
    O("CupMaker", "办公室水杯创建物", "Default", "CommonComponent", (0.8, 1.4), (12.9, 0.6), order=12,
      colour="#80b0e0"),

    # -- drawing
    O("Blackboard", "办公室黑板", "Default", "BlackboardComponent", (3.4, 2.4), (-0.5, 5.9), order=9,
      colour="#8a6a4a", board=(3.2, 2.2, "#ffffff")),

    # -- mini-games

]
