#!/usr/bin/env python3
"""Writes the shop scene (assets/scenes/shop.json): the shop floor and its stations wired into one
game — blank-book pile, printer, shelves, cash desk, money pile, upgrade zone and purchase areas —
with the character, the customers' template, cameras, HUD and windows.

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
PAD_BUY = [0.96, 0.62, 0.26]
GOLD = [1.0, 0.80, 0.20]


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


# ---- wiring helpers ------------------------------------------------------------------------
def ref(id_, component=None):
    out = {"ref": id_}
    if component:
        out["component"] = component
    return out


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def trigger(size, height=2.0):
    """The zone's trigger volume: the pad's footprint, tall enough to hold the character's capsule."""
    return comp("BoxCollider", isTrigger=True, center=vec(0, height / 2, 0), size=vec(size[0], height, size[1]))


def stack(id_, pos, *, kinds, max_count, x=3, z=1, origin=(0, 0, 0), spacing=None, rot=None):
    """A Bag on an object of its own whose first child marks slot 0 (the stack's origin)."""
    fields = {"initialTransform": ref(f"{id_}Origin"), "maxXStack": x, "maxZStack": z, "maxCount": max_count}
    if spacing:
        fields["itemSpacing"] = vec(*spacing)
    fields["itemTypes"] = list(kinds)
    fields["randomizeY"] = True
    return obj(id_, "Stack", pos, rot=rot, components=[comp("Bag", **fields)],
               children=[obj(f"{id_}Origin", "Origin", origin)])


def zone(id_, name, pos, size, color, components, children=()):
    """A station the character stands on: trigger volume and behaviour on the root, the floor pad
    (which grows while the character stands there) as the child `<id>Pad`."""
    pad_obj = obj(f"{id_}Pad", "Pad", components=[renderer("Box", (size[0], 0.02, size[1]), color)],
                  children=[box("Rim", (0, -0.002, 0), (size[0] + 0.16, 0.018, size[1] + 0.16), [0.98, 0.98, 0.96])])
    return obj(id_, name, pos, components=list(components) + [trigger(size)],
               children=[pad_obj] + list(children))


# ---- the shop ------------------------------------------------------------------------------
W, D = 24.0, 16.0          # floor, metres (x, z)
WALL_H, WALL_T = 1.0, 0.3  # low walls
ENTRANCE_X, EXIT_X, GAP = -1.25, 4.25, 2.5

objects = []

# Hub and UI first: the hub's creation runs first anyway (execution order), the file order only
# keeps the file readable.
objects.append(obj("gameSystem", "GameSystem", components=[comp(
    "GameSystem",
    moneyText=ref("moneyText"),
    loadingCanvas=ref("loadingCanvas"),
    blankBookCam=ref("blankBookCam"),
    printerCam=ref("printerCam"),
    firstBookShelfCam=ref("firstBookShelfCam"),
    cashierCam=ref("cashierCam"),
    upgradeCam=ref("upgradeCam"),
    moneyCanvas=ref("moneyCanvas"),
    moneyImageTemplate=ref("moneyIcon"),
    moneyTarget=ref("moneyTarget"),
    navMeshSurface=ref("walkableSurface"),
    cashierClerkBuy=ref("clerkArea"),
    buildNavMesh=True)]))

objects.append(obj("walkableSurface", "WalkableSurface", components=[comp(
    "WalkableSurface", agentRadius=0.3, agentHeight=2.0, agentClimb=0.3, cellSize=0.15)]))

# The registries and services the stations rely on.
objects.append(obj("gameInjector", "GameInjector", components=[comp(
    "GameInjector",
    items=[{"ItemType": "BlankBook", "Template": ref("blankBookTemplate")},
           {"ItemType": "PrintedBook", "Template": ref("printedBookTemplate")},
           {"ItemType": "Money", "Template": ref("moneyTemplate")}],
    customerEnter=ref("entrancePoint"),
    customerExit=ref("exitPoint"))]))
objects.append(obj("bookShelfManager", "BookShelfManager", components=[comp("BookShelfManager")]))
objects.append(obj("customerManager", "CustomerManager", components=[comp(
    "CustomerManager", customerTemplates=[ref("customerTemplate")])]))
objects.append(obj("services", "Services", components=[comp("SocialSdkInitializer"), comp("AnalyticsInitializer")]))

# Floor: its top is y = 0.
floor_children = [
    box("Rug", (3.5, 0.005, 1.2), (10.4, 0.01, 6.4), RUG_BORDER,
        children=[box("RugInner", (0, 0.002, 0), (9.8, 0.01, 5.8), RUG)]),
    box("EntranceMat", (ENTRANCE_X, 0.005, -7.0), (2.3, 0.01, 1.2), [0.30, 0.42, 0.32]),
]

# ---- around the shop -----------------------------------------------------------------------
# What the cameras see past the walls: the street in front (pavement, kerb, road), a garden on
# the other three sides (lawn, a gravel path round the shop, trees, bushes and flower beds) and a
# hedge round it all. It reaches as far as the follow camera looks from any spot the character can
# reach, so the view never runs out into the bare ground beyond. Nothing here is walkable: it only
# dresses the view.
AROUND_X, AROUND_BACK, AROUND_FRONT = 26.0, 17.0, -17.0
LAWN = [0.45, 0.63, 0.34]
LAWN_DARK = [0.36, 0.54, 0.28]
GRAVEL = [0.80, 0.74, 0.62]
PAVEMENT = [0.78, 0.77, 0.73]
KERB = [0.62, 0.61, 0.58]
ROAD = [0.30, 0.31, 0.34]
LINE = [0.95, 0.95, 0.90]
HEDGE = [0.22, 0.45, 0.24]
ROAD_NEAR, ROAD_FAR = -11.6, -16.0  # z of the road's edges


