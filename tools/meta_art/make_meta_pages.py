#!/usr/bin/env python3
"""Writes the home reward pages as prefabs (assets/prefabs/meta/*.json) on a 1920x1080
canvas, and the preview scenes that show each of them (assets/scenes/MetaPreview*.json).
Run from the repository root: python3 tools/meta_art/make_meta_pages.py"""
import json, math, os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
INK = "#2A2236"


def rt(pos=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "sizeDelta": list(size), "anchoredPosition": list(pos)}


def node(name, pos=(0, 0), size=(100, 100), comps=(), children=(), active=True, stretch=False):
    o = {"name": name, "components": [rt(pos, size, stretch)] + list(comps)}
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    return o


def img(sprite, **kw):
    c = {"type": "Image", "sprite": sprite}
    c.update(kw)
    return c


def text(name, s, pos=(0, 0), size=(400, 80), font=48, color="#FFFFFF", active=True, outline=True):
    return node(name, pos, size, [{"type": "Text", "text": s, "fontSize": font, "bold": True, "outline": outline,
                                   "outlineWidth": 4, "color": color, "raycastTarget": False}], active=active)


def button(name, sprite, label, pos, size=(320, 128), font=52, active=True, badge=False):
    kids = [text(name + "Label", label, (20 if badge else 0, 6), (size[0] - 20, size[1] - 20), font)]
    if badge: kids.append(node(name + "Ad", (-size[0] / 2 + 44, 8), (72, 54), [img("meta/ad_badge", raycastTarget=False)]))
    return node(name, pos, size, [img(sprite), {"type": "Button", "transition": "Scale"}], kids, active)


def character(name, red, pos, size, anim, clip):
    """One character drawn by the skeleton graphic: the same size in every skin (2.9 rig units
    over the rectangle's height, the ball a little below its middle so hats fit above)."""
    h = size[1]
    return node(name, pos, size, [
        {"type": "SkeletonAnimation", "dataName": "red" if red else "blue", "initialSkinName": ("R" if red else "B") + "1",
         "animationName": anim, "unscaledTime": True},
        {"type": "SkeletonGraphic", "fit": False, "unitSize": round(h / 2.9, 2), "offset": [0, round(-h * 0.1, 2)],
         "clipTo": "@" + clip}])


def pair(name, pos, size, anim, clip=None, active=True):
    """Red and Blue side by side (Blue in front), named name + "Red" / name + "Blue", cut at
    the edges of `clip` (default: the pair's own rectangle)."""
    w, h = size
    clip = clip or name
    return node(name, pos, size, [], [character(name + "Red", True, (round(-w * 0.2), 0), (round(w * 0.6), h), anim, clip),
                                     character(name + "Blue", False, (round(w * 0.2), 0), (round(w * 0.6), h), anim, clip)],
                active=active)


def page(name, comment, comps, children):
    return {"name": name, "comment": comment,
            "components": [rt(stretch=True), {"type": "UIPanel"}] + comps,
            "children": [node(name + "Dim", stretch=True, comps=[{"type": "Image", "color": "#1C1526B8"}])] + children}


def write(name, obj):
    path = os.path.join(ROOT, "prefabs", "meta", name + ".json")
    json.dump(obj, open(path, "w"), indent=1)
    open(path, "a").write("\n")


def title(name, s, y=430):
    return node(name, (0, y), (760, 166), [img("meta/banner", raycastTarget=False)], [text(name + "Text", s, (0, 8), (700, 110), 64)])


