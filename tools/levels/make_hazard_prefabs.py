#!/usr/bin/env python3
"""Writes the hazard prefabs (assets/prefabs/level/<Kind>.json): projectiles and falling
things, water, fire, ice and lava, enemies and contact damage, lasers and mirrors.
Edit here, run `python3 tools/levels/make_hazard_prefabs.py`, commit the outputs.

Layers: 0 default; 8 characters; 12 solid ground (landing surface); characters stand on
ground layers 12, 21 and 31. Sorting layers: Objects for hazards, Particles for effects."""
import json, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "prefabs", "level")
WRITTEN = []

def write(obj):
    name = obj["name"]
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")
    WRITTEN.append(name)

def sprite(name, size, order=2, layer="Objects", pivot=None, color=None):
    d = {"type": "SpriteRenderer", "sprite": "hazards/" + name, "size": list(size), "sortingLayerName": layer,
         "sortingOrder": order}
    if pivot:
        d["pivot"] = list(pivot)
    if color:
        d["color"] = color
    return d

def body(kind=2, gravity=0, mass=1, **kw):
    d = {"type": "Rigidbody2D", "bodyType": kind, "gravityScale": gravity, "mass": mass}
    d.update(kw)
    return d

def box(size, trigger=False, offset=None, **kw):
    d = {"type": "BoxCollider2D", "size": list(size), "isTrigger": trigger}
    if offset:
        d["offset"] = list(offset)
    d.update(kw)
    return d

def circle(r, trigger=False, **kw):
    d = {"type": "CircleCollider2D", "radius": r, "isTrigger": trigger}
    d.update(kw)
    return d

def burst(count, colour, colour2, life=(0.3, 0.6), speed=(2, 5), size=(0.1, 0.25), gravity=0.5, spark="jungle/fx_spark",
          looping=False, rate=0):
    return {"type": "ParticleSystem", "playOnAwake": True, "looping": looping, "duration": 0.5, "rateOverTime": rate,
            "bursts": [{"time": 0, "count": count}] if count else [], "maxParticles": max(count, 40),
            "startLifetime": list(life), "startSpeed": list(speed), "startSize": list(size), "startColor": colour,
            "startColor2": colour2, "gravityModifier": gravity, "shapeRadius": 0.2, "colorOverLifetime": True,
            "endColor": colour[:7] + "00", "sprite": spark, "sortingLayerName": "Particles"}

# ==== projectiles, explosives and falling objects =========================================
BULLETS = [("BulletJungle", 0, "bullet_jungle"), ("BulletFactory", 1, "bullet_factory"),
           ("BulletFire", 2, "bullet_fire"), ("BulletIce", 3, "bullet_ice")]
for name, tmap, art in BULLETS:
    write({"name": name, "comment": "A turret's pooled bullet (map %d). Goes back to the pool at its first contact, or "
                                    "after 6 s in flight." % tmap,
           "components": [body(0, 0, 0.2), circle(0.22, friction=0), 
                          {"type": "Arrow", "speed": 12, "rotationSpeed": 0, "damageToGive": 1, "typeMap": tmap,
                           "bloodEffect": "level/FxHit"},
                          {"type": "DestroyObjectOverTime", "lifetime": 6}],
           "children": [{"name": "Look", "rotation": -90, "components": [sprite(art, (0.7, 0.42), order=6)]}]})

FX = [("FxDestroyBulletJungle", "#C9803F", "#FFE27A"), ("FxDestroyBulletFactory", "#A2A6C2", "#FFFFFF"),
      ("FxDestroyBulletLava", "#FF8A3D", "#FFE15A"), ("FxDestroyBulletIce", "#BFEAFF", "#FFFFFF")]
for name, c1, c2 in FX:
    write({"name": name, "comment": "Pooled puff where a bullet breaks (returned by the bullet 2 s later).",
           "components": [burst(14, c1, c2)]})
write({"name": "FxHit", "comment": "Stars where a bullet hits a character (destroys itself).",
       "components": [burst(10, "#FFFFFF", "#FFE27A", speed=(3, 6)), {"type": "Destroy", "lifetime": 1}]})
write({"name": "FxBoom", "comment": "A bomb's blast.",
       "components": [burst(40, "#FF9A2E", "#FFE15A", life=(0.3, 0.8), speed=(3, 9), size=(0.2, 0.5), gravity=0.2),
                      {"type": "Destroy", "lifetime": 2}]})

