#!/usr/bin/env python3
"""Writes the five Jungle coin levels (assets/scenes/Level1.json .. Level5.json) from the
layouts below. Ground is made of rectangles (top y, x range, bottom); each becomes a ground
block with its collider, dirt tiles, outline and grass edge. Edit a layout, run, commit."""
import json, math, os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")

GROUND_FILL = "#A86B3C"
GROUND_LINE = "#4A2A14"


def ground_block(name, x0, x1, top, bottom=-12, grass=True):
    w, h = x1 - x0, top - bottom
    pts = [[x0, bottom], [x1, bottom], [x1, top], [x0, top]]
    children = []
    cols = max(1, round(w / 3))
    rows = max(1, math.ceil(h / 3))
    tw, th = w / cols, 3.0
    for r in range(rows):
        for c in range(cols):
            cy = top - th * (r + 0.5)
            children.append({"name": "%sFill%d_%d" % (name, r, c), "prefab": "art/GroundFill",
                             "position": [round(x0 + tw * (c + 0.5), 3), round(cy, 3)],
                             "scale": [round(tw / 3 * 1.01, 4), 1.01]})
    if grass:
        n = max(1, math.ceil(w / 4))
        step = (w - 4) / (n - 1) if n > 1 else 0
        for i in range(n):
            x = x0 + 2 + step * i if n > 1 else (x0 + x1) / 2
            sx = 1.02 if w >= 4 else w / 4
            children.append({"name": "%sGrass%d" % (name, i), "prefab": "art/GroundTop",
                             "position": [round(x, 3), top], "scale": [round(sx, 3), 1]})
    return {"name": name, "tag": "Ground", "layer": 12,
            "components": [{"type": "PolygonCollider2D", "points": pts, "friction": 0.6}],
            "children": children}


def _clean_loop(pts):
    """Drops repeated points and points in the middle of a straight run."""
    out = []
    for p in pts:
        if not out or out[-1] != p:
            out.append(p)
    if len(out) > 1 and out[0] == out[-1]:
        out.pop()
    changed = True
    while changed and len(out) > 3:
        changed = False
        for i in range(len(out)):
            a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
            if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) == 0:
                out.pop(i)
                changed = True
                break
    return out


def ground_outlines(blocks):
    """One outline around each run of side-by-side ground blocks, so the dark line is drawn
    only where ground meets air and never down through the dirt where two blocks touch."""
    runs = []
    for b in sorted(blocks, key=lambda b: b[0]):
        x0, x1, top = b[0], b[1], b[2]
        bottom = b[3] if len(b) > 3 else -12
        if runs and abs(runs[-1][-1][1] - x0) < 1e-6:
            runs[-1].append((x0, x1, top, bottom))
        else:
            runs.append([(x0, x1, top, bottom)])
    outs = []
    for i, run in enumerate(runs):
        top_path = [p for (x0, x1, top, _) in run for p in ([x0, top], [x1, top])]
        bottom_path = [p for (x0, x1, _, bottom) in reversed(run) for p in ([x1, bottom], [x0, bottom])]
        pts = _clean_loop(top_path + bottom_path)
        outs.append({"name": "GroundOutline%d" % i,
                     "components": [{"type": "ShapeRenderer", "shape": "Polygon", "points": pts, "fillColor": GROUND_FILL + "00",
                                     "outlineColor": GROUND_LINE, "outlineWidth": 0.12, "sortingLayerName": "Ground",
                                     "sortingOrder": 2}]})
    return outs


def stone_platform(name, x, y, width=3.5):
    """A floating stone slab; (x, y) is the middle of its top face."""
    sx = width / 3.5
    pts = [[-width / 2, -0.6], [width / 2, -0.6], [width / 2, 0], [-width / 2, 0]]
    return {"name": name, "tag": "Ground", "layer": 12, "position": [x, y],
            "components": [{"type": "PolygonCollider2D", "points": pts, "friction": 0.6}],
            "children": [{"name": name + "Look", "prefab": "art/StonePlatform", "position": [0, -0.3],
                          "scale": [round(sx, 3), 1]}]}


def deco(prefab, x, y, scale=1.0, flip=False, name=None):
    o = {"prefab": "art/" + prefab, "position": [x, y]}
    if name: o["name"] = name
    if scale != 1.0 or flip:
        o["scale"] = [(-scale if flip else scale), scale]
    return o


def coin_row(x0, y, n, dx=1.3):
    return [[round(x0 + i * dx, 2), y] for i in range(n)]


