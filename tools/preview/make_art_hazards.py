#!/usr/bin/env python3
"""Writes assets/scenes/ArtHazards.json: every hazard prefab of assets/prefabs/level/ on
Jungle ground, for twinroll-preview --file scenes/ArtHazards.json --seconds 3 (at 3 s one
lava pool has cooled while the other boils, one ice sheet has melted off its spikes).
The picture is docs/art-hazards.png; tools/preview/colourblind.py makes the deuteranopia
and tritanopia versions beside it."""
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))


def obj(name, pos, comps=None, children=None, **kw):
    o = {"name": name, "position": list(pos)}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(kw)
    return o


def pre(p, pos, name=None, **kw):
    o = {"prefab": p, "position": list(pos)}
    if name:
        o["name"] = name
    o.update(kw)
    return o


def label(text, pos):
    return obj("Label " + text, pos, [{"type": "TextRenderer", "text": text, "fontSize": 0.42, "color": "#FFFFFF",
                                       "outlineColor": "#2A2236", "outlineWidth": 0.08, "bold": True,
                                       "sortingLayerName": "UI"}])


objs = [obj("Main Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 13, "backgroundColor": "#8FD8F6"}],
            tag="MainCamera")]
ROWS = [9.8, 3.0, -3.8, -10.6]  # ground lines of the four rows
ground = []
for gy in ROWS:
    for i in range(-6, 7):
        ground.append(pre("art/GroundTop", (i * 4, gy), "Grass%d_%g" % (i, gy)))
# solid ground under each row (the grass strips are only pictures)
for gy in ROWS:
    ground.append(obj("Solid%g" % gy, (0, gy - 0.5), [{"type": "BoxCollider2D", "size": [60, 1]}], tag="Ground", layer=12))
objs.append(obj("Ground", (0, 0), children=ground))


def row(y, items):
    for x, prefab, text, kw in items:
        objs.append(pre("level/" + prefab, (x, y + kw.pop("dy", 0)), prefab + "@%g" % x, **kw))
        objs.append(label(text, (x, y - 0.9)))


# Row 1: water and fire
row(ROWS[0], [(-20, "WaterRed", "red water (flames)", {}), (-15, "WaterBlue", "blue water (drops)", {}),
              (-10, "WaterPlain", "plain water", {}), (-5.5, "TouchWater", "touch water", {}),
              (-1, "FirePit", "fire pit", {}), (4, "Flame", "moving flame", {"dy": 1.0}),
              (9, "Lava", "lava: cooled", {}), (14, "Lava", "lava: boiling", {}), (19, "Boat", "boat", {"dy": 0.3})])
# Row 2: ice and falling things
row(ROWS[1], [(-20, "IceSpikes", "ice over spikes", {}), (-15, "IceSpikes", "spikes out", {}),
              (-10, "IcePlatform", "slippery ice", {}), (-5.5, "Floe", "floe", {"dy": 0.3}),
              (-2, "Icicle", "icicle", {"dy": 4.5}), (1.5, "IceBlock", "ice that shatters", {"dy": 0.7}),
              (5.5, "SpikeFall", "falling spike", {"dy": 0.5, "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]}), (9, "SpikeZone", "spike zone", {}),
              (15, "StoneLauncher", "stone launcher", {"dy": 0.7}), (19, "StoneFly", "flying stone", {"dy": 0.5})])
# Row 3: turrets, bombs, hammer, rocks
row(ROWS[2], [(-20, "Turret", "turret", {"dy": 0.6}), 
              (-13, "Bomb", "bomb", {"dy": 0.6}), (-10, "BombCountDown", "countdown bomb", {"dy": 0.6}),
              (-5, "Hammer", "hammer", {}), (0.5, "HeavyRock", "heavy rock", {"dy": 1.0}),
              (4, "WoodSpikes", "wooden spikes", {}), (7.5, "BackSpikes", "thrown spikes", {"dy": 0.5}),
              (11, "Tess", "dropping block", {"dy": 0.5}), (15, "Breakable", "breakable", {"dy": 0.7}),
              (19, "Saw", "saw", {"dy": 1.0})])
# Row 4: enemies, contact damage, lasers and light
row(ROWS[3], [(-20, "Enemy", "enemy", {"dy": 0.9}), (-16.5, "ChasingEnemy", "chasing enemy", {"dy": 0.9}),
              (-13, "Spikes", "spikes", {}), (-8.5, "Trunk", "trunk", {"dy": 1.0}),
              (-3.5, "ScreamingZone", "screaming zone", {}), (1, "RedLight", "red light (stop)", {"dy": 0.4}),
              (5.5, "Laser", "laser", {"dy": 1.0}), (9.5, "SweepingLaser", "sweeping laser", {"dy": 1.0}),
              (13.5, "LightSource", "light beam", {"dy": 1.2}), (19, "Mirror", "mirror", {"dy": 1.2}),
              (16.5, "Receiver", "receiver", {"dy": 0.4})])


def find(name):
    return next(o for o in objs if o.get("name") == name)


# the second lava pool: cools only after 5 s; the second ice sheet melts at once
find("Lava@14")["components"] = [{"type": "LavarPlatform", "delay": 5}]
find("IceSpikes@-15")["components"] = [{"type": "IceSpikeFerr", "timeIce": 0.1, "timeSpike": 5}]
find("Lava@9")["components"] = [{"type": "LavarPlatform", "delay": 0}]
find("Mirror@19")["rotation"] = -35
find("RedLight@1")["components"] = [{"type": "FrameAnimator", "enabled": False}]
# the four bullet looks (as sprites: real bullets fly off)
for i, b in enumerate(("jungle", "factory", "fire", "ice")):
    objs.append(obj("Bullet " + b, (-17.2 + (i % 2) * 1.0, ROWS[2] + 0.6 + (i // 2) * 0.6),
                    [{"type": "SpriteRenderer", "sprite": "hazards/bullet_" + b, "size": [0.7, 0.42], "sortingLayerName": "Objects"}]))
objs.append(label("bullets", (-16.7, ROWS[2] - 0.9)))
# the light's other face: green with arrows, safe
objs.append(obj("GoFace", (1, ROWS[3] + 2.6), [{"type": "SpriteRenderer", "sprite": "hazards/Base04_GREEN", "size": [2.4, 0.6],
                                               "sortingLayerName": "Objects"}]))
objs.append(label("go face", (1, ROWS[3] + 1.9)))
# the characters for scale
objs.append(obj("Red", (11.8, ROWS[1] + 1), [{"type": "SkeletonAnimation", "dataName": "red", "initialSkinName": "R0",
                                              "animationName": "idle", "sortingLayerName": "Player"}]))
objs.append(obj("Blue", (-17.5, ROWS[0] + 1), [{"type": "SkeletonAnimation", "dataName": "blue", "initialSkinName": "B0",
                                               "animationName": "idle", "sortingLayerName": "Player"}]))
json.dump({"comment": "Every hazard prefab (render with twinroll-preview --file scenes/ArtHazards.json --seconds 3).",
           "objects": objs},
          open(os.path.join(HERE, "..", "..", "assets", "scenes", "ArtHazards.json"), "w"), indent=1)
print("ok")