# ---------------------------------------------------------------- SpinPage
def spin_page():
    sectors = []
    for i in range(10):
        a = math.radians(90 + i * 36)  # sector 0 at the top, then counter-clockwise: a clockwise turn of a degrees brings sector a / 36 under the pointer
        x, y = 200 * math.cos(a), 200 * math.sin(a)
        sectors.append(node(f"Sector{i}", (round(x), round(y)), (110, 110), [{"type": "ItemSpin", "iconItem": f"@Sector{i}Icon", "amount": f"@Sector{i}Amount"}],
                            [node(f"Sector{i}Icon", (0, 18), (70, 70), [img("ui/coin", raycastTarget=False)]),
                             text(f"Sector{i}Amount", "+0", (0, -38), (150, 50), 34)]))
    reward = node("RewardPanel", (0, 0), (900, 640), [img("ui/panel")], [
        node("RewardBurst", (0, 120), (300, 300), [img("meta/star_burst", raycastTarget=False)]),
        node("imgReward", (0, 120), (180, 180), [img("ui/coin", raycastTarget=False)]),
        text("txtReward", "You got 500 coins!", (0, -60), (820, 90), 52),
        button("x2Btn", "ui/button_green", "x2", (0, -190), badge=True),
        button("nothanksBtn", "ui/button_orange", "Collect", (0, -330), (300, 100), 40),
        button("getSkinBtn", "ui/button_blue", "Get Skin", (0, -190), active=False),
    ], active=False)
    mgr = {"type": "SpinManager", "Circle": "@Circle", "listItemSpin": [f"@Sector{i}" for i in range(10)],
           "btnSpin": "@btnSpin", "btnSpinAds": "@btnSpinAds", "backButton": "@backButton", "timeObject": "@timeObject",
           "timePackOfferText": "@timePackOfferText", "RewardPanel": "@RewardPanel", "imgReward": "@imgReward",
           "txtReward": "@txtReward", "x2Btn": "@x2Btn", "nothanksBtn": "@nothanksBtn", "getSkinBtn": "@getSkinBtn",
           "redSke": "@SpinRed", "blueSke": "@SpinBlue"}
    write("SpinPage", page("SpinPage", "The lucky spin page: the wheel of ten sectors (SpinManager, ItemSpin), the free and advert spin buttons, the countdown and the prize panel.", [mgr], [
        title("SpinTitle", "LUCKY SPIN"),
        node("WheelBase", (-260, -330), (420, 140), [img("meta/wheel_base", raycastTarget=False)]),
        node("Circle", (-260, -10), (600, 600), [img("meta/wheel", raycastTarget=False)], sectors),
        node("Pointer", (-260, 300), (96, 128), [img("meta/wheel_pointer", raycastTarget=False)]),
        # The two characters cheer beside the wheel.
        character("SpinRed", True, (-680, -250), (220, 300), "spin_red", "SpinRed"),
        character("SpinBlue", False, (160, -250), (220, 300), "spin_blue", "SpinBlue"),
        button("btnSpin", "ui/button_green", "SPIN", (470, -40), (380, 140), 64),
        button("btnSpinAds", "ui/button_orange", "SPIN", (470, -40), (380, 140), 64, badge=True, active=False),
        node("timeObject", (470, 110), (380, 90), [img("ui/panel_wide", raycastTarget=False)], [
            text("timePackOfferText", "02:00:00", (0, 0), (360, 80), 48)], active=False),
        node("backButton", (860, 440), (120, 120), [img("ui/btn_close"), {"type": "Button", "transition": "Scale"}]),
        reward]))


