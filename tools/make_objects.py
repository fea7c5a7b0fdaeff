#!/usr/bin/env python3
"""Writes the rooms' default object records, their templates, the character roster and the
placeholder manifest for all of their pictures, from the tables below.

Usage: tools/make_objects.py [--assets DIR]

Writes
  assets/Resources/TextAsset/DefaultInfo/<Room>.json        default records of each room
  assets/Resources/Prefabs/<Room>/<Key>.prefab               one template per record path
  assets/Resources/Prefabs/Common/Group.prefab               the holder template of groups
  assets/Resources/TextAsset/DefaultInfo/humanInfo.json      the character roster
  assets/Resources/TextAsset/DefaultInfo/ClothesInfo.json    outfit anchor table
  assets/Resources/TextAsset/DefaultInfo/human_<Room>_SceneInfo.json   (empty: everyone starts
                                                             in the character drawer)
  assets/Resources/TextAsset/HandQueryInfos.json             hand poses of holdable objects
  assets/Resources/Prefabs/Character/<Kid>.prefab and DragonBones/Character/<Kid>.armature.json
  tools/placeholders_objects.json
then run
  tools/make_placeholders.py tools/placeholders_objects.json
for the pictures. Only the standard library is used.

Geometry: every room object's origin is the centre of its picture (pictures are drawn at 100
pixels per world unit). Records place objects in their parent; the room's ground sits at world
y -3.5 and its floor band reaches from the bottom of the view (-5.4) to the wall line (-2.4),
that is local y -1.9 .. 1.1 below the ground. Rooms span about -14 .. 14 world units.
"""
import argparse
import copy
import json
import os

PPU = 100
GROUND_Y = -3.5
FLOOR_LOCAL_TOP = 1.1
FLOOR_LOCAL_BOTTOM = -1.9

# Object kinds by number.
K = {
    "Default": 0, "Human": 1, "Food": 2, "CommonContainer": 4, "PointContatiner": 5, "Ground": 6,
    "Cloths": 7, "Accessory": 8, "Container_Lid": 10, "LidContainer": 11, "Desk": 13, "Chair": 17,
    "Soil": 23, "Sofa": 25, "Trash": 26, "Pen": 34, "Pot": 35, "Seed": 36, "Cup": 38, "Plate": 39,
    "Button": 40, "Broom": 42, "DrawBoard": 43, "PaintBucke": 44, "Book": 45, "Cliff": 46,
    "FixedPosition": 47, "Group": 48,
}

# What shelves, desks and hands usually take.
SMALL_THINGS = [K[n] for n in ("Default", "Food", "Cup", "Plate", "Pot", "Pen", "Seed", "Book",
                               "Accessory", "Cloths", "LidContainer", "Container_Lid",
                               "PaintBucke")]
# A bin takes whatever is let go over it, tall things too.
TRASH_RANGE = (0, 0, 1.2, 2.2)

ROOMS = ["PlayGround", "Restaurant", "ArtClassRoom", "MusicRoom", "ClassRoom", "Laboratory",
         "OfficeRoom"]


def shelf_range(w, h, above=0.6):
    """The drop range of a shelf or table top: from just below the picture's centre (a thing let
    go over the middle of the furniture still counts) to a little above its top edge."""
    bottom, top = -0.5, h / 2 + above
    return (0, round((bottom + top) / 2, 3), w, round(top - bottom, 3))


def O(key, name, kind, behaviour, size, pos, **kw):
    """One room object. size (w, h) of its picture in world units; pos its local position."""
    o = {"key": key, "name": name, "kind": K[kind], "behaviour": behaviour, "size": size, "pos": pos}
    o.update(kw)
    return o


