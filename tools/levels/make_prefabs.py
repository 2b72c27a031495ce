#!/usr/bin/env python3
"""Writes the level prefabs (assets/prefabs/level/*.json). Edit here, run, commit the outputs."""
import json, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "prefabs", "level")

def write(name, obj):
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

def rect_ui(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}

STRETCH = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

# ---- characters -----------------------------------------------------------------------
def character(name, type_player, data, skin, arrow):
    return {
        "name": name, "tag": "Player", "layer": 8,
        "comment": "The %s ball. Recommended tuning: radius 1, mass 1, gravity 5, drag 2.5, angular drag 0.6, friction 0.6, "
                   "force 24, jump speed 23, vertical limit 25. GroundCheck (shared probe, also the camera target) and "
                   "%s are objects of the level scene." % (name, arrow),
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 1, "drag": 2.5, "angularDrag": 0.6, "gravityScale": 5,
             "interpolation": 1},
            {"type": "CircleCollider2D", "radius": 1.0, "friction": 0.6, "bounciness": 0},
            {"type": "PlayerAnimationController", "typePlayer": type_player, "skeletonAnimation": "@%sSkin" % name,
             "skeletonDataAsset": data},
            {"type": "PlayerController", "typePlayer": type_player, "moveSpeed": 24, "JumpHeight": 23, "maxjump": 25,
             "groundCheckRadius": 0.3, "knockbackLength": 0.2, "knockback": 8, "controllerActive": True,
             "GroundCheck": "@GroundCheck", "eff": "@%sDust" % name, "arrowObj": "@" + arrow,
             "animationControl": "@" + name},
        ],
        "children": [
            {"name": name + "Skin", "scale": 1.3889,
             "components": [{"type": "SkeletonAnimation", "dataName": data, "initialSkinName": skin,
                             "animationName": "idle", "loop": True, "sortingLayerName": "Player",
                             "sortingOrder": 10 if type_player == "Blue" else 0}]},
            {"name": name + "Dust", "prefab": "art/DustPuff", "active": False},
        ],
    }

def arrow(name, color):
    return {"name": name, "comment": "The 'controlled' arrow; the character puts it 2 units above itself.",
            "components": [{"type": "ShapeRenderer", "shape": "Polygon", "points": [[-0.32, 0.38], [0.32, 0.38], [0, -0.12]],
                            "fillColor": color, "outlineColor": "#2A2236", "outlineWidth": 0.07,
                            "sortingLayerName": "Foreground", "sortingOrder": 5}]}

# ---- ground -----------------------------------------------------------------------------
def wall(name, points):
    return {"name": name, "tag": "Ground", "layer": 12,
            "comment": "Invisible side wall; SetupLevel moves it to the camera boundary. Its inner face stands 1.5 units inside the boundary, so a ball against it stays whole on the screen.",
            "components": [{"type": "PolygonCollider2D", "points": points, "friction": 0.2}]}

# ---- pickups ----------------------------------------------------------------------------
COIN = {"name": "Coin", "comment": "One coin (worth 1: 50 score).",
        "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
                       {"type": "CoinPickup", "child": "@CoinSprite", "numberOfCoins": 1}],
        "children": [{"name": "CoinSprite", "components": [
            {"type": "SpriteRenderer", "sprite": "jungle/coin", "size": [0.9, 0.9], "sortingLayerName": "Objects",
             "sortingOrder": 2}]}]}