# ---------------------------------------------------------------- SkinShopPage
def shop_page():
    tabs = []
    for i, label in enumerate(["PREMIUM", "RESCUE", "COIN"]):
        tabs.append(node(f"Tab{i}", (-560 + i * 300, 300), (290, 96), [img("meta/tab_off"), {"type": "Button", "transition": "Scale"}],
                         [text(f"Tab{i}Label", label, (0, 0), (270, 70), 40)]))
    contents = [node(f"Content{i}", (-260, 110), (900, 400), [], active=(i == 0)) for i in range(3)]
    more = node("panelMoreCoin", (0, 0), (860, 560), [img("ui/panel")], [
        text("MoreCoinTitle", "Not enough coins!", (0, 170), (760, 90), 56),
        node("MoreCoinIcon", (-120, 20), (140, 140), [img("ui/coin", raycastTarget=False)]),
        text("txtCoinRewardInMorePanel", "1000", (80, 20), (300, 90), 64, "#FFE88A"),
        button("btnGetCoinInMorePanal", "ui/button_orange", "GET", (0, -160), badge=True),
        node("btnClosePanelMoreCoin", (380, 230), (110, 110), [img("ui/btn_close"), {"type": "Button", "transition": "Scale"}]),
    ], active=False)
    ui = {"type": "SelectSkinUI", "itemSkinPrefab": "meta/ItemSkin", "btnTabs": ["@Tab0", "@Tab1", "@Tab2"],
          "tabImages": ["@Tab0", "@Tab1", "@Tab2"], "contents": ["@Content0", "@Content1", "@Content2"],
          "btnSelected": "@btnSelected", "btnSelect": "@btnSelect", "btnBuySkinWithCoin": "@btnBuySkinWithCoin",
          "btnTrySkin": "@btnTrySkin", "btnGetSkin": "@btnGetSkin", "btnGetCoin": "@btnGetCoin",
          "btnGetCoinInMorePanal": "@btnGetCoinInMorePanal", "btnClosePanelMoreCoin": "@btnClosePanelMoreCoin",
          "panelMoreCoin": "@panelMoreCoin", "txtCoinBuySkin": "@txtCoinBuySkin", "txtUnlockLevelAt": "@txtUnlockLevelAt",
          "txtCoinReward": "@txtCoinReward", "columns": 4, "cellSpacing": [215, 235],
          "skeletonRed": "@PreviewRed", "skeletonBlue": "@PreviewBlue"}
    write("SkinShopPage", page("SkinShopPage", "The skin shop (SelectSkinUI): three tabs of cells (ItemSkin, from the prefab meta/ItemSkin), the preview stand and the buttons of the chosen cell, and the more-coins panel.", [ui], [
        title("ShopTitle", "SKINS"),
        node("ShopPanel", (-260, -40), (1180, 760), [img("ui/panel_tall", raycastTarget=False)]),
        *tabs, *contents,
        node("PreviewStand", (600, -60), (520, 560), [img("ui/panel", raycastTarget=False)], [
            pair("Preview", (0, 100), (340, 300), "idle_home")]),
        button("btnSelected", "ui/button_blue", "SELECTED", (600, -200), active=False),
        button("btnSelect", "ui/button_green", "SELECT", (600, -200), active=False),
        button("btnBuySkinWithCoin", "ui/button_green", "", (600, -200), active=False),
        text("txtCoinBuySkin", "30000", (600, -190), (300, 80), 52, "#FFE88A"),
        button("btnTrySkin", "ui/button_orange", "TRY", (600, -340), (300, 110), 48, badge=True, active=False),
        button("btnGetSkin", "ui/button_orange", "GET", (600, -200), badge=True, active=False),
        text("txtUnlockLevelAt", "Unlock at level 12", (600, -120), (480, 70), 40, active=False),
        # The coins-by-advert button carries its amount, so the amount hides with it (the try
        # button takes the same place for a locked skin).
        dict(button("btnGetCoin", "ui/button_orange", "", (600, -340), (300, 110), badge=True, active=False),
             children=button("btnGetCoin", "ui/button_orange", "", (600, -340), (300, 110), badge=True)["children"]
             + [text("txtCoinReward", "1000", (30, 6), (200, 70), 44, "#FFE88A")]),
        # Back to the home's own page; Escape presses it too.
        node("backButton", (860, 440), (120, 120), [img("ui/btn_close"), {"type": "Button", "transition": "Scale"},
                                                    {"type": "ButtonSound"}, {"type": "ShowPageButton", "page": "GameTitle"},
                                                    {"type": "AndroidBackButton"}]),
        more]))
    cell = {"name": "ItemSkin", "comment": "One cell of the skin shop: background by display type, the two characters in the cell's skin, highlight, lock icon.",
            "components": [rt((0, 0), (200, 220)), img("meta/cell_lock"), {"type": "Button", "transition": "Scale"},
                           {"type": "ItemSkin", "background": "@ItemSkin", "clickLight": "@CellLight", "lockObj": "@CellLock",
                            "skeletonRed": "@CellRed", "skeletonBlue": "@CellBlue"}],
            "children": [pair("Cell", (0, 8), (176, 180), "idle_home", "ItemSkin"),
                         node("CellLight", (0, 0), (216, 236), [img("meta/cell_light", raycastTarget=False)], active=False),
                         node("CellLock", (60, -70), (70, 82), [img("meta/lock_icon", raycastTarget=False)])]}
    write("ItemSkin", cell)


