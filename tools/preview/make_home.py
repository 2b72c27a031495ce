#!/usr/bin/env python3
"""Writes the home scene (assets/scenes/Home.json) and the splash's look (the canvas and
world of assets/scenes/Splash.json; its managers stay as they are).

The home scene: the world holds the chapter backdrop and the two balls of the showcase
(HomeSkin); the canvas holds the victory panel in its three modes (home, failed,
completed), the coin and heart counters, the settings page, the level map page
("SelectLevelPage") and the empty pages the shop, spin, gift, daily-reward and lottery
screens are built into. Laid out on the 1920x1080 canvas like make_pages.py: the middle
stays inside 1560x880, corner pieces are anchored to their corners.
Run:  python3 tools/preview/make_home.py   (after make_art_home.py for the sprites)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pages import (ASSETS, C, STRETCH, board, button, coin_counter, dim, img, node, rt, txt)  # noqa: E402

BACK = {"type": "AndroidBackButton"}
SOUND = {"type": "ButtonSound"}
MAP1_LEVELS = 30
TOTAL_LEVELS = 75


def page_btn(name, pos, sprite, icon, caption, page, anchor=C, extra=(), size=150):
    b = button(name, pos, (size, size), sprite, None, icon, extra=[SOUND, {"type": "ShowPageButton", "page": page}] + list(extra),
               anchor=anchor)
    b["children"].append(node(name + "Caption", [rt(C, (0, -size * 0.62), (size + 70, 50)), txt(caption, 36)]))
    return b


def dot(name, anchor_pos):
    return node(name, [rt(C, anchor_pos, (40, 40)), img("ui/heart")], active=False)


# ============================================================================= victory panel
def home_group(hints):
    kids = [
        # the title: "Level N" on a ribbon above the showcase (the panel's titleLevel)
        # the showcase's arrows, try and get buttons (HomeSkin binds them)
        button("PreSkinButton", (-500, -90), (130, 130), "pages/arrow_left"),
        button("NextSkinButton", (500, -90), (130, 130), "pages/arrow_right"),
        button("TrySkinButton", (0, 215), (380, 110), "pages/button_purple", "Try skin", "pages/icon_ad", font=44, active=False),
        button("GetSkinButton", (0, 215), (380, 110), "ui/button_green", "Get skin", "pages/icon_ad", font=44, active=False),
        # left column: the shop, the spin and the gift (pages built by the reward screens)
        page_btn("ShopButton", (130, 140), "pages/round_orange", "pages/icon_shop", "Shop", "SkinShopPage", anchor=(0, 0.5)),
        page_btn("SpinButton", (130, -60), "pages/round_purple", "pages/icon_spin", "Spin", "SpinPage", anchor=(0, 0.5)),
        page_btn("GiftButton", (130, -260), "pages/round_green", "pages/icon_gift", "Gift", "GiftPage", anchor=(0, 0.5)),
        # right column: the level map and the skins
        page_btn("MapButton", (-130, -60), "pages/round_blue", "pages/icon_map", "Map", "SelectLevelPage", anchor=(1, 0.5)),
        page_btn("SkinsButton", (-130, 140), "pages/round_orange", "pages/face_red_happy", "Skins", "SkinPage", anchor=(1, 0.5)),
    ]
    kids[5]["children"].append(node("NotiSpin", [rt((1, 1), (-18, -18), (44, 44)), img("ui/heart")], active=False))
    kids[6]["children"].append(node("NotiGift", [rt((1, 1), (-18, -18), (44, 44)), img("ui/heart")], active=False))
    return node("HomeGroup", [STRETCH], kids + [hints])


def failed_group():
    panel = board("FailedBoard", (1100, 620), "Level Failed", [
        node("FailedRedFace", [rt(C, (-120, 90), (180, 180)), img("pages/face_red_sad")]),
        node("FailedBlueFace", [rt(C, (120, 90), (180, 180)), img("pages/face_blue_sad")]),
        node("FailedHint", [rt(C, (0, -40), (900, 70)), txt("Skip it or give it another go", 44, "#5A4632", outline=False)]),
        button("SkipLevelButton", (-220, -180), (400, 130), "pages/button_purple", "Skip", "pages/icon_ad", font=54),
        button("RestartLevelButton", (220, -180), (400, 130), "ui/button_green", "Try again", "pages/icon_restart", font=42),
    ], pos=(0, -40))
    return node("FailedGroup", [STRETCH], [dim("FailedDim", "#1A142880"), panel], active=False)


def completed_group():
    panel = board("CompletedBoard", (1100, 640), "Well done!", [
        node("CompletedStars", [rt(C, (0, 190), (10, 10))], [
            node("CStar0", [rt(C, (-150, -10), (120, 120)), img("ui/star")]),
            node("CStar1", [rt(C, (0, 14), (150, 150)), img("ui/star")]),
            node("CStar2", [rt(C, (150, -10), (120, 120)), img("ui/star")])]),
        node("CompletedPile", [rt(C, (-120, 40), (180, 140)), img("pages/coin_pile")]),
        node("NumberCoin", [rt(C, (110, 40), (300, 110)), txt("+0", 84, "#FFD84A")]),
        button("DoubleRewardButton", (0, -120), (520, 130), "pages/button_purple", "+0", "pages/icon_ad", font=54, active=False),
        button("NextLevelButton", (0, -120), (460, 140), "ui/button_green", "Next", "pages/icon_play", font=60),
        button("NoThanksHomeButton", (0, -240), (320, 86), "pages/button_gray", "No, thanks", None, font=38, active=False),
    ], pos=(0, -30))
    return node("CompletedGroup", [STRETCH], [dim("CompletedDim", "#1A142870"), panel], active=False)


def victory_panel():
    counters = [
        coin_counter("HomeCoins", (0, 1), (200, -70)),
        button("WatchCoinButton", (400, -70), (96, 96), "pages/round_green", None, "pages/icon_ad", anchor=(0, 1)),
        node("HomeHearts", [rt((0, 1), (200, -178), (330, 104)), img("pages/counter", preserveAspect=False),
                            {"type": "TextData", "text": "@HomeHeartsText", "textType": "Heart"}], [
            node("HomeHeartsIcon", [rt((0, 0.5), (44, 2), (104, 104)), img("ui/heart")]),
            node("HomeHeartsText", [rt(C, (30, 2), (230, 80)), txt("5", 56, "#FFD0D0")])]),
        button("WatchHeartButton", (400, -178), (96, 96), "pages/round_green", None, "pages/icon_heart_plus", anchor=(0, 1)),
        button("SettingsButton", (-100, -90), (130, 130), "pages/round_blue", None, "pages/icon_settings", anchor=(1, 1),
               extra=[SOUND, {"type": "ShowPageButton", "page": "SettingPage"}]),
    ]
    title = node("TitleLevel", [rt((0.5, 1), (0, -110), (600, 140)), img("pages/title_ribbon")], [
        node("TitleLevelText", [rt(C, (0, 12), (480, 90)), txt("Level 1", 64), {"type": "LevelLabel"}])])
    play = button("PlayHomeButton", (0, 110), (520, 160), "ui/button_green", "Play", "pages/icon_play", anchor=(0.5, 0), font=76)
    play["components"].append({"type": "AnimButton", "from": [0.96, 0.96, 1], "to": [1.03, 1.03, 1], "duration": 0.6})
    flying = node("FlyingHomeCoin", [rt(C, (0, 0), (110, 110)), img("ui/coin")], active=False)
    hints = node("HomeHints", [STRETCH, {"type": "TutorialUI", "hint": "@PlayHint", "button": "@PlayHintOk"},
                               {"type": "MenuTutorial", "hint": "@MapHint", "button": "@MapHintOk"}], [
        node("PlayHint", [rt((0.5, 0), (480, 215), (460, 200)), img("pages/bubble", preserveAspect=False)], [
            node("PlayHintText", [rt(C, (0, 30), (420, 80)), txt("Tap Play to roll!", 42, "#2A2236", outline=False)]),
            button("PlayHintOk", (0, -45), (200, 74), "ui/button_orange", "Got it", None, font=36)], active=False),
        node("MapHint", [rt((1, 0.5), (-470, 120), (540, 230)), img("pages/bubble", preserveAspect=False)], [
            node("MapHintText", [rt(C, (0, 35), (470, 90)), txt("Replay levels on the map", 32, "#2A2236", outline=False)]),
            button("MapHintOk", (0, -50), (220, 80), "ui/button_orange", "Got it", None, font=36)], active=False),
    ])
    comp = {"type": "VictoryPanel",
            "objectCompleted": "@CompletedGroup", "objectFailed": "@FailedGroup", "objectHome": "@HomeGroup",
            "titleLevel": "@TitleLevel", "playHomeBtn": "@PlayHomeButton", "objBtnPlay": "@NextLevelButton",
            "doubleRewardBtn": "@DoubleRewardButton", "noThanksBtn": "@NoThanksHomeButton",
            "btnSkipLevel": "@SkipLevelButton", "btnRestartLevel": "@RestartLevelButton",
            "notiSpin": "@NotiSpin", "notiGift": "@NotiGift",
            "numberCoin": "@NumberCoin", "coinTextDoub": "@DoubleRewardButtonLabel",
            "coinRewardObj": "@FlyingHomeCoin", "target": "@HomeCoinsIcon", "coinIntanceReward": "@CompletedPile",
            "effectTransform": "@FlyingHomeCoin", "gameParent": "@VictoryPanel", "liveTargetAds": "@HomeHeartsIcon",
            "selectLevelBtn": "@MapButton", "watchCoinBtn": "@WatchCoinButton", "watchHeartBtn": "@WatchHeartButton"}
    # The reward screens the panel shows by itself, before the level's coins.
    comp.update({"dailyPanel": "@DailyRewardPanel", "lottery": "@LotteryPanel", "newSkinCage": "@NewSkinCagePanel"})
    focus = {"type": "PageFocus", "firstSelected": "@PlayHomeButton", "priority": 1}
    return node("VictoryPanel", [STRETCH, {"type": "UIPanel"}, comp, focus],
                [home_group(hints), failed_group(), completed_group(), title, play] + counters + [flying])


# ============================================================================= settings
def setting_row(name, y, icon, label, toggle_extra=()):
    sw = node(name + "Toggle", [rt(C, (225, 0), (180, 96)), img("pages/switch_on", True), {"type": "Toggle"}] + list(toggle_extra),
              [node(name + "Off", [STRETCH, img("pages/switch_off")])])
    return node(name, [rt(C, (0, y), (690, 124)), img("pages/setting_row", preserveAspect=False)], [
        node(name + "Icon", [rt(C, (-250, 0), (86, 86)), img(icon)]),
        node(name + "Round", [rt(C, (-272, 0), (100, 100)), img("pages/round_blue")], [
            node(name + "Glyph", [rt(C, (0, 4), (62, 62)), img(icon)])]),
        node(name + "Label", [rt(C, (-45, 4), (310, 80)), txt(label, 46 if len(label) < 10 else 31, "#5A4632", outline=False,
                                                             alignment="MiddleLeft")]),
        sw])


def settings_panel():
    rows = [setting_row("Sound", 210, "pages/icon_sound", "Sound"),
            setting_row("Music", 70, "pages/icon_music", "Music"),
            setting_row("Vibrate", -70, "pages/icon_vibrate", "Vibrate"),
            setting_row("SwapKey", -210, "pages/icon_swap_key", "Swap with a key",
                        [{"type": "SwapKeyToggle", "offMark": "@SwapKeyOff"}])]
    for r in rows:  # the round icon carries the glyph; drop the bare one
        r["children"] = [c for c in r["children"] if not c["name"].endswith("Icon")]
    close = button("SettingClose", (0, 0), (110, 110), "pages/round_orange", None, "pages/icon_back",
                   extra=[SOUND, {"type": "ShowPageButton", "page": "GameTitle"}, BACK])
    close["components"][0] = rt((1, 1), (-30, -30), (110, 110))
    panel = board("SettingBoard", (860, 760), "Settings", rows + [
        node("Version", [rt(C, (0, -300), (600, 50)), txt("", 32, "#8A7A62", outline=False)]), close], pos=(0, -20), ribbon_w=540)
    comp = {"type": "SettingPopup", "soundToggle": "@SoundToggle", "musicToggle": "@MusicToggle",
            "vibrateToggle": "@VibrateToggle", "soundOff": "@SoundOff", "musicOff": "@MusicOff",
            "vibrateOff": "@VibrateOff", "versionText": "@Version"}
    return node("SettingPanel", [STRETCH, {"type": "UIPanel"}, comp,
                                 {"type": "PageFocus", "firstSelected": "@SoundToggle", "priority": 10}],
                [dim("SettingDim", "#1A1428E6"), panel], active=False)


# ============================================================================= level map
def level_xy(k, n, width):
    """Position of the k-th (0-based) of n level buttons along a map `width` wide: a wave
    that keeps neighbours apart however close they stand across."""
    margin = 220
    step = (width - 2 * margin) / (n - 1)
    wave = (-170, 0, 170, 0) if step > 90 else (-230, -80, 70, 220, 70, -80)
    return -width / 2 + margin + k * step, wave[k % len(wave)] - 20


def level_button(level, size):
    name = "Level%d" % level
    return node(name, [rt(C, (0, 0), (size, size)), img("pages/frame_green", True, preserveAspect=False),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.9},
                       {"type": "ItemSelectLevelController", "level": level, "frameImage": "@" + name,
                        "iconLock": "@" + name + "Lock", "levelText": "@" + name + "Number"}], [
        node(name + "Number", [rt(C, (0, 4), (110, 80)), txt(str(level), 52)]),
        node(name + "Lock", [rt(C, (0, 4), (70, 70)), img("pages/icon_lock")], active=False)])


def level_map(name, first, last, width, max_level, tile, title):
    n = last - first + 1
    buttons = []
    for k in range(n):
        b = level_button(first + k, 124 if n <= 30 else 112)
        x, y = level_xy(k, n, width)
        b["components"][0]["anchoredPosition"] = [x, y]
        buttons.append(b)
    # the ground: tiles of a size every screen draws cleanly, two rows high
    tiles, t = [], 550
    for i in range(int(math.ceil(width / float(t)))):
        for j, y in enumerate((t / 2, -t / 2)):
            tile_node = node("%sTile%d_%d" % (name, i, j), [rt(C, (-width / 2 + t / 2 + i * t, y), (t + 1, t + 1)),
                                                             img(tile, preserveAspect=False)])
            if j == 0:
                tile_node["scale"] = [1, -1]  # mirrored, so the shading meets the row below without a seam
            tiles.append(tile_node)
    # the buttons' parent: two leading decorations, then the level buttons in order
    parent = node(name + "Levels", [rt(C, (0, 0), (width, 1000))], [
        node(name + "Start", [rt(C, (-width / 2 + 90, -20), (120, 120)), img("pages/face_red_happy")]),
        node(name + "End", [rt(C, (width / 2 - 90, -20), (120, 120)), img("pages/face_blue_happy")])] + buttons)
    flag = node(name + "Flag", [rt(C, (0, 0), (90, 120), pivot=(0.5, 0)), img("pages/flag")], active=False)
    content = node(name + "Content", [rt(C, (0, 0), (width, 1000))], tiles + [parent, flag])
    exit_btn = button(name + "Exit", (120, -100), (120, 120), "pages/round_orange", None, "pages/icon_back", anchor=(0, 1),
                      extra=[SOUND, BACK])
    banner = node(name + "Banner", [rt((0.5, 1), (0, -90), (640, 140)), img("pages/title_ribbon")], [
        node(name + "BannerText", [rt(C, (0, 12), (520, 90)), txt(title, 56)])])
    return node(name, [STRETCH, {"type": "Image", "color": "#2A2236"},
                       {"type": "ScrollRect", "content": "@" + name + "Content", "vertical": False, "movementType": "Clamped"},
                       {"type": "MapLevelSelecting", "flag": "@" + name + "Flag", "maxLevel": max_level,
                        "PanelParent": "@" + name + "Levels", "MyContent": "@" + name + "Content"},
                       {"type": "PageFocus", "firstSelected": "@Level%d" % first, "priority": 5}],
                [content, banner, exit_btn], active=False)


def select_level_panel():
    def card(name, x, sprite, title, sub):
        b = button(name, (x, -20), (520, 390), sprite, extra=[SOUND])
        b["children"] = [node(name + "Title", [rt(C, (0, 40), (460, 110)), txt(title, 80)]),
                         node(name + "Sub", [rt(C, (0, -70), (460, 70)), txt(sub, 44, "#FFF4DC")])]
        return b
    choice = node("MapChoice", [STRETCH], [
        node("MapChoiceBanner", [rt((0.5, 1), (0, -110), (700, 150)), img("pages/title_ribbon")], [
            node("MapChoiceTitle", [rt(C, (0, 12), (560, 90)), txt("Choose a map", 58)])]),
        card("JungleCard", -300, "pages/card_jungle", "Jungle", "Levels 1-%d" % MAP1_LEVELS),
        card("FactoryCard", 300, "pages/card_factory", "Factory", "Levels %d-%d" % (MAP1_LEVELS + 1, TOTAL_LEVELS)),
        button("MapChoiceClose", (120, -100), (120, 120), "pages/round_orange", None, "pages/icon_back", anchor=(0, 1),
               extra=[SOUND, {"type": "ShowPageButton", "page": "GameTitle"}, BACK]),
    ])
    choice["components"].append({"type": "PageFocus", "firstSelected": "@JungleCard", "priority": 4})
    map1 = level_map("Map1", 1, MAP1_LEVELS, 1920 + 2 * 781, 30, "pages/map_jungle", "Jungle")
    map2 = level_map("Map2", MAP1_LEVELS + 1, TOTAL_LEVELS, 1920 + 2 * 806, 75, "pages/map_factory", "Factory")
    comp = {"type": "SelectPage", "choice": "@MapChoice", "map1": "@Map1", "map2": "@Map2", "map1Btn": "@JungleCard",
            "map2Btn": "@FactoryCard", "exitBtn1": "@Map1Exit", "exitBtn2": "@Map2Exit"}
    return node("SelectLevelPanel", [STRETCH, {"type": "UIPanel"}, comp],
                [dim("SelectLevelDim", "#1A1428C8"), choice, map1, map2], active=False)


# ============================================================================= reward-screen slots
SLOTS = [  # (panel object, page name or None for an object the victory panel shows, title)
    ("SkinShopPanel", "SkinShopPage", "Skin shop"),
    ("SkinPanel", "SkinPage", "Skins"),
    ("SpinPanel", "SpinPage", "Lucky spin"),
    ("GiftPanel", "GiftPage", "Gifts"),
    ("RefillPanel", "RefillPage", "Hearts"),
    ("DailyRewardPanel", None, "Daily reward"),
    ("LotteryPanel", None, "Lottery"),
    ("NewSkinPanel", "NewSkin", "New skin"),
]


# The reward screens that exist (assets/prefabs/meta/), placed under their slot's name so the
# page entries and the victory panel's references stay as they are.
REWARD_SCREENS = {"SkinShopPanel": "meta/SkinShopPage", "SpinPanel": "meta/SpinPage", "GiftPanel": "meta/GiftPage",
                  "LotteryPanel": "meta/LotteryPage", "DailyRewardPanel": "meta/DailyRewardPage"}


def reward_screen(name, page, title):
    """The reward screen of a slot when it exists, else the empty slot."""
    if name in REWARD_SCREENS:
        return {"prefab": REWARD_SCREENS[name], "name": name, "active": False}
    return slot(name, page, title)


def slot(name, page, title):
    """An empty, named place for a reward screen: a dimmed page with its title and a back button."""
    back = button(name + "Back", (120, -100), (120, 120), "pages/round_orange", None, "pages/icon_back", anchor=(0, 1),
                  extra=[SOUND, {"type": "ShowPageButton", "page": "GameTitle"}, BACK])
    content = node(name + "Content", [STRETCH])  # the reward screen goes here
    comps = [STRETCH, {"type": "UIPanel"}, {"type": "PageFocus", "firstSelected": "@" + name + "Back", "priority": 6}]
    return node(name, comps, [dim(name + "Dim", "#1A1428E6"),
                              node(name + "Banner", [rt((0.5, 1), (0, -110), (700, 150)), img("pages/title_ribbon")], [
                                  node(name + "Title", [rt(C, (0, 12), (560, 90)), txt(title, 58)])]),
                              content, back], active=False)


# ============================================================================= the scene
def home_scene():
    # The victory panel's overlays (the calendar, the lottery, the rescued-skin offer) open on
    # the title page, often in the frame the page is first shown: showing it leaves them be.
    pages = [{"name": "GameTitle", "panels": ["@VictoryPanel"], "default_page": True,
              "ignoring_panels": ["@DailyRewardPanel", "@LotteryPanel", "@NewSkinCagePanel"]},
             {"name": "SettingPage", "panels": ["@VictoryPanel", "@SettingPanel"]},
             {"name": "SelectLevelPage", "panels": ["@SelectLevelPanel"]}]
    for name, page, _ in SLOTS:
        if page:
            pages.append({"name": page, "panels": ["@VictoryPanel", "@" + name]})
    world = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#45B4EC"}]},
        {"prefab": "level/GameManagers"},
        {"name": "HomeBackdrop", "position": [0, 0.6],
         "components": [{"type": "SpriteRenderer", "sprite": "pages/home_bg0", "size": [25.6, 14.4], "sortingLayerName": "Background"},
                        {"type": "HomeBackground", "listBG": ["pages/home_bg0", "pages/home_bg1", "pages/home_bg2", "pages/home_bg3"]}]},
        {"name": "ShowcaseShadow", "position": [0, -2.75],
         "components": [{"type": "SpriteRenderer", "sprite": "pages/shadow", "size": [7.0, 1.9], "sortingLayerName": "Background", "sortingOrder": 2}]},
        {"name": "ShowcaseRed", "position": [-1.65, -1.55], "scale": 1.6,
         "components": [{"type": "SkeletonAnimation", "dataName": "red", "initialSkinName": "R1", "animationName": "idle_home",
                         "defaultMix": 0.15, "sortingLayerName": "Player"}]},
        {"name": "ShowcaseBlue", "position": [1.65, -1.55], "scale": 1.6,
         "components": [{"type": "SkeletonAnimation", "dataName": "blue", "initialSkinName": "B1", "animationName": "idle_home",
                         "defaultMix": 0.15, "flipX": True, "sortingLayerName": "Player"}]},
        {"name": "HomeSkin", "components": [{"type": "HomeSkin", "skeletonAnimationRed": "@ShowcaseRed",
                                             "skeletonAnimationBlue": "@ShowcaseBlue", "trySkinBtn": "@TrySkinButton",
                                             "getSkinBtn": "@GetSkinButton", "nextSkinBtn": "@NextSkinButton",
                                             "preSkinBtn": "@PreSkinButton"}]},
    ]
    canvas = {"name": "HomeCanvas",
              "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}, {"type": "UIManager", "pages": pages}],
              "children": [victory_panel(), select_level_panel()] + [reward_screen(*s) for s in SLOTS] +
              [{"prefab": "meta/NewSkinCagesPanel", "name": "NewSkinCagePanel", "active": False}, settings_panel()]}
    return {"comment": "Build index 1, the home scene; tools/preview/make_home.py writes it. Empty reward-screen slots: " +
                       ", ".join(n for n, _, _ in SLOTS if n not in REWARD_SCREENS) + ".",
            "objects": world + [canvas]}


def splash_scene():
    path = os.path.join(ASSETS, "scenes", "Splash.json")
    scene = json.load(open(path))
    keep = [o for o in scene["objects"] if o.get("name") in ("GameManagers", "Splash")]
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#1D2A5A"}]}
    world = [
        {"name": "SplashSky", "components": [{"type": "SpriteRenderer", "sprite": "pages/splash_bg", "size": [25.6, 14.4],
                                              "sortingLayerName": "Background"}]},
        {"name": "SplashShadow", "position": [0, -2.05],
         "components": [{"type": "SpriteRenderer", "sprite": "pages/shadow", "size": [6.4, 1.8], "sortingLayerName": "Background", "sortingOrder": 2}]},
        {"name": "SplashRed", "position": [-1.5, -1.4], "scale": 1.5,
         "components": [{"type": "SkeletonAnimation", "dataName": "red", "initialSkinName": "R0", "animationName": "laugh2",
                         "sortingLayerName": "Player"}]},
        {"name": "SplashBlue", "position": [1.5, -1.4], "scale": 1.5,
         "components": [{"type": "SkeletonAnimation", "dataName": "blue", "initialSkinName": "B0", "animationName": "laugh2",
                         "flipX": True, "sortingLayerName": "Player"}]},
    ]
    canvas = node("SplashCanvas", [{"type": "Canvas", "sortingOrder": 0, "matchWidthOrHeight": 0.5}], [
        node("LogoPlate", [rt(C, (0, 250), (1100, 300)), img("pages/logo_plate", preserveAspect=False)], [
            node("Title", [rt(C, (0, 20), (1000, 220)),
                           txt("<color=#EF4438>Twin</color> <color=#2F95EE>Roll</color>", 170, outlineWidth=9)])]),
        node("LoadingFrame", [rt((0.5, 0), (0, 130), (1000, 60)), img("pages/bar_frame", preserveAspect=False)], [
            node("LoadingFill", [rt(C, (0, 0), (980, 30)), img("pages/bar_fill", imageType="Filled", fillMethod="Horizontal",
                                                                fillOrigin=0, fillAmount=0, preserveAspect=False),
                                 {"type": "LoadingBar", "duration": 3.5}])]),
        node("Loading", [rt((0.5, 0), (0, 215), (800, 70)), txt("Loading...", 48, "#FFF4DC")]),
    ])
    scene["objects"] = [camera] + [o for o in keep if o["name"] == "GameManagers"] + world + [canvas] + \
                       [o for o in keep if o["name"] == "Splash"]
    scene["comment"] = ("Build index 0. Creates the persistent managers (GameManagers keeps them across scene loads) and runs the "
                        "start-up: 3 s, the music BG, the internet check, 2 s for the app-open advert, the tracking prompt, then "
                        "the saved level or Home. Its look comes from tools/preview/make_home.py.")
    return scene


def write(rel, obj):
    with open(os.path.join(ASSETS, rel), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    write("scenes/Home.json", home_scene())
    write("scenes/Splash.json", splash_scene())
    print("ok")


if __name__ == "__main__":
    main()
