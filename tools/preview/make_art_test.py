"""Writes assets/scenes/ArtTest.json: the Jungle look and the level HUD in one view, for
twinroll-preview --file scenes/ArtTest.json."""
import json, os
def sr(sprite, size, pivot=(0.5, 0.5), layer="Objects", order=0, color=None):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": list(size), "pivot": list(pivot), "sortingLayerName": layer, "sortingOrder": order}
    if color: c["color"] = color
    return c
def obj(name, pos, comps=None, children=None, **kw):
    o = {"name": name, "position": list(pos)}
    if comps: o["components"] = comps
    if children: o["children"] = children
    o.update(kw)
    return o
def pre(p, pos, name=None, **kw):
    o = {"prefab": p, "position": list(pos)}
    if name: o["name"] = name
    o.update(kw)
    return o

G = -3.0  # ground line
objs = [obj("Main Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#8FD8F6"}], tag="MainCamera"),
        pre("art/BackgroundJungle", (0, 0))]
# ground: dirt tiles and grass edge from x=-12 to 12, plus a raised ledge on the right
ground = []
for i in range(-4, 5):
    for j in range(2):
        ground.append(pre("art/GroundFill", (i * 3, G - 1.6 - j * 3), "Dirt%d_%d" % (i, j)))
for i in range(-3, 4):
    ground.append(pre("art/GroundTop", (i * 4, G), "Grass%d" % i))
objs.append(obj("Ground", (0, 0), children=ground))
deco = [("art/JungleTree", (-7.2, G)), ("art/PalmTree", (8.2, G)), ("art/Bush", (-4.6, G)), ("art/BushFlowers", (2.9, G)),
        ("art/Fern", (-9.0, G)), ("art/Rock", (4.9, G - 0.1)), ("art/RockSmall", (-2.8, G - 0.1)), ("art/Flower", (-3.8, G)),
        ("art/FlowerYellow", (1.6, G)), ("art/Bellflower", (-5.9, G)), ("art/Mushroom", (3.9, G)), ("art/Mushrooms", (-1.0, G)),
        ("art/GrassTuft", (0.4, G)), ("art/GrassTuft", (8.9, G)), ("art/SignArrow", (-8.2, G))]
objs.append(obj("Decoration", (0, 0), children=[pre(p, pos) for p, pos in deco]))
objs.append(pre("art/Vines", (-9.5, 6.0)))
objs.append(pre("art/Vines", (9.5, 6.0)))
objs.append(pre("art/StonePlatform", (-4.2, 0.3)))
objs.append(pre("art/Bridge", (1.2, 0.6)))
objs.append(pre("art/Bridge", (3.2, 0.6)))
objs.append(pre("art/Fireflies", (0, -1.5)))
# coins in an arc over the platform, a bag, heart keys
for i in range(5):
    x = -5.6 + i * 0.7
    objs.append(obj("Coin%d" % i, (x, 1.3 + 0.25 * (1 - abs(i - 2) / 2)), [sr("jungle/coin_%d" % (i % 3), (0.5, 0.5))]))
objs.append(obj("CoinBag", (3.8, 1.0), [sr("jungle/coin_bag", (0.8, 0.8), (0.5, 0))]))
objs.append(obj("HeartRed", (0.6, 1.9), [sr("jungle/heart_red", (0.8, 0.8))]))
objs.append(obj("HeartBlue", (2.4, 1.9), [sr("jungle/heart_blue", (0.8, 0.8))]))
objs.append(obj("KeyRed", (-5.0, 2.6), [sr("jungle/key_red", (0.9, 0.6))]))
# exit door with its marks and light
objs.append(obj("Door", (6.6, G), [sr("jungle/door_closed", (2.0, 2.5), (0.5, 0), "Objects", 0)], children=[
    obj("DimLight", (0, 1.2), [sr("jungle/door_light", (2.6, 3.2), (0.5, 0.5), "Objects", -1, "#FFFFFF80")]),
    obj("RedMark", (-0.28, 2.19), [sr("jungle/door_mark_red", (0.3, 0.3), (0.5, 0.5), "Objects", 2)]),
    obj("BlueMark", (0.28, 2.19), [sr("jungle/door_mark_blue_off", (0.3, 0.3), (0.5, 0.5), "Objects", 2)])]))