def ground(name, x0, x1, z0, z1, color, top, thick=0.02):
    """A piece of the surroundings whose top is at `top`, spanning x0..x1 and z0..z1. The flat
    pieces lie in thin layers between the front end's bare ground (5 mm below the floor's top)
    and the floor's top at 0, the higher layer drawn over the lower."""
    return box(name, ((x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2), (x1 - x0, thick, z1 - z0), color)


def tree(x, z, height=3.2, crown=2.2):
    return obj(None, "Tree", (x, 0, z), children=[
        obj(None, "Trunk", (0, height * 0.3, 0), components=[renderer("Cylinder", (0.3, height * 0.6, 0.3), WOOD_DARK)]),
        obj(None, "Crown", (0, height * 0.7, 0), components=[renderer("Sphere", (crown, crown * 0.9, crown), LAWN_DARK)]),
    ])


def bush(x, z, size=1.1, color=HEDGE):
    return obj(None, "Bush", (x, size * 0.35, z), components=[renderer("Sphere", (size, size * 0.7, size), color)])


def flower_bed(x, z, w, d, color):
    return obj(None, "FlowerBed", (x, 0.0, z), components=[renderer("Box", (w, 0.1, d), [0.45, 0.32, 0.22])],
               children=[box("Flowers", (0, 0.09, 0), (w - 0.3, 0.1, d - 0.3), color)])


around = [
    # The lawn on the garden's three sides (none under the shop: drawing it there would be lost
    # under the floor), the gravel path round the shop.
    ground("LawnLeft", -AROUND_X, -W / 2, -D / 2, AROUND_BACK, LAWN, top=-0.004),
    ground("LawnRight", W / 2, AROUND_X, -D / 2, AROUND_BACK, LAWN, top=-0.004),
    ground("LawnBack", -W / 2, W / 2, D / 2, AROUND_BACK, LAWN, top=-0.004),
    ground("PathBack", -14, 14, 8, 10, GRAVEL, top=-0.002),
    ground("PathLeft", -14, -12, -8, 8, GRAVEL, top=-0.002),
    ground("PathRight", 12, 14, -8, 8, GRAVEL, top=-0.002),
    # The street: the shop's pavement, the kerb, the road and the pavement across it.
    ground("Pavement", -AROUND_X, AROUND_X, -11.4, -8, PAVEMENT, top=-0.002),
    ground("Kerb", -AROUND_X, AROUND_X, ROAD_NEAR, -11.4, KERB, top=0.06, thick=0.1),
    ground("Road", -AROUND_X, AROUND_X, ROAD_FAR, ROAD_NEAR, ROAD, top=-0.004),
    ground("PavementOpposite", -AROUND_X, AROUND_X, AROUND_FRONT - 1, ROAD_FAR, PAVEMENT, top=-0.002),
]
road_mid = (ROAD_NEAR + ROAD_FAR) / 2
for i, x in enumerate(range(-24, 25, 4)):
    around.append(ground("LaneMark", x - 1, x + 1, road_mid - 0.08, road_mid + 0.08, LINE, top=-0.002, thick=0.002))
# The pavement's slabs: joints across it every two metres and one along it.
JOINT = [0.68, 0.67, 0.63]
for x in range(-26, 27, 2):
    around.append(ground("Joint", x - 0.03, x + 0.03, -11.4, -8, JOINT, top=-0.0015, thick=0.001))
around.append(ground("Joint", -AROUND_X, AROUND_X, -9.73, -9.67, JOINT, top=-0.0015, thick=0.001))
for x in (-20.0, -6.0, 8.0, 21.0):
    around.append(tree(x, -9.9, height=3.0, crown=1.8))  # street trees on the pavement


def lamp(x, z):
    return obj(None, "StreetLamp", (x, 0, z), children=[
        obj(None, "Post", (0, 1.6, 0), components=[renderer("Cylinder", (0.12, 3.2, 0.12), [0.20, 0.22, 0.25])]),
        obj(None, "Light", (0, 3.3, 0), components=[renderer("Sphere", (0.4, 0.3, 0.4), [1.0, 0.93, 0.70])]),
    ])


def bench(x, z):
    return obj(None, "Bench", (x, 0, z), children=[
        box("Seat", (0, 0.45, 0), (1.6, 0.08, 0.45), WOOD),
        box("Back", (0, 0.75, -0.2), (1.6, 0.4, 0.06), WOOD),
        box("Legs", (0, 0.2, 0), (1.4, 0.4, 0.35), [0.20, 0.22, 0.25]),
    ])


around += [lamp(-13.0, -11.0), lamp(1.5, -11.0), lamp(15.0, -11.0), bench(-9.5, -10.8), bench(11.5, -10.8)]
around += [
    ground("HedgeLeft", -AROUND_X, -AROUND_X + 1.2, -8.0, AROUND_BACK, HEDGE, top=1.3, thick=1.4),
    ground("HedgeRight", AROUND_X - 1.2, AROUND_X, -8.0, AROUND_BACK, HEDGE, top=1.3, thick=1.4),
    ground("HedgeBack", -AROUND_X, AROUND_X, AROUND_BACK - 1.2, AROUND_BACK, HEDGE, top=1.3, thick=1.4),
]
for x, z in [(-19, 12), (-8, 13.5), (4, 12.5), (16, 13), (-20, 1), (-18, -6), (19, -4), (20, 6)]:
    around.append(tree(x, z))
for x, z in [(-15.5, 3), (-16, -3.5), (15.5, -1), (16, 4.5), (-10, 11.5), (10, 11), (0, 13.5)]:
    around.append(bush(x, z))
around += [
    flower_bed(-16.5, 9.0, 3.0, 1.6, [0.92, 0.45, 0.55]),
    flower_bed(17.0, 9.5, 3.0, 1.6, [0.98, 0.82, 0.30]),
    flower_bed(-4.0, 11.5, 4.0, 1.4, [0.70, 0.50, 0.90]),
]
objects.append(obj("surroundings", "Surroundings", children=around))
objects.append(obj("floor", "Floor", (0, -0.1, 0), components=[
    renderer("Box", (W, 0.2, D), FLOOR), mark("Floor", (W, 0.2, D))],
    children=[dict(c, position=vec(c["position"][0], c["position"][1] + 0.1, c["position"][2])) for c in floor_children]))

# Low walls on the floor's edge, the front one broken by the entrance and the exit.
half_w, half_d = W / 2, D / 2
wall_y = WALL_H / 2
walls = []


SILL_H = 0.35
GLASS = [0.78, 0.90, 0.96, 0.28]


def wall(name, x0, x1, z0, z1, window=False):
    """A low wall; a shop window is a sill under a pane of glass, the same obstacle to walk into."""
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    trim = box("Trim", (0, WALL_H / 2 + 0.03, 0), (sx + 0.04, 0.06, sz + 0.04), WALL_TRIM)
    if not window:
        walls.append(obj(None, name, (cx, wall_y, cz), components=[
            renderer("Box", (sx, WALL_H, sz), WALL), mark("Obstacle", (sx, WALL_H, sz))], children=[trim]))
        return
    # The glass has no frame on top: it would hide the feet of a character close behind it.
    glass_h = WALL_H - SILL_H
    walls.append(obj(None, name, (cx, wall_y, cz), components=[mark("Obstacle", (sx, WALL_H, sz))], children=[
        box("Sill", (0, (SILL_H - WALL_H) / 2, 0), (sx, SILL_H, sz), WALL),
        box("SillTrim", (0, SILL_H + 0.03 - WALL_H / 2, 0), (sx + 0.04, 0.06, sz + 0.04), WALL_TRIM),
        box("Glass", (0, SILL_H + 0.06 + (glass_h - 0.06) / 2 - WALL_H / 2, 0), (sx - 0.04, glass_h - 0.06, sz * 0.4),
            GLASS)]))


wall("BackWall", -half_w, half_w, half_d - WALL_T, half_d)
wall("LeftWall", -half_w, -half_w + WALL_T, -half_d, half_d - WALL_T)
wall("RightWall", half_w - WALL_T, half_w, -half_d, half_d - WALL_T)
wall("FrontWallLeft", -half_w + WALL_T, ENTRANCE_X - GAP / 2, -half_d, -half_d + WALL_T, window=True)
wall("FrontWallMiddle", ENTRANCE_X + GAP / 2, EXIT_X - GAP / 2, -half_d, -half_d + WALL_T, window=True)
wall("FrontWallRight", EXIT_X + GAP / 2, half_w - WALL_T, -half_d, -half_d + WALL_T, window=True)
objects.append(obj("walls", "Walls", children=walls))


def doorway(id_, name, x, color, point_id):
    z = -half_d + WALL_T / 2
    post_x = GAP / 2 + 0.15
    return obj(id_, name, (x, 0, z), children=[
        # Tall enough for the follow camera to see under the lintel to the character in the door.
        box("PostLeft", (-post_x, 1.2, 0), (0.3, 2.4, 0.34), color),
        box("PostRight", (post_x, 1.2, 0), (0.3, 2.4, 0.34), color),
        box("Lintel", (0, 2.5, 0), (GAP + 0.6, 0.2, 0.36), color),
        # Where customers appear or leave: on the walkable floor just inside the doorway.
        obj(point_id, "Point", (0, 0, 0.9)),
    ])


objects.append(doorway("entrance", "Entrance", ENTRANCE_X, [0.30, 0.62, 0.40], "entrancePoint"))
objects.append(doorway("exit", "Exit", EXIT_X, [0.82, 0.32, 0.30], "exitPoint"))

# Blank-book machine, back left. It drops each new book at its outlet; the books pile up on the
# back half of the pad in front of it, where the character picks them up. Its level hook sets the
# pile's period and size.
objects.append(obj("blankBookMachine", "BlankBookMachine", (-9.0, 0, 5.3), components=[
    mark("Obstacle", (2.2, 1.6, 1.6), (0, 0.8, 0)),
    comp("BlankBookMachine", machine=ref("blankBookPile"))], children=[
    box("Body", (0, 0.7, 0), (2.2, 1.4, 1.6), [0.22, 0.60, 0.66]),
    box("Hopper", (0, 1.6, 0.1), (1.3, 0.4, 1.0), [0.16, 0.45, 0.50]),
    box("Outlet", (0, 0.45, -0.85), (1.0, 0.12, 0.3), [0.12, 0.30, 0.34]),
    box("Stripe", (0, 1.05, -0.805), (2.0, 0.12, 0.02), [0.98, 0.85, 0.30]),
    obj(None, "Lamp", (0.8, 1.55, -0.5), components=[renderer("Sphere", (0.22, 0.22, 0.22), [0.40, 0.95, 0.45])]),
    obj("blankBookOutlet", "OutletPoint", (0, 0.5, -0.95)),
]))
BOOK = (0.75, 0.15, 0.75)
objects.append(zone("blankBookPile", "BlankBookPile", (-9.0, 0.01, 3.1), (2.4, 2.0), PAD_BLANK, [
    comp("ProductZone", scaleFloor=ref("blankBookPilePad"), bag=ref("blankBookStack"), autoCreate=True,
         productionSec=5, productPoint=ref("blankBookOutlet"), itemType="BlankBook")], children=[
    # One row of three piles across the pad's back half; the level hook sets the capacity.
    stack("blankBookStack", (0, 0.01, 0.5), kinds=["BlankBook"], max_count=6, x=3, z=1,
          origin=(-BOOK[0], BOOK[1] / 2, 0), spacing=(0.02, 0, 0)),
]))

# Printer, back middle: input tray on its left, output tray on its right, a pad before each.
# A blank book rises from the input tray, goes in through the lid and a printed book comes out
# over the output tray: each path step is a point below the printer's object.
PRINT_STEP = 0.3
objects.append(obj("printer", "Printer", (-3.5, 0, 5.4), components=[
    mark("Obstacle", (2.4, 1.3, 1.6), (0, 0.65, 0)),
    comp("ProductMachine", collectZone=ref("printerInput"), productZone=ref("printerOutputPile"),
         productItemType="PrintedBook", createTime=1.5,
         seekPositions=[ref("printerSeek1"), ref("printerSeek2"), ref("printerSeek3")],
         seekTimes=[PRINT_STEP] * 3,
         deployPositions=[ref("printerDeploy1"), ref("printerDeploy2"), ref("printerDeploy3")],
         deployTimes=[0, PRINT_STEP, PRINT_STEP]),
    comp("BookPrinter", machine=ref("printer")),
    # The machine is a zone by kind, with no floor pad: its volume covers its own body.
    comp("BoxCollider", isTrigger=True, center=[0, 0.65, 0], size=[2.4, 1.3, 1.6])], children=[
    box("Body", (0, 0.6, 0), (2.4, 1.2, 1.6), [0.86, 0.44, 0.30]),
    box("Lid", (0, 1.25, 0.1), (2.0, 0.1, 1.2), [0.30, 0.30, 0.34]),
    box("Slot", (0, 0.8, -0.805), (1.2, 0.08, 0.02), [0.15, 0.15, 0.18]),
    obj(None, "Lamp", (0.9, 1.35, -0.55), components=[renderer("Sphere", (0.18, 0.18, 0.18), [1.0, 0.85, 0.3])]),
    obj("printerSeek1", "Seek1", (-1.6, 1.75, 0)),
    obj("printerSeek2", "Seek2", (-0.75, 1.5, 0.1)),
    obj("printerSeek3", "Seek3", (0, 0.8, 0.1)),
    obj("printerDeploy1", "Deploy1", (0, 0.8, 0.1)),
    obj("printerDeploy2", "Deploy2", (0.75, 1.5, 0.1)),
    obj("printerDeploy3", "Deploy3", (1.6, 1.6, 0)),
]))
objects.append(obj("printerInputTray", "PrinterInputTray", (-5.1, 0.4, 5.4), components=[
    renderer("Box", (0.9, 0.8, 1.2), [0.55, 0.57, 0.62]), mark("Obstacle", (0.9, 0.8, 1.2))], children=[
    stack("printerInputStack", (0, 0.4, 0), kinds=["BlankBook"], max_count=10, x=1, z=1, origin=(0, BOOK[1] / 2, 0)),
]))
objects.append(obj("printerOutputTray", "PrinterOutputTray", (-1.9, 0.3, 5.4), components=[
    renderer("Box", (0.9, 0.6, 1.2), [0.55, 0.57, 0.62]), mark("Obstacle", (0.9, 0.6, 1.2))], children=[
    stack("printerOutputStack", (0, 0.3, 0), kinds=["PrintedBook"], max_count=10, x=1, z=1, origin=(0, BOOK[1] / 2, 0)),
]))
objects.append(zone("printerInput", "PrinterInput", (-5.1, 0.01, 3.6), (1.6, 1.6), PAD_PRINT_IN, [
    comp("CollectZone", scaleFloor=ref("printerInputPad"), bag=ref("printerInputStack"), collectItemType="BlankBook")]))
objects.append(zone("printerOutputPile", "PrinterOutputPile", (-1.9, 0.01, 3.6), (1.6, 1.6), PAD_PRINT_OUT, [
    comp("ProductZone", scaleFloor=ref("printerOutputPilePad"), bag=ref("printerOutputStack"), autoCreate=False,
         productPoint=ref("printerDeploy3"), itemType="PrintedBook")]))


# Bookshelves: a bookcase with a display table in front, where the stock lies in three piles; the
# stocking pad before the table (which shares the shelf's stack) and the customer's sell point
# lie on the walkable floor beyond the unit's obstacle and the agents' clearance.
SHELF_W, SHELF_H, SHELF_D = 2.6, 1.8, 0.6
TABLE_Z, TABLE_D, TABLE_H = -0.75, 0.85, 0.7
UNIT_BACK, UNIT_FRONT = SHELF_D / 2, TABLE_Z - TABLE_D / 2  # local z of the unit's back and front
STOCK_PAD_Z = -2.05


def bookshelf(index, x, z):
    sw, sh, sd = SHELF_W, SHELF_H, SHELF_D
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
    tw = sw - 0.2
    legs = [box("Leg", (lx, (TABLE_H - 0.06) / 2, TABLE_Z + lz), (0.08, TABLE_H - 0.06, 0.08), WOOD_DARK)
            for lx in (-tw / 2 + 0.08, tw / 2 - 0.08) for lz in (-TABLE_D / 2 + 0.08, TABLE_D / 2 - 0.08)]
    parts.append(obj(None, "DisplayTable", children=legs + [
        box("Top", (0, TABLE_H - 0.03, TABLE_Z), (tw, 0.06, TABLE_D), WOOD_LIGHT),
        box("Apron", (0, TABLE_H - 0.11, TABLE_Z - TABLE_D / 2 + 0.02), (tw - 0.04, 0.1, 0.03), WOOD),
    ]))
    parts.append(stack(f"{sid}Stack", (0, TABLE_H, TABLE_Z), kinds=["PrintedBook"], max_count=15, x=3, z=1,
                       origin=(-BOOK[0] - 0.02, BOOK[1] / 2, 0), spacing=(0.02, 0, 0)))
    parts.append(obj(f"{sid}Sell", "SellPoint", (0.7, 0, STOCK_PAD_Z + 0.05)))
    depth = UNIT_BACK - UNIT_FRONT
    unit = obj(sid, f"BookShelf{index}", (x, 0, z), components=[
        mark("Obstacle", (sw, sh, depth), (0, sh / 2, (UNIT_BACK + UNIT_FRONT) / 2)),
        comp("BookShelf", type="PrintedBook", bag=ref(f"{sid}Stack"), sellPoint=ref(f"{sid}Sell"))],
        children=parts)
    stock = zone(f"{sid}Stock", f"BookShelf{index}Stock", (x, 0.01, z + STOCK_PAD_Z), (2.0, 1.2), PAD_SHELF, [
        comp("CollectZone", scaleFloor=ref(f"{sid}StockPad"), bag=ref(f"{sid}Stack"), collectItemType="PrintedBook")])
    return [unit, stock]


# The first shelves stand along the back wall, right half, fronts facing -Z.
for i, x in enumerate([2.2, 6.1, 10.0], start=1):
    objects.extend(bookshelf(i, x, 7.35))

# The second shelves: an island on the rug, hidden until the "shelf2" purchase area is paid off;
# then they appear, join the shelf registry and the walkable surface is rebuilt around them.
SHELF2_Z = 1.6
second = []
for i, x in [(4, 1.8), (5, 5.6)]:
    second.extend(bookshelf(i, x, SHELF2_Z))
objects.append(obj("shelves2", "SecondShelves", components=[comp(
    "ActivateOnSettingChange", key="shelf2", type="LessThan", target=1, updateNavmesh=True)], children=second))


def price_tag(id_, area_id, caption, height):
    """The remaining price of a purchase area under its caption: a label on a screen canvas of the
    area's own (so it hides with the area), kept over the area by a WorldAnchor."""
    return obj(f"{id_}Canvas", "PriceCanvas", components=[comp("Canvas", sortOrder=5)], children=[
        obj(f"{id_}Tag", "PriceTag", components=[
            comp("Image", anchor=[0, 0], pivot=[0.5, 0.5], size=[150, 78], color=[0.12, 0.10, 0.16, 0.88], shape="Rounded"),
            comp("WorldAnchor", target=ref(area_id), worldOffset=vec(0, height, 0))], children=[
            obj(None, "Caption", components=[comp("Text", anchor=[0.5, 0], pivot=[0.5, 0], offset=[0, 6], size=[140, 22],
                                                   text=caption, fontSize=17, color=[0.96, 0.86, 0.62],
                                                   alignment="Center")]),
            obj(None, "Coin", components=[comp("Image", anchor=[0, 1], pivot=[0.5, 0.5], offset=[34, -25],
                                                size=[30, 30], color=GOLD, shape="Circle", icon="coin")]),
            obj(id_, "PriceText", components=[comp("Text", anchor=[1, 1], pivot=[1, 0.5], offset=[-16, -25],
                                                    size=[90, 38], text="", fontSize=32, color=[1, 1, 1],
                                                    alignment="Right")]),
        ]),
    ])


def buy_area(id_, name, pos, size, key, price, caption, tag_height=1.2):
    return zone(id_, name, pos, size, PAD_BUY, [
        comp("BuyUpgradeArea", scaleFloor=ref(f"{id_}Pad"), saveKey=key, defaultPrice=price,
             priceText=ref(f"{id_}Price"))], children=[price_tag(f"{id_}Price", id_, caption, tag_height)])


objects.append(buy_area("shelf2Area", "Shelf2Area", (3.7, 0.01, -0.6), (1.8, 1.8), "shelf2", 50, "NEW SHELVES"))

# Cash desk, front right: the customer stands at the cash point (west side), the character at the
# counter pad (east side); the money pile lies beside the counter. A marker spins over the cash
# point while anyone queues; the counter camera closes in while the character serves.
objects.append(obj("cashDesk", "CashDesk", (7.5, 0, -3.0), components=[
    mark("Obstacle", (1.1, 1.1, 3.1), (0, 0.55, 0))], children=[
    box("Counter", (0, 0.525, 0), (1.0, 1.05, 3.0), WOOD),
    box("Top", (0, 1.08, 0), (1.14, 0.06, 3.14), WOOD_LIGHT),
    box("Front", (-0.505, 0.5, 0), (0.02, 0.5, 2.6), [0.30, 0.55, 0.40]),
    box("Register", (0, 1.26, 0.7), (0.5, 0.3, 0.45), [0.25, 0.25, 0.28]),
    box("Screen", (-0.05, 1.52, 0.7), (0.06, 0.22, 0.34), [0.20, 0.60, 0.85]),
    obj("counterFocus", "CounterFocus", (0.3, 0.9, -0.2)),
    obj("waitMarker", "WaitMarker", (-1.3, 2.3, 0), components=[
        {"type": "SimpleAnimator", "fields": {"mode": "Rotate360", "rotate360norm": [0, 1, 0], "rotate360speed": 120}}],
        children=[
            obj(None, "Bar", (0, 0.12, 0), components=[renderer("Box", (0.12, 0.38, 0.12), CASH_POINT)]),
            obj(None, "Dot", (0, -0.2, 0), components=[renderer("Sphere", (0.14, 0.14, 0.14), CASH_POINT)]),
        ]),
]))
objects.append(pad("cashPoint", "CashPoint", (6.2, 0.01, -3.0), (1.0, 1.0), CASH_POINT))
objects.append(zone("cashierPad", "CashierPad", (8.8, 0.01, -3.0), (1.4, 1.4), PAD_CASH, [
    comp("Cashier", scaleFloor=ref("cashierPadPad"), cashPoint=ref("cashPoint"), zone=ref("moneyPile"),
         cinemaCamera=ref("counterCam"), waitParticle=ref("waitMarker"), clerkArea=ref("clerkArea"))]))
objects.append(zone("moneyPile", "MoneyPile", (9.6, 0.01, -5.6), (1.6, 1.6), PAD_MONEY, [
    comp("MoneyPresentZone", scaleFloor=ref("moneyPilePad"), moneyBag=ref("moneyStack"))], children=[
    # Layers of 2 x 4 notes.
    stack("moneyStack", (0, 0.01, 0), kinds=["Money"], max_count=120, x=2, z=4, origin=(-0.31, 0.045, -0.51),
          spacing=(0.02, 0, 0.02)),
]))
# Beside the counter, a character's width and more from the counter pad, so serving never pays
# into it.
objects.append(buy_area("clerkArea", "ClerkArea", (10.0, 0.01, -0.6), (1.6, 1.6), "cashierClerk", 100, "CASHIER"))

# Upgrade zone, front left; its window is the upgrade canvas below.
up = zone("upgradeZone", "UpgradeZone", (-8.0, 0.01, -4.5), (2.4, 2.4), PAD_UPGRADE, [
    comp("UpgradeZone", scaleFloor=ref("upgradeZonePad"), windowCanvas=ref("upgradeWindow"),
         closeButton=ref("upgradeClose"), yourCapacityButton=ref("capacityButton"),
         createSpeedButton=ref("createSpeedButton"), printerSpeedButton=ref("printerSpeedButton"),
         yourCapacityPriceText=ref("capacityPrice"), createSpeedPriceText=ref("createSpeedPrice"),
         printerSpeedPriceText=ref("printerSpeedPrice"))])
arrow = up["children"][0]["children"]
arrow.append(box("ArrowStem", (0, 0.012, -0.05), (0.24, 0.02, 0.9), [1, 1, 1]))
arrow.append(box("ArrowLeft", (-0.21, 0.012, 0.3), (0.72, 0.02, 0.24), [1, 1, 1], rotation=[0, -45, 0]))
arrow.append(box("ArrowRight", (0.21, 0.012, 0.3), (0.72, 0.02, 0.24), [1, 1, 1], rotation=[0, 45, 0]))
# The sign stands at the pad's back edge, so the character on the pad stands before it.
up["children"].append(obj(None, "Label", (0, 0.9, 1.5), components=[
    comp("WorldText", text="UPGRADE", size=0.45, color=[1, 1, 1])]))
objects.append(up)


# A few potted plants in the corners.
def plant(name, x, z):
    return obj(None, name, (x, 0, z), components=[mark("Obstacle", (0.7, 1.4, 0.7), (0, 0.7, 0))], children=[
        obj(None, "Pot", (0, 0.25, 0), components=[renderer("Cylinder", (0.6, 0.5, 0.6), [0.78, 0.45, 0.30])]),
        obj(None, "Leaves", (0, 0.9, 0), components=[renderer("Sphere", (0.8, 0.9, 0.8), [0.25, 0.58, 0.30])]),
    ])


objects.append(obj(None, "Plants", children=[
    plant("PlantBackLeft", -11.2, 7.2), plant("PlantFrontLeft", -11.2, -7.2), plant("PlantFrontRight", 11.2, -7.2)]))


def figure(shirt, skin, hair):
    """A character's body: meshes on child objects, so a walking bob moves them all."""
    return [
        obj(None, "Body", (0, 0.56, 0), components=[renderer("Capsule", (0.7, 1.1, 0.55), shirt)]),
        obj(None, "Head", (0, 1.36, 0), components=[renderer("Sphere", (0.5, 0.5, 0.5), skin)]),
        obj(None, "Hair", (0, 1.5, -0.03), components=[renderer("Sphere", (0.52, 0.3, 0.52), hair)]),
        obj(None, "EyeLeft", (-0.1, 1.41, 0.225), components=[renderer("Sphere", (0.07, 0.07, 0.05), [0.1, 0.1, 0.12])]),
        obj(None, "EyeRight", (0.1, 1.41, 0.225), components=[renderer("Sphere", (0.07, 0.07, 0.05), [0.1, 0.1, 0.12])]),
    ]


# The cashier clerk behind the counter, hidden until the "cashierClerk" area is paid off. It stands
# where no customer walks, so the walkable surface needs no rebuild.
objects.append(obj("cashierClerk", "CashierClerk", (8.35, 0, -1.9), rot=(0, -90, 0), components=[
    comp("ActivateOnSettingChange", key="cashierClerk", type="LessThan", target=1, updateNavmesh=False)],
    children=figure([0.85, 0.30, 0.30], [0.90, 0.72, 0.58], [0.20, 0.14, 0.10]) + [
        obj(None, "Apron", (0, 0.55, 0.26), components=[renderer("Box", (0.5, 0.6, 0.04), [0.96, 0.94, 0.87])])]))

# The character, by the entrance, facing into the shop. Its stack rides on its back, turned so
# that further columns grow backwards; the joystick steers it.
PLAYER = (ENTRANCE_X, 0, -5.4)
objects.append(obj("player", "Player", PLAYER, tag="Player", components=[
    comp("CapsuleCollider", center=[0, 0.85, 0], radius=0.35, height=1.7),
    comp("Animator", controller="character", speed=1),
    comp("Player", bag=ref("playerStack"), playerMove=ref("player")),
    comp("PlayerMove", joystick=ref("joystick"), animator=ref("player"), speed=[5, 4]),
    # The walls and counters stop the character: its position stays on the walkable surface.
    comp("SurfaceClamp")],
    children=figure([0.25, 0.45, 0.85], [0.96, 0.80, 0.66], [0.35, 0.22, 0.12]) + [
        stack("playerStack", (0, 0.62, -0.69), rot=(0, 180, 0), kinds=["BlankBook", "PrintedBook"], max_count=6,
              x=1, z=1, origin=(0, BOOK[1] / 2, 0)),
    ]))

# Cameras: the main camera starts where the follow camera puts it; the follow camera (priority 10)
# shows the game; the tutorial cameras and the counter camera (priority 5) wait below it until
# raised to 15.
# Close behind and steeply above the character: from every spot it can reach, the view stays on
# the shop and the street and garden around it, and the character shows over the shop window.
FOLLOW = (0, 10, -6)
FOLLOW_FOV = 50
pitch = math.degrees(math.atan2(-FOLLOW[1], math.hypot(FOLLOW[0], FOLLOW[2])))
objects.append(obj("mainCamera", "MainCamera", tuple(p + o for p, o in zip(PLAYER, FOLLOW)), rot=(-pitch, 0, 0),
                   components=[comp("Camera", fieldOfView=FOLLOW_FOV, near=0.3, far=200, main=True)]))
objects.append(obj("followCam", "FollowCamera", tuple(p + o for p, o in zip(PLAYER, FOLLOW)), components=[
    comp("VirtualCamera", priority=10, follow=ref("player"), followOffset=vec(*FOLLOW), lookAt=ref("player"),
         fieldOfView=FOLLOW_FOV)]))
objects.append(obj("counterCam", "CounterCamera", (8.2, 5.2, -9.2), components=[
    comp("VirtualCamera", priority=5, lookAt=ref("counterFocus"), fieldOfView=50)]))

# Each tutorial camera looks at a focus point between its station and the pad the character
# stands on there, from behind and above like the follow camera.
TUTORIAL_VIEW = (0, 8, -6)
tutorial = [
    ("blankBookCam", "BlankBookCamera", "blankBookMachine", (0, 0.5, -1.1)),
    ("printerCam", "PrinterCamera", "printer", (0, 0.5, -0.9)),
    ("firstBookShelfCam", "FirstBookShelfCamera", "bookShelf1", (0, 0.6, -1.3)),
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
        comp("VirtualCamera", priority=5, lookAt=ref(focus_id), fieldOfView=55)]))
