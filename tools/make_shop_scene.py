#!/usr/bin/env python3
"""Writes the shop scene (assets/scenes/shop.json): floor, stations, character, cameras and UI.

Usage: tools/make_shop_scene.py assets/scenes/shop.json
"""
import json
import math
import random
import sys

rng = random.Random(7)

# ---- palette -------------------------------------------------------------------------------
FLOOR = [0.80, 0.64, 0.46]
RUG = [0.55, 0.22, 0.25]
RUG_BORDER = [0.86, 0.72, 0.38]
WALL = [0.94, 0.89, 0.80]
WALL_TRIM = [0.55, 0.38, 0.26]
WOOD_DARK = [0.42, 0.27, 0.17]
WOOD = [0.62, 0.42, 0.26]
WOOD_LIGHT = [0.84, 0.66, 0.45]
PAPER = [0.96, 0.94, 0.87]
BOOK_COLOURS = [
    [0.85, 0.25, 0.25], [0.22, 0.48, 0.84], [0.26, 0.64, 0.36], [0.96, 0.72, 0.20],
    [0.58, 0.34, 0.74], [0.95, 0.50, 0.25], [0.20, 0.65, 0.68], [0.90, 0.42, 0.60],
]
PAD_BLANK = [0.55, 0.80, 0.95]
PAD_PRINT_IN = [0.45, 0.62, 0.95]
PAD_PRINT_OUT = [0.98, 0.76, 0.35]
PAD_SHELF = [0.70, 0.88, 0.55]
PAD_CASH = [0.55, 0.85, 0.45]
PAD_MONEY = [0.35, 0.70, 0.35]
PAD_UPGRADE = [0.62, 0.48, 0.92]
CASH_POINT = [0.98, 0.86, 0.30]


def r(v, n=3):
    out = round(v, n)
    return int(out) if out == int(out) else out


def vec(*xs):
    return [r(x) for x in xs]


def renderer(shape, size, color):
    return {"type": "MeshRenderer", "fields": {"shape": shape, "size": vec(*size), "color": vec(*color)}}


def box(name, pos, size, color, **extra):
    o = {"name": name}
    if any(pos):
        o["position"] = vec(*pos)
    o["components"] = [renderer("Box", size, color)]
    o.update(extra)
    return o


def mark(kind, size, center=(0, 0, 0)):
    f = {"kind": kind}
    if any(center):
        f["center"] = vec(*center)
    f["size"] = vec(*size)
    return {"type": "NavigationMark", "fields": f}


def obj(id_=None, name=None, pos=(0, 0, 0), rot=None, components=None, children=None, **extra):
    o = {}
    if id_:
        o["id"] = id_
    if name:
        o["name"] = name
    o.update(extra)
    if any(pos):
        o["position"] = vec(*pos)
    if rot:
        o["rotation"] = vec(*rot)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def pad(id_, name, pos, size, color):
    """A flat floor pad: the spot where the character stands to use a station."""
    return obj(id_, name, pos, components=[renderer("Box", (size[0], 0.02, size[1]), color)],
               children=[box("Rim", (0, -0.002, 0), (size[0] + 0.16, 0.018, size[1] + 0.16), [0.98, 0.98, 0.96])])


# ---- the shop ------------------------------------------------------------------------------
W, D = 24.0, 16.0          # floor, metres (x, z)
WALL_H, WALL_T = 1.0, 0.3  # low walls
ENTRANCE_X, EXIT_X, GAP = -1.25, 4.25, 2.5

objects = []

# Hub and UI first: the hub's creation runs first anyway (execution order), the file order only
# keeps the file readable.
objects.append(obj("gameSystem", "GameSystem", components=[{"type": "GameSystem", "fields": {
    "moneyText": {"ref": "moneyText"},
    "loadingCanvas": {"ref": "loadingCanvas"},
    "blankBookCam": {"ref": "blankBookCam"},
    "printerCam": {"ref": "printerCam"},
    "firstBookShelfCam": {"ref": "firstBookShelfCam"},
    "cashierCam": {"ref": "cashierCam"},
    "upgradeCam": {"ref": "upgradeCam"},
    "moneyCanvas": {"ref": "moneyCanvas"},
    "moneyImageTemplate": {"ref": "moneyIcon"},
    "moneyTarget": {"ref": "moneyTarget"},
    "navMeshSurface": {"ref": "walkableSurface"},
    "buildNavMesh": True}}]))

