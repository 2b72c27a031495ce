#!/usr/bin/env python3
"""Writes the level's pages (assets/prefabs/level/RewinPage.json, VictoryPage.json,
PausePage.json) and the home scene (assets/scenes/Home.json) from one set of layout helpers.

Laid out on the 1920x1080 canvas (match 0.5): what sits in the middle stays inside
1560x880, so a 4:3 window (about 1660 units wide) and a 21:9 one (about 935 high) show it
whole; corner pieces are anchored to their corners. Art: assets/sprites/pages (written by
make_art_pages.py) and assets/sprites/ui.   Run:  python3 tools/preview/make_pages.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
OUT = "#2A2236"
C = (0.5, 0.5)


def write(rel, obj):
    with open(os.path.join(ASSETS, rel), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def rt(anchor=C, pos=(0, 0), size=(100, 100), pivot=C, amax=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(amax or anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


STRETCH = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def img(sprite, raycast=False, **kw):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast, "preserveAspect": True}
    c.update(kw)
    return c


def txt(t, size, color="#FFFFFF", **kw):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": True, "outline": True,
         "outlineColor": OUT, "outlineWidth": max(3, size // 14), "raycastTarget": False}
    c.update(kw)
    return c


def node(name, comps, children=None, active=True, **kw):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(kw)
    return o


def button(name, pos, size, sprite, label=None, icon=None, extra=(), anchor=C, font=54, active=True, label_color="#FFFFFF"):
    kids = []
    if icon:
        isz = size[1] * 0.62
        ix = -size[0] / 2 + size[1] * 0.55 if label else 0
        kids.append(node(name + "Icon", [rt(C, (ix, 6), (isz, isz)), img(icon)]))
    if label:
        lx = size[1] * 0.28 if icon else 0
        kids.append(node(name + "Label", [rt(C, (lx, 6), (size[0] - (size[1] * 0.6 if icon else 40), size[1] * 0.7)),
                                          txt(label, font, label_color)]))
    return node(name, [rt(anchor, pos, size), img(sprite, True, preserveAspect=False),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.92}] + list(extra), kids, active=active)


def dim(name="Dim", color="#1A1428B8"):
    return node(name, [STRETCH, {"type": "Image", "color": color}])


def board(name, size, title, children, pos=(0, 0), sprite="ui/panel_wide", ribbon_w=760):
    kids = [node(name + "Ribbon", [rt((0.5, 1), (0, 10), (ribbon_w, ribbon_w * 0.25)), img("ui/ribbon")],
                 [node(name + "Title", [rt(C, (0, 14), (ribbon_w * 0.8, ribbon_w * 0.15)), txt(title, int(ribbon_w * 0.085))])])]
    return node(name, [rt(C, pos, size), img(sprite, preserveAspect=False)], kids + children)


def coin_counter(name, anchor, pos, kind="TextData1", data_type="Gold", text_name=None):
    """The coin balance: a dark pill with the coin icon and a number that counts up."""
    tname = text_name or name + "Text"
    comp = {"type": "TextData1", "textData": "@" + tname, "dataType": data_type} if kind == "TextData1" else \
        {"type": "TextData", "text": "@" + tname, "textType": 0}
    return node(name, [rt(anchor, pos, (330, 104)), img("pages/counter", preserveAspect=False), comp], [
        node(name + "Icon", [rt((0, 0.5), (44, 2), (112, 112)), img("ui/coin")]),
        node(tname, [rt(C, (30, 2), (230, 80)), txt("0", 56, "#FFE27A")]),
    ])


def character(name, red, pos, size, anim, clip):
    """One character preview drawn by the skeleton graphic in the worn skin (the page sets it):
    2.9 rig units over the rectangle's height, the ball a little below its middle so hats fit."""
    h = size[1]
    return node(name, [rt(C, pos, size),
                       {"type": "SkeletonAnimation", "dataName": "red" if red else "blue",
                        "initialSkinName": ("R" if red else "B") + "1", "animationName": anim, "unscaledTime": True},
                       {"type": "SkeletonGraphic", "fit": False, "unitSize": round(h / 2.9, 2),
                        "offset": [0, round(-h * 0.1, 2)], "clipTo": "@" + clip}])