objects.append(obj("tutorialCameras", "TutorialCameras", children=cams))


# ---- UI ------------------------------------------------------------------------------------
def text(anchor, pivot, offset, size, value, font, color, align):
    return comp("Text", anchor=vec(*anchor), pivot=vec(*pivot), offset=vec(*offset), size=vec(*size), text=value,
                fontSize=font, color=vec(*color), alignment=align)


def image(anchor, pivot, offset, size, color, shape, icon=None):
    f = {"anchor": vec(*anchor), "pivot": vec(*pivot), "offset": vec(*offset), "size": vec(*size),
         "color": vec(*color), "shape": shape}
    if icon:
        f["icon"] = icon
    return {"type": "Image", "fields": f}


def button(anchor, pivot, offset, size, label, color, label_color=(1, 1, 1)):
    return comp("Button", anchor=vec(*anchor), pivot=vec(*pivot), offset=vec(*offset), size=vec(*size), label=label,
                color=vec(*color), labelColor=vec(*label_color))


# The HUD covers the whole screen: the money label top left and the floating joystick, whose rest
# place is bottom centre (a press anywhere moves it there).
objects.append(obj("hud", "HudCanvas", components=[comp("Canvas", sortOrder=10)], children=[
    obj("moneyText", "MoneyText", components=[
        text((0, 0), (0, 0.5), (88, 56), (360, 64), "", 52, (1, 1, 1), "Left")]),
    obj("joystick", "Joystick", components=[comp("Joystick", anchor=[0.5, 1], pivot=[0.5, 0.5], offset=[0, -150],
                                                 size=[180, 180], deadZone=0.1, radius=90)]),
]))
objects.append(obj("moneyCanvas", "MoneyCanvas", components=[comp("Canvas", sortOrder=20)], children=[
    obj("moneyTarget", "MoneyTarget", components=[image((0, 0), (0.5, 0.5), (48, 56), (56, 56), GOLD, "Circle", "coin")]),
    obj("moneyIcon", "MoneyIcon", active=False, components=[
        image((0, 0), (0.5, 0.5), (0, 0), (34, 34), GOLD, "Circle", "coin")]),
]))