COIN_GROUP = {
    "name": "CoinGroup",
    "comment": "A parent of coins: add the coins as children. When every coin is taken the effect plays and the reward "
               "shows (fewer than 10 coins: a word of praise).",
    "components": [{"type": "GroupCoin", "isAutoSetReward": True, "collectAllFx": "@GroupFx", "rewardObj": "@GroupReward",
                    "heart": "@RewardHeart", "magnet": "@RewardMagnet", "coin": "@RewardCoin", "text": "@RewardText"}],
    "children": [
        {"name": "GroupFx", "active": False, "position": [0, 1.5],
         "components": [{"type": "ParticleSystem", "playOnAwake": True, "looping": False, "duration": 1,
                         "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}], "maxParticles": 60,
                         "startLifetime": [0.6, 1.1], "startSpeed": [2, 5], "startSize": [0.2, 0.4],
                         "startColor": "#FFE15A", "startColor2": "#FFFFFF", "gravityModifier": 0.3,
                         "shapeRadius": 0.4, "colorOverLifetime": True, "endColor": "#FFD84A00",
                         "sprite": "jungle/fx_spark", "sortingLayerName": "FrontParticles"}]},
        {"name": "GroupReward", "active": False, "position": [0, 2.2], "children": [
            {"name": "RewardHeart", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": "heart", "size": [1.2, 1.1], "sortingLayerName": "Objects"}]},
            {"name": "RewardMagnet", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": "star", "size": [1.2, 1.2], "sortingLayerName": "Objects"}]},
            {"name": "RewardCoin", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": "jungle/coin_bag", "size": [1.4, 1.4], "sortingLayerName": "Objects"}]},
            {"name": "RewardText", "active": False, "components": [
                {"type": "TextRenderer", "text": "", "fontSize": 0.9, "color": "#FFF2B0", "bold": True,
                 "outlineColor": "#5A2E10", "outlineWidth": 0.08, "sortingLayerName": "Foreground"}]},
        ]},
    ],
}

def key(name, type_key, sprite):
    return {"name": name, "comment": "The %s character's key, shown as a heart in coin levels." % type_key,
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.4, 1.4]},
                           {"type": "Key", "typeKey": type_key, "spriteHeart": "@%sSprite" % name,
                            "boxTrigger": "@" + name}],
            "children": [
                {"name": name + "Glow", "components": [
                    {"type": "ShapeRenderer", "shape": "Circle", "radius": 0.95,
                     "fillColor": "#FF8A7A40" if type_key == "Red" else "#7FD2FF40", "outlineWidth": 0,
                     "sortingLayerName": "Objects", "sortingOrder": 0}]},
                {"name": name + "Sprite", "components": [
                    {"type": "SpriteRenderer", "sprite": sprite, "size": [1.3, 1.2], "sortingLayerName": "Objects",
                     "sortingOrder": 3}]}]}

CHECKPOINT = {
    "name": "Checkpoint", "tag": "Checkpoints",
    "comment": "A checkpoint flag: a character touching it respawns here.",
    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 4], "offset": [0, 2]},
                   {"type": "CheckPoint", "flag": "@CheckpointFlag"}],
    "children": [
        {"name": "CheckpointFlag", "position": [0.3, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "jungle/flag_down", "size": [1.4, 2.8], "pivot": [0.5, 0],
                         "sortingLayerName": "Objects", "sortingOrder": 1},
                        {"type": "FrameAnimator", "controllerName": "checkpoint_flag", "enabled": False}]}]}

# ---- the exit door ----------------------------------------------------------------------
def spr(name, sprite, pos, size, layer="Objects", order=0, color=None, active=True, pivot=None):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": size, "sortingLayerName": layer, "sortingOrder": order}
    if color: c["color"] = color
    if pivot: c["pivot"] = pivot
    o = {"name": name, "position": pos, "components": [c]}
    if not active: o["active"] = False
    return o