objects.append(obj("walkableSurface", "WalkableSurface", components=[{"type": "WalkableSurface", "fields": {
    "agentRadius": 0.3, "agentHeight": 2.0, "agentClimb": 0.3, "cellSize": 0.15}}]))

# Floor: its top is y = 0.
floor_children = [
    box("Rug", (3.5, 0.005, 1.2), (10.4, 0.01, 6.4), RUG_BORDER,
        children=[box("RugInner", (0, 0.002, 0), (9.8, 0.01, 5.8), RUG)]),
    box("EntranceMat", (ENTRANCE_X, 0.005, -7.0), (2.3, 0.01, 1.2), [0.30, 0.42, 0.32]),
]
objects.append(box("Street", (0, -0.15, -4), (70, 0.1, 50), [0.62, 0.66, 0.58]))
objects.append(box("Pavement", (0, -0.095, -10.5), (30, 0.01, 5), [0.78, 0.76, 0.72]))
objects.append(obj("floor", "Floor", (0, -0.1, 0), components=[
    renderer("Box", (W, 0.2, D), FLOOR), mark("Floor", (W, 0.2, D))],
    children=[dict(c, position=vec(c["position"][0], c["position"][1] + 0.1, c["position"][2])) for c in floor_children]))

# Low walls on the floor's edge, the front one broken by the entrance and the exit.
half_w, half_d = W / 2, D / 2
wall_y = WALL_H / 2
walls = []


def wall(name, x0, x1, z0, z1):
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    walls.append(obj(None, name, (cx, wall_y, cz), components=[
        renderer("Box", (sx, WALL_H, sz), WALL), mark("Obstacle", (sx, WALL_H, sz))],
        children=[box("Trim", (0, WALL_H / 2 + 0.03, 0), (sx + 0.04, 0.06, sz + 0.04), WALL_TRIM)]))


wall("BackWall", -half_w, half_w, half_d - WALL_T, half_d)
wall("LeftWall", -half_w, -half_w + WALL_T, -half_d, half_d - WALL_T)
wall("RightWall", half_w - WALL_T, half_w, -half_d, half_d - WALL_T)
wall("FrontWallLeft", -half_w + WALL_T, ENTRANCE_X - GAP / 2, -half_d, -half_d + WALL_T)
wall("FrontWallMiddle", ENTRANCE_X + GAP / 2, EXIT_X - GAP / 2, -half_d, -half_d + WALL_T)
wall("FrontWallRight", EXIT_X + GAP / 2, half_w - WALL_T, -half_d, -half_d + WALL_T)
objects.append(obj("walls", "Walls", children=walls))


def doorway(id_, name, x, color, point_id):
    z = -half_d + WALL_T / 2
    post_x = GAP / 2 + 0.15
    return obj(id_, name, (x, 0, z), children=[
        box("PostLeft", (-post_x, 0.75, 0), (0.3, 1.5, 0.34), color),
        box("PostRight", (post_x, 0.75, 0), (0.3, 1.5, 0.34), color),
        box("Lintel", (0, 1.6, 0), (GAP + 0.6, 0.2, 0.36), color),
        # Where people appear or leave: on the walkable floor just inside the doorway.
        obj(point_id, "Point", (0, 0, 0.9)),
    ])


objects.append(doorway("entrance", "Entrance", ENTRANCE_X, [0.30, 0.62, 0.40], "entrancePoint"))
objects.append(doorway("exit", "Exit", EXIT_X, [0.82, 0.32, 0.30], "exitPoint"))