write({"name": "Turret", "comment": "A turret firing left (typeArrow 0; 1 right, 2 up, 3 down: turn the object to match). "
                                   "typeMap 0 jungle body, 1..3 metal body with skins S1..S3 and their bullets.",
       "components": [{"type": "Turret", "listSkeleton": ["@TurretJungleBody", "@TurretMetalBody"], "typeMap": 0,
                       "typeArrow": 0, "playerRange": 10, "playerLayer": 256, "firePoint": "@FirePoint",
                       "timeBetweenShots": 1},
                      body(2), box((1.3, 1.0), offset=(0, -0.1))],
       "children": [{"name": "TurretJungleBody", "components": [
                        {"type": "SkeletonAnimation", "dataName": "turret_jungle", "animationName": "idle",
                         "sortingLayerName": "Objects", "sortingOrder": 4}]},
                    {"name": "TurretMetalBody", "active": False, "components": [
                        {"type": "SkeletonAnimation", "dataName": "turret_metal", "initialSkinName": "S1",
                         "animationName": "Idle", "sortingLayerName": "Objects", "sortingOrder": 4}]},
                    {"name": "FirePoint", "position": [-1.35, 0]}]})

write({"name": "Bomb", "comment": "A timed bomb: blinks from 1 s, blows 3 or 4 s later; its blast circle hurts by 1.",
       "components": [body(0, 1, 1), circle(0.45), {"type": "Bomb", "circle": "@Blast", "bombEffect": "level/FxBoom"},
                      sprite("bomb", (1.1, 1.1), order=4)],
       "children": [{"name": "Fuse", "position": [0.3, 0.5], "components": [sprite("bomb_fuse", (0.4, 0.4), order=5)]},
                    {"name": "Blast", "components": [
                        {"type": "CircleCollider2D", "radius": 2.5, "isTrigger": True, "enabled": False},
                        {"type": "HurtPlayerOnContactTrigger", "damageToGive": 1}]}]})

write({"name": "BombCountDown", "comment": "A countdown bomb with its trigger zone (the child BombZone, 6 wide): a "
                                          "character entering wakes it; at 0 it pushes, hurts its target once and is gone.",
       "components": [body(1), circle(0.5),
                      {"type": "Bomb_Count_Down", "enabled": False, "Power": 10, "timeLeft": 5, "pointsOnDeath": 100,
                       "damageToGive": 1, "distanceToBomb": 4, "deathEffect": "level/FxBoom"},
                      sprite("bomb_countdown", (1.2, 1.2), order=4)],
       "children": [{"name": "BombZone", "components": [box((6, 4), True), {"type": "Bomb_Trigger", "TheBomb": "@BombCountDown"}]}]})

write({"name": "SpikeFall", "comment": "A pooled falling spike (from a SpikeZone): hurts a character it touches; 2 s "
                                      "after it lands it goes back to the pool.",
       "components": [body(0, 2, 0.5), box((0.4, 0.9)), {"type": "HideObj"},
                      {"type": "HurtPlayerOnContact", "damageToGive": 1}, sprite("spike_fall", (0.5, 1.0), order=3)]})
write({"name": "IceDestroyFx", "comment": "Pooled ice splinters (icicles), returned 5 s after use.",
       "components": [burst(18, "#BFEAFF", "#FFFFFF", speed=(2, 6), size=(0.1, 0.3), gravity=1.0)]})

write({"name": "SpikeZone", "comment": "A falling-spike zone 10 wide: spikes drop between SpikeFrom and SpikeTo (8 units "
                                      "up) every 0.6 s while a character is inside.",
       "components": [box((10, 6), True, offset=(0, 3)),
                      {"type": "SpawnObj", "pos1": "@SpikeFrom", "pos2": "@SpikeTo", "time": 0.6}],
       "children": [{"name": "SpikeFrom", "position": [-5, 9]}, {"name": "SpikeTo", "position": [5, 9]},
                    {"name": "Ceiling", "position": [0, 9.3], "components": [sprite("ceiling_rocks", (10.4, 1.0), order=1)]}]})

write({"name": "StoneLauncher", "comment": "Sends a flying stone from its mouth every 3 s.",
       "components": [{"type": "SpawnStone", "stoneFly": "level/StoneFly", "spawn": "@StoneMouth", "time": 3},
                      sprite("stone_launcher", (1.4, 1.4), order=3)],
       "children": [{"name": "StoneMouth", "position": [-0.9, 0.2]}]})