def coin_arc(x0, x1, y0, h, n):
    out = []
    for i in range(n):
        t = i / (n - 1)
        out.append([round(x0 + (x1 - x0) * t, 2), round(y0 + 4 * h * t * (1 - t), 2)])
    return out


def sign(x, y, rot=0, name="Sign"):
    return {"name": name, "prefab": "art/SignArrow", "position": [x, y], "rotation": 0}


def level(spec):
    n = spec["number"]
    left, right, bottom, top = spec["bounds"]
    objs = [{"prefab": "level/GameManagers"}]
    cam_start = spec["blue"]
    objs.append({"prefab": "level/LevelCamera", "position": [cam_start[0], cam_start[1] + 0.4, -10],
                 "components": [{"type": "NumericBoundaries", "left": left, "right": right, "bottom": bottom,
                                 "top": top}]})
    # scenery: the background strip is 72 units wide at scale 1; scaled to cover the level.
    bg_scale = spec.get("bgScale", 1.5)
    view_w = 7 * 16 / 9
    travel = max(0.0, (right - left) - 2 * view_w)
    bx = left + view_w + travel * 0.35
    objs.append({"name": "Background", "prefab": "art/BackgroundJungle",
                 "position": [round(bx, 2), spec.get("bgY", 3.0 * bg_scale - 0.5)], "scale": bg_scale,
                 "components": [{"type": "Background_Parallax", "mainCam": "@Main Camera",
                                 "backgrounds": ["@Background/Sky", "@Background/Sun", "@Background/Clouds",
                                                 "@Background/Far", "@Background/Mid", "@Background/Near"],
                                 "smoothHorizontal": 50, "smoothVertical": 50, "xParallax": True,
                                 "yParallax": True}]})
    # marks, probe, arrows, characters
    objs.append({"name": "StartRed", "position": spec["red"]})
    objs.append({"name": "StartBlue", "position": spec["blue"]})
    objs.append({"name": "GroundCheck", "position": [spec["blue"][0], spec["blue"][1] - 0.8],
                 "comment": "The probe both characters share; the selected one keeps it under itself, so it is also "
                            "the camera target."})
    objs.append({"prefab": "level/ArrowRed", "position": [spec["red"][0], spec["red"][1] + 2]})
    objs.append({"prefab": "level/ArrowBlue", "position": [spec["blue"][0], spec["blue"][1] + 2]})
    objs.append({"prefab": "level/Red", "position": spec["red"]})
    objs.append({"prefab": "level/Blue", "position": spec["blue"]})
    objs.append({"prefab": "level/WallLeft", "position": [left, 0]})
    objs.append({"prefab": "level/WallRight", "position": [right, 0]})
    # terrain
    terrain = [ground_block("Ground%d" % i, *b) for i, b in enumerate(spec["ground"])]
    terrain += ground_outlines(spec["ground"])
    terrain += [stone_platform("Ledge%d" % i, *p) for i, p in enumerate(spec.get("ledges", []))]
    objs.append({"name": "Terrain", "children": terrain})
    # decoration
    objs.append({"name": "Decoration", "children": spec.get("deco", [])})
    # pickups
    coins = [{"name": "Coin%d" % i, "prefab": "level/Coin", "position": p} for i, p in enumerate(spec.get("coins", []))]
    for gi, (gx, gy, pts) in enumerate(spec.get("groups", [])):
        coins.append({"name": "CoinGroup%d" % gi, "prefab": "level/CoinGroup", "position": [gx, gy],
                      "children": [{"name": "G%dCoin%d" % (gi, i), "prefab": "level/Coin",
                                    "position": [round(p[0] - gx, 2), round(p[1] - gy, 2)]}
                                   for i, p in enumerate(pts)]})
    objs.append({"name": "Coins", "children": coins})
    objs.append({"prefab": "level/KeyRed", "position": spec["keyRed"]})
    objs.append({"prefab": "level/KeyBlue", "position": spec["keyBlue"]})
    for i, c in enumerate(spec.get("checkpoints", [])):
        objs.append({"name": "Checkpoint%d" % i, "prefab": "level/Checkpoint", "position": c})
    objs.extend(spec.get("extra", []))
    objs.append({"prefab": "level/ExitDoor", "position": spec["door"]})
    objs.append({"prefab": "level/LevelUI"})
    objs.append({"prefab": "level/LevelManagers"})
    scene = {"comment": "LEVEL_%d (build index %d): %s Written by tests/levels/make_levels.py." % (n, n + 1, spec["about"]),
             "objects": objs}
    with open(os.path.join(SCENES, "Level%d.json" % n), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------
L1 = {
    "number": 1,
    "about": "Roll and jump. Blue rolls over a step and a small gap to its heart, then the swap button brings Red "
             "along the same easy road; both hearts, then both into the door.",
    "bounds": [-6, 66, -6, 16],
    "blue": [3, 1], "red": [-1, 1],
    "ground": [(-8, 20, 0), (20, 32, 1.5), (35, 70, 0), (32, 35, -2.5)],
    "keyBlue": [27, 3.3], "keyRed": [44, 1.5], "door": [58, 0],
    "coins": coin_row(8, 1.2, 6) + coin_arc(30, 37, 3.0, 2.5, 6),
    "groups": [(48.5, 1.2, coin_row(46, 1.2, 5))],
    "deco": [deco("JungleTree", -4, 0, 1.1), deco("Bush", 1, 0), sign(6, 0), deco("Fern", 14, 0),
             deco("FlowerYellow", 17, 0), deco("Rock", 22.5, 1.5, 0.8), deco("Mushrooms", 30, 1.5),
             deco("PalmTree", 40, 0), deco("BushFlowers", 52, 0), deco("GrassTuft", 55, 0),
             deco("JungleTree", 64, 0, 1.2), deco("Flower", 61.5, 0), deco("Fireflies", 50, 2)],
}

L2 = {
    "number": 2,
    "about": "Swap. Red's heart sits on a stair top that Blue rolls over without taking it; Blue takes its own heart "
             "further on, then the swap button hands control to Red, who climbs the stairs for its heart.",
    "bounds": [-6, 66, -6, 18],
    "blue": [4, 1], "red": [0, 1],
    "ground": [(-8, 12, 0), (12, 17, 1.8), (17, 24, 3.6), (24, 28, 1.8), (28, 44, 0), (44, 47, -1.5), (47, 70, 0)],
    "ledges": [(36, 4.2, 3.5)],
    "keyRed": [20.5, 5.0], "keyBlue": [38, 1.5], "door": [57, 0],
    "coins": coin_row(5.5, 1.2, 4) + coin_row(13.5, 3.0, 3) + coin_row(29.5, 1.2, 3) + coin_arc(43, 48, 2.2, 2.2, 5),
    "groups": [(36, 5.5, coin_row(34.7, 5.4, 3))],
    "deco": [deco("PalmTree", -4, 0), deco("Bush", -1.5, 0, 0.9), sign(7, 0), deco("Fern", 10.5, 0),
             deco("Mushroom", 15, 1.8), deco("JungleTree", 20.5, 3.6, 0.9), deco("FlowerYellow", 26.5, 1.8),
             deco("BushFlowers", 31, 0), deco("Rock", 41.5, 0, 0.9), deco("GrassTuft", 49, 0),
             deco("JungleTree", 63, 0, 1.2), deco("Flower", 52, 0), deco("Fireflies", 36, 2.5),
             deco("Vines", 36, 3.6)],
}

L3 = {
    "number": 3,
    "about": "Two keys and the door. The door stands where the characters start; Blue's heart lies far to the left, "
             "Red's far to the right, each past a little pit. Entering without a heart counts for nothing.",
    "bounds": [-34, 34, -6, 18],
    "blue": [-3.5, 1], "red": [3.5, 1],
    "ground": [(-36, -22, 0), (-22, -19, -1.5), (-19, 19, 0), (19, 22, -1.5), (22, 36, 0)],
    "ledges": [(-12, 3.6, 3.5), (12, 3.6, 3.5)],
    "keyBlue": [-28, 1.5], "keyRed": [28, 1.5], "door": [0, 0],
    "coins": coin_row(-16, 1.2, 5) + coin_row(10.8, 1.2, 5) + coin_arc(-23, -18, 2.4, 2.0, 4) + coin_arc(18, 23, 2.4, 2.0, 4),
    "groups": [(-12, 4.8, coin_row(-13.3, 4.8, 3)), (12, 4.8, coin_row(10.7, 4.8, 3))],
    "deco": [deco("JungleTree", -31, 0, 1.1), deco("Bush", -25, 0), deco("Mushrooms", -16.5, 0),
             deco("Fern", -7, 0), deco("FlowerYellow", -5.5, 0), deco("Flower", 6, 0), deco("Fern", 7.5, 0, flip=True),
             deco("Rock", 16, 0, 0.8), deco("BushFlowers", 25.5, 0), deco("PalmTree", 31, 0),
             deco("Vines", -12, 3.0), deco("Vines", 12, 3.0), deco("Fireflies", -26, 2), deco("Fireflies", 26, 2),
             sign(-8.5, 0, name="SignLeft"), sign(8.5, 0, name="SignRight")],
}

L4 = {
    "number": 4,
    "about": "Checkpoints and a fall. A flag on the plateau, then a drop off the cliff into the valley, where a second "
             "flag moves both respawn marks down; the hearts and the door are in the valley.",
    "bounds": [-6, 84, -20, 16],
    "blue": [4, 1], "red": [0, 1],
    "ground": [(-8, 30, 0, -26), (30, 56, -12, -26), (56, 60, -10.4, -26), (60, 88, -12, -26)],
    "ledges": [(42.5, -8.4, 3.5)],
    "checkpoints": [[14, 0], [46, -12]],
    "keyBlue": [52, -10.5], "keyRed": [66, -10.5], "door": [76, -12],
    "coins": coin_row(6, 1.2, 5) + coin_arc(29, 36, -1.0, 1.5, 6) + coin_row(41.2, -7.2, 3),
    "groups": [(68.5, -10.8, coin_row(69, -10.8, 4))],
    "deco": [deco("PalmTree", -3, 0), deco("Bush", 1.5, 0, 0.9), sign(8, 0), deco("Fern", 19, 0),
             deco("Rock", 25, 0, 0.9), deco("JungleTree", 27, 0, 0.8), deco("Vine", 30.3, -0.4),
             deco("Vine", 30.3, -3.6), deco("Vine", 30.3, -6.8),
             deco("BushFlowers", 34, -12), deco("Mushrooms", 49, -12), deco("JungleTree", 58, -10.4, 0.8),
             deco("FlowerYellow", 63, -12), deco("GrassTuft", 71, -12), deco("JungleTree", 82, -12, 1.2),
             deco("Fireflies", 44, -10), deco("FallingLeaves", 40, 8)],
    "bgY": 0.5, "bgScale": 2.0,
}

def gate_parts(x, wheel_y):
    return [
        {"name": "GateLow", "position": [x, 0]},
        {"name": "GateHigh", "position": [x, 6.0]},
        {"prefab": "level/VineGate", "position": [x, 0]},
        {"name": "GatePost", "position": [x, 0], "children": [
            {"name": "GatePostBeam", "components": [
                {"type": "ShapeRenderer", "shape": "Box", "size": [3.2, 0.5], "offset": [0, wheel_y],
                 "fillColor": "#8A5A34", "outlineColor": "#4A2A14", "outlineWidth": 0.08,
                 "sortingLayerName": "Objects", "sortingOrder": 5}]}]},
        {"name": "GateWheel", "position": [x, wheel_y], "components": [
            {"type": "SpriteRenderer", "sprite": "jungle/gate_wheel", "size": [1.6, 1.6],
             "sortingLayerName": "Objects", "sortingOrder": 6}]},
    ]

L5 = {
    "number": 5,
    "about": "A lever gate. A vine gate blocks the way to Red's heart and the door; roll into the lever from the right "
             "to tip it over and the gate rises. Blue's heart sits up a step to the right.",
    "bounds": [-22, 40, -6, 18],
    "blue": [9, 1], "red": [27.5, 2.6],
    "ground": [(-24, 20, 0), (20, 30, 1.6), (30, 44, 0)],
    "keyBlue": [23, 3.2], "keyRed": [-9, 1.5], "door": [-16, 0],
    "coins": coin_row(14.5, 1.2, 3) + coin_row(22, 3.2, 2) + coin_row(-7, 1.2, 3),
    "groups": [(34, 1.2, coin_row(32, 1.2, 4))],
    "extra": [{"prefab": "level/Lever", "position": [4, 0]}] + gate_parts(-2, 6.6),
    "deco": [deco("JungleTree", -20, 0, 1.1), deco("Bush", -12.5, 0), deco("Flower", -6, 0),
             deco("Fern", 1, 0), deco("GrassTuft", 7, 0), deco("Mushroom", 17.5, 0), deco("BushFlowers", 27.5, 1.6),
             deco("PalmTree", 36.5, 0), deco("Rock", 32, 0, 0.7), deco("Fireflies", -10, 2),
             sign(15.5, 0, name="SignBack")],
}

LEVELS = [L1, L2, L3, L4, L5]

if __name__ == "__main__":
    for spec in LEVELS:
        level(spec)