objs.append(obj("Checkpoint", (-1.8, G - 0.05), [sr("jungle/flag_up", (0.75, 1.5), (0.3, 0), "Objects", 0)]))
objs.append(obj("LeverBase", (-9.7, G + 0.02), [sr("jungle/lever_base", (1.0, 0.58), (0.5, 0), "Objects", 1)], children=[
    obj("Handle", (0, 0.35), [sr("jungle/lever_handle", (0.3, 1.05), (0.5, 0.08), "Objects", 0)], rotation=25)]))
objs.append(obj("VineGate", (9.9, G + 1.25), [sr("jungle/vine_gate", (1.0, 2.0), (0.5, 0.5), "Objects", 0)]))
objs.append(obj("GateWheel", (9.9, G + 2.55), [sr("jungle/gate_wheel", (0.7, 0.7), (0.5, 0.5), "Objects", 1)]))
# the characters for scale
objs.append(obj("Red", (-0.6, G + 0.5), [{"type": "SkeletonAnimation", "dataName": "red", "initialSkinName": "R0", "animationName": "idle", "sortingLayerName": "Player"}]))
objs.append(obj("Blue", (1.4, G + 0.5), [{"type": "SkeletonAnimation", "dataName": "blue", "initialSkinName": "B0", "animationName": "idle", "flipX": True, "sortingLayerName": "Player"}]))
objs.append(obj("Dust", (2.2, G + 0.12), [sr("jungle/dust", (0.5, 0.375), (0.5, 0.5), "Particles")]))

# HUD
def ui(name, amin, amax, size, ap, comps, pivot=(0.5, 0.5), children=None):
    rt = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(ap)}
    o = {"name": name, "components": [rt] + comps}
    if children: o["children"] = children
    return o
def img(sprite, **kw):
    c = {"type": "Image", "sprite": sprite, "preserveAspect": True}; c.update(kw); return c
def txt(t, size, **kw):
    c = {"type": "Text", "text": t, "fontSize": size, "bold": True, "color": "#FFFFFF", "outline": True, "outlineColor": "#2A2236", "outlineWidth": 5, "raycastTarget": False}
    c.update(kw); return c
hud = [
    ui("Pause", (0, 1), (0, 1), (120, 120), (90, -90), [img("ui/btn_pause")]),
    ui("Keys", (0.5, 1), (0.5, 1), (240, 120), (0, -80), [img("ui/keys_red")]),
    ui("CoinIcon", (1, 1), (1, 1), (90, 90), (-330, -80), [img("ui/coin")]),
    ui("CoinText", (1, 1), (1, 1), (220, 80), (-170, -80), [txt("1250", 60, alignment="MiddleLeft")]),
    ui("HealthFrame", (0, 1), (0, 1), (380, 72), (400, -90), [img("ui/hb_frame")], children=[
        ui("Fill", (0, 0), (0, 0), (236, 34), (33, 18), [{"type": "Image", "sprite": "ui/hb_fill", "imageType": "Filled", "fillAmount": 0.67}], pivot=(0, 0))]),
    ui("Heart", (0, 1), (0, 1), (100, 92), (210, -90), [img("ui/heart")], children=[
        ui("Count", (0.5, 0.5), (0.5, 0.5), (100, 80), (0, 4), [txt("3", 52)])]),
    ui("Left", (0, 0), (0, 0), (190, 190), (150, 140), [img("ui/btn_left", color="#FFFFFFE0")]),
    ui("Right", (0, 0), (0, 0), (190, 190), (370, 140), [img("ui/btn_right", color="#FFFFFFE0")]),
    ui("Jump", (1, 0), (1, 0), (210, 210), (-160, 150), [img("ui/btn_jump", color="#FFFFFFE8")]),
    ui("Swap", (1, 0), (1, 0), (180, 180), (-380, 120), [img("ui/swap_blue")]),
    ui("Zoom", (1, 1), (1, 1), (230, 230), (-150, -280), [img("ui/joystick_base")], children=[
        ui("Knob", (0.5, 0.5), (0.5, 0.5), (110, 110), (0, 0), [img("ui/joystick_knob")])]),
]
objs.append({"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}], "children": hud})
json.dump({"comment": "Art test: the Jungle look with the in-level HUD (render it with twinroll-preview --file scenes/ArtTest.json).", "objects": objs},
          open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "ArtTest.json"), "w"), indent=1)
print("ok")