write({"name": "StoneFly", "comment": "A flying stone: rolls off left, hurts a character it hits, breaks on Dangers.",
       "components": [body(0, 1, 2, drag=0), circle(0.45, friction=0.3), {"type": "StoneFly"},
                      {"type": "HurtPlayerOnContact", "damageToGive": 1}, {"type": "Destroy", "lifetime": 12},
                      sprite("stone_fly", (1.0, 1.0), order=3)]})

write({"name": "WoodSpikes", "comment": "Three wooden spikes that rise one after the other when a character enters.",
       "components": [box((4, 3), True, offset=(0, 1.5)),
                      {"type": "WoodSpikes", "wood": ["@Wood1", "@Wood2", "@Wood3"], "time": 0.15, "min": 0.8, "max": 1.0}],
       "children": [{"name": "Wood%d" % i, "position": [-1.2 + 1.2 * (i - 1), 0], "scale": [1, 0.15],
                     "components": [sprite("wood_spike", (0.9, 1.6), order=3, pivot=(0.5, 0)),
                                    box((0.6, 1.4), offset=(0, 0.7)), {"type": "HurtPlayerOnContact", "damageToGive": 1}]}
                    for i in (1, 2, 3)]})
write({"name": "BackSpikes", "comment": "Spikes thrown up along their own up on the first frame.",
       "components": [{"type": "BackSpikes", "force": 6}],
       "children": [{"name": "Thrown%d" % i, "position": [0.6 * i, 0], "rotation": -15 * i,
                     "components": [body(0, 1, 0.3), box((0.3, 0.8)), {"type": "HurtPlayerOnContact"},
                                    sprite("spike_fall", (0.4, 0.8), order=3)]} for i in (-1, 0, 1)]})
write({"name": "Tess", "comment": "A stone block that drops once a character touches it.",
       "components": [body(1, 1, 3), box((2, 1)), {"type": "Tess", "body": "@Tess"}, sprite("tess_block", (2.1, 1.1), order=3)]})
write({"name": "HeavyRock", "comment": "A heavy rolling rock (tag Rocks): speed limit 8, heavier on a character below.",
       "tag": "Rocks", "layer": 17,
       "components": [body(0, 3, 4, drag=0.2), circle(1.0, friction=0.8),
                      {"type": "RockMove", "newMas": 40, "heigh": 0.8, "vectrocityMax": 8},
                      sprite("rock_heavy", (2.1, 2.1), order=3)]})

write({"name": "Hammer", "comment": "A hammer on a stand: a character on the EventPoint (left) swings the head down "
                                   "from HammerUp to HammerDown; it harms a character below while a rock is in its zone.",
       "components": [],
       "children": [
           {"name": "HammerHead", "position": [0, 4],
            "components": [body(1), box((2.2, 1.0)), sprite("hammer_head", (2.4, 1.2), order=4),
                           {"type": "TopHammer", "damageToGive": 5}],
            "children": [{"name": "HammerHandle", "position": [0, 1.5], "components": [sprite("hammer_handle", (0.4, 2.4), order=3)]},
                         {"name": "HammerZone", "position": [0, -1.2], "components": [box((2.2, 1.6), True)]}]},
           {"name": "HammerUp", "position": [0, 4]}, {"name": "HammerDown", "position": [0, 1]},
           {"name": "EventPoint", "position": [-4, 0.1],
            "components": [box((1.5, 0.6), True), sprite("event_plate", (1.6, 0.4), order=2),
                           {"type": "EventPointForHammer", "hammer": "@HammerHead", "startPos": "@HammerUp",
                            "endPos": "@HammerDown", "moveSpeed": 6}]},
           {"name": "DownHammer", "position": [0, 0.25], "components": [box((2.0, 0.5), True)]}]})

write({"name": "Breakable", "comment": "A crate that shatters when tapped.",
       "components": [box((1.4, 1.4)), sprite("crate_break", (1.4, 1.4), order=3), {"type": "SpriteShatter", "columns": 4,
                      "rows": 4}, {"type": "ExplodeOnClick", "explosionForce": 6}]})

if __name__ == "__main__":
    print("wrote %d prefabs" % len(WRITTEN))
