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
    # an id, so references to the root ("@Name") hold when an instance is renamed
    obj = dict([("name", name), ("id", name)] + [(k, v) for k, v in obj.items() if k != "name"])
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

BODY_TYPES = {0: "Dynamic", 1: "Kinematic", 2: "Static"}


def body(kind=2, gravity=0, mass=1, **kw):
    """A rigid body: kind 0 dynamic, 1 kinematic, 2 static (written by name)."""
    d = {"type": "Rigidbody2D", "bodyType": BODY_TYPES[kind], "gravityScale": gravity, "mass": mass}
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
       "components": [{"type": "Turret", "listSkeleton": ["@TurretJungleBody", "@TurretMetalBody"], "typeMap": "Jungle",
                       "typeArrow": "Left", "playerRange": 10, "playerLayer": 256, "firePoint": "@FirePoint",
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

write({"name": "SpikeZone", "comment": "A falling-spike zone 10 wide: spikes drop between SpikeFrom and SpikeTo (4.5 units "
                                      "up) every 0.6 s while a character is inside.",
       "components": [box((10, 6), True, offset=(0, 3)),
                      {"type": "SpawnObj", "pos1": "@SpikeFrom", "pos2": "@SpikeTo", "time": 0.6}],
       "children": [{"name": "SpikeFrom", "position": [-5, 4.5]}, {"name": "SpikeTo", "position": [5, 4.5]},
                    {"name": "Ceiling", "position": [0, 4.8], "components": [sprite("ceiling_rocks", (10.4, 1.0), order=1)]}]})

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
       "children": [{"name": "Wood%d" % i, "position": [-1.2 + 1.2 * (i - 1), 0], "scale": [1, 0.3],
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
                                   "from HammerUp to HammerDown; it harms a character below while a rock is in its zone. "
                                   "DownHammer is that rock, a sensor over the road that the head's zone reaches: a head "
                                   "that comes down on a character (or is jumped into) hurts it by 5.",
       "components": [],
       "children": [
           {"name": "HammerHead", "position": [0, 3.2],
            "components": [body(1), box((2.2, 1.0)), sprite("hammer_head", (2.4, 1.2), order=4),
                           {"type": "TopHammer", "damageToGive": 5}],
            "children": [{"name": "HammerHandle", "position": [0, 1.5], "components": [sprite("hammer_handle", (0.4, 2.4), order=3)]},
                         {"name": "HammerZone", "position": [0, -1.2], "components": [box((2.2, 1.6), True)]}]},
           {"name": "HammerUp", "position": [0, 3.2]}, {"name": "HammerDown", "position": [0, 1]},
           {"name": "EventPoint", "position": [-4, 0.1],
            "components": [box((1.5, 0.6), True), sprite("event_plate", (1.6, 0.4), order=2),
                           {"type": "EventPointForHammer", "hammer": "@HammerHead", "startPos": "@HammerUp",
                            "endPos": "@HammerDown", "moveSpeed": 3}]},
           {"name": "DownHammer", "tag": "Rocks", "position": [0, 0.75], "components": [body(0), box((2.0, 1.5), True)]}]})

write({"name": "Breakable", "comment": "A crate that shatters when tapped.",
       "components": [box((1.4, 1.4)), sprite("crate_break", (1.4, 1.4), order=3), {"type": "SpriteShatter", "columns": 4,
                      "rows": 4}, {"type": "ExplodeOnClick", "explosionForce": 6}]})


# ==== water, fire, ice and lava ============================================================
for name, wtype, art, what in (("WaterRed", 0, "water_red", "spares Red (flame marks)"),
                               ("WaterBlue", 1, "water_blue", "spares Blue (drop marks)"),
                               ("WaterPlain", 2, "water_plain", "harms both (bubbles and a cross)")):
    write({"name": name, "tag": "Water_Trigger",
           "comment": "A pool of water 4 wide, 2 deep (stretch it with scale): %s; a character of the other colour is harmed "
                      "0.5 s after each step inside." % what,
           "components": [box((4, 2), True, offset=(0, 1)),
                          {"type": "Water", "waterType": wtype, "damageToGive": 5, "TimeToWait": 0.5},
                          sprite(art, (4.1, 2.4), order=8, pivot=(0.5, 0), layer="Foreground", color="#FFFFFFD8")]})
write({"name": "TouchWater", "comment": "Water that harms a character at once on touch (1, no spare colour).",
       "components": [body(2), box((3, 1), offset=(0, 0.5)), {"type": "DiePlayerOnWater", "damageToGive": 1},
                      sprite("water_plain", (3.1, 1.2), order=8, pivot=(0.5, 0))]})
write({"name": "Boat", "tag": "Box", "layer": 17, "comment": "A boat: its hum follows its speed while it floats on water.",
       "components": [body(0, 1, 2, drag=1), box((3, 0.6)), {"type": "AudioSource", "clip": "MachineUp", "loop": True,
                      "playOnAwake": True, "volume": 0}, {"type": "WaterBoatMove"},
                      sprite("tess_block", (3.1, 0.7), order=3)]})
write({"name": "FirePit", "comment": "A fire pit: rests 2 s (its glow builds), burns 2 s (the flame column harms by 3: "
                  "a ball caught in it loses the whole health).",
       "components": [{"type": "FirePit", "fireFx": "@PitFire", "timeWait": 0.5, "timeUp": 2, "timeDown": 2,
                       "collider": "@PitFlame", "magmaPit": "@PitGlow", "warning": "@PitWarning", "isShowWaning": True},
                      body(2), box((3, 0.9), offset=(0, 0.45))],
       "tag": "Ground", "layer": 12,
       "children": [{"name": "PitLook", "position": [0, 0.45], "components": [sprite("fire_pit", (3.2, 1.1), order=3)]},
                    {"name": "PitGlow", "position": [0, 1.1], "components": [sprite("magma_glow", (3.4, 1.3), order=4,
                                                                                     color="#FFFFFF33")]},
                    {"name": "PitFire", "position": [0, 1.0], "components": [
                        dict(burst(0, "#FF8A2A", "#FFE15A", life=(0.5, 0.9), speed=(3, 6), size=(0.3, 0.6), gravity=-0.4,
                                   spark="jungle/fire_spark", looping=True, rate=40), playOnAwake=False, coneAngle=12,
                             shapeType="Cone")]},
                    {"name": "PitFlame", "position": [0, 2.2], "components": [box((2.4, 2.4), True),
                                                                               {"type": "HurtPlayerOnContact",
                                                                                "damageToGive": 3}]},
                    {"name": "PitWarning", "position": [0, 4], "components": [sprite("warning_sign", (0.8, 0.8), order=6)]}]})
write({"name": "Flame", "comment": "A moving flame swinging between FlameA and FlameB (5 apart); harms on touch.",
       "components": [],
       "children": [{"name": "FlameBody", "position": [-2.5, 0],
                     "components": [body(1), circle(0.5, True), {"type": "HurtPlayerOnContact"},
                                    {"type": "FireMoveController", "timeMove": 1.2, "timeDelayMove": 0.4,
                                     "posMove1": "@FlameA", "posMove2": "@FlameB"},
                                    sprite("fire_flame", (0.9, 1.4), order=5)]},
                    {"name": "FlameA", "position": [-2.5, 0]}, {"name": "FlameB", "position": [2.5, 0]}]})
write({"name": "Lava", "tag": "DamageGround", "layer": 12,
       "comment": "Lava 4 wide: boils (harmful, glowing, bubbles) then cools (dark crust, safe) every 8 s; jumping off it "
                  "while it boils hurts too.",
       "components": [body(2), box((4, 0.8), offset=(0, 0.4)),
                      {"type": "LavarPlatform", "lavar": "@LavaGlow", "delay": 1, "timeToCool": 2, "timeToBoil": 2,
                       "warning": "@LavaWarning", "isShowWaning": True}],
       "children": [{"name": "LavaCrust", "position": [0, 0.5], "components": [sprite("lava_crust", (4.1, 1.1), order=2)]},
                    {"name": "LavaGlow", "position": [0, 0.5], "components": [sprite("lava_glow", (4.1, 1.1), order=3)]},
                    {"name": "LavaZone", "position": [0, 1.2], "components": [box((3.8, 0.8), True)]},
                    {"name": "LavaWarning", "position": [0, 3], "components": [sprite("warning_sign", (0.7, 0.7), order=6)]}]})
write({"name": "IceSpikes", "tag": "RestrickGround", "layer": 12,
       "comment": "Ice over spikes 4 wide: whole (slippery) 3 s, cracks, spikes out 2 s.",
       "components": [body(2), box((4, 0.8), offset=(0, 0.4)),
                      {"type": "IceSpikeFerr", "iceBody": "@IceSheet", "timeIce": 3, "timeSpike": 2}],
       "children": [{"name": "Spikes", "position": [0, 0.5], "components": [sprite("ice_spikes", (4.0, 1.2), order=2)]},
                    {"name": "IceSheet", "position": [0, 0.55], "components": [sprite("ice_sheet", (4.2, 1.3), order=3,
                                                                                      color="#FFFFFFE1")]}]})
write({"name": "IcePlatform", "tag": "RestrickGround", "layer": 12,
       "comment": "Slippery ice 4 wide: characters get the slow effect, boxes slide without friction.",
       "components": [body(2), box((4, 0.8)), {"type": "IcePlatform"}, sprite("ice_platform", (4.2, 1.0), order=3)]})
write({"name": "Floe", "layer": 12, "tag": "Ground",
       "comment": "An ice floe on water: breaks under the first character (its skeleton's break), then falls away.",
       "components": [{"type": "IceOnWater", "skeletonAnimation": "@FloeLook", "timetoBreak": 1, "boxParent": "@Floe",
                       "iceBreak": "@FloeBits"}, body(1), box((3, 0.5))],
       "children": [{"name": "FloeLook", "components": [{"type": "SkeletonAnimation", "dataName": "floe",
                                                         "animationName": "idle", "sortingLayerName": "Objects",
                                                         "sortingOrder": 3}]},
                    {"name": "FloeBits", "active": False, "components": [burst(16, "#BFEAFF", "#FFFFFF", gravity=1.2)]}]})
write({"name": "Icicle", "comment": "An icicle: drops when a character passes under it (zone 2 wide, 6 down), harms on "
                                   "touch and breaks into pooled splinters.",
       "components": [body(0, 0, 0.5, constraints=4), box((0.6, 1.8)), {"type": "IceFall", "gravityValue": 3,
                       "spike": "@IcicleTip"}, {"type": "HurtPlayerOnContact"}, sprite("icicle", (0.8, 2.0), order=3)],
       "children": [{"name": "IcicleZone", "position": [0, -4], "components": [box((2, 6), True)]},
                    {"name": "IcicleTip", "position": [0, -0.9]}]})
write({"name": "IceBlock", "comment": "Ice that shatters when a character touches it.",
       "components": [body(2), box((1.6, 1.4)), sprite("ice_block", (1.7, 1.5), order=3), {"type": "SpriteShatter"},
                      {"type": "IceBreak"}]})

# ==== enemies and contact damage =============================================================
def enemy(name, mover, comment, extra=None):
    comps = [body(0, 3, 1, angularDrag=0.5), circle(0.9, friction=1), {"type": "EnemyHealthManager", "enemyHealth": 4,
             "deathEffect": "level/FxHit"}, {"type": "RoudEnemy_Hurt", "bounceOnEnemy": 15}, mover]
    return {"name": name, "layer": 17, "comment": comment, "components": comps,
            "children": [{"name": name + "Look", "scale": 1.25, "components": [
                {"type": "SkeletonAnimation", "dataName": "enemy", "animationName": "Idle", "sortingLayerName": "Objects",
                 "sortingOrder": 5}]}] + (extra or [])}
patrol = enemy("EnemyBody", {"type": "EnemyMovement", "moveSpeed": 220, "point1": "@PatrolLeft", "point2": "@PatrolRight",
                             "skeleton": "@EnemyBodyLook"}, "")
write({"name": "Enemy", "comment": "A patrolling roller (EnemyBody) between PatrolLeft and PatrolRight (6 apart, beside it so "
                                  "they stay put); stomp it (from 0.8 above its centre).",
       "children": [patrol, {"name": "PatrolLeft", "position": [-3, 0]}, {"name": "PatrolRight", "position": [3, 0]}]})
write(enemy("ChasingEnemy", {"type": "RoundEnemyMove", "skeleton": "@ChasingEnemyLook", "DistanceToPlayer": 8,
                             "ForceToApply": 12, "JumpEnemyHeight": 9},
            "A chasing roller: rolls at the nearer character within 8 units, jumps now and then.",
            [{"name": "Detect", "components": [circle(8, True)]}]))
write({"name": "Saw", "comment": "A spinning saw: harms on touch.",
       "components": [body(1), circle(0.9, True), {"type": "HurtPlayerOnContact"}, sprite("saw", (2, 2), order=4)]})
write({"name": "Spikes", "comment": "A row of floor spikes 4 wide: harms on touch (trigger).",
       "components": [box((3.8, 0.5), True, offset=(0, 0.3)), {"type": "HurtPlayerOnContactTrigger"},
                      sprite("spikes_floor", (4.0, 1.0), order=3, pivot=(0.5, 0))]})
write({"name": "Trunk", "comment": "A crushing trunk that falls onto what is under it: crushes a character pinned "
                                  "against the ground.",
       "components": [body(0, 2, 6, constraints=4), box((5, 1.6)), sprite("trunk", (5.2, 2.0), order=4)],
       "children": [{"name": "TrunkCrush", "position": [0, -0.9], "components": [box((4, 0.6), True),
                                                                                   {"type": "CheckTroncDamePlayer"}]}]})
write({"name": "ScreamingZone", "comment": "A screaming zone: a scream at once, a harm of 1 two seconds later.",
       "components": [box((3, 3), True, offset=(0, 1.5)), {"type": "Screaming", "TimeToWait": 2},
                      sprite("screaming_zone", (1.4, 1.4), order=3, pivot=(0.5, -0.6), color="#FFFFFFC0")]})
write({"name": "RedLight", "layer": 12, "tag": "Ground",
       "comment": "A light bar: harmful while it shows its red stop face, safe on its green arrow face (a frame animator "
                  "swaps them every 2 s).",
       "components": [body(2), box((4, 0.8)), sprite("Base04_RED", (4.1, 1.0), order=3), {"type": "RedGreen"},
                      {"type": "FrameAnimator", "controllerName": "red_light"}]})

# ==== lasers and light =======================================================================
def laser(name, comment, comps):
    return {"name": name, "comment": comment, "components": comps + [sprite("laser_emitter", (1, 1), order=5)],
            "children": [{"name": name + "Beam", "position": [0.45, 0], "components": [
                {"type": "LaserBeam", "maxDistance": 20, "hitInterval": 0.1, "width": 0.16, "sortingLayerName": "Objects",
                 "sortingOrder": 6}]}]}
write(laser("Laser", "A laser beam to the right (turn the object to aim it); a hit costs 3.",
            [{"type": "LaserDetect", "allLasersInScene": "@LaserBeam", "damageToGive": 3}]))
write(laser("TimedLaser", "A laser on 2 s, off 1.5 s.",
            [{"type": "LaserDetect", "allLasersInScene": "@TimedLaserBeam"},
             {"type": "AutoLaser", "Laser": "@TimedLaserBeam", "time1": 2, "time2": 1.5}]))
write(laser("SweepingLaser", "A laser sweeping from -30 to 30 degrees and back, 2 s each way.",
            [{"type": "LaserDetect", "allLasersInScene": "@SweepingLaserBeam"},
             {"type": "LaseTweenning", "target": "@SweepingLaser", "start": [0, 0, -30], "end": [0, 0, 30], "time": 2}]))
write(laser("SwitchedLaser", "A laser switched by buttons: off while any button of its group (ItemButtonLazer."
                             "buttonBases) is pressed, on again when the group is released; a hit costs 3.",
            [{"type": "LaserDetect", "allLasersInScene": "@SwitchedLaserBeam", "damageToGive": 3},
             {"type": "ItemButtonLazer", "buttonBases": [], "lazer": "@SwitchedLaser", "speed": 0}]))
write({"name": "Mirror", "tag": "guong", "comment": "A mirror of the light beam (face left); turn it to aim the beam.",
       "components": [body(1), box((0.3, 2.2)), sprite("mirror", (0.5, 2.3), order=4)]})
write({"name": "Receiver", "tag": "pos",
       "comment": "A receiver: while the light beam ends on it, it lights and lifts RopeEnd from RopeLow to RopeHigh (3 up).",
       "components": [body(2), box((1.8, 0.7)), sprite("receiver_off", (1.8, 1.1), order=4),
                      {"type": "RopeMove", "Rope": "@RopeEnd", "pos1": "@RopeLow", "pos2": "@RopeHigh",
                       "lightActive": "hazards/receiver_on", "lighDeactive": "hazards/receiver_off", "time": 2}],
       "children": [{"name": "RopeLow", "position": [2.5, 0]}, {"name": "RopeHigh", "position": [2.5, 3]},
                    {"name": "RopeEnd", "position": [2.5, 0], "components": [sprite("rope", (0.25, 3), order=3,
                                                                                    pivot=(0.5, 0))]}]})
write({"name": "ReceiverPlate", "tag": "pos", "layer": 12,
       "comment": "A receiver of the light beam lit from above (the balls stand on it), without a rope of its own: "
                  "name what it lifts in "
                  "RopeMove (Rope, and the marks pos1 and pos2), e.g. a RopeGate's GateLeaf, GateLow and GateHigh.",
       "components": [body(2), box((1.4, 0.7)), sprite("receiver_off", (1.5, 1.0), order=4),
                      {"type": "RopeMove", "lightActive": "hazards/receiver_on", "lighDeactive": "hazards/receiver_off",
                       "time": 2}]})
write({"name": "RopeGate",
       "comment": "A wooden gate hanging on a rope, 4.4 tall, for a receiver to lift from GateLow to GateHigh (3.2 up). "
                  "It draws behind the ground (sorting layer Default), so hang it under a ground ceiling that hides the rope.",
       "children": [{"name": "GateLeaf", "tag": "Ground", "layer": 12, "components": [
                         body(1), box((0.9, 4.4), offset=(0, 2.2), friction=0.3),
                         {"type": "SpriteRenderer", "sprite": "jungle/mech_gate", "size": [1.3, 4.5], "pivot": [0.5, 0.0],
                          "sortingLayerName": "Default", "sortingOrder": 1}],
                     "children": [{"name": "GateRope", "position": [0, 4.3], "components": [
                         sprite("rope", (0.25, 4), order=0, layer="Default", pivot=(0.5, 0))]}]},
                    {"name": "GateLow", "position": [0, 0]}, {"name": "GateHigh", "position": [0, 3.2]}]})
write({"name": "LightSource", "comment": "The light beam's source, shining right.",
       "components": [sprite("light_source", (1, 1), order=5),
                      {"type": "LineRenderer", "startWidth": 0.14, "endWidth": 0.14, "startColor": "#FFF4A0",
                       "endColor": "#FFF4A0", "sortingLayerName": "Objects", "sortingOrder": 6},
                      {"type": "tia", "direction": [1, 0]}]})

if __name__ == "__main__":
    print("wrote %d prefabs" % len(WRITTEN))