# The upgrade window: a panel at the screen centre with one row per upgrade (name, price, buy
# button) and a close button; the zone hides it before the first frame and shows it while the
# character stands on the zone.
ROW_W, ROW_H = 580, 84
PANEL_W, PANEL_H = 640, 116 + 3 * (ROW_H + 14) + 20
GREEN = (0.30, 0.72, 0.38)


def upgrade_row(index, name, button_id, price_id):
    return obj(None, f"Row{index}", components=[
        image((0.5, 0), (0.5, 0), (0, 116 + index * (ROW_H + 14)), (ROW_W, ROW_H), (1, 1, 1, 0.08), "Rounded")],
        children=[
            obj(None, "Name", components=[text((0, 0.5), (0, 0.5), (24, 0), (280, 44), name, 30, (1, 1, 1), "Left")]),
            obj(price_id, "Price", components=[text((1, 0.5), (1, 0.5), (-212, 0), (96, 44), "", 32, GOLD, "Right")]),
            obj(None, "Coin", components=[image((1, 0.5), (0.5, 0.5), (-192, 0), (30, 30), GOLD, "Circle", "coin")]),
            obj(button_id, "BuyButton", components=[
                button((1, 0.5), (1, 0.5), (-16, 0), (150, 58), "BUY", GREEN)]),
        ])