# Per room: the objects after the ground, in record order. Options:
#   drag      the child can carry it
#   parent    key of the parent object (default: the ground); pos is then local to it
#   order     sorting order
#   range     (offsetX, offsetY, w, h) of the container's 2D range collider (containers)
#   keys      extra record keys of the kind
#   sprites   number of pictures (faces), default 1
#   colour    tint of the placeholder picture
#   children  extra template children (list of dicts in template format)
#   fields    authored fields of the behaviour
#   eat       record canEat
OBJECTS = {
    "PlayGround": [
        O("Slide", "操场滑梯", "Default", "CommonComponent", (3.0, 2.8), (-9.0, 1.9), order=10,
          colour="#e86a5c"),
        O("Chair", "操场长椅", "Chair", "CommonComponent", (2.6, 1.0), (4.0, 0.8), order=10,
          colour="#9b6b43"),
        O("Ball", "操场皮球", "Default", "CommonComponent", (0.7, 0.7), (2.5, -0.8), drag=True,
          order=30, colour="#ff7a7a"),
        O("Basketball", "篮球", "Default", "CommonComponent", (0.7, 0.7), (-3.0, -1.0), drag=True,
          order=30, colour="#e07a3c"),
        O("Rack", "操场器材架", "CommonContainer", "CommonContainer", (2.8, 1.6), (-5.0, 1.0),
          order=12, range=shelf_range(2.8, 1.6), colour="#8a9bb0",
          keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
                "limitSize": True, "bounce": True, "limitType": True, "dis": 3.0, "limit": 0,
                "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
                "cc1": 0}),
        O("Volleyball", "排球", "Default", "CommonComponent", (0.6, 0.6), (0.5, -0.2), drag=True,
          parent="Rack", order=31, colour="#f5f5f5"),
        O("HatRack", "操场帽架", "PointContatiner", "PointContainer", (1.0, 2.6), (6.5, 1.6),
          order=11, range=(0, 0.6, 1.4, 1.4), colour="#7d5a3c",
          keys={"mode": 1, "lc": 1, "AllowTypes": [K["Accessory"]], "order": 3, "cc1": 0},
          children=[{"name": "points", "children": [
              {"name": "Accessory", "transform": {"position": [0, 1.45, 0]}}]},
              {"name": "point", "transform": {"position": [0, 1.45, 0]}}]),
        O("Cap", "操场棒球帽", "Accessory", "CommonComponent", (0.8, 0.4), (0, 1.45), drag=True,
          parent="HatRack", order=32, colour="#3c6fe0"),
        O("Trash", "操场垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("FlowerBed", "操场花坛", "Cliff", "EdgeContainer", (3.0, 0.8), (0.5, -1.2), order=9,
          range=(0, 0, 3.0, 0.8), keys={"order": 1, "cc1": 0}, colour="#6fbf5f",
          children=[{"name": "liner", "components": [
              {"type": "EdgeCollider2D", "fields": {"isTrigger": True,
                                                    "points": [[-1.6, 0.5], [1.6, 0.5]]}}]}]),
        O("ScoreCard1", "数字按键1", "Button", "ButtonComponent", (0.8, 1.0), (-1.2, 4.4), order=8,
          sprites=3, colour="#ffffff"),
        O("ScoreCard2", "数字按键2", "Button", "ButtonComponent", (0.8, 1.0), (-0.2, 4.4), order=8,
          sprites=3, colour="#ffffff"),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
        O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-12.0, 0.6), drag=True,
          order=25, colour="#c9a45c"),
    ],
    "Restaurant": [
        O("Desk", "餐厅桌子", "Desk", "DeskContainer", (3.4, 1.6), (-2.0, 1.0), order=10,
          range=shelf_range(3.4, 1.6), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
          colour="#b5835a"),
        O("Cup", "餐厅杯子", "Cup", "CommonComponent", (0.5, 0.6), (-1.0, 1.1), drag=True,
          parent="Desk", order=31, colour="#7fc8f8"),
        O("Plate", "餐厅盘子", "Plate", "PlateContainer", (1.0, 0.3), (0.6, 0.95), drag=True,
          parent="Desk", order=30, range=(0, 0.15, 1.0, 0.9), keys={"havePlate": False,
          "AllowTypes": [K["Food"], K["Cup"], K["Plate"]], "order": 3, "cc1": 0},
          colour="#f2f2f2"),
        O("Burger", "汉堡", "Food", "CommonComponent", (0.6, 0.5), (0, 0.4), drag=True,
          parent="Plate", order=32, eat=True, colour="#d9943c"),
        O("Apple", "苹果", "Food", "CommonComponent", (0.45, 0.45), (3.5, -1.0), drag=True,
          order=30, eat=True, colour="#e04040"),
        O("Shelf", "餐厅货架", "CommonContainer", "CommonContainer", (2.4, 2.4), (6.0, 1.4),
          order=11, range=shelf_range(2.4, 2.4), colour="#9b6b43",
          keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
                "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
                "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
                "cc1": 0}),
        O("Sugar", "白糖", "Default", "CommonComponent", (0.35, 0.6), (-0.5, -0.2), drag=True,
          parent="Shelf", order=31, colour="#ffffff"),
        O("Pepper", "胡椒", "Default", "CommonComponent", (0.35, 0.6), (0.5, -0.2), drag=True,
          parent="Shelf", order=31, colour="#844c4c"),
        O("Lunchbox", "餐厅饭盒", "Container_Lid", "MatchedContainer", (1.2, 0.6), (2.6, -0.4),
          order=20, range=(0, 0.1, 1.2, 1.0), colour="#4aa8a0",
          keys={"lidnName": "餐厅饭盒盖", "allowTypes": [K["Food"]], "order": 4, "cc1": 0},
          children=[{"name": "lidpos", "transform": {"position": [0, 0.4, 0]}}]),
        O("LunchboxLid", "餐厅饭盒盖", "LidContainer", "CommonComponent", (1.25, 0.25),
          (4.4, -0.6), drag=True, order=21, colour="#2f7f78"),
        O("Trash", "餐厅垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.6, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("FrontCurtain", "餐厅正视窗帘", "Button", "ButtonComponent", (4.4, 3.4), (-7.0, 7.4),
          order=6, colour="#c0504d"),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
        O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-11.5, 0.6), drag=True,
          order=25, colour="#c9a45c"),
        O("Vending", "自动贩卖机", "Default", "CommonComponent", (1.6, 2.8), (-8.0, 1.9), order=9,
          colour="#3a6fb0"),
    ],
    "ArtClassRoom": [
        O("DrawBoard", "美术室画架", "DrawBoard", "CommonComponent", (2.0, 2.8), (-2.5, 1.9),
          order=10, colour="#b5835a"),
        O("PaintBucke", "美术室颜料桶", "PaintBucke", "CommonComponent", (0.7, 0.7), (1.0, -0.9),
          drag=True, order=30, colour="#4f7fd8"),
        O("Pen", "美术室画笔", "Pen", "CommonComponent", (0.2, 0.9), (0.8, 1.0), drag=True,
          parent="Desk", order=31, colour="#d84f9b"),
        O("Desk", "美术室桌子", "Desk", "DeskContainer", (3.0, 1.5), (3.5, 0.9), order=10,
          range=shelf_range(3.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
          colour="#caa070"),
        O("Bookshelf", "美术室书架", "CommonContainer", "CommonContainer", (2.2, 2.6), (-7.5, 1.5),
          order=11, range=shelf_range(2.2, 2.6), colour="#9b6b43",
          keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
                "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
                "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
                "cc1": 0}),
        O("Album", "美术室画册", "Book", "CommonComponent", (0.7, 0.9), (0, -0.05), drag=True,
          parent="Bookshelf", order=31, colour="#e0c040"),
        O("Globe", "美术室地球仪", "Default", "CommonComponent", (0.8, 1.0), (7.0, -0.6), drag=True,
          order=30, colour="#4fa0d8"),
        O("Trash", "美术室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("Switch", "美术室灯开关", "Default", "LightComponent", (0.5, 0.7), (-9.0, 4.0), order=8,
          keys={"lightState": True, "lightnum": 0.3}, colour="#eeeeee",
          fields={"isDragonBones": False}),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
    ],
    "MusicRoom": [
        O("Piano", "音乐室钢琴", "Default", "CommonComponent", (3.2, 2.2), (-3.0, 1.6), order=10,
          colour="#333333"),
        O("PianoChair", "音乐室钢琴椅", "Chair", "CommonComponent", (1.4, 0.8), (-3.0, -0.2),
          order=12, colour="#6b4a2b"),
        O("Drum", "音乐室鼓", "Default", "CommonComponent", (0.9, 0.8), (3.0, -0.8), drag=True,
          order=30, colour="#c0504d"),
        O("Stand", "音乐室乐器架", "PointContatiner", "PointContainer", (2.4, 1.8), (6.5, 1.2),
          order=11, range=(0, 0.3, 2.4, 1.6), colour="#8a6a4a",
          keys={"mode": 0, "lc": 2, "order": 3, "cc1": 0},
          children=[{"name": "points", "children": [
              {"name": "音乐室沙锤", "transform": {"position": [-0.6, 0.9, 0]}},
              {"name": "音乐室铃鼓", "transform": {"position": [0.6, 0.9, 0]}}]},
              {"name": "point", "transform": {"position": [0, 0.9, 0]}}]),
        O("Maraca", "音乐室沙锤", "Default", "CommonComponent", (0.35, 0.8), (-0.6, 0.9), drag=True,
          parent="Stand", order=31, colour="#e8b84a"),
        O("Tambourine", "音乐室铃鼓", "Default", "CommonComponent", (0.7, 0.7), (0.6, 0.9),
          drag=True, parent="Stand", order=31, colour="#d8a070"),
        O("MusicStand", "音乐室谱架", "FixedPosition", "FixedPositionComponent", (0.8, 1.8),
          (0.5, 1.4), drag=True, order=13, colour="#555555"),
        O("Trash", "音乐室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (9.0, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
        O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-11.0, 0.6), drag=True,
          order=25, colour="#c9a45c"),
    ],
    "ClassRoom": [
        O("Desk", "教室课桌", "Desk", "DeskContainer", (3.0, 1.5), (-2.0, 0.9), order=10,
          range=shelf_range(3.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
          colour="#caa070"),
        O("Chair", "教室椅子", "Chair", "CommonComponent", (1.0, 1.4), (0.8, 0.4), order=11,
          colour="#6f8fb3"),
        O("Book", "教室书本", "Book", "CommonComponent", (0.7, 0.9), (0.6, 1.1), drag=True,
          parent="Desk", order=31, colour="#e05050"),
        O("Bookshelf", "教室书架", "CommonContainer", "CommonContainer", (2.2, 2.6), (6.0, 1.5),
          order=11, range=shelf_range(2.2, 2.6), colour="#9b6b43",
          keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
                "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
                "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
                "cc1": 0}),
        O("Storybook", "教室故事书", "Book", "CommonComponent", (0.7, 0.9), (0, -0.05), drag=True,
          parent="Bookshelf", order=31, colour="#50a0e0"),
        O("PenHolder", "教室笔筒", "CommonContainer", "CommonContainer", (0.6, 0.7), (-1.0, 0.8),
          parent="Desk", order=32, range=(0, 0.2, 0.6, 1.4), colour="#708090",
          keys={"JudgeDir": 0, "PlaceDir": 1, "containsSituation": 0, "FallX": 1,
                "limitSize": False, "bounce": False, "limitType": True, "dis": 1.5, "limit": 0,
                "AllowTypes": [K["Pen"]], "sortingDirection": 0, "limitCount": 4, "order": 4,
                "cc1": 0}),
        O("Pencil", "教室铅笔", "Pen", "CommonComponent", (0.15, 0.9), (2.5, -1.0), drag=True,
          order=30, colour="#f0c020"),
        O("Cap", "学士帽", "Accessory", "CommonComponent", (1.0, 0.5), (-6.0, -0.9), drag=True,
          order=30, colour="#222222"),
        O("Globe", "教室地球仪", "Default", "CloneComponent", (0.8, 1.0), (4.5, -0.6), drag=True,
          order=30, colour="#4fa0d8"),
        O("Trash", "教室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.6, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
    ],
    "Laboratory": [
        O("Soil", "实验室花盆", "Soil", "CommonComponent", (1.0, 0.9), (-2.0, 1.5), parent="Desk",
          order=31, colour="#8b5a2b"),
        O("Seed", "实验室随机种子", "Seed", "CommonComponent", (0.4, 0.5), (1.0, -1.0), drag=True,
          order=30, colour="#c8a050"),
        O("Pot", "实验室水壶", "Pot", "CommonComponent", (0.9, 0.7), (3.0, -0.8), drag=True,
          order=30, colour="#5aa0c8"),
        O("Desk", "实验室桌子", "Desk", "DeskContainer", (5.0, 1.5), (-3.0, 0.9), order=10,
          range=shelf_range(5.0, 1.5), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
          colour="#d0d8dc"),
        O("Beaker", "实验室烧杯", "Default", "CommonComponent", (0.5, 0.6), (0.2, 1.05),
          drag=True, parent="Desk", order=31, colour="#b0e0f0"),
        O("TubeRack", "实验室试管架", "PointContatiner", "PointContainer", (1.6, 0.8), (6.0, 0.6),
          order=11, range=(0, 0.2, 1.6, 1.2), colour="#8a6a4a",
          keys={"mode": 0, "lc": 2, "order": 3, "cc1": 0},
          children=[{"name": "points", "children": [
              {"name": "实验室试管红", "transform": {"position": [-0.4, 0.5, 0]}},
              {"name": "实验室试管蓝", "transform": {"position": [0.4, 0.5, 0]}}]},
              {"name": "point", "transform": {"position": [0, 0.5, 0]}}]),
        O("TubeRed", "实验室试管红", "Default", "CommonComponent", (0.2, 0.8), (-0.4, 0.5),
          drag=True, parent="TubeRack", order=31, colour="#e04040"),
        O("TubeBlue", "实验室试管蓝", "Default", "CommonComponent", (0.2, 0.8), (0.4, 0.5),
          drag=True, parent="TubeRack", order=31, colour="#4060e0"),
        O("Switch", "实验室小灯光1", "Default", "LightComponent", (0.5, 0.7), (-9.0, 4.0), order=8,
          keys={"lightState": True, "lightnum": 0.3}, colour="#eeeeee",
          fields={"isDragonBones": False}),
        O("Trash", "实验室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
    ],
    "OfficeRoom": [
        O("Desk", "办公室桌子", "Desk", "DeskContainer", (3.4, 1.6), (-2.0, 1.0), order=10,
          range=shelf_range(3.4, 1.6), keys={"AllowTypes": SMALL_THINGS, "order": 1, "cc1": 0},
          colour="#8b6b4b"),
        O("Cup", "办公室杯子", "Cup", "CommonComponent", (0.5, 0.6), (1.0, 1.1), drag=True,
          parent="Desk", order=31, colour="#f0f0f0"),
        O("Sofa", "办公室沙发", "Sofa", "CommonComponent", (3.2, 1.4), (5.0, 0.6), order=10,
          colour="#6a8ab0"),
        O("Cabinet", "办公室文件柜", "CommonContainer", "CommonContainer", (1.8, 2.6), (-8.0, 1.5),
          order=11, range=shelf_range(1.8, 2.6), colour="#a0a8b0",
          keys={"JudgeDir": 0, "PlaceDir": 0, "containsSituation": 0, "FallX": 2,
                "limitSize": True, "bounce": False, "limitType": True, "dis": 2.5, "limit": 0,
                "AllowTypes": SMALL_THINGS, "sortingDirection": 0, "limitCount": 6, "order": 2,
                "cc1": 0}),
        O("Folder", "办公室文件夹", "Book", "CommonComponent", (0.7, 0.9), (0, -0.05), drag=True,
          parent="Cabinet", order=31, colour="#e0b040"),
        O("Group", "Group", "Group", "GroupComponent", (0, 0), (-3.0, 2.2), order=32),
        O("Computer", "办公室电脑", "Default", "CommonComponent", (1.2, 1.0), (0, 0.1),
          parent="Group", order=33, colour="#404040"),
        O("Screen", "办公室电脑屏幕", "Button", "ButtonComponent", (1.0, 0.7), (0, 0.2),
          parent="Group", order=34, sprites=2, colour="#80c0ff"),
        O("Switch", "办公室灯开关", "Default", "LightComponent", (0.5, 0.7), (-9.5, 4.0), order=8,
          keys={"lightState": True, "lightnum": 0.3}, colour="#eeeeee",
          fields={"isDragonBones": False}),
        O("Trash", "办公室垃圾桶", "Trash", "TrashContainer", (1.0, 1.3), (8.5, 0.4), order=12,
          range=TRASH_RANGE, keys={"order": 5, "cc1": 0}, colour="#5a8a5a"),
        O("GameButton", "小游戏按键", "Button", "ButtonComponent", (1.2, 1.2), (9.0, 6.0), order=20,
          colour="#ffcc33"),
        O("Broom", "扫帚_a", "Broom", "CommonComponent", (0.5, 1.8), (-11.5, 0.6), drag=True,
          order=25, colour="#c9a45c"),
    ],
}

# Kinds a hand takes; every draggable object of these kinds gets a hand pose.
HAND_KINDS = {27, 9, 10, 8, 7, 38, 0, 2, 37, 39, 35, 34, 23, 11, 36, 45, 3}

# Hand poses (left hand; the right hand mirrors x and the turn) of objects held in a particular
# way; others are held a third of their height above their centre.
HAND_POSES = {
    "餐厅杯子": ((0.05, 0.15), 0), "餐厅盘子": ((0.1, 0.1), -10), "操场皮球": ((0, 0.25), 0),
    "教室书本": ((0.05, 0.2), 0), "篮球": ((0, 0.25), 0), "排球": ((0, 0.25), 0),
    "汉堡": ((0, 0.15), 0), "苹果": ((0, 0.12), 0), "白糖": ((0, 0.2), 0), "胡椒": ((0, 0.2), 0),
    "办公室杯子": ((0.05, 0.15), 0), "美术室画笔": ((0, 0.3), -30), "教室铅笔": ((0, 0.3), -30),
    "扫帚_a": ((0, 0.6), 0), "实验室水壶": ((0.2, 0.2), 0), "实验室随机种子": ((0, 0.1), 0),
}

# The roster: instanceId, name, tint of the skin, tint of the clothes, height factor.
ROSTER = [
    ("Kid01", "小明", "#f2c9a0", "#4a7fd0", 1.0),
    ("Kid02", "小红", "#f5d0b0", "#e05a6a", 0.95),
    ("Kid03", "小刚", "#d9a877", "#4caf50", 1.05),
    ("Kid04", "小美", "#f7dcc4", "#b070d0", 0.92),
    ("Kid05", "小军", "#c98f62", "#f0a030", 1.08),
    ("Kid06", "小丽", "#f0c8a8", "#30b0b0", 0.97),
]

# Outfit anchors: where the five outfit pictures sit on a character (its part positions).
CLOTHES = [
    ("校服", (-0.45, 0.9, -0.01), (0.45, 0.9, -0.01), (-0.2, 0.2, -0.01), (0.2, 0.2, -0.01),
     (0, 0.7, -0.01)),
    ("运动服", (-0.45, 0.9, -0.01), (0.45, 0.9, -0.01), (-0.2, 0.2, -0.01), (0.2, 0.2, -0.01),
     (0, 0.7, -0.01)),
]


def sprite_path(room, key, face=0):
    base = "Atlas/RoomObjects/%s/%s" % (room, key)
    return base if face == 0 else "%s_%d" % (base, face)


def record(room, o, instance_ids):
    key = o["key"]
    parent = instance_ids.get(o.get("parent", "Ground"), "")
    container = ""
    if o.get("parent") and o["parent"] in CONTAINER_KEYS[room]:
        container = instance_ids[o["parent"]]
    x, y = o["pos"]
    order = o.get("order", 10)
    faces = o.get("sprites", 1)
    sprites = [] if o["behaviour"] in ("GroundContainer", "GroupComponent") else \
        [sprite_path(room, key, i) for i in range(faces)]
    ab = "Common/Group" if o["behaviour"] == "GroupComponent" else "%s/%s" % (room, key)
    r = {
        "instanceId": instance_ids[key],
        "prefabId": 400043 if o["behaviour"] == "GroupComponent" else -1,
        "parentId": parent,
        "firstParentId": parent if parent else None,
        "canEat": bool(o.get("eat", False)),
        "canSit": False,
        "canDrag": bool(o.get("drag", False)),
        "name": o["name"],
        "sceneName": room,
        "containerId": container,
        "sortingOrder": order,
        "localPositionX": float(x),
        "localPositionY": float(y),
        "localPositionZ": 0.0,
        "firstlocalPositionX": float(x),
        "firstlocalPositionY": float(y),
        "firstlocalPositionZ": 0.0,
        "localScale": 1.0,
        "firstLocalScale": 1.0,
        "firstOrder": order,
        "eulerAngles": 0.0,
        "moveEuler": 0.0,
        "startEuler": 0.0,
        "abFolder": "Common/" if o["behaviour"] == "GroupComponent" else room + "/",
        "abPath": ab,
        "layer": 0,
        "use": True,
        "componetType": o["kind"],
        "spritesJArray": sprites,
        "hQ": False,
        "dw": 0,
        "adx": None,
    }
    if o["behaviour"] == "FixedPositionComponent" and parent == room + "_Ground":
        # A fixed-place object goes back to its first position while it has no parent, that is
        # to a world position, and is then given to the ground keeping it: its first position is
        # therefore written in world units.
        r["firstlocalPositionY"] = float(y) + GROUND_Y
    r.update(o.get("keys", {}))
    return r


CONTAINER_BEHAVIOURS = {"CommonContainer", "DeskContainer", "PlateContainer", "PointContainer",
                        "MatchedContainer", "TrashContainer", "EdgeContainer", "GroundContainer"}
CONTAINER_KEYS = {room: {o["key"] for o in objs if o["behaviour"] in CONTAINER_BEHAVIOURS} | {"Ground"}
                  for room, objs in OBJECTS.items()}


def template(room, o):
    w, h = o["size"]
    comps = [{"type": o["behaviour"]}]
    if o.get("fields"):
        comps[0]["fields"] = o["fields"]
    if o["behaviour"] != "GroupComponent":
        comps.append({"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [w, h, 0.2]}})
        comps.append({"type": "SpriteRenderer", "fields": {"sortingOrder": o.get("order", 10),
                                                           "size": [w, h]}})
    else:
        comps.append({"type": "SortingGroup", "fields": {"sortingOrder": o.get("order", 10)}})
    if "range" in o:
        ox, oy, rw, rh = o["range"]
        comps.append({"type": "BoxCollider2D", "fields": {"isTrigger": True, "offset": [ox, oy],
                                                          "size": [rw, rh]}})
    t = {"name": o["key"], "transform": {"position": [0, 0, 0]}, "components": comps}
    children = copy.deepcopy(o.get("children", []))
    if o["behaviour"] == "LightComponent":
        # The first child is the lamp glow the switch shows and hides; "switch" is the lever.
        children = [
            {"name": "light", "transform": {"position": [0, -0.9, 0]},
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": "Atlas/RoomObjects/%s/%s_glow" % (room, o["key"]), "sortingOrder": 7,
                 "size": [1.2, 0.6]}}]},
            {"name": "switch", "transform": {"position": [0, 0, -0.01]},
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": "Atlas/RoomObjects/%s/%s_lever" % (room, o["key"]),
                 "sortingOrder": o.get("order", 10) + 1, "size": [0.15, 0.4]}}]},
        ] + children
    if children:
        t["children"] = children
    return t