DOOR = {
    "name": "ExitDoor",
    "comment": "The exit door: its position is the door's foot on the ground. Both characters with their keys inside win.",
    "components": [{"type": "Door"},
                   {"type": "BoxCollider2D", "isTrigger": True, "size": [3.6, 2.6], "offset": [0, 1.4]},
                   {"type": "OpenDoor", "redHeart": "@DoorMarkRed", "blueHeart": "@DoorMarkBlue",
                    "fullHeart": "@DoorMarkFull", "effHeart": "@DoorEff", "dimLight": "@DoorLight",
                    "boxCollider": "@DoorFloor", "center1": "@ExitDoor", "fireWork1": "@DoorFireworks1",
                    "fireWork2": "@DoorFireworks2", "zoomZone": "@DoorZoom", "influenceZone": "@DoorInfluence"}],
    "children": [
        spr("DoorFrame", "jungle/door_open", [0, 0], [3.6, 4.5], "Default", 5, pivot=[0.5, 0]),
        spr("DoorLight", "jungle/door_light", [0, 1.8], [5.0, 5.0], "Default", 6, color="#FFFFFF00"),
        spr("DoorMarkRedOff", "jungle/door_mark_red_off", [-0.75, 5.1], [1.1, 1.1], "Objects", 4),
        spr("DoorMarkBlueOff", "jungle/door_mark_blue_off", [0.75, 5.1], [1.1, 1.1], "Objects", 4),
        spr("DoorMarkRed", "jungle/door_mark_red", [-0.75, 5.1], [1.1, 1.1], "Objects", 5, color="#FFFFFF00"),
        spr("DoorMarkBlue", "jungle/door_mark_blue", [0.75, 5.1], [1.1, 1.1], "Objects", 5, color="#FFFFFF00"),
        spr("DoorMarkFull", "jungle/door_mark_full", [0, 5.1], [2.6, 1.3], "Objects", 6, color="#FFFFFF00"),
        {"name": "DoorEff", "active": False, "position": [0, 5.1],
         "components": [{"type": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1,
                         "rateOverTime": 18, "maxParticles": 60, "startLifetime": [0.6, 1.2], "startSpeed": [0.8, 2],
                         "startSize": [0.15, 0.35], "startColor": "#FFF2B0", "startColor2": "#FF9AD5",
                         "gravityModifier": -0.05, "shapeRadius": 0.8, "colorOverLifetime": True,
                         "endColor": "#FFFFFF00", "sprite": "jungle/fx_spark", "sortingLayerName": "FrontParticles"}]},
        {"name": "DoorFireworks1", "prefab": "art/Fireworks", "position": [-3.2, 7.2]},
        {"name": "DoorFireworks2", "prefab": "art/Fireworks", "position": [3.4, 6.4]},
        {"name": "DoorFloor", "active": False, "tag": "Ground", "layer": 12, "position": [0, -0.15],
         "components": [{"type": "BoxCollider2D", "size": [3.0, 0.3]}]},
        {"name": "DoorZoom", "active": False, "position": [0, 2.5],
         "components": [{"type": "ZoomTrigger", "size": [14, 10], "targetSize": 5.5, "zoomSmoothness": 0.5}]},
        {"name": "DoorInfluence", "active": False, "position": [0, 2.5]},
    ],
}

# ---- the lever gate ---------------------------------------------------------------------
LEVER = {
    "name": "Lever",
    "comment": "A floor lever: the handle leans right (clockwise) and the gate named by gatCan stays down; push the handle "
               "over to the left (counter-clockwise) and the gate rises. The level names the gate's parts: "
               "VineGate, GateLow, GateHigh, GateWheel.",
    "children": [
        spr("LeverBase", "jungle/lever_base", [0, 0], [1.9, 1.1], "Objects", 4, pivot=[0.5, 0]),
        {"name": "LeverHandle", "position": [0, 0.45], "rotation": -32, "layer": 17,
         "components": [
             {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 0.4, "gravityScale": 2, "angularDrag": 1.5},
             {"type": "BoxCollider2D", "size": [0.34, 2.4], "offset": [0, 1.2], "friction": 0.4},
             {"type": "HingeJoint2D", "anchor": [0, 0], "autoConfigureConnectedAnchor": True, "useLimits": True,
              "lowerAngle": 0, "upperAngle": 64},
             {"type": "gatCan", "Rope": "@VineGate", "pos1": "@GateLow", "pos2": "@GateHigh", "target": "@GateWheel",
              "time": 3, "swichAutoMove": False, "vinesMove": False, "audioName": "Lever", "doubleTime": False}],
         "children": [spr("LeverStick", "jungle/lever_handle", [0, 0], [0.6, 2.6], "Objects", 3, pivot=[0.5, 0.05])]},
    ],
}

def vine_gate():
    return {"name": "VineGate", "tag": "Ground", "layer": 12,
            "comment": "The gate leaf: a kinematic body that the lever's gatCan moves between GateLow and GateHigh.",
            "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "BoxCollider2D", "size": [1.4, 5.6], "offset": [0, 2.8]}],
            "children": [spr("VineGateSprite", "jungle/vine_gate", [0, 2.8], [1.9, 5.8], "Objects", 2)]}