objects.append(obj("upgradeWindow", "UpgradeWindow", components=[comp("Canvas", sortOrder=40)], children=[
    obj("upgradePanel", "Panel", components=[
        image((0.5, 0.5), (0.5, 0.5), (0, 0), (PANEL_W, PANEL_H), (0.16, 0.13, 0.22, 0.94), "Rounded")], children=[
        obj(None, "Title", components=[text((0.5, 0), (0.5, 0.5), (0, 56), (PANEL_W - 160, 60), "UPGRADES", 44,
                                            (1, 1, 1), "Center")]),
        obj("upgradeClose", "CloseButton", components=[
            button((1, 0), (0.5, 0.5), (-44, 44), (52, 52), "X", (0.86, 0.32, 0.30))]),
        upgrade_row(0, "Carry capacity", "capacityButton", "capacityPrice"),
        upgrade_row(1, "Book machine speed", "createSpeedButton", "createSpeedPrice"),
        upgrade_row(2, "Printer speed", "printerSpeedButton", "printerSpeedPrice"),
    ]),
]))
objects.append(obj("loadingCanvas", "LoadingCanvas", components=[comp("Canvas", sortOrder=100)], children=[
    # Larger than any screen: the canvas has no stretch, so the cover is sized past every edge.
    obj(None, "Background", components=[image((0.5, 0.5), (0.5, 0.5), (0, 0), (8192, 8192), (0.08, 0.07, 0.10, 1), "Rect")]),
    obj(None, "Label", components=[text((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 80), "Loading…", 56, (0.96, 0.92, 0.84), "Center")]),
]))