# ============================================================================= level pages
def rewin_page():
    coin_btn = button("ReviveCoinButton", (-250, -150), (430, 150), "ui/button_green", "Revive", None,
                      font=56)
    coin_btn["children"].append(node("ReviveCost", [rt((0.5, 0), (0, -36), (200, 64))], [
        node("ReviveCostIcon", [rt((0, 0.5), (28, 0), (60, 60)), img("ui/coin")]),
        node("ReviveCostText", [rt(C, (24, 0), (130, 60)), txt("100", 44, "#FFE27A")])]))
    ads_btn = button("ReviveAdsButton", (250, -150), (430, 150), "pages/button_purple", "Free", "pages/icon_ad", font=56)
    panel = board("RewinBoard", (1240, 760), "Revive?", [
        node("RewinHint", [rt(C, (0, 175), (1000, 90)), txt("Both balls are out of hearts!", 50, "#5A4632", outline=False)]),
        character("RewinRedSkin", True, (-120, 30), (210, 210), "sad", "RewinBoard"),
        character("RewinBlueSkin", False, (120, 30), (210, 210), "sad", "RewinBoard"),
        coin_btn, ads_btn,
        button("RewinClose", (0, -300), (360, 110), "pages/button_gray", "Give up", None, font=44, label_color="#FFFFFF"),
    ], pos=(0, -10))
    return node("RewinPanel", [STRETCH, {"type": "UIPanel"},
                               {"type": "RewinPanel", "closeBtn": "@RewinClose", "reviveCoinButton": "@ReviveCoinButton",
                                "reviveAdsButton": "@ReviveAdsButton", "redSkin": "@RewinRedSkin",
                                "blueSkin": "@RewinBlueSkin"},
                               {"type": "PageFocus", "firstSelected": "@ReviveCoinButton", "priority": 10}],
                [dim(), coin_counter("RewinCoins", (0, 1), (200, -80)), panel], active=False)


def victory_page():
    zones = [-400, -240, -80, 80, 240, 400]  # needle x limits of the five zones, left to right
    labels = []
    for i, (lab, x0, x1) in enumerate(zip(["x2", "x3", "x5", "x3", "x2"], zones, zones[1:])):
        labels.append(node("Zone%d" % i, [rt(C, ((x0 + x1) / 2, 0), (150, 90)), txt(lab, 58)]))
    slider = node("Multiplier", [rt(C, (0, -45), (800, 96)), img("pages/multiplier_bar", preserveAspect=False)], labels + [
        node("Needle", [rt(C, (zones[0], 70), (72, 105), pivot=(0.5, 0.5)), img("pages/needle")])])
    effects = []
    for i, (x, y) in enumerate(((-560, 200), (560, 200), (0, 330))):
        effects.append(node("Confetti%d" % i, [rt(C, (x, y), (10, 10)),
                                               {"type": "UiConfetti", "sprite": "pages/confetti", "count": 26 if i < 2 else 40}]))
    panel = board("VictoryBoard", (1300, 700), "Level Complete!", [
        node("VictoryRays", [rt(C, (0, 150), (400, 400)), img("pages/rays")]),
        node("VictoryStars", [rt(C, (0, 235), (10, 10))], [
            node("VStar0", [rt(C, (-170, -10), (130, 130)), img("ui/star")]),
            node("VStar1", [rt(C, (0, 20), (160, 160)), img("ui/star")]),
            node("VStar2", [rt(C, (170, -10), (130, 130)), img("ui/star")])]),
        node("VictoryPile", [rt(C, (-120, 95), (190, 148)), img("pages/coin_pile")]),
        node("CollectedValue", [rt(C, (110, 95), (300, 110)), txt("+100", 84, "#FFD84A")]),
        slider,
        button("RewardCoinButton", (0, -175), (560, 140), "pages/button_purple", "Claim 200", "pages/icon_ad", font=54),
        button("NoThanksButton", (0, -282), (340, 90), "pages/button_gray", "No, thanks", None, font=40),
        node("RewardCoinValue", [rt(C, (0, -90), (10, 10))], active=False),
        node("CoinEffectValue", [rt(C, (60, -190), (400, 100)), txt("", 70, "#FFD84A")]),
    ], pos=(0, 0), ribbon_w=820)
    counter = coin_counter("VictoryCoins", (0, 1), (200, -80))
    fly = node("FlyingCoin", [rt(C, (-120, -190), (120, 120)), img("ui/coin")], active=False)
    return node("VictoryPanel", [STRETCH, {"type": "UIPanel"},
                                 {"type": "VictoryPopup", "rewardCoinButton": "@RewardCoinButton",
                                  "noThanksButton": "@NoThanksButton", "blockClickObj": "@VictoryBlock",
                                  "arrowRect": "@Needle", "valueCoinCollectedValueText": "@CollectedValue",
                                  "valueRewardCoinText": "@RewardCoinButtonLabel",
                                  "valueCoinEffectRewardText": "@CoinEffectValue", "coinRewardObj": "@FlyingCoin",
                                  "target": "@VictoryCoinsIcon", "coinIntanceReward": "@VictoryPile",
                                  "listLimitPosXSlotSlider": zones,
                                  "listTextSlotSlider": ["@Zone%d" % i for i in range(5)],
                                  "listEffectWin": ["@Confetti0", "@Confetti1", "@Confetti2"]},
                                 {"type": "PageFocus", "firstSelected": "@RewardCoinButton", "priority": 10}],
                [node("VictoryBackdrop", [STRETCH, img("pages/home_bg0", preserveAspect=False)]), dim(color="#1A142890")] + effects + [panel, counter,
                 chapter_bar("VictoryChapter", (0.5, 0), (0, 80)), fly,
                 node("VictoryBlock", [STRETCH, {"type": "Image", "color": "#00000001"}], active=False)], active=False)