# ---- camera -----------------------------------------------------------------------------
CAMERA = {
    "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "comment": "The level camera: follows the shared ground probe, kept inside the NumericBoundaries (set per level).",
    "components": [
        {"type": "Camera", "orthographicSize": 7, "backgroundColor": "#8ED6F2"},
        {"type": "FollowCamera", "horizontalFollowSmoothness": 0.15, "verticalFollowSmoothness": 0.25,
         "followHorizontal": True, "followVertical": True, "offset": [0, 1.2], "centerOnStart": True},
        {"type": "NumericBoundaries", "useBounds": True, "left": 0, "right": 60, "bottom": -6, "top": 20},
        {"type": "ForwardFocus", "leftFocus": 0.12, "rightFocus": 0.12, "velocityThreshold": 1.5,
         "transitionSmoothness": 0.6},
        {"type": "CameraController", "_numericBoundaries": "@Main Camera", "followCamera": "@Main Camera",
         "forwardFocus": "@Main Camera", "singleJoystick": "@ZoomJoystick", "amountOfChangeCameraSize": 11,
         "moveCamZoom": 14, "offsetHorizontal": [10, 10], "offsetVertical": [6, 6], "speedMove": 1.5, "duration": 1},
        {"type": "CameraShake"},
    ],
}

# ---- level UI ---------------------------------------------------------------------------
def image(sprite, color=None, raycast=True, **kw):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color: c["color"] = color
    c.update(kw)
    return c

def text(t, size, color="#FFFFFF", raycast=False):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": True, "outline": True,
            "outlineColor": "#2A2236", "outlineWidth": 4, "raycastTarget": raycast}

LEVEL_UI = {
    "name": "LevelUI",
    "comment": "In-level interface on a 1920x1080 canvas: key display, health bar, pause, zoom joystick, swap button "
               "and the on-screen pad (ControlPad: left, right, jump).",
    "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                    "sortingOrder": 10}],
    "children": [{
        "name": "GameplayUI", "components": [STRETCH, {"type": "UIPanel"}],
        "children": [
            {"name": "KeyDisplay", "components": [rect_ui([0, 1], [190, -95], [300, 150]),
                                                  image("pages/key_slots", raycast=False)],
             "children": [
                 {"name": "KeyRedUI", "components": [rect_ui([0.5, 0.5], [-61, 2], [96, 88]),
                                                     image("jungle/heart_red", raycast=False)]},
                 {"name": "KeyBlueUI", "components": [rect_ui([0.5, 0.5], [61, 2], [96, 88]),
                                                      image("jungle/heart_blue", raycast=False)]},
                 {"name": "KeyFullUI", "components": [STRETCH, image("ui/keys_both", raycast=False)]},
             ]},
            {"name": "HealthBar", "components": [rect_ui([0.5, 1], [0, -80], [480, 90]),
                                                 image("ui/hb_frame", raycast=False)],
             "children": [
                 {"name": "HealthFill", "components": [rect_ui([0.5, 0.5], [0, 0], [442, 45]),
                                                       image("ui/hb_fill", raycast=False, imageType="Filled", fillMethod="Horizontal",
                                                             fillOrigin=0, fillAmount=1)]},
                 {"name": "HealthHeart", "components": [rect_ui([0, 0.5], [-6, 2], [96, 88]),
                                                        image("ui/heart", raycast=False)]},
             ]},
            {"name": "PauseButton", "components": [rect_ui([1, 1], [-95, -95], [130, 130]), image("ui/btn_pause"),
                                                   {"type": "Button", "transition": "Scale"}, {"type": "PauseButton"}]},
            {"name": "ZoomJoystick", "components": [rect_ui([1, 1], [-95, -260], [150, 150]),
                                                    image("ui/joystick_base"),
                                                    {"type": "SingleJoystick", "followCamera": "@Main Camera",
                                                     "buttonZoom": "@ZoomIcon", "startScale": [1, 1],
                                                     "endScale": [1.2, 1.2]}],
             "children": [
                 {"name": "ZoomKnob", "components": [rect_ui([0.5, 0.5], [0, 0], [70, 70]),
                                                     image("ui/joystick_knob", raycast=False)]},
                 {"name": "ZoomIcon", "components": [rect_ui([0.5, 0.5], [0, 0], [90, 90]),
                                                     image("ui/btn_zoom", raycast=False)]},
             ]},
            {"name": "ControlPad", "components": [STRETCH, {"type": "Controlinking", "button": "@BtnJump",
                                                            "padLeft": "@BtnLeft", "padRight": "@BtnRight"}],
             "children": [
                 {"name": "BtnLeft", "components": [rect_ui([0, 0], [170, 165], [230, 230]), image("ui/btn_left"),
                                                    {"type": "OnScreenPad", "axisName": "Horizontal", "value": -1}]},
                 {"name": "BtnRight", "components": [rect_ui([0, 0], [430, 165], [230, 230]), image("ui/btn_right"),
                                                     {"type": "OnScreenPad", "axisName": "Horizontal", "value": 1}]},
                 {"name": "BtnJump", "components": [rect_ui([1, 0], [-185, 175], [250, 250]), image("ui/btn_jump"),
                                                    {"type": "OnScreenButton", "buttonName": "Jump"}]},
             ]},
            {"name": "CoinCounter", "components": [rect_ui([0, 1], [530, -95], [300, 96]),
                                                   image("pages/counter", raycast=False, preserveAspect=False),
                                                   {"type": "ScoreCounter", "text": "@CoinCounterText"}],
             "children": [
                 {"name": "CoinCounterIcon", "components": [rect_ui([0, 0.5], [40, 2], [100, 100]), image("ui/coin", raycast=False)]},
                 {"name": "CoinCounterText", "components": [rect_ui([0.5, 0.5], [30, 2], [200, 76]), text("0", 50, "#FFE27A")]},
             ]},
            {"name": "GoalHint", "components": [rect_ui([0, 1], [320, -205], [580, 76]),
                                                image("pages/hint_strip", raycast=False, preserveAspect=False),
                                                {"type": "GoalHint", "text": "@GoalHintText"}],
             "children": [{"name": "GoalHintText", "components": [rect_ui([0.5, 0.5], [0, 2], [540, 60]),
                                                                  dict(text("", 29, "#5A4632"), outline=False)]}]},
            {"name": "SwapButton", "components": [rect_ui([1, 0], [-450, 140], [200, 200]), image("ui/swap_blue"),
                                                  {"type": "Button"}, {"type": "SwapButton"}, {"type": "SwapKey"},
                                                  {"type": "FrameAnimator", "controllerName": "swap_button"},
                                                  {"type": "changeImage", "manimator": "@SwapButton"}]},
        ]}],
}