# ---- templates -----------------------------------------------------------------------------
templates = [
    obj("blankBookTemplate", "BlankBook", components=[
        comp("BlankBook", size=vec(*BOOK)), renderer("Box", BOOK, PAPER)], children=[
        box("Edge", (0, 0, 0), (BOOK[0] - 0.06, BOOK[1] - 0.03, BOOK[2] + 0.006), [0.88, 0.85, 0.76])]),
    obj("printedBookTemplate", "PrintedBook", components=[
        comp("PrintedBook", size=vec(*BOOK), coverRenderers=[ref("printedBookCover", "MeshRenderer")],
             colors=[c for c in BOOK_COLOURS[:6]])], children=[
        obj("printedBookCover", "Cover", components=[renderer("Box", BOOK, [0.5, 0.5, 0.5])]),
        box("Pages", (0.02, 0, 0), (BOOK[0] - 0.08, BOOK[1] - 0.04, BOOK[2] + 0.006), PAPER)]),
    obj("moneyTemplate", "Money", components=[
        comp("Money", size=[0.6, 0.08, 0.32]), renderer("Box", (0.6, 0.07, 0.32), [0.36, 0.70, 0.38])],
        children=[box("Band", (0, 0, 0), (0.12, 0.075, 0.326), [0.92, 0.90, 0.70])]),
    # A shopper: walks on the walkable surface (its agent stops well inside the 0.87 m in which the
    # customer counts as arrived) and carries its books in front of it.
    obj("customerTemplate", "Customer", components=[
        comp("Customer", animator=ref("customerTemplate"), agent=ref("customerTemplate"), bag=ref("customerStack")),
        comp("NavAgent", speed=3, radius=0.3, stoppingDistance=0.1, acceleration=10, avoidance=True),
        comp("Animator", controller="character", speed=1)],
        children=figure([0.92, 0.62, 0.22], [0.86, 0.66, 0.52], [0.12, 0.10, 0.10]) + [
            stack("customerStack", (0, 0.7, 0.69), kinds=["PrintedBook"], max_count=6, x=1, z=1,
                  origin=(0, BOOK[1] / 2, 0)),
        ]),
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
