#!/usr/bin/env python3
"""Writes assets/scenes/MechanismsTest.json: every mechanism prefab on one strip of Jungle
ground, for twinroll-preview --file scenes/MechanismsTest.json --x X --size 7.
Sections (ground top at y = 0): buttons and gates around x 0-20, levers 20-36, platforms
36-56, the elevator 56-66, bridge, spring and air lift 66-86, impact button and log 86-100."""
import json
import os


def pre(p, pos, name=None, **kw):
    o = {"prefab": p, "position": list(pos)}
    if name:
        o["name"] = name
    o.update(kw)
    return o


def obj(name, pos, comps=None, children=None, **kw):
    o = {"name": name, "position": list(pos)}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(kw)
    return o


def ground_strip(name, x0, x1):
    """Grass and dirt tiles from x0 to x1 with a solid collider (top at y = 0)."""
    kids = []
    x = x0 + 2
    while x <= x1 - 1.9:
        kids.append(pre("art/GroundTop", (x, 0), "%sTop%d" % (name, len(kids))))
        x += 4
    x = x0 + 1.5
    while x <= x1 - 1.5:
        kids.append(pre("art/GroundFill", (x, -1.6), "%sFill%d" % (name, len(kids))))
        kids.append(pre("art/GroundFill", (x, -4.6), "%sDeep%d" % (name, len(kids))))
        x += 3
    return obj(name, (0, 0), [{"type": "BoxCollider2D", "size": [x1 - x0, 8], "offset": [(x0 + x1) / 2, -4],
                               "friction": 0.6}], kids, tag="Ground", layer=12)


def ball(name, data, skin, pos, flip=False):
    return obj(name, pos, [{"type": "SkeletonAnimation", "dataName": data, "initialSkinName": skin,
                            "animationName": "idle", "flipX": flip, "sortingLayerName": "Player"}], scale=1.3889)


objs = [obj("Main Camera", (10, 3.5, -10), [{"type": "Camera", "orthographicSize": 7, "backgroundColor": "#8FD8F6"}],
            tag="MainCamera"),
        pre("art/BackgroundJungle", (10, 2), "BgA", scale=1.4), pre("art/BackgroundJungle", (44, 2), "BgB", scale=1.4),
        pre("art/BackgroundJungle", (78, 2), "BgC", scale=1.4),
        ground_strip("GroundA", -4, 66), ground_strip("GroundB", 74, 104)]

# buttons and gates
objs += [pre("level/PressureButton", (0, 0)),
         pre("level/ButtonGate", (4, 0), components=[{"type": "ItemButtonPressMove", "buttonBases": ["@PressureButton"]}]),
         pre("level/WoodBox", (0, 1.3)),
         pre("level/PressureButton", (8, 0), "LaserButton"),
         pre("level/LaserGate", (11, 0), components=[{"type": "ItemButtonLazer", "buttonBases": ["@LaserButton"]}]),
         obj("Pillar", (19, 0), [{"type": "BoxCollider2D", "size": [1.5, 3], "offset": [0, 1.5]}], children=[
             obj("PillarArt", (0, 0), [{"type": "SpriteRenderer", "sprite": "jungle/rock1", "size": [1.6, 3.2], "pivot": [0.5, 0],
                                          "sortingLayerName": "Objects", "sortingOrder": 2}])],
             tag="Ground", layer=12)]
# levers
objs += [pre("level/ToggleLever", (22, 0)), pre("level/LeverLift", (26, 0))]
# platforms
objs += [pre("level/MovingPlatform", (37, 2.5)), pre("level/SwingPlank", (52, 3.5)),
         obj("SwingPost", (52, 0), [{"type": "SpriteRenderer", "sprite": "jungle/mech_post", "size": [0.7, 3.5],
                                     "pivot": [0.5, 0], "sortingLayerName": "Objects", "sortingOrder": 0}])]
# the elevator, a box on its left cabin
objs += [pre("level/Elevator", (57, 0)), pre("level/WoodBox", (57, 2.2), "ElevatorLoad")]
# bridge over the gap, spring, air lift
objs += [pre("level/CollapsingBridge", (70, 0)), pre("level/Spring", (78, 0)), pre("level/AirLift", (83, 0))]
# impact button and the log that knocks it
objs += [pre("level/RollingLog", (88.5, 1.5)), pre("level/ImpactButton", (93, 0))]
# the characters for scale
objs += [ball("RedBall", "red", "R0", (33, 1)), ball("BlueBall", "blue", "B0", (47, 1), True)]

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "MechanismsTest.json")
json.dump({"comment": "Mechanism art test: every mechanism prefab on one strip (render with twinroll-preview "
                      "--file scenes/MechanismsTest.json --x 10|38|66|90 --size 7).", "objects": objs},
          open(path, "w"), indent=1)
print("ok")