def page_panel(name, title, color, buttons):
    children = [{"name": name + "Title", "components": [rect_ui([0.5, 0.5], [0, 170], [1000, 140]), text(title, 96)]}]
    x0 = -(len(buttons) - 1) * 190
    for i, (bname, label, comps, sprite) in enumerate(buttons):
        children.append({"name": bname, "components": [rect_ui([0.5, 0.5], [x0 + i * 380, -120], [340, 140]),
                                                        image(sprite), {"type": "Button"}] + comps,
                         "children": [{"name": bname + "Label",
                                       "components": [STRETCH, text(label, 52)]}]})
    return {"name": name, "active": False,
            "components": [STRETCH, {"type": "Image", "color": color}, {"type": "UIPanel"}],
            "children": [{"name": name + "Box", "components": [rect_ui([0.5, 0.5], [0, 0], [1200, 700]),
                                                             image("ui/panel_wide", raycast=False)],
                          "children": children}]}

LEVEL_MANAGERS = {
    "name": "LevelManagers",
    "comment": "The level's managers: level controller, set-up, health pool and page switcher, with the iris, the object "
               "pool and the pages. The level scene supplies Red, Blue, GroundCheck, StartRed, StartBlue, LeftLimiter, "
               "RightLimiter, the Main Camera and the LevelUI.",
    "components": [
        {"type": "LevelManager", "cameratarget": "@GroundCheck", "followCamera": "@Main Camera",
         "playerRed": "@Red", "playerBlue": "@Blue", "deathParticleRed": "art/DeathSplatRed",
         "deathParticleBlue": "art/DeathSplatBlue", "revivePlayerEff": "art/DustPuff",
         "keyInUI": "@KeyDisplay", "keyRedUI": "@KeyRedUI", "keyBlueUI": "@KeyBlueUI", "keyFullUI": "@KeyFullUI",
         "keyRedInUI": "@KeyRedUI", "keyBlueInUI": "@KeyBlueUI", "controlUIGameplayObject": "@ControlPad"},
        {"type": "SetupLevel", "leftLimiter": "@LeftLimiter", "rightLimiter": "@RightLimiter",
         "boundCamera": "@Main Camera", "starPosRed": "@StartRed", "starPosBlue": "@StartBlue",
         "levelType": "CoinLevel", "typeMap": "Jungle"},
        {"type": "HealthManager", "healthBarSpeed": 1, "visualHealth": "@HealthFill", "controllerUI": "@GameplayUI"},
        {"type": "UIManager", "pages": [
            {"name": "GamePage", "panels": ["@GameplayUI"], "default_page": True},
            {"name": "RewinPage", "panels": ["@RewinPanel"]},
            {"name": "VictoryPage", "panels": ["@VictoryPanel"]},
            {"name": "PausePage", "panels": ["@PausePanel"]}],
         "UImodules": ["@LevelUI", "@PageCanvas"]},
    ],
    "children": [
        {"prefab": "TransitionMask"},
        {"prefab": "PoolingManager"},
        {"name": "PageCanvas",
         "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "referenceResolution": [1920, 1080],
                         "matchWidthOrHeight": 0.5, "sortingOrder": 32000}],
         "children": [
             {"prefab": "level/RewinPage", "name": "RewinPanel"},
             {"prefab": "level/VictoryPage", "name": "VictoryPanel"},
             {"prefab": "level/PausePage", "name": "PauseMenu"},
         ]},
    ],
}