# ---------------------------------------------------------------- DailyRewardPage
# The tiles of DAY 2, DAY 5 and DAY 7 show the characters in listIdSkin[0..2].
SKIN_DAYS = (1, 4, 6)


def daily_page():
    days, labels = [], ["+1000", "SKIN", "+5", "+5000", "SKIN", "+10", "+10000"]
    icons = ["ui/coin", "meta/skin_icon", "ui/heart", "ui/coin", "meta/skin_icon", "ui/heart", "meta/gift_icon"]
    for i in range(7):
        big = i == 6
        x = -690 + i * 230 if not big else 690
        pos = (x if not big else 0, 60) if i < 6 else (0, -230)
        if i < 6:
            pos = (-575 + i * 230, 60)
        size = (210, 250) if i < 6 else (620, 220)
        days.append(node(f"Day{i}", pos, size, [img("meta/day_tile_big" if big else "meta/day_tile"),
                                                 {"type": "DayOfReward", "idDay": i, "dayName": f"@Day{i}Name", "check": f"@Day{i}Check", "light": f"@Day{i}Light"}], [
            node(f"Day{i}Light", (0, 0), (size[0] + 60, size[1] + 60), [img("meta/light", raycastTarget=False)], active=False),
            text(f"Day{i}Name", f"DAY {i + 1}", (0, size[1] / 2 - 34), (200, 56), 38),
            pair(f"Day{i}Skin", (0, 0), (190, 130), "idle_home") if i in SKIN_DAYS else
            node(f"Day{i}Icon", (0, 0), (100, 100), [img(icons[i], raycastTarget=False)]),
            text(f"Day{i}Value", labels[i], (0, -size[1] / 2 + 36), (200, 56), 38, "#FFE88A"),
            node(f"Day{i}Check", (size[0] / 2 - 30, size[1] / 2 - 30), (80, 80), [img("meta/check", raycastTarget=False)], active=False)]))
    d = {"type": "DailyRewards", "listDay": [f"@Day{i}" for i in range(7)], "btnClaim": "@btnClaim", "btnClaimX2": "@btnClaimX2", "btnClaimSkin": "@btnClaimSkin",
         "listSkeletonRed": [f"@Day{i}SkinRed" for i in SKIN_DAYS], "listSkeletonBlue": [f"@Day{i}SkinBlue" for i in SKIN_DAYS]}
    write("DailyRewardPage", page("DailyRewardPage", "The seven-day calendar (DailyRewards, tiles DayOfReward): claim once a day, doubled by advert.", [d], [
        title("DailyTitle", "DAILY REWARD"),
        node("DailyPanel", (0, -40), (1500, 720), [img("ui/panel_wide", raycastTarget=False)]),
        *days,
        button("btnClaimX2", "ui/button_orange", "CLAIM x2", (-200, -410), (400, 130), 52, badge=True),
        button("btnClaim", "ui/button_green", "CLAIM", (240, -410), (340, 120), 52, active=False),
        button("btnClaimSkin", "ui/button_green", "GET SKIN", (0, -410), (400, 130), 52, active=False)]))


