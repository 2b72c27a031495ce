#!/usr/bin/env python3
"""Writes the sprites of the home screen, the settings panel and the splash
(assets/sprites/pages/): the home buttons' icons, the settings switches, the splash night
sky and its logo plate. Same family as the levels and the result pages (make_art.py):
flat colours, the thick dark outline, a light band on top, a white gloss.
Run:  python3 tools/preview/make_art_home.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import (OUT, P, Svg, circle, ellipse, gloss, heart_d, path, pill, poly, rect,  # noqa: E402
                      round_button, star_pts, periodic, skyline)


def icon(name, draw, size=128):
    s = Svg(size, size)
    draw(s)
    s.save("pages/" + name)


def shop_icon(s):  # a shopping bag
    s.add(path("M44 46 L44 34 A20 20 0 0 1 84 34 L84 46", "none", 20, OUT))
    s.add(path("M44 46 L44 34 A20 20 0 0 1 84 34 L84 46", "none", 9, P["cream"]))
    s.add(rect(18, 44, 92, 72, s.tone("#ffb0d0", P["pink"], P["pink_dark"], 0.25, 0.75), 8, 12))
    s.add(path(poly(star_pts(64, 80, 18, 8)), P["yellow"], 5))


def spin_icon(s):  # a wheel of four colours
    cols = [P["red"], P["yellow"], P["blue"], P["green"]]
    for i in range(8):
        a0, a1 = math.radians(i * 45 - 90), math.radians(i * 45 - 45)
        s.add(path("M64 66 L%.1f %.1f A50 50 0 0 1 %.1f %.1f Z" % (64 + 50 * math.cos(a0), 66 + 50 * math.sin(a0),
                                                                  64 + 50 * math.cos(a1), 66 + 50 * math.sin(a1)),
                   cols[i % 4], 0))
    s.add(circle(64, 66, 50, "none", 8))
    s.add(circle(64, 66, 12, P["cream"], 6))
    s.add(path(poly([(52, 4), (76, 4), (64, 26)]), P["orange"], 6))


def gift_icon(s):
    s.add(rect(14, 52, 100, 62, s.tone("#b4f07a", P["green"], P["green_dark"], 0.25, 0.8), 8, 8))
    s.add(rect(8, 36, 112, 26, "#b4f07a", 8, 8))
    s.add(rect(54, 36, 20, 78, P["red"], 7, 0))
    s.add(path("M64 36 Q40 6 30 22 Q26 36 64 36 Q88 6 98 22 Q102 36 64 36 Z", P["red"], 7))


def speaker(s, wave):
    s.add(path(poly([(14, 48), (38, 48), (68, 20), (68, 108), (38, 80), (14, 80)]), "#ffffff", 8))
    if wave:
        s.add(path("M82 44 Q96 64 82 84 M94 30 Q118 64 94 98", "none", 9, "#ffffff"))


def note_icon(s):  # two joined music notes
    s.add(path("M46 94 L46 26 L106 14 L106 82", "none", 12, "#ffffff"))
    s.add(ellipse(34, 96, 18, 14, "#ffffff", 7, rot=-20))
    s.add(ellipse(94, 84, 18, 14, "#ffffff", 7, rot=-20))


def vibrate_icon(s):  # a phone with shake marks
    s.add(rect(40, 14, 48, 100, "#ffffff", 8, 10))
    s.add(rect(50, 28, 28, 58, P["blue"], 0, 4))
    s.add(path("M22 42 L14 52 L22 62 L14 72 M106 42 L114 52 L106 62 L114 72", "none", 7, "#ffffff"))


def swap_key_icon(s):  # a key cap with two arrows going round
    s.add(rect(22, 36, 84, 64, s.tone("#ffffff", P["cream"], P["cream_dark"], 0.3, 0.8), 8, 12))
    s.add(path("M42 60 L86 60 M76 50 L86 60 L76 70", "none", 7, P["red"]))
    s.add(path("M86 80 L42 80 M52 70 L42 80 L52 90", "none", 7, P["blue"]))


def switches():
    for name, (l, b, d), knob_x in (("switch_on", ("#b4f07a", P["green"], P["green_dark"]), 148),
                                    ("switch_off", ("#e6e3f0", "#b7b2c9", "#8a84a3"), 60)):
        s = Svg(208, 112)
        pill(s, 8, 8, 192, 88, l, b, d)
        s.add(circle(knob_x, 52, 34, s.tone("#ffffff", P["cream"], P["cream"], 0.4, 1), 7))
        s.add(gloss(knob_x - 12, 40, 10, 6))
        s.save("pages/" + name)
    s = Svg(640, 128)  # one row of the settings list: a soft cream strip
    s.add(rect(6, 10, 628, 110, P["cream_dark"], 0, 30))
    s.add(rect(6, 6, 628, 108, "#fffaf0", 6, 30, stroke=P["cream_dark"]))
    s.save("pages/setting_row")


def splash():
    w, h = 1920, 1080
    s = Svg(w, h)  # evening sky over the jungle: the levels' palette at dusk
    s.add(rect(0, 0, w, h, s.grad([(0, "#1d2a5a"), (0.55, "#3c4f9a"), (1, "#7a7fc8")])))
    for i, (x, y, r) in enumerate(((160, 120, 10), (420, 70, 7), (700, 180, 9), (1040, 90, 8), (1330, 160, 11), (1620, 80, 8),
                                   (1820, 200, 7), (260, 330, 6), (1500, 330, 7), (880, 290, 5))):
        s.add(path(poly(star_pts(x, y, r * 1.8, r * 0.8)), P["yellow"], 4))
    s.add(circle(1580, 250, 80, P["cream"], 8), circle(1550, 230, 18, P["cream_dark"]), circle(1610, 280, 12, P["cream_dark"]))
    f1 = periodic(w, [(50, 2, 0.4), (22, 5, 1.3)], 700)
    f2 = periodic(w, [(30, 3, 2.2), (14, 7, 0.1)], 860)
    s.add(path(skyline(w, h, f1), "#3f6f8a", 8))
    s.add(path(skyline(w, h, f2), "#2f7a5a", 8))
    s.save("pages/splash_bg")
    s = Svg(1100, 300)  # the logo plate behind the title
    s.add(rect(20, 40, 1060, 240, OUT, 0, 120, extra=' fill-opacity="0.35"'))
    s.add(rect(10, 20, 1060, 240, s.tone("#fffaf0", P["cream"], P["cream_dark"], 0.3, 0.8), 10, 120))
    s.add(rect(120, 36, 820, 26, "#ffffff", 0, 13, extra=' fill-opacity="0.6"'))
    s.save("pages/logo_plate")
    s = Svg(600, 140)  # the home title ribbon behind "Level N"
    s.add(path(poly([(0, 40), (70, 40), (70, 120), (0, 120), (30, 80)]), P["red_dark"], 8))
    s.add(path(poly([(600, 40), (530, 40), (530, 120), (600, 120), (570, 80)]), P["red_dark"], 8))
    s.add(rect(50, 16, 500, 96, s.tone(P["red_light"], P["red"], P["red_dark"], 0.25, 0.8), 8, 20))
    s.save("pages/title_ribbon")
    s = Svg(400, 120)  # the showcase's plinth the two balls stand on
    s.add(ellipse(200, 70, 190, 40, OUT, 0, extra=' fill-opacity="0.35"'))
    s.save("pages/shadow")


def flag():
    s = Svg(90, 120)  # the progress flag planted on the next level of the map
    s.add(rect(10, 8, 10, 108, P["trunk"], 5, 4))
    s.add(path(poly([(20, 12), (84, 28), (20, 52)]), s.tone(P["red_light"], P["red"], P["red_dark"], 0.3, 0.75), 6))
    s.save("pages/flag")


def main():
    flag()
    icon("icon_shop", shop_icon)
    icon("icon_spin", spin_icon)
    icon("icon_gift", gift_icon)
    icon("icon_sound", lambda s: speaker(s, True))
    icon("icon_music", note_icon)
    icon("icon_vibrate", vibrate_icon)
    icon("icon_swap_key", swap_key_icon)
    switches()
    splash()
    print("ok")


if __name__ == "__main__":
    main()