# Blank-book machine, back left, its pile area in front of it.
objects.append(obj("blankBookMachine", "BlankBookMachine", (-9.0, 0, 5.3), components=[
    mark("Obstacle", (2.2, 1.6, 1.6), (0, 0.8, 0))], children=[
    box("Body", (0, 0.7, 0), (2.2, 1.4, 1.6), [0.22, 0.60, 0.66]),
    box("Hopper", (0, 1.6, 0.1), (1.3, 0.4, 1.0), [0.16, 0.45, 0.50]),
    box("Outlet", (0, 0.45, -0.85), (1.0, 0.12, 0.3), [0.12, 0.30, 0.34]),
    box("Stripe", (0, 1.05, -0.805), (2.0, 0.12, 0.02), [0.98, 0.85, 0.30]),
    obj(None, "Lamp", (0.8, 1.55, -0.5), components=[renderer("Sphere", (0.22, 0.22, 0.22), [0.40, 0.95, 0.45])]),
]))
objects.append(pad("blankBookPile", "BlankBookPile", (-9.0, 0.01, 3.2), (2.0, 1.8), PAD_BLANK))

# Printer, back middle: input tray on its left, output tray on its right, a pad before each.
objects.append(obj("printer", "Printer", (-3.5, 0, 5.4), components=[
    mark("Obstacle", (2.4, 1.3, 1.6), (0, 0.65, 0))], children=[
    box("Body", (0, 0.6, 0), (2.4, 1.2, 1.6), [0.86, 0.44, 0.30]),
    box("Lid", (0, 1.25, 0.1), (2.0, 0.1, 1.2), [0.30, 0.30, 0.34]),
    box("Slot", (0, 0.8, -0.805), (1.2, 0.08, 0.02), [0.15, 0.15, 0.18]),
    obj(None, "Lamp", (0.9, 1.35, -0.55), components=[renderer("Sphere", (0.18, 0.18, 0.18), [1.0, 0.85, 0.3])]),
]))
objects.append(obj("printerInputTray", "PrinterInputTray", (-5.1, 0.4, 5.4), components=[
    renderer("Box", (0.9, 0.8, 1.2), [0.55, 0.57, 0.62]), mark("Obstacle", (0.9, 0.8, 1.2))]))
objects.append(obj("printerOutputTray", "PrinterOutputTray", (-1.9, 0.3, 5.4), components=[
    renderer("Box", (0.9, 0.6, 1.2), [0.55, 0.57, 0.62]), mark("Obstacle", (0.9, 0.6, 1.2))]))
objects.append(pad("printerInput", "PrinterInput", (-5.1, 0.01, 3.6), (1.6, 1.6), PAD_PRINT_IN))
objects.append(pad("printerOutputPile", "PrinterOutputPile", (-1.9, 0.01, 3.6), (1.6, 1.6), PAD_PRINT_OUT))


# Bookshelves along the back wall, right half, fronts facing -Z; a stocking pad before each.
def bookshelf(index, x, z):
    sw, sh, sd = 2.6, 1.8, 0.6
    parts = [
        box("Back", (0, sh / 2, sd / 2 - 0.04), (sw, sh, 0.08), WOOD_DARK),
        box("SideLeft", (-sw / 2 + 0.04, sh / 2, 0), (0.08, sh, sd), WOOD),
        box("SideRight", (sw / 2 - 0.04, sh / 2, 0), (0.08, sh, sd), WOOD),
        box("Top", (0, sh - 0.04, 0), (sw, 0.08, sd), WOOD),
        box("Base", (0, 0.06, 0), (sw, 0.12, sd), WOOD),
    ]
    boards = [0.12, 0.68, 1.24]  # tops of the boards the books stand on
    for i, top in enumerate(boards[1:], start=1):
        parts.append(box(f"Board{i}", (0, top - 0.025, 0), (sw - 0.16, 0.05, sd - 0.06), WOOD_LIGHT))
    for row, top in enumerate(boards):
        books = []
        x0, x1 = -sw / 2 + 0.14, sw / 2 - 0.14
        cx = x0
        while True:
            w = round(rng.uniform(0.09, 0.14), 2)
            if cx + w > x1:
                break
            h = round(rng.uniform(0.30, 0.42), 2)
            d = round(rng.uniform(0.32, 0.40), 2)
            books.append(box("Book", (round(cx + w / 2, 3), h / 2, -0.02), (w - 0.01, h, d), rng.choice(BOOK_COLOURS)))
            cx += w
            if rng.random() < 0.08:
                cx += 0.12  # a gap where a book has been sold
        parts.append(obj(None, f"Row{row}", (0, top, 0), children=books))
    sid = f"bookShelf{index}"
    return [
        obj(sid, f"BookShelf{index}", (x, 0, z), components=[mark("Obstacle", (sw, sh, sd), (0, sh / 2, 0))],
            children=parts),
        pad(f"{sid}Stock", f"BookShelf{index}Stock", (x, 0.01, z - 1.3), (2.0, 1.2), PAD_SHELF),
    ]