# ---------------------------------------------------------------- LotteryPage
def lottery_page():
    boxes = []
    for i in range(4):
        x = -540 + i * 360
        boxes.append(node(f"Box{i}", (x, -40), (300, 300), [img("meta/box_closed"), {"type": "LotterySlotController",
            "textQuestionMark": f"@Box{i}Question", "openButtonAds": f"@Box{i}Ads", "openButtonFree": f"@Box{i}Free",
            "rewardCoin": f"@Box{i}Coin", "rewardCoinValueText": f"@Box{i}CoinText", "rewardHeart": f"@Box{i}Heart",
            "rewardHeartValueText": f"@Box{i}HeartText", "rewardSkin": f"@Box{i}Skin",
            "skinSkeRed": f"@Box{i}SkinRed", "skinSkeBlue": f"@Box{i}SkinBlue"}], [
            text(f"Box{i}Question", "?", (0, 40), (120, 120), 96),
            node(f"Box{i}Coin", (0, 200), (140, 140), [img("ui/coin", raycastTarget=False)], [text(f"Box{i}CoinText", "+800", (0, -90), (220, 60), 44, "#FFE88A")], active=False),
            node(f"Box{i}Heart", (0, 200), (140, 130), [img("ui/heart", raycastTarget=False)], [text(f"Box{i}HeartText", "+1", (0, -90), (220, 60), 44)], active=False),
            pair(f"Box{i}Skin", (0, 200), (200, 170), "wow", active=False),
            button(f"Box{i}Free", "ui/button_green", "FREE", (0, -220), (240, 100), 44),
            button(f"Box{i}Ads", "ui/button_orange", "OPEN", (0, -220), (260, 100), 40, badge=True, active=False)]))
    m = {"type": "LotteryManager", "lotterySlotControllers": [f"@Box{i}" for i in range(4)], "buttonClose": "@LotteryClose",
         "skeletonAnimationRed": "@PromisedSkinRed", "skeletonAnimationBlue": "@PromisedSkinBlue"}
    write("LotteryPage", page("LotteryPage", "The lottery (LotteryManager, boxes LotterySlotController): the first box free, the others by advert, the promised skin in the fourth.", [m], [
        title("LotteryTitle", "LUCKY BOXES"),
        pair("PromisedSkin", (0, 240), (300, 240), "idle_home"),
        *boxes,
        button("LotteryClose", "ui/button_blue", "CLOSE", (0, -440), (320, 110), 48)]))


# ---------------------------------------------------------------- GiftPage
def gift_page():
    cards = []
    for i in range(5):
        x = -720 + i * 360
        cards.append(node(f"Card{i}", (x, 0), (300, 412), [{"type": "OpenGift", "id": i, "cardFront": f"@Card{i}Face", "outLine": f"@Card{i}Outline",
            "sliderBar": f"@Card{i}Bar", "sliderBarValue": f"@Card{i}BarFill", "adsCountTxt": f"@Card{i}Count", "watchAdsButton": f"@Card{i}Watch",
            "getSkins": f"@Card{i}Get", "openButton": f"@Card{i}Face", "isUnlockSkin": f"@Card{i}Owned", "avatar": f"@Card{i}Avatar",
            "handTutorial": f"@Card{i}Hand", "skeletonAnimationRed": f"@Card{i}AvatarRed", "skeletonAnimationBlue": f"@Card{i}AvatarBlue"}], [
            node(f"Card{i}Outline", (0, 0), (320, 432), [img("meta/cell_light", raycastTarget=False)], active=False),
            node(f"Card{i}Face", (0, 0), (300, 412), [img("meta/card_back"), {"type": "Button", "transition": "Scale"}]),
            pair(f"Card{i}Avatar", (0, 60), (260, 220), "idle_home", active=False),
            node(f"Card{i}Bar", (0, -110), (220, 48), [img("meta/bar_back", raycastTarget=False)], [
                node(f"Card{i}BarFill", (0, 0), (205, 35.6), [img("meta/bar_fill", raycastTarget=False)]),
                text(f"Card{i}Count", "0/8", (0, 0), (200, 44), 32)], active=False),
            button(f"Card{i}Watch", "ui/button_orange", "WATCH", (0, -250), (260, 100), 40, badge=True, active=False),
            button(f"Card{i}Get", "ui/button_green", "GET", (0, -250), (240, 100), 44, active=False),
            text(f"Card{i}Owned", "OWNED", (0, -250), (240, 80), 44, "#B4F07A", active=False),
            node(f"Card{i}Hand", (90, -150), (100, 100), [img("meta/gift_icon", raycastTarget=False)], active=(i == 0))]))
    bg = {"type": "GiftBG", "closeButton": "@GiftClose"}
    write("GiftPage", page("GiftPage", "The gift page: five face-down cards (OpenGift) earning a skin for adverts on one shared count; GiftBG picks the background.", [bg, {"type": "OpenGiftPanel", "backButton": "@GiftBack"}], [
        title("GiftTitle", "GIFTS"),
        *cards,
        node("GiftClose", (860, 440), (120, 120), [img("ui/btn_close"), {"type": "Button", "transition": "Scale"}]),
        node("GiftBack", (-860, 440), (1, 1), [{"type": "Button"}])]))


