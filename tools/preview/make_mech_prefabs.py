#!/usr/bin/env python3
"""Writes the mechanism prefabs (assets/prefabs/level/*.json) that the Jungle puzzle levels
place: pressure button, button gate, laser gate, lever, lever lift, moving platform,
swinging plank, counterweight elevator, collapsing bridge, spring, air lift, impact button,
rolling log and wooden box. Edit here, run, commit the outputs.

Each prefab's position is its foot on the ground (y = 0 is the walking surface). Carrying
platforms keep a scale of 1 (their riders become children); sizes are set on the sprites.

Run:  python3 tools/preview/make_mech_prefabs.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "prefabs", "level")
GROUND = 12
LANDING = 21
CHARACTERS = 8
MASK_GROUND = (1 << GROUND) | (1 << LANDING)


def write(name, obj):
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def spr(sprite, size, pivot=(0.5, 0.5), layer="Objects", order=2, **extra):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": list(size), "pivot": list(pivot),
         "sortingLayerName": layer, "sortingOrder": order}
    c.update(extra)
    return c


def mark(name, pos):
    return {"name": name, "position": list(pos)}


def kinematic():
    return {"type": "Rigidbody2D", "bodyType": "Kinematic"}


# ---------------------------------------------------------------- buttons

PRESSURE_BUTTON = {
    "name": "PressureButton",
    "comment": "A grouped pressure button: a character, a box or a rock on it presses it. Group it with a driver "
               "(ButtonGate, LaserGate) by listing it in the driver's buttonBases.",
    "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1.7, 0.7], "offset": [0, 0.65]},
        {"type": "ItemButtonBase", "ListbtnAnimator": ["@PressureButtonArt"], "delayAudioForCinematics": 0.5},
    ],
    "children": [
        {"name": "PressureButtonArt", "components": [
            spr("jungle/mech_button_0", (2.4, 1.2), (0.5, 0.0), order=3),
            {"type": "FrameAnimator", "controllerName": "mech_button"}]},
        {"name": "PressureButtonBase", "tag": "Ground", "layer": GROUND, "components": [
            {"type": "BoxCollider2D", "size": [2.3, 0.34], "offset": [0, 0.17], "friction": 0.6}]},
    ],
}


def gate_leaf(name):
    return {"name": name, "tag": "Ground", "layer": GROUND, "components": [
        kinematic(),
        {"type": "BoxCollider2D", "size": [0.9, 4.4], "offset": [0, 2.2], "friction": 0.3},
        spr("jungle/mech_gate", (1.3, 4.5), (0.5, 0.0), order=1)]}


BUTTON_GATE = {
    "name": "ButtonGate",
    "comment": "A wooden gate that rises 4.4 units while any button of its group is pressed and sinks when the "
               "group is released. Name the buttons in buttonBases (e.g. [\"@PressureButton\"]).",
    "components": [{"type": "ItemButtonPressMove", "buttonBases": [], "isRotate": False, "speed": 3,
                    "objMove": "@GateLeaf", "startPos": "@GateClosed", "endPos": "@GateOpen"}],
    "children": [gate_leaf("GateLeaf"), mark("GateClosed", (0, 0)), mark("GateOpen", (0, 4.4))],
}

LASER_GATE = {
    "name": "LaserGate",
    "comment": "A stone idol firing a laser to the right; the beam is off while any button of the group "
               "(buttonBases) is pressed. The beam stops at the first collider it hits.",
    "components": [{"type": "ItemButtonLazer", "buttonBases": [], "lazer": "@LaserEmitter", "speed": 0}],
    "children": [
        {"name": "LaserEmitter", "position": [0, 1.0], "components": [spr("jungle/mech_emitter", (1.5, 1.5), order=4)],
         "children": [{"name": "LaserBeam", "position": [0.7, 0.05], "components": [
             {"type": "LaserBeam", "isOn": True, "maxDistance": 24, "width": 0.2, "layerMask": -1,
              "coreColor": "#FF3B3B", "glowColor": "#FF4A5A66", "sortingLayerName": "Objects", "sortingOrder": 3}]}]},
        {"name": "LaserEmitterBase", "tag": "Ground", "layer": GROUND, "position": [0, 1.0], "components": [
            {"type": "BoxCollider2D", "size": [1.3, 1.4]}]},
    ],
}

# ---------------------------------------------------------------- levers

TOGGLE_LEVER = {
    "name": "ToggleLever",
    "comment": "A two-sided lever: the handle starts leaning right (-45 degrees); push it over to the left and "
               "its side callbacks change. Drive objects with ItemToogleMove (toggleBase: \"@ToggleHandle\").",
    "children": [
        {"name": "ToggleBase", "components": [spr("jungle/lever_base", (1.9, 1.1), (0.5, 0.0), order=4)]},
        {"name": "ToggleHandle", "position": [0, 0.45], "layer": 17, "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 0.4, "gravityScale": 2, "angularDrag": 1.5},
            {"type": "BoxCollider2D", "size": [0.34, 2.4], "offset": [0, 1.2], "friction": 0.4},
            {"type": "HingeJoint2D", "anchor": [0, 0], "autoConfigureConnectedAnchor": True, "useLimits": True,
             "lowerAngle": 0, "upperAngle": 90},
            {"type": "ItemToggleBase", "isRight": True}],
         "children": [{"name": "ToggleStick", "components": [
             spr("jungle/lever_handle", (0.6, 2.6), (0.5, 0.05), order=3)]}]},
    ],
}


def platform_body(name, size=(4.8, 0.6), carries=True):
    comps = [kinematic(), {"type": "BoxCollider2D", "size": list(size), "friction": 0.8}]
    if carries:
        comps.append({"type": "SetParent", "isCanCheckCollision": True})
    comps.append(spr("jungle/mech_platform", (size[0] + 0.2, 1.25), (0.5, 0.62), order=2))
    return {"name": name, "tag": "Ground", "layer": GROUND, "components": comps}


LEVER_LIFT = {
    "name": "LeverLift",
    "comment": "A lever and the lift it drives: with the handle leaning right the lift rests at LiftLow; push the "
               "handle over to the left and it rises to LiftHigh (4 units up), carrying what stands on it.",
    "components": [{"type": "ItemToogleMove", "toggleBase": "@ToggleHandle", "moveObjs": ["@LiftPlatform"],
                    "pos1s": ["@LiftLow"], "pos2s": ["@LiftHigh"], "baseSpeed": 2.5}],
    "children": [
        {"name": "Lever", "prefab": "level/ToggleLever", "position": [0, 0]},
        dict(platform_body("LiftPlatform"), position=[4.5, 0.3]),
        mark("LiftLow", (4.5, 0.3)), mark("LiftHigh", (4.5, 4.3)),
    ],
}

# ---------------------------------------------------------------- movers

MOVING_PLATFORM = {
    "name": "MovingPlatform",
    "comment": "A platform that shuttles between PointA and PointB at 3 units a second and carries characters "
               "and boxes. Override the points' positions through the mover's points (your own marks).",
    "components": [{"type": "NewMovingPlatform", "platform": "@Platform", "points": ["@PointA", "@PointB"],
                    "moveSpeed": 3}],
    "children": [dict(platform_body("Platform"), position=[0, 0]), mark("PointA", (0, 0)), mark("PointB", (8, 0))],
}

SWING_PLANK = {
    "name": "SwingPlank",
    "comment": "A plank swinging about its middle between -20 and +20 degrees at 30 degrees a second; what rests "
               "on it rides along.",
    "rotation": -20, "tag": "Ground", "layer": GROUND,
    "components": [kinematic(), {"type": "BoxCollider2D", "size": [8, 0.5], "friction": 0.9},
                   {"type": "SetParent", "isCanCheckCollision": True},
                   {"type": "IteamLac", "angle": 20, "durationTime": 1.3333},
                   spr("jungle/mech_swing", (8.2, 1.55), (0.5, 0.52), order=2)],
}

# ---------------------------------------------------------------- elevator


def chain_links(prefix, n, x):
    return [{"name": "%s%d" % (prefix, i), "position": [x, 2.3 + 0.62 * i],
             "components": [spr("jungle/mech_chain", (0.36, 0.5), order=0)]} for i in range(n)]


def cabin(side, x, sibling):
    links = chain_links("Chain" + side, 12, 0)
    return {"name": "Hang" + side, "position": [x, 0.6], "children": [
        {"name": "Cabin" + side, "tag": "Ground", "layer": GROUND, "components": [
            kinematic(), {"type": "BoxCollider2D", "size": [3, 0.4], "offset": [0, 0.2], "friction": 0.8},
            {"type": "RopeElevator", "fixedWheel": "@Wheel", "siblingRopeElevator": "@Cabin" + sibling, "speed": 0.03,
             "skinWidth": 0.04, "collisionMask": (1 << GROUND) | (1 << LANDING) | (1 << CHARACTERS),
             "chains": ["@Chain%s%d" % (side, i) for i in range(12)]},
            spr("jungle/mech_cabin", (3.4, 2.55), (0.5, 0.03), order=3)]}] + links}


ELEVATOR = {
    "name": "Elevator",
    "comment": "A counterweight pair hung from one wheel: the cabin with more mass on it sinks and the other rises "
               "until a barrier stops them. Put its foot on the ground; the cabins start 0.6 up, 6 apart.",
    "children": [
        {"name": "PostLeft", "position": [-2.2, 4.6], "components": [spr("jungle/mech_post", (0.6, 9.4), order=1)]},
        {"name": "PostRight", "position": [8.2, 4.6], "components": [spr("jungle/mech_post", (0.6, 9.4), order=1)]},
        {"name": "Wheel", "position": [0, 8.3], "components": [
            {"type": "FixedWheelController", "isLeft": True, "fixedWheelRight": "@WheelRight", "movingSpeed": 0.03,
             "chains": ["@TopChain%d" % i for i in range(9)]},
            spr("jungle/mech_wheel", (1.6, 1.6), order=5)]},
        {"name": "WheelRight", "position": [6, 8.3], "components": [spr("jungle/mech_wheel", (1.6, 1.6), order=5)]},
        {"name": "Beam", "position": [3, 9.25], "components": [spr("jungle/plank", (11, 0.6), order=4)]},
    ] + [{"name": "TopChain%d" % i, "position": [0.2 + 0.7 * i, 9.1], "rotation": 90,
          "components": [spr("jungle/mech_chain", (0.36, 0.5), order=4)]} for i in range(9)]
      + [cabin("Left", 0, "Right"), cabin("Right", 6, "Left")],
}

# ---------------------------------------------------------------- props


def plank(i):
    return {"name": "Plank%d" % i, "position": [-3 + 2 * i, -0.225], "layer": LANDING, "components": [
        kinematic(), {"type": "BoxCollider2D", "size": [1.96, 0.45], "friction": 0.7},
        {"type": "FallWithEffect", "bridge": "@bridge", "audioName": "MetalHammer", "shakePro": None},
        spr("jungle/plank", (2.05, 0.5), order=2)]}


BRIDGE = {
    "name": "CollapsingBridge", "id": "bridge",
    "comment": "Four planks from x -4 to 4 with their top at y = 0: a character or rock stepping on starts them "
               "falling one by one, 0.6 s apart (plus 0.2 s each).",
    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [7.6, 1.2], "offset": [0, 0.6]},
                   {"type": "Bridge", "bridgeObject": ["@Plank0", "@Plank1", "@Plank2", "@Plank3"], "time": 0.6}],
    "children": [plank(i) for i in range(4)] + [
        {"name": "PostLeft", "position": [-4.1, 0.1], "components": [spr("jungle/mech_post", (0.42, 1.4), order=3)]},
        {"name": "PostRight", "position": [4.1, 0.1], "components": [spr("jungle/mech_post", (0.42, 1.4), order=3)]}],
}

SPRING = {
    "name": "Spring",
    "comment": "A spring pad: a character (or a body on layer 17) landing on it gets an impulse of 30 along its up.",
    "components": [{"type": "BoxCollider2D", "size": [1.8, 0.45], "offset": [0, 0.95], "friction": 0.4},
                   {"type": "AudioSource", "playOnAwake": False},
                   {"type": "Bounce", "jumpHeight": 30, "bounceSfx": "jump"},
                   spr("jungle/mech_spring", (2.1, 1.75), (0.5, 0.0), order=3)],
}

AIR_LIFT = {
    "name": "AirLift",
    "comment": "A hollow stump blowing upwards: any body inside the 8-unit column rises at 3 units a second.",
    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2.2, 8], "offset": [0, 5.0]},
                   {"type": "phanLuc"}],
    "children": [
        {"name": "Vent", "tag": "Ground", "layer": GROUND, "components": [
            {"type": "BoxCollider2D", "size": [2.0, 0.6], "offset": [0, 0.3]},
            spr("jungle/mech_vent", (2.4, 1.6), (0.5, 0.0), order=3)]},
        {"name": "Gusts", "position": [0, 1.3], "components": [
            {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1, "rateOverTime": 7,
             "maxParticles": 40, "startLifetime": [1.6, 2.2], "startSpeed": [3.5, 4.5], "startSize": [0.5, 0.9],
             "startColor": "#FFFFFFB0", "startColor2": "#DDF6FFB0", "gravityModifier": 0, "shapeRadius": 0.7,
             "shapeType": "Cone", "coneAngle": 6, "colorOverLifetime": True, "endColor": "#FFFFFF00", "sprite": "jungle/mech_gust",
             "sortingLayerName": "Objects", "sortingOrder": 1}]},
    ],
}

IMPACT_BUTTON = {
    "name": "ImpactButton",
    "comment": "A stone block that a hard hit (a rolling log, a character falling on it) pushes: its gate rises "
               "4.4 units and sinks again once nothing rests on the block. Point buttonMovement at another "
               "MovingObject to drive your own gate.",
    "components": [{"type": "BoxCollider2D", "size": [2.4, 0.8], "offset": [0, 0.4], "friction": 0.6},
                   {"type": "PhysicsButton", "effectedTags": ["Player", "Drawn", "Box"], "minImpactForce": 8,
                    "buttonMovement": "@ImpactGate"},
                   spr("jungle/mech_impact", (2.5, 1.25), (0.5, 0.0), order=3)],
    "tag": "Ground", "layer": GROUND,
    "children": [dict(gate_leaf("ImpactGate"), position=[5, 0], components=gate_leaf("ImpactGate")["components"] + [
        {"type": "MovingObject", "target": [0, 4.4, 0], "travelTime": 1.2, "loop": False, "startOnCreate": False,
         "travelCurve": [[0, 0], [0.5, 0.7], [1, 1]]}])],
}

ROLLING_LOG = {
    "name": "RollingLog", "tag": "Box", "layer": 17,
    "comment": "A log the selected character rolls: pushing from the side rolls it on, walking on top rolls it "
               "the other way. Knocks impact buttons.",
    "components": [{"type": "Rigidbody2D", "mass": 3, "drag": 0.3, "angularDrag": 0.4, "gravityScale": 3},
                   {"type": "CircleCollider2D", "radius": 1.5, "friction": 0.8},
                   {"type": "BoxMoving", "speed": 30, "speedScale": 1, "whatIsGround": MASK_GROUND},
                   spr("jungle/mech_log", (3.1, 3.1), order=3)],
}

WOOD_BOX = {
    "name": "WoodBox", "tag": "Box", "layer": 17,
    "comment": "A pushable wooden box (1.4 units); holds buttons down.",
    "components": [{"type": "Rigidbody2D", "mass": 1.5, "drag": 0.5, "angularDrag": 0.5, "gravityScale": 3},
                   {"type": "BoxCollider2D", "size": [1.4, 1.4], "friction": 0.5},
                   spr("jungle/mech_box", (1.45, 1.45), order=4)],
}


def main():
    for name, obj in (("PressureButton", PRESSURE_BUTTON), ("ButtonGate", BUTTON_GATE), ("LaserGate", LASER_GATE),
                      ("ToggleLever", TOGGLE_LEVER), ("LeverLift", LEVER_LIFT), ("MovingPlatform", MOVING_PLATFORM),
                      ("SwingPlank", SWING_PLANK), ("Elevator", ELEVATOR), ("CollapsingBridge", BRIDGE),
                      ("Spring", SPRING), ("AirLift", AIR_LIFT), ("ImpactButton", IMPACT_BUTTON),
                      ("RollingLog", ROLLING_LOG), ("WoodBox", WOOD_BOX)):
        write(name, obj)
    print("wrote 14 mechanism prefabs")


if __name__ == "__main__":
    main()