for i, x in enumerate([2.2, 6.1, 10.0], start=1):
    objects.extend(bookshelf(i, x, 7.35))

# Cash desk, front right: the customer stands at the cash point (west side), the character at the
# counter pad (east side); the money pile lies beside the counter.
objects.append(obj("cashDesk", "CashDesk", (7.5, 0, -3.0), components=[
    mark("Obstacle", (1.1, 1.1, 3.1), (0, 0.55, 0))], children=[
    box("Counter", (0, 0.525, 0), (1.0, 1.05, 3.0), WOOD),
    box("Top", (0, 1.08, 0), (1.14, 0.06, 3.14), WOOD_LIGHT),
    box("Front", (-0.505, 0.5, 0), (0.02, 0.5, 2.6), [0.30, 0.55, 0.40]),
    box("Register", (0, 1.26, 0.7), (0.5, 0.3, 0.45), [0.25, 0.25, 0.28]),
    box("Screen", (-0.05, 1.52, 0.7), (0.06, 0.22, 0.34), [0.20, 0.60, 0.85]),
]))
objects.append(pad("cashPoint", "CashPoint", (6.2, 0.01, -3.0), (1.0, 1.0), CASH_POINT))
objects.append(pad("cashierPad", "CashierPad", (8.8, 0.01, -3.0), (1.4, 1.4), PAD_CASH))
objects.append(pad("moneyPile", "MoneyPile", (9.6, 0.01, -5.6), (1.4, 1.4), PAD_MONEY))

# Upgrade zone, front left.
up = pad("upgradeZone", "UpgradeZone", (-8.0, 0.01, -4.5), (2.4, 2.4), PAD_UPGRADE)
up["children"].append(box("ArrowStem", (0, 0.012, -0.05), (0.24, 0.02, 0.9), [1, 1, 1]))
up["children"].append(box("ArrowLeft", (-0.21, 0.012, 0.3), (0.72, 0.02, 0.24), [1, 1, 1], rotation=[0, -45, 0]))
up["children"].append(box("ArrowRight", (0.21, 0.012, 0.3), (0.72, 0.02, 0.24), [1, 1, 1], rotation=[0, 45, 0]))
up["children"].append(obj(None, "Label", (0, 1.4, 0), components=[{"type": "WorldText", "fields": {
    "text": "UPGRADE", "size": 0.45, "color": [1, 1, 1]}}]))
objects.append(up)


# A few potted plants in the corners.
def plant(name, x, z):
    return obj(None, name, (x, 0, z), components=[mark("Obstacle", (0.7, 1.4, 0.7), (0, 0.7, 0))], children=[
        obj(None, "Pot", (0, 0.25, 0), components=[renderer("Cylinder", (0.6, 0.5, 0.6), [0.78, 0.45, 0.30])]),
        obj(None, "Leaves", (0, 0.9, 0), components=[renderer("Sphere", (0.8, 0.9, 0.8), [0.25, 0.58, 0.30])]),
    ])


objects.append(obj(None, "Plants", children=[
    plant("PlantBackLeft", -11.2, 7.2), plant("PlantFrontLeft", -11.2, -7.2), plant("PlantFrontRight", 11.2, -7.2)]))

# The character, by the entrance, facing into the shop. Static until its movement arrives.
PLAYER = (ENTRANCE_X, 0, -5.4)
objects.append(obj("player", "Player", PLAYER, tag="Player", components=[
    {"type": "CapsuleCollider", "fields": {"center": [0, 0.85, 0], "radius": 0.35, "height": 1.7}},
    {"type": "Animator", "fields": {"controller": "character", "speed": 1}}], children=[
    obj(None, "Body", (0, 0.56, 0), components=[renderer("Capsule", (0.7, 1.1, 0.55), [0.25, 0.45, 0.85])]),
    obj(None, "Head", (0, 1.36, 0), components=[renderer("Sphere", (0.5, 0.5, 0.5), [0.96, 0.80, 0.66])]),
    obj(None, "EyeLeft", (-0.1, 1.41, 0.225), components=[renderer("Sphere", (0.07, 0.07, 0.05), [0.1, 0.1, 0.12])]),
    obj(None, "EyeRight", (0.1, 1.41, 0.225), components=[renderer("Sphere", (0.07, 0.07, 0.05), [0.1, 0.1, 0.12])]),
]))