def chapter_bar(name, anchor, pos):
    icons = []
    n = 15
    w = 1200
    for j in range(n):
        x = -w / 2 + j * w / (n - 1)
        icons.append(node("%sItem%d" % (name, j), [rt(C, (x, 0), (60, 60)), {"type": "ItemLevel", "icon": "@%sIcon%d" % (name, j),
                                                                              "background": "@%sBack%d" % (name, j)}], [
            node("%sBack%d" % (name, j), [rt(C, (0, 0), (70, 70)), img("pages/node")]),
            node("%sIcon%d" % (name, j), [rt(C, (0, 0), (44, 44)), img("pages/note_coin_2")])]))
    fill = node(name + "Fill", [rt(C, (0, 0), (w - 10, 26)), img("pages/bar_fill", imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                                                                 fillAmount=0.3, preserveAspect=False)])
    return node(name, [rt(anchor, pos, (w + 80, 110)),
                       {"type": "LevelProgressManager", "itemLevel": ["@%sItem%d" % (name, j) for j in range(n)],
                        "slider": "@" + name + "Fill", "normalSize": [56, 56], "specialSize": [92, 92],
                        "selectedImage": "pages/node_done"}], [
        node(name + "Frame", [rt(C, (0, 0), (w + 20, 56)), img("pages/bar_frame", preserveAspect=False)]), fill] + icons)


def pause_page():
    row = [("PauseRestart", "pages/round_orange", "pages/icon_restart", "Restart"),
           ("PauseHome", "pages/round_blue", "pages/icon_home", "Home"),
           ("PauseSkip", "pages/round_purple", "pages/icon_skip", "Skip"),
           ("PauseHeart", "pages/round_green", "pages/icon_heart_plus", "+1")]
    kids = [node("PauseHint", [rt(C, (0, 150), (900, 80)), txt("Take a breather", 52, "#5A4632", outline=False)])]
    for i, (n, bg, ic, lab) in enumerate(row):
        x = -390 + i * 260
        b = button(n, (x, 0), (190, 190), bg, None, ic)
        kids.append(b)
        kids.append(node(n + "Caption", [rt(C, (x, -125), (240, 60)), txt(lab, 40, "#5A4632", outline=False)]))
        if n == "PauseSkip":
            kids.append(node("PauseSkipAd", [rt(C, (x + 70, 70), (70, 70)), img("pages/icon_ad")]))
        if n == "PauseHeart":
            kids.append(node("PauseHeartAd", [rt(C, (x + 70, 70), (70, 70)), img("pages/icon_ad")]))
    kids.append(button("PauseResume", (0, -250), (460, 140), "ui/button_green", "Resume", "pages/icon_play", font=60))
    panel = board("PauseBoard", (1240, 760), "Paused", kids, pos=(0, -10))
    panel["components"].append({"type": "UiEfect", "scaleOut": [1, 1, 1]})
    # The menu's controller stays awake while its page is hidden (Escape and the pause
    # button reach it); the page itself is the panel below it.
    return node("PauseMenu", [STRETCH,
                              {"type": "PauseGame", "jumpBtn": "@BtnJump", "resumeButton": "@PauseResume",
                               "restartButton": "@PauseRestart", "skipButton": "@PauseSkip",
                               "heartButton": "@PauseHeart", "homeButton": "@PauseHome"},
                              {"type": "PauseKey"}], [
        node("PausePanel", [STRETCH, {"type": "UIPanel"},
                            {"type": "PageFocus", "firstSelected": "@PauseResume", "priority": 10}],
             [dim(), panel], active=False)])


def level_pages():
    write("prefabs/level/RewinPage.json", dict(rewin_page(), comment="The revive screen (page RewinPage); tools/preview/make_pages.py writes it."))
    write("prefabs/level/VictoryPage.json", dict(victory_page(), comment="The victory popup (page VictoryPage); tools/preview/make_pages.py writes it."))
    write("prefabs/level/PausePage.json", dict(pause_page(), comment="The pause menu (page PausePage); tools/preview/make_pages.py writes it."))


def main():
    level_pages()
    print("ok")


if __name__ == "__main__":
    main()