def ground(room):
    return {"key": "Ground", "name": "地面", "kind": K["Ground"], "behaviour": "GroundContainer",
            "size": (0, 0), "pos": (0.0, GROUND_Y), "order": 0}


def ground_template():
    top, bottom = FLOOR_LOCAL_TOP, FLOOR_LOCAL_BOTTOM
    return {"name": "Ground", "transform": {"position": [0, 0, 0]}, "layer": 8, "components": [
        {"type": "GroundContainer"},
        {"type": "BoxCollider2D", "fields": {"offset": [0, (top + bottom) / 2],
                                             "size": [40, top - bottom]}}]}


def ground_record(room):
    r = record(room, ground(room), {"Ground": room + "_Ground"})
    r.update({"parentId": "", "firstParentId": None, "order": -100, "cc1": 0})
    return r


def room_records(room):
    objs = OBJECTS[room]
    ids = {"Ground": room + "_Ground"}
    for i, o in enumerate(objs, 1):
        ids[o["key"]] = "%s_%s_%d" % (room, o["key"], i)
    out = [ground_record(room)]
    for o in objs:
        out.append(record(room, o, ids))
    return out


def character_record(kid, name):
    return {
        "instanceId": kid, "prefabId": -1, "parentId": "", "firstParentId": None,
        "canEat": True, "canSit": True, "canDrag": True, "name": name, "sceneName": "",
        "containerId": "", "sortingOrder": 10, "localPositionX": 0.0, "localPositionY": 0.0,
        "localPositionZ": 0.0, "firstlocalPositionX": 0.0, "firstlocalPositionY": 0.0,
        "firstlocalPositionZ": 0.0, "localScale": 1.0, "firstLocalScale": 1.0, "firstOrder": 10,
        "eulerAngles": 0.0, "moveEuler": 0.0, "startEuler": 0.0, "abFolder": "Character",
        "abPath": "Character/" + kid, "layer": 0, "use": True, "componetType": K["Human"],
        "spritesJArray": [], "hQ": False, "dw": 0, "adx": None,
        "humanState": 0, "stateName": "moren", "onScroll": True, "ClothesJson": None,
        "clothId": "", "HatJson": None, "capId": "", "GlassesJson": None,
        "left": [], "right": [], "head": [],
    }