# Cameras: the main camera starts where the follow camera puts it; the follow camera (priority 10)
# shows the game; the tutorial cameras (priority 5) frame one station each until raised.
FOLLOW = (0, 10, -8)
pitch = math.degrees(math.atan2(-FOLLOW[1], math.hypot(FOLLOW[0], FOLLOW[2])))
objects.append(obj("mainCamera", "MainCamera", tuple(p + o for p, o in zip(PLAYER, FOLLOW)), rot=(-pitch, 0, 0),
                   components=[{"type": "Camera", "fields": {"fieldOfView": 60, "near": 0.3, "far": 200, "main": True}}]))
objects.append(obj("followCam", "FollowCamera", tuple(p + o for p, o in zip(PLAYER, FOLLOW)), components=[
    {"type": "VirtualCamera", "fields": {"priority": 10, "follow": {"ref": "player"}, "followOffset": vec(*FOLLOW),
                                         "lookAt": {"ref": "player"}, "fieldOfView": 60}}]))

# Each tutorial camera looks at a focus point between its station and the pad the character
# stands on there, from behind and above like the follow camera.
TUTORIAL_VIEW = (0, 8, -6)
tutorial = [
    ("blankBookCam", "BlankBookCamera", "blankBookMachine", (0, 0.5, -1.1)),
    ("printerCam", "PrinterCamera", "printer", (0, 0.5, -0.9)),
    ("firstBookShelfCam", "FirstBookShelfCamera", "bookShelf1", (0, 0.6, -0.9)),
    ("cashierCam", "CashierCamera", "cashDesk", (0.9, 0.5, -1.0)),
    ("upgradeCam", "UpgradeCamera", "upgradeZone", (0, 0.3, 0)),
]
by_id = {o.get("id"): o for o in objects}
cams = []
for cid, name, station, local in tutorial:
    host = by_id[station]
    focus_id = cid.replace("Cam", "Focus")
    host.setdefault("children", []).append(obj(focus_id, "CameraFocus", local))
    at = [a + l for a, l in zip(host["position"], local)]
    cams.append(obj(cid, name, tuple(a + o for a, o in zip(at, TUTORIAL_VIEW)), components=[
        {"type": "VirtualCamera", "fields": {"priority": 5, "lookAt": {"ref": focus_id}, "fieldOfView": 55}}]))
objects.append(obj("tutorialCameras", "TutorialCameras", children=cams))

# ---- UI ------------------------------------------------------------------------------------
def text(anchor, pivot, offset, size, value, font, color, align):
    return {"type": "Text", "fields": {"anchor": vec(*anchor), "pivot": vec(*pivot), "offset": vec(*offset),
                                       "size": vec(*size), "text": value, "fontSize": font, "color": vec(*color),
                                       "alignment": align}}


def image(anchor, pivot, offset, size, color, shape, icon=None):
    f = {"anchor": vec(*anchor), "pivot": vec(*pivot), "offset": vec(*offset), "size": vec(*size),
         "color": vec(*color), "shape": shape}
    if icon:
        f["icon"] = icon
    return {"type": "Image", "fields": f}


