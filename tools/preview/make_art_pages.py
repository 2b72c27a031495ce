#!/usr/bin/env python3
"""Writes the sprites of the result, pause and home pages (assets/sprites/pages/).

Same family as the levels (tools/preview/make_art.py, whose helpers it uses): flat colours,
the thick dark outline #2a2236, a light band on top, a darker band below, a white gloss.
Run:  python3 tools/preview/make_art_pages.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import (OUT, P, Svg, circle, ellipse, gloss, heart_d, path, pill, poly, rect,  # noqa: E402
                      round_button, smooth, star_pts, periodic, skyline)


def icon(name, draw, size=128):
    s = Svg(size, size)
    draw(s)
    s.save("pages/" + name)


# ----------------------------------------------------------------------------- icons on buttons
def ad_icon(s):  # a little screen with a play mark: "watch a video"
    s.add(rect(10, 22, 108, 80, P["purple"], 8, 16))
    s.add(rect(22, 34, 84, 56, "#ffffff", 6, 8))
    s.add(path(poly([(54, 46), (54, 78), (80, 62)]), P["purple"], 5))
    s.add(rect(44, 104, 40, 12, OUT, 0, 6))


def home_icon(s):
    s.add(path(poly([(64, 14), (118, 62), (102, 62), (102, 114), (26, 114), (26, 62), (10, 62)]), "#ffffff", 9))
    s.add(rect(52, 76, 24, 38, P["orange"], 6, 4))


def restart_icon(s):
    d = "M98 64 A34 34 0 1 1 84 36"
    s.add(path(d, "none", 26, OUT), path(d, "none", 14, "#ffffff"))
    s.add(path(poly([(70, 14), (104, 32), (76, 54)]), "#ffffff", 7))


def play_icon(s):
    s.add(path(poly([(36, 18), (36, 110), (110, 64)]), "#ffffff", 9))


def skip_icon(s):
    s.add(path(poly([(16, 24), (16, 104), (64, 64)]), "#ffffff", 8))
    s.add(path(poly([(60, 24), (60, 104), (108, 64)]), "#ffffff", 8))


def map_icon(s):
    s.add(path(poly([(10, 26), (44, 14), (84, 28), (118, 16), (118, 102), (84, 114), (44, 100), (10, 112)]),
               P["cream"], 8))
    s.add(path("M44 14 L44 100 M84 28 L84 114", "none", 6, P["cream_dark"]))
    s.add(path("M24 90 Q40 60 60 72 T100 40", "none", 7, P["red"], ' stroke-dasharray="10 8"'))
    s.add(path(poly(star_pts(100, 40, 14, 6)), P["yellow"], 4))


def gear_icon(s):
    pts = []
    for i in range(16):
        r = 54 if i % 2 == 0 else 42
        a = math.radians(i * 22.5)
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    s.add(path(poly(pts), "#ffffff", 8))
    s.add(circle(64, 64, 18, P["blue"], 7))


def lock_icon(s):
    s.add(path("M40 60 L40 44 A24 24 0 0 1 88 44 L88 60", "none", 26, OUT))
    s.add(path("M40 60 L40 44 A24 24 0 0 1 88 44 L88 60", "none", 12, P["stone_light"]))
    s.add(rect(22, 56, 84, 62, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.25, 0.75), 8, 14))
    s.add(circle(64, 82, 9, OUT), rect(60, 84, 8, 20, OUT, 0, 3))


def back_icon(s):
    d = poly([(14, 64), (62, 18), (62, 44), (114, 44), (114, 84), (62, 84), (62, 110)])
    s.add(path(d, "#ffffff", 9))


def heart_plus_icon(s):
    s.add(path(heart_d(56, 64, 46), s.tone(P["red_light"], "#ff4d5e", P["red_dark"], 0.2, 0.72), 8))
    s.add(circle(98, 96, 24, P["green"], 7))
    s.add(path("M98 82 L98 110 M84 96 L112 96", "none", 8, "#ffffff"))


def arrow_side(s, flip):
    k = -1 if flip else 1
    round_button(s, 64, 60, 52, "#fffbe8", P["cream"], P["cream_dark"])
    s.add(path(poly([(64 - 18 * k, 32), (64 + 22 * k, 60), (64 - 18 * k, 88)]), P["orange"], 8))


def icons():
    icon("icon_ad", ad_icon)
    icon("icon_home", home_icon)
    icon("icon_restart", restart_icon)
    icon("icon_play", play_icon)
    icon("icon_skip", skip_icon)
    icon("icon_map", map_icon)
    icon("icon_settings", gear_icon)
    icon("icon_lock", lock_icon)
    icon("icon_back", back_icon)
    icon("icon_heart_plus", heart_plus_icon)
    icon("arrow_left", lambda s: arrow_side(s, True))
    icon("arrow_right", lambda s: arrow_side(s, False))
    # round buttons behind an icon
    for name, (l, b, d) in (("round_green", ("#b4f07a", P["green"], P["green_dark"])),
                            ("round_orange", ("#ffd27a", P["orange"], P["orange_dark"])),
                            ("round_blue", ("#8fd0ff", P["blue"], P["blue_dark"])),
                            ("round_purple", ("#c9b0ff", P["purple"], "#6a44c0"))):
        s = Svg(160, 160)
        round_button(s, 80, 76, 68, l, b, d)
        s.save("pages/" + name)
    s = Svg(320, 128)  # a purple "watch" pill
    pill(s, 8, 8, 304, 104, "#c9b0ff", P["purple"], "#6a44c0")
    s.save("pages/button_purple")
    s = Svg(320, 128)  # a grey, quiet "no thanks" pill
    pill(s, 8, 8, 304, 104, "#e6e3f0", "#b7b2c9", "#8a84a3")
    s.save("pages/button_gray")


# ----------------------------------------------------------------------------- counters and keys
def counters():
    s = Svg(360, 112)  # dark pill a coin icon sits on at its left
    s.add(rect(40, 18, 312, 80, OUT, 0, 40, extra=' fill-opacity="0.6"'))
    s.add(rect(40, 18, 312, 80, "none", 7, 40))
    s.add(rect(70, 28, 250, 10, "#ffffff", 0, 5, extra=' fill-opacity="0.18"'))
    s.save("pages/counter")
    # key slots: two keyholes in coloured rings, not hearts, so an empty slot reads "key to find"
    s = Svg(256, 128)
    s.add(rect(8, 16, 240, 96, OUT, 0, 48, extra=' fill-opacity="0.55"'))
    s.add(rect(8, 16, 240, 96, "none", 7, 48))
    for col, x in (("red", 76), ("blue", 180)):
        s.add(circle(x, 64, 36, "none", 6, P[col], ' stroke-dasharray="11 7"'))
        s.add(circle(x, 56, 11, "#ffffff", 0, extra=' fill-opacity="0.35"'))
        s.add(path(poly([(x - 8, 60), (x + 8, 60), (x + 12, 84), (x - 12, 84)]), "#ffffff", 0,
                   extra=' fill-opacity="0.35"'))
    s.save("pages/key_slots")
    s = Svg(512, 112)  # goal hint strip under the keys
    s.add(rect(8, 12, 496, 88, P["cream"], 7, 44))
    s.add(rect(36, 22, 440, 12, "#ffffff", 0, 6, extra=' fill-opacity="0.8"'))
    s.save("pages/hint_strip")


# ----------------------------------------------------------------------------- victory popup
ZONES = [("x2", P["green"], P["green_dark"]), ("x3", P["yellow"], "#f0a81e"), ("x5", "#ff6f5e", P["red_dark"]),
         ("x3", P["yellow"], "#f0a81e"), ("x2", P["green"], P["green_dark"])]


def needle_bar():
    w, h = 1000, 120
    s = Svg(w, h)
    s.add(rect(8, 14, w - 16, h - 24, OUT, 0, 40))
    seg = (w - 40) / 5.0
    for i, (_, base, dark) in enumerate(ZONES):
        x = 20 + i * seg
        rx = 30 if i in (0, 4) else 0
        s.add(rect(x, 24, seg, h - 44, s.tone("#ffffff", base, dark, 0.18, 0.78), 0, rx))
    for i in range(1, 5):
        x = 20 + i * seg
        s.add(rect(x - 3, 24, 6, h - 44, OUT))
    s.add(rect(8, 14, w - 16, h - 24, "none", 8, 40))
    s.save("pages/multiplier_bar")
    s = Svg(96, 140)  # the needle: a gold pointer hanging down over the bar
    s.add(path(poly([(48, 136), (16, 70), (16, 20), (80, 20), (80, 70)]), s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.3, 0.8), 8))
    s.add(circle(48, 44, 12, "#ffffff", 6))
    s.save("pages/needle")
    s = Svg(512, 512)  # rays behind the coin pile
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        s.add(path(poly([(256, 256), (256 + 300 * math.cos(a0), 256 + 300 * math.sin(a0)),
                         (256 + 300 * math.cos(a1), 256 + 300 * math.sin(a1))]), "#fff4a8", 0, extra=' fill-opacity="0.55"'))
    s.add(circle(256, 256, 130, "#fff8d0", 0, extra=' fill-opacity="0.5"'))
    s.save("pages/rays")
    s = Svg(256, 200)  # a heap of coins
    for x, y, r in ((70, 140, 52), (186, 140, 52), (128, 150, 56), (100, 90, 50), (160, 92, 50), (130, 44, 46)):
        s.add(circle(x, y, r, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.22, 0.78), 8))
        s.add(circle(x, y, r * 0.62, "none", 5, P["gold_dark"]))
        s.add(gloss(x - r * 0.4, y - r * 0.45, r * 0.2, r * 0.11))
    s.save("pages/coin_pile")
    s = Svg(128, 128)  # confetti piece (white, tinted by the scene)
    s.add(rect(40, 20, 48, 88, "#ffffff", 6, 8))
    s.save("pages/confetti")


# ----------------------------------------------------------------------------- progress: chapter bar, notes, map
def progress():
    s = Svg(1024, 64)
    s.add(rect(6, 8, 1012, 48, "#3a2f4c", 7, 24))
    s.add(rect(16, 18, 992, 28, "#1f1a2a", 0, 14))
    s.save("pages/bar_frame")
    s = Svg(992, 28)
    s.add(rect(0, 0, 992, 28, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.3, 0.75), 0, 14))
    s.save("pages/bar_fill")
    for name, (l, b, d) in (("node", ("#ffffff", "#d9d4ea", "#a7a0c2")), ("node_done", ("#b4f07a", P["green"], P["green_dark"])),
                            ("node_boss", ("#ff9a8a", P["red"], P["red_dark"]))):
        s = Svg(128, 128)
        s.add(circle(64, 68, 54, d, 8))
        s.add(circle(64, 62, 54, s.tone(l, b, b, 0.3, 1), 8))
        s.add(gloss(44, 40, 12, 7))
        s.save("pages/" + name)
    # level notes: a small picture per kind and state (done, current, later)
    kinds = {"coin": P["gold"], "rescue": P["blue"], "bonus": P["pink"]}
    for kind, col in kinds.items():
        for state, (fill, ring) in enumerate(((col, P["green"]), (col, "#ffffff"), ("#8a84a3", "#5e5878"))):
            s = Svg(128, 128)
            s.add(circle(64, 64, 54, ring, 8))
            s.add(circle(64, 64, 38, fill, 6))
            if kind == "coin":
                s.add(path(poly(star_pts(64, 66, 20, 9)), "#ffffff", 4, OUT, ' fill-opacity="0.9"'))
            elif kind == "rescue":
                s.add(path("M46 44 L46 84 M58 44 L58 84 M70 44 L70 84 M82 44 L82 84", "none", 6, OUT))
            else:
                s.add(rect(44, 54, 40, 30, "#ffffff", 5, 4), path("M64 54 L64 84 M44 66 L84 66", "none", 5, OUT))
            if state == 0:
                s.add(path("M44 66 L58 80 L86 48", "none", 12, OUT), path("M44 66 L58 80 L86 48", "none", 6, "#ffffff"))
            s.save("pages/note_%s_%d" % (kind, state))
    s = Svg(192, 192)  # boss face for the chapter's last level
    s.add(path(poly([(30, 70), (50, 14), (78, 52), (96, 8), (114, 52), (142, 14), (162, 70)]), P["gold"], 8))
    s.add(circle(96, 112, 70, s.tone(P["purple"], "#7a4ad8", "#55309e", 0.22, 0.75), 8))
    s.add(path("M56 92 L86 104 M136 92 L106 104", "none", 10, OUT))
    s.add(circle(74, 116, 10, "#ffffff", 5), circle(118, 116, 10, "#ffffff", 5))
    s.add(path("M70 150 Q96 134 122 150", "none", 8, OUT))
    s.save("pages/boss")
    # level map buttons: round badges in three frames
    for name, (l, b, d) in (("frame_green", ("#b4f07a", P["green"], P["green_dark"])),
                            ("frame_blue", ("#8fd0ff", P["blue"], P["blue_dark"])),
                            ("frame_gray", ("#e6e3f0", "#a7a0c2", "#7d779a"))):
        s = Svg(160, 160)
        s.add(circle(80, 86, 66, d, 8))
        s.add(circle(80, 78, 66, s.tone(l, b, b, 0.3, 1), 8))
        s.add(circle(80, 78, 50, "none", 5, "#ffffff", ' stroke-opacity="0.45"'))
        s.add(gloss(56, 50, 14, 8))
        s.save("pages/" + name)
    s = Svg(48, 48)
    s.add(circle(24, 24, 16, "#fff4dc", 5))
    s.save("pages/path_dot")


# ----------------------------------------------------------------------------- backgrounds
def landscape(name, sky, far, mid, ground, deco=None):
    w, h = 1920, 1080
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, s.grad([(0, sky[0]), (0.6, sky[1]), (1, sky[2])])))
    f1 = periodic(w, [(40, 2, 0.3), (24, 5, 1.1)], 620)
    f2 = periodic(w, [(50, 3, 2.0), (18, 7, 0.4)], 760)
    f3 = periodic(w, [(20, 2, 1.2), (10, 9, 0.1)], 920)
    s.add(path(skyline(w, h, f1), far, 8, far if name == "x" else OUT, ' stroke-opacity="0.35"'))
    s.add(path(skyline(w, h, f2), mid, 8))
    if deco:
        deco(s)
    s.add(path(skyline(w, h, f3), ground, 8))
    s.save("pages/" + name)


def trees(col, dark):
    def draw(s):
        for x in range(80, 1920, 230):
            y = 760 + 50 * math.sin(x * 0.01)
            s.add(rect(x - 10, y - 60, 20, 80, P["trunk"], 6))
            s.add(circle(x, y - 90, 56, col, 7), circle(x - 20, y - 110, 22, "#ffffff", 0, extra=' fill-opacity="0.15"'))
    return draw


def chimneys(col):
    def draw(s):
        for x in range(140, 1920, 320):
            s.add(rect(x, 520, 70, 300, col, 7, 6), rect(x - 10, 510, 90, 30, "#5e6a80", 7, 6))
            s.add(circle(x + 40, 470, 34, "#ffffff", 0, extra=' fill-opacity="0.35"'))
    return draw


def backgrounds():
    landscape("home_bg0", ("#45b4ec", "#8fd8f6", "#d9f6ee"), "#a8d8d8", "#6cbf86", P["grass"], trees(P["leaf"], P["leaf_dark"]))
    landscape("home_bg1", ("#f08a5a", "#ffc27a", "#ffe7b8"), "#e0a48a", "#b0705a", "#8c9a3c", trees("#8fae3a", "#5a7a2a"))
    landscape("home_bg2", ("#5a7ea8", "#9ab8d0", "#d8e4ec"), "#8a9ab0", "#6a7a90", "#7d7f9e", chimneys("#8a94a8"))
    landscape("home_bg3", ("#3a1a2a", "#8a2a2a", "#e06a3a"), "#6a2a2a", "#4a1a1a", "#2a1418", None)
    # the two level maps: a tile that repeats along the map content
    w, h = 1024, 1024
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, s.grad([(0, "#7fd08a"), (1, "#4aa860")])))
    for x, y, r in ((120, 160, 60), (420, 90, 40), (800, 210, 70), (260, 520, 46), (640, 640, 60), (900, 860, 50), (140, 880, 70)):
        s.add(circle(x, y, r, P["leaf_dark"], 7), circle(x, y - 8, r * 0.8, P["leaf"]))
    s.save("pages/map_jungle")
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, s.grad([(0, "#9aa6bc"), (1, "#6e7a92")])))
    for x in range(0, w, 256):
        s.add(rect(x + 40, 0, 40, h, "#7d879c", 6), rect(x + 20, 300, 80, 40, "#5e6a80", 6, 8))
    for x, y in ((200, 200), (700, 520), (400, 820)):
        pts = []
        for i in range(16):
            r = 90 if i % 2 == 0 else 72
            a = math.radians(i * 22.5)
            pts.append((x + r * math.cos(a), y + r * math.sin(a)))
        s.add(path(poly(pts), "#b8c0d0", 8), circle(x, y, 30, "#6e7a92", 7))
    s.save("pages/map_factory")
    # map choice cards
    for name, a, b in (("card_jungle", "#6fcf45", "#2f9a48"), ("card_factory", "#a2a6c2", "#5e6a80")):
        s = Svg(480, 360)
        s.add(rect(8, 16, 464, 336, b, 8, 36))
        s.add(rect(8, 8, 464, 336, s.grad([(0, a), (1, b)]), 8, 36))
        s.add(path(skyline(480, 300, periodic(480, [(20, 2, 0.2)], 240), 16, 0, 0), "#ffffff", 0, extra=' fill-opacity="0.25"'))
        s.add(rect(40, 24, 400, 12, "#ffffff", 0, 6, extra=' fill-opacity="0.5"'))
        s.save("pages/" + name)


# ----------------------------------------------------------------------------- tutorials
def tutorials():
    s = Svg(512, 256)  # speech bubble with its tail at the bottom left
    s.add(path("M90 190 L70 250 L150 196 Z", "#ffffff", 8))
    s.add(rect(8, 8, 496, 196, "#ffffff", 8, 60))
    s.add(path("M94 186 L78 236 L146 192 Z", "#ffffff"))
    s.save("pages/bubble")
    s = Svg(160, 200)  # a pointing hand (finger up)
    s.add(path(smooth([(60, 20), (84, 20), (88, 90), (126, 96), (140, 130), (130, 180), (50, 186), (30, 140), (40, 100), (56, 96)]),
               P["cream"], 8))
    s.add(path("M88 96 L88 126 M110 100 L110 128", "none", 6, P["cream_dark"]))
    s.add(rect(40, 176, 96, 20, P["blue"], 7, 6))
    s.save("pages/hand")
    s = Svg(128, 128)  # a ring that pulses round what the hand points at
    s.add(circle(64, 64, 54, "none", 10, P["yellow"]))
    s.save("pages/ring")


def focus():
    s = Svg(320, 128)  # the keyboard focus ring, stretched over the focused control
    s.add(rect(8, 8, 304, 112, "none", 14, 52, OUT))
    s.add(rect(8, 8, 304, 112, "none", 8, 52, P["yellow"]))
    s.save("pages/focus")


def faces():
    """The two balls' faces, glad and sad, for the pages that show the characters still."""
    for col, tuft in (("red", "flame"), ("blue", "drop")):
        for mood in ("happy", "sad"):
            s = Svg(256, 256)
            s.add(circle(128, 146, 96, s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.22, 0.74), 9))
            if tuft == "flame":
                s.add(path("M96 62 Q92 20 118 4 Q114 34 132 38 Q140 12 158 6 Q164 44 156 62 Z", "#ffb02e", 8))
            else:
                s.add(path("M128 0 Q108 40 106 62 L150 62 Q148 40 128 0 Z", P["blue_light"], 8))
            for x in (96, 160):
                s.add(ellipse(x, 136, 20, 24, "#ffffff", 6))
                s.add(circle(x + 3, 140 if mood == "happy" else 146, 10, OUT))
                if mood == "sad":
                    s.add(path("M%d 104 L%d 112" % (x - 20, x + 20) if x < 128 else "M%d 112 L%d 104" % (x - 20, x + 20),
                               "none", 7, OUT))
            if mood == "happy":
                s.add(path("M92 182 Q128 222 164 182 Z", "#7a2030", 7))
            else:
                s.add(path("M100 204 Q128 180 156 204", "none", 8, OUT))
                s.add(ellipse(172, 176, 8, 12, P["blue_light"], 4))
            s.add(gloss(84, 100, 18, 10))
            s.save("pages/face_%s_%s" % (col, mood))


def main():
    for f in (faces, focus, icons, counters, needle_bar, progress, backgrounds, tutorials):
        f()
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "pages")
    print("wrote %d sprites" % len(os.listdir(root)))


if __name__ == "__main__":
    main()