def character_template(base, kid, factor):
    t = copy.deepcopy(base)
    t["name"] = kid
    for c in t["components"]:
        if c["type"] == "BoxCollider":
            c["fields"]["size"][1] = round(c["fields"]["size"][1] * factor, 3)
            c["fields"]["center"][1] = round(c["fields"]["center"][1] * factor, 3)
    for child in t["children"]:
        if child["name"] == "Armature":
            child["components"][0]["fields"]["armatureData"] = "DragonBones/Character/" + kid
        else:
            p = child["transform"]["position"]
            p[1] = round(p[1] * factor, 3)
    return t


def character_armature(base, kid, factor):
    a = copy.deepcopy(base)
    a["name"] = kid
    for s in a["slots"]:
        s["y"] = round(s["y"] * factor, 3)
        s["displays"] = ["Atlas/Character/%s_%s" % (kid, s["name"])]
    for anim in a["animations"]:
        for keys in anim.get("slots", {}).values():
            for k in keys:
                if "y" in k:
                    k["y"] = round(k["y"] * factor, 3)
    return a


PART_SIZES = {"head": (90, 80), "body": (80, 100), "leftarm": (25, 80), "rightarm": (25, 80),
              "leftleg": (30, 70), "rightleg": (30, 70)}


def write_json(path, value, indent=2):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=indent)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = ap.parse_args()
    res = os.path.join(args.assets, "Resources")
    sprites = []

    for room in ROOMS:
        write_json(os.path.join(res, "TextAsset/DefaultInfo/%s.json" % room), room_records(room))
        write_json(os.path.join(res, "Prefabs/%s/Ground.prefab" % room), ground_template())
        for o in OBJECTS[room]:
            if o["behaviour"] == "GroupComponent":
                continue
            write_json(os.path.join(res, "Prefabs/%s/%s.prefab" % (room, o["key"])),
                       template(room, o))
            w, h = o["size"]
            for i in range(o.get("sprites", 1)):
                entry = {"path": sprite_path(room, o["key"], i),
                         "size": [int(round(w * PPU)), int(round(h * PPU))]}
                if i == 0 and o.get("colour"):
                    entry["color"] = o["colour"]
                sprites.append(entry)
            if o["behaviour"] == "LightComponent":
                sprites.append({"path": "Atlas/RoomObjects/%s/%s_glow" % (room, o["key"]),
                                "size": [120, 60], "color": "#fff3a0"})
                sprites.append({"path": "Atlas/RoomObjects/%s/%s_lever" % (room, o["key"]),
                                "size": [15, 40], "color": "#666666"})
        write_json(os.path.join(res, "TextAsset/DefaultInfo/human_%s_SceneInfo.json" % room), [])
    write_json(os.path.join(res, "Prefabs/Common/Group.prefab"),
               {"name": "Group", "transform": {"position": [0, 0, 0]},
                "components": [{"type": "GroupComponent"},
                               {"type": "SortingGroup", "fields": {"sortingOrder": 0}}]})

    # Characters: Kid01's template and armature are the model of every other character.
    with open(os.path.join(res, "Prefabs/Character/Kid01.prefab"), encoding="utf-8") as f:
        base_template = json.load(f)
    with open(os.path.join(res, "DragonBones/Character/Kid01.armature.json"), encoding="utf-8") as f:
        base_armature = json.load(f)
    roster = []
    for kid, name, skin, cloth, factor in ROSTER:
        roster.append(character_record(kid, name))
        if kid != "Kid01":
            write_json(os.path.join(res, "Prefabs/Character/%s.prefab" % kid),
                       character_template(base_template, kid, factor))
            write_json(os.path.join(res, "DragonBones/Character/%s.armature.json" % kid),
                       character_armature(base_armature, kid, factor))
        for part, (pw, ph) in PART_SIZES.items():
            colour = skin if part == "head" else cloth
            sprites.append({"path": "Atlas/Character/%s_%s" % (kid, part),
                            "size": [pw, int(round(ph * factor))], "color": colour})
    write_json(os.path.join(res, "TextAsset/DefaultInfo/humanInfo.json"), roster)

    clothes = []
    for name, lh, rh, ll, rl, body in CLOTHES:
        e = {"name": name}
        for prefix, v in (("lefthand", lh), ("righthand", rh), ("leftleg", ll), ("rightleg", rl),
                          ("body", body)):
            e[prefix + "X"], e[prefix + "Y"], e[prefix + "Z"] = v
        clothes.append(e)
    write_json(os.path.join(res, "TextAsset/DefaultInfo/ClothesInfo.json"), clothes)

    hands = []
    poses = {}
    for room in ROOMS:
        for o in OBJECTS[room]:
            if o.get("drag") and o["kind"] in HAND_KINDS and o["name"] not in poses:
                poses[o["name"]] = HAND_POSES.get(o["name"], ((0, round(o["size"][1] / 3, 2)), 0))
    for name, ((x, y), euler) in poses.items():
        side = lambda sx, e, flip: {"localPos": {"x": sx, "y": y, "z": 0}, "localEuler": e,
                                    "scale": 1, "flipX": flip, "flipY": False}
        hands.append({"name": name, "left": side(x, euler, False), "right": side(-x, -euler, euler != 0)})
    write_json(os.path.join(res, "TextAsset/HandQueryInfos.json"), hands)

    write_json(os.path.join(here, "placeholders_objects.json"), {"sprites": sprites, "sounds": []})


if __name__ == "__main__":
    main()