GOLD = [1.0, 0.80, 0.20]
objects.append(obj("hud", "HudCanvas", components=[{"type": "Canvas", "fields": {"sortOrder": 10}}], children=[
    obj("moneyText", "MoneyText", components=[
        text((0, 0), (0, 0.5), (88, 56), (360, 64), "", 52, (1, 1, 1), "Left")]),
]))
objects.append(obj("moneyCanvas", "MoneyCanvas", components=[{"type": "Canvas", "fields": {"sortOrder": 20}}], children=[
    obj("moneyTarget", "MoneyTarget", components=[image((0, 0), (0.5, 0.5), (48, 56), (56, 56), GOLD, "Circle", "coin")]),
    obj("moneyIcon", "MoneyIcon", active=False, components=[
        image((0, 0), (0.5, 0.5), (0, 0), (34, 34), GOLD, "Circle", "coin")]),
]))
objects.append(obj("loadingCanvas", "LoadingCanvas", components=[{"type": "Canvas", "fields": {"sortOrder": 100}}], children=[
    # Larger than any screen: the canvas has no stretch, so the cover is sized past every edge.
    obj(None, "Background", components=[image((0.5, 0.5), (0.5, 0.5), (0, 0), (8192, 8192), (0.08, 0.07, 0.10, 1), "Rect")]),
    obj(None, "Label", components=[text((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 80), "Loading…", 56, (0.96, 0.92, 0.84), "Center")]),
]))

# ---- templates -----------------------------------------------------------------------------
BOOK = (0.75, 0.15, 0.75)
templates = [
    obj("blankBookTemplate", "BlankBook", components=[
        {"type": "BlankBook", "fields": {"size": vec(*BOOK)}}, renderer("Box", BOOK, PAPER)], children=[
        box("Edge", (0, 0, 0), (BOOK[0] - 0.06, BOOK[1] - 0.03, BOOK[2] + 0.006), [0.88, 0.85, 0.76])]),
    obj("printedBookTemplate", "PrintedBook", components=[
        {"type": "PrintedBook", "fields": {"size": vec(*BOOK),
                                            "coverRenderers": [{"ref": "printedBookCover", "component": "MeshRenderer"}],
                                            "colors": [c for c in BOOK_COLOURS[:6]]}}], children=[
        obj("printedBookCover", "Cover", components=[renderer("Box", BOOK, [0.5, 0.5, 0.5])]),
        box("Pages", (0.02, 0, 0), (BOOK[0] - 0.08, BOOK[1] - 0.04, BOOK[2] + 0.006), PAPER)]),
    obj("moneyTemplate", "Money", components=[
        {"type": "Money", "fields": {"size": [0.6, 0.08, 0.32]}}, renderer("Box", (0.6, 0.07, 0.32), [0.36, 0.70, 0.38])],
        children=[box("Band", (0, 0, 0), (0.12, 0.075, 0.326), [0.92, 0.90, 0.70])]),
]

scene = {"settings": {"fixedStep": 0.02}, "templates": templates, "objects": objects}


# ---- writing: one object per line block, small arrays inline ---------------------------------
def inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def write_obj(o, ind, out, last):
    pad_ = "  " * ind
    kids = o.get("children")
    comps = o.get("components")
    head = {k: v for k, v in o.items() if k not in ("children", "components")}
    comma = "" if last else ","
    whole = inline({k: v for k, v in o.items() if k != "children"})
    if len(whole) <= 190 or not comps:
        first = whole[:-1]
        lines_ = [pad_ + first]
    else:
        # One component per line under the object's own line.
        lines_ = [pad_ + inline(head)[:-1] + (', ' if head else '') + '"components": [']
        for i, c in enumerate(comps):
            lines_.append(pad_ + "    " + inline(c) + ("," if i < len(comps) - 1 else ""))
        lines_.append(pad_ + "  ]")
    if not kids:
        lines_[-1] += "}" + comma
        out.extend(lines_)
        return
    lines_[-1] += ', "children": ['
    out.extend(lines_)
    for i, c in enumerate(kids):
        write_obj(c, ind + 1, out, i == len(kids) - 1)
    out.append(pad_ + "]}" + comma)


lines = ["{", '  "settings": ' + inline(scene["settings"]) + ",", '  "templates": [']
for i, t in enumerate(templates):
    write_obj(t, 2, lines, i == len(templates) - 1)
lines.append("  ],")
lines.append('  "objects": [')
for i, o in enumerate(objects):
    write_obj(o, 2, lines, i == len(objects) - 1)
lines.append("  ]")
lines.append("}")
text_out = "\n".join(lines) + "\n"
json.loads(text_out)  # strict JSON check
open(sys.argv[1], "w", encoding="utf-8").write(text_out)