def offers():
    write("NewSkinCagesPanel", page("NewSkinCagesPanel", "The home offer of a rescued skin (NewSkinCages): unlock it for an advert or refuse.", [
        {"type": "NewSkinCages", "noBtn": "@CageNo", "adsBtn": "@CageAds", "BG": "@CageOfferBG",
         "skeletonAnimationRed": "@CageOfferRed", "skeletonAnimationBlue": "@CageOfferBlue"}], [
        node("CageOfferBG", (0, 0), (1200, 680), [img("ui/panel_wide", raycastTarget=False)]),
        title("CageOfferTitle", "NEW SKIN!", 380),
        pair("CageOffer", (0, 40), (440, 340), "laugh"),
        button("CageAds", "ui/button_orange", "UNLOCK", (0, -220), (420, 140), 56, badge=True),
        button("CageNo", "ui/button_blue", "No, thanks", (0, -380), (320, 100), 40)]))


def preview(name, prefab, comment, clicks=(), rescue_skin=None):
    scene = {"comment": comment, "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#4EA8E8"}]},
        {"name": "GameData", "components": [{"type": "GameData"}]},
        {"name": "PreviewCanvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                                                  {"type": "UIManager", "pages": [{"name": name, "panels": ["@" + prefab.split("/")[-1]], "default_page": True}]}],
         "children": [{"prefab": prefab}]}]}
    if clicks or rescue_skin is not None:
        c = {"type": "PreviewClicks", "buttons": ["@" + b for b, _ in clicks], "times": [t for _, t in clicks]}
        if rescue_skin is not None: c["rescueSkinID"] = rescue_skin
        scene["objects"].insert(2, {"name": "Clicks", "components": [c]})
    path = os.path.join(ROOT, "scenes", "MetaPreview" + name + ".json")
    json.dump(scene, open(path, "w"), indent=1)
    open(path, "a").write("\n")


os.makedirs(os.path.join(ROOT, "prefabs", "meta"), exist_ok=True)
spin_page(); shop_page(); daily_page(); lottery_page(); gift_page(); offers()
for n, p, c in [("SpinPage", "meta/SpinPage", "Preview of the lucky spin page."), ("SkinShop", "meta/SkinShopPage", "Preview of the skin shop."),
                ("DailyReward", "meta/DailyRewardPage", "Preview of the daily calendar."), ("Lottery", "meta/LotteryPage", "Preview of the lottery."),
                ("GiftPage", "meta/GiftPage", "Preview of the gift page.")]:
    preview(n, p, c)
preview("NewSkinCages", "meta/NewSkinCagesPanel", "Preview of the rescued-skin offer: skin 27 waits from the cage.", rescue_skin=27)
preview("GiftCardOpened", "meta/GiftPage", "The gift page after turning card 1 over: the characters in its skin.", [("Card1Face", 1.0)])
preview("SpinPrize", "meta/SpinPage", "The lucky spin after a free spin: the prize panel.", [("btnSpin", 0.2)])
preview("LotteryOpened", "meta/LotteryPage", "The lottery after the free box: the advert buttons on the other boxes.", [("Box1Free", 0.2)])
