"""Writes assets/scenes/ArtUI.json: every in-level UI sprite on one page over the Jungle
scenery, for twinroll-preview --file scenes/ArtUI.json."""
import json, os


def ui(name, amin, amax, size, ap, comps, pivot=(0.5, 0.5), children=None):
    rt = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
          "sizeDelta": list(size), "anchoredPosition": list(ap)}
    o = {"name": name, "components": [rt] + comps}
    if children:
        o["children"] = children
    return o


def img(sprite, **kw):
    c = {"type": "Image", "sprite": sprite, "preserveAspect": True}
    c.update(kw)
    return c


def txt(t, size, **kw):
    c = {"type": "Text", "text": t, "fontSize": size, "bold": True, "color": "#FFFFFF", "outline": True,
         "outlineColor": "#2A2236", "outlineWidth": 5, "raycastTarget": False}
    c.update(kw)
    return c


C = (0.5, 0.5)
page = [
    ui("Dim", (0, 0), (1, 1), (0, 0), (0, 0), [{"type": "Image", "color": "#2A223680"}]),
    ui("Panel", C, C, (1000, 720), (-330, -20), [img("ui/panel", preserveAspect=False)], children=[
        ui("Ribbon", (0.5, 1), (0.5, 1), (700, 175), (0, 0), [img("ui/ribbon")], children=[
            ui("Title", C, C, (600, 100), (0, 12), [txt("Twin Roll", 64)])]),
        ui("Close", (1, 1), (1, 1), (120, 120), (-20, -20), [img("ui/btn_close")]),
        ui("Star1", C, C, (150, 150), (-190, 130), [img("ui/star")]),
        ui("Star2", C, C, (190, 190), (0, 160), [img("ui/star")]),
        ui("Star3", C, C, (150, 150), (190, 130), [img("ui/star_empty")]),
        ui("CoinIcon", C, C, (100, 100), (-90, 0), [img("ui/coin")]),
        ui("Coins", C, C, (260, 90), (70, 0), [txt("+350", 64, color="#FFD84A", alignment="MiddleLeft")]),
        ui("Green", C, C, (320, 128), (-270, -190), [img("ui/button_green")], children=[
            ui("Label", C, C, (300, 100), (0, 2), [txt("Next", 50)])]),
        ui("Orange", C, C, (320, 128), (60, -190), [img("ui/button_orange")], children=[
            ui("Label", C, C, (300, 100), (0, 2), [txt("Retry", 50)])]),
        ui("Blue", C, C, (200, 128), (330, -190), [img("ui/button_blue", preserveAspect=False)], children=[
            ui("Label", C, C, (180, 100), (0, 2), [txt("Home", 44)])]),
    ]),
    ui("Side", C, C, (560, 900), (620, 0), [img("ui/panel_tall", preserveAspect=False)]),
]
x0, y0 = 440, 330
row = [("ui/keys_none", 200, 100), ("ui/keys_red", 200, 100), ("ui/keys_blue", 200, 100), ("ui/keys_both", 200, 100)]
for i, (s, w, h) in enumerate(row):
    page.append(ui("Keys%d" % i, C, C, (w, h), (x0 + (i % 2) * 220 + 70, y0 - (i // 2) * 110), [img(s)]))
page.append(ui("Health", C, C, (420, 80), (620, 80), [img("ui/hb_frame")], children=[
    ui("Fill", (0, 0), (0, 0), (388, 40), (16, 20), [img("ui/hb_fill", imageType="Filled", fillAmount=0.67, preserveAspect=False)],
       pivot=(0, 0))]))
page.append(ui("Heart", C, C, (110, 100), (420, 80), [img("ui/heart")], children=[ui("N", C, C, (100, 80), (0, 4), [txt("3", 56)])]))
pads = ["ui/btn_left", "ui/btn_right", "ui/btn_jump", "ui/btn_pause", "ui/swap_red", "ui/swap_blue", "ui/btn_zoom", "ui/joystick_knob"]
for i, s in enumerate(pads):
    page.append(ui("Pad%d" % i, C, C, (130, 130), (460 + (i % 4) * 120, -50 - (i // 4) * 130), [img(s)]))
page.append(ui("Joystick", C, C, (180, 180), (530, -320), [img("ui/joystick_base")], children=[
    ui("Knob", C, C, (86, 86), (0, 0), [img("ui/joystick_knob")])]))
page.append(ui("CoinBig", C, C, (110, 110), (720, -320), [img("ui/coin")]))

objs = [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 6, "backgroundColor": "#8FD8F6"}]},
        {"prefab": "art/BackgroundJungle", "position": [0, 0]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
         "children": page}]
json.dump({"comment": "Art test: the UI sprites on one page (twinroll-preview --file scenes/ArtUI.json).", "objects": objs},
          open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "ArtUI.json"), "w"), indent=1)
print("ok")