def main():
    os.makedirs(ROOT, exist_ok=True)
    write("Red", character("Red", "Red", "red", "R0", "RedArrow"))
    write("Blue", character("Blue", "Blue", "blue", "B0", "BlueArrow"))
    write("ArrowRed", arrow("RedArrow", "#FF5A4A"))
    write("ArrowBlue", arrow("BlueArrow", "#3FA8FF"))
    write("WallLeft", wall("LeftLimiter", [[-1.5, -30], [1.5, -30], [1.5, 60], [-1.5, 60]]))
    write("WallRight", wall("RightLimiter", [[-1.5, -30], [1.5, -30], [1.5, 60], [-1.5, 60]]))
    write("Coin", COIN)
    write("CoinGroup", COIN_GROUP)
    write("KeyRed", key("KeyRed", "Red", "jungle/heart_red"))
    write("KeyBlue", key("KeyBlue", "Blue", "jungle/heart_blue"))
    write("Checkpoint", CHECKPOINT)
    write("ExitDoor", DOOR)
    write("Lever", LEVER)
    write("VineGate", vine_gate())
    write("LevelCamera", CAMERA)
    write("LevelUI", LEVEL_UI)
    write("LevelManagers", LEVEL_MANAGERS)
    # The persistent managers of the splash scene, so a level started on its own (editor, simulator)
    # has its save data, sounds and loaders; when the game came through the splash this copy
    # removes itself (PersistAcrossScenes).
    splash = json.load(open(os.path.join(ROOT, "..", "..", "scenes", "Splash.json")))
    managers = next(o for o in splash["objects"] if o.get("name") == "GameManagers")
    managers = dict(managers)
    # The start-of-run services (app-open advert, more games, the network clock, the daily
    # notification) belong to the splash alone: a level started on its own runs without them.
    splash_only = {"AppOpenAdManager", "MoregameManager", "WorldTimeAPI", "TimeManager", "MobileNotificationManager"}
    managers["components"] = [c for c in managers["components"] if c.get("type") not in splash_only]
    # Started directly (--scene), a level or the home scene plays the music the splash would have started.
    managers["components"].append({"type": "MusicOnStart", "track": "BG"})
    managers["comment"] = "Copy of the splash scene's GameManagers (tools/levels/make_prefabs.py copies it)."
    write("GameManagers", managers)

if __name__ == "__main__":
    main()
