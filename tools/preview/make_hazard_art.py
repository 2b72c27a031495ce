#!/usr/bin/env python3
"""Writes the hazard sprites (assets/sprites/hazards/) in the Jungle look of make_art.py:
flat colours, thick dark outlines (#2a2236), a light band on top, a dark band below, a
white gloss. Whatever belongs to one character carries its shape mark as well as its
colour: Red's flame, Blue's drop (water that spares Red shows flames, water that spares
Blue shows drops), so colour is never the only cue.   Run: python3 tools/preview/make_hazard_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import OUT, P, Svg, circle, drop_d, ellipse, flame_d, gloss, line, path, poly, rect, smooth, star_pts  # noqa: E402

D = "hazards/"


def mark(kind, cx, cy, s, sw=5):
    """A character's mark in cream with a dark outline, readable on any water."""
    d = flame_d(cx, cy, s) if kind == "flame" else drop_d(cx, cy, s)
    return [path(d, P["cream"], sw)]


def wave_top(w, y, amp, n, close_h=None):
    pts = []
    for i in range(0, n * 8 + 1):
        x = w * i / (n * 8)
        pts.append((x, y + amp * math.sin(2 * math.pi * i / 8)))
    return pts


# ============================================================================ water
def water():
    kinds = {
        "water_red": ("#ff8a7a", "#ef5a48", "#b82a2a", "flame"),     # spares Red: flames
        "water_blue": ("#7fd2ff", "#2f95ee", "#1f62c4", "drop"),     # spares Blue: drops
        "water_plain": ("#9fe0c8", "#3fae8e", "#23745e", None),      # harms both: murky, bubbles
    }
    for name, (light, base, dark, m) in kinds.items():
        s = Svg(256, 160)
        top = wave_top(256, 26, 6, 2)
        body = poly(top + [(256, 156), (0, 156)])
        s.add(path(body, s.tone(light, base, dark, 0.18, 0.78), 8))
        s.add(line([(p[0], p[1] + 12) for p in top[2:-2]], "#ffffff", 5, ' stroke-opacity="0.55"'))
        if m:
            s.add(mark(m, 70, 92, 54))
            s.add(mark(m, 186, 100, 44))
        else:
            for (x, y, r) in ((60, 90, 12), (92, 120, 7), (170, 80, 9), (200, 118, 13), (132, 100, 6)):
                s.add(circle(x, y, r, "none", 5, "#ffffff", ' stroke-opacity="0.7"'))
            # a skull-less warning: a crossed band so "harms both" reads without colour
            s.add(path("M112 60 L144 92 M144 60 L112 92", "none", 9, P["cream"]))
        s.save(D + name)


# ============================================================================ fire and lava
def fire():
    s = Svg(256, 128)  # the pit: a stone trough with embers
    s.add(path("M8 30 L248 30 L232 120 L24 120 Z", s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.2, 0.7), 8))
    s.add(path("M30 34 L226 34 L214 70 L42 70 Z", "#3a2030", 0))
    for x in (60, 100, 140, 180):
        s.add(ellipse(x, 58, 16, 7, "#ff7a2a"))
    s.add(gloss(40, 44, 10, 5))
    s.save(D + "fire_pit")
    s = Svg(256, 96)  # the pit's glow (faded in and out)
    s.add(ellipse(128, 60, 120, 34, s.radial([(0, "#ffe15a", 1), (0.5, "#ff8a2a", 0.85), (1, "#ff4a1a", 0)])))
    s.save(D + "magma_glow")
    s = Svg(160, 256)  # a flame
    s.add(path("M80 8 Q132 70 136 140 Q148 240 80 248 Q12 240 24 146 Q30 100 56 80 Q54 124 80 130 Q62 66 80 8 Z",
               s.tone("#ffd84a", "#ff8a2a", "#e0461a", 0.25, 0.72), 8))
    s.add(path("M80 112 Q112 156 108 192 Q104 226 80 226 Q54 226 54 192 Q54 156 80 112 Z", "#ffe98a"))
    s.add(gloss(56, 150, 8, 16, 15, 0.5))
    s.save(D + "fire_flame")
    s = Svg(128, 128)  # warning sign: a triangle with a flame, readable without colour
    s.add(path(poly([(64, 10), (120, 112), (8, 112)]), "#ffd84a", 8))
    s.add(path(flame_d(64, 78, 50), "#2a2236"))
    s.save(D + "warning_sign")
    # lava: the crust below, the glowing sheet above (faded out to cool it, in to boil it)
    s = Svg(256, 128)
    s.add(path("M0 20 Q32 8 64 20 T128 20 T192 20 T256 20 L256 124 L0 124 Z", s.tone("#6b4a52", "#4a2e3a", "#2f1a26", 0.2, 0.7), 8))
    for (x, y) in ((40, 60), (100, 86), (160, 54), (210, 92)):
        s.add(path("M%d %d l14 -10 l12 12 l-10 14 Z" % (x, y), "#2f1a26", 4, "#6b4a52"))
    s.save(D + "lava_crust")
    s = Svg(256, 128)
    s.add(path("M0 20 Q32 8 64 20 T128 20 T192 20 T256 20 L256 124 L0 124 Z", s.tone("#ffe15a", "#ff8a2a", "#e0461a", 0.22, 0.7), 8))
    for (x, y, r) in ((48, 44, 12), (120, 64, 8), (176, 40, 14), (220, 76, 9), (84, 96, 10)):
        s.add(circle(x, y, r, "#ffe98a", 4, "#e0461a"))  # bubbles: visible while it boils
        s.add(gloss(x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.2, a=0.8))
    s.save(D + "lava_glow")


# ============================================================================ ice
ICE = ("#eefaff", "#bfeaff", "#7cc4ea")


def ice():
    s = Svg(256, 96)  # spikes under the ice
    for i in range(8):
        x = 16 + i * 32
        s.add(path(poly([(x - 14, 92), (x, 8), (x + 14, 92)]), s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.3, 0.7), 6))
    s.save(D + "ice_spikes")
    s = Svg(256, 96)  # the ice sheet over them
    s.add(rect(6, 10, 244, 80, s.tone(*ICE, 0.25, 0.75), 8, 14))
    s.add(line([(30, 30), (90, 30)], "#ffffff", 7))
    s.add(line([(150, 60), (176, 44), (196, 58)], ICE[2], 4))
    s.save(D + "ice_sheet")
    s = Svg(256, 64)  # a slippery ice platform
    s.add(rect(6, 6, 244, 52, s.tone(*ICE, 0.3, 0.72), 8, 12))
    s.add(line([(24, 20), (70, 20)], "#ffffff", 6))
    s.save(D + "ice_platform")
    s = Svg(96, 224)  # an icicle
    s.add(path(poly([(8, 12), (88, 12), (62, 80), (52, 214), (34, 90)]), s.tone(*ICE, 0.3, 0.7), 7))
    s.add(line([(28, 24), (40, 70)], "#ffffff", 6))
    s.save(D + "icicle")
    s = Svg(192, 160)  # a block of ice that shatters
    s.add(rect(8, 8, 176, 144, s.tone(*ICE, 0.22, 0.78), 8, 16))
    s.add(line([(60, 40), (90, 80), (76, 120)], ICE[2], 5))
    s.add(line([(90, 80), (140, 96)], ICE[2], 5))
    s.add(gloss(44, 36, 18, 9))
    s.save(D + "ice_block")
    s = Svg(384, 96)  # the floe's picture (its skeleton draws the same in three parts)
    s.add(path(poly([(8, 20), (376, 20), (360, 88), (24, 88)]), s.tone(*ICE, 0.25, 0.72), 8))
    s.save(D + "floe")


# ============================================================================ projectiles
def projectiles():
    for name, (light, base, dark) in {"bullet_jungle": (P["wood_light"], P["wood"], P["wood_dark"]),
                                      "bullet_factory": (P["stone_light"], P["stone"], P["stone_dark"]),
                                      "bullet_fire": ("#ffe15a", "#ff8a2a", "#e0461a"),
                                      "bullet_ice": ICE}.items():
        s = Svg(160, 96)
        s.add(path("M20 20 L110 20 Q150 48 110 76 L20 76 Q8 48 20 20 Z", s.tone(light, base, dark, 0.25, 0.72), 7))
        s.add(line([(30, 34), (96, 34)], "#ffffff", 6, ' stroke-opacity="0.6"'))
        s.save(D + name)
    s = Svg(160, 160)  # timed bomb
    s.add(circle(80, 88, 62, s.tone("#5a5a78", "#3a3a52", "#24243a", 0.25, 0.72), 8))
    s.add(rect(62, 14, 36, 22, "#6b6f8a", 6, 4))
    s.add(gloss(56, 62, 16, 9))
    s.save(D + "bomb")
    s = Svg(96, 96)
    s.add(path("M20 80 Q30 40 60 34", "none", 8, "#c9803f"))
    s.add(path(poly(star_pts(62, 30, 22, 10, 6)), "#ffd84a", 5))
    s.save(D + "bomb_fuse")
    s = Svg(160, 160)  # countdown bomb: a clock face
    s.add(circle(80, 84, 66, s.tone("#ff8a7a", "#d2382e", "#8f2020", 0.25, 0.72), 8))
    s.add(circle(80, 84, 40, P["cream"], 6))
    s.add(line([(80, 84), (80, 56)], OUT, 7))
    s.add(line([(80, 84), (100, 96)], OUT, 7))
    s.add(rect(66, 8, 28, 16, "#6b6f8a", 6, 4))
    s.save(D + "bomb_countdown")
    s = Svg(96, 192)  # falling spike (a stalactite of stone)
    s.add(path(poly([(8, 10), (88, 10), (48, 184)]), s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.3, 0.7), 7))
    s.add(line([(26, 24), (42, 90)], "#ffffff", 5, ' stroke-opacity="0.6"'))
    s.save(D + "spike_fall")
    s = Svg(512, 64)
    for i in range(8):
        x = 32 + i * 64
        s.add(path(poly([(x - 40, 6), (x + 40, 6), (x + 8, 58), (x - 10, 50)]), s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.3, 0.7), 6))
    s.save(D + "ceiling_rocks")
    s = Svg(160, 160)  # stone launcher: a carved head
    s.add(rect(12, 12, 136, 136, s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.25, 0.72), 8, 20))
    s.add(circle(36, 80, 22, "#2a2236"))
    s.add(rect(70, 40, 20, 20, P["cream"], 5, 4))
    s.add(rect(104, 40, 20, 20, P["cream"], 5, 4))
    s.save(D + "stone_launcher")
    s = Svg(128, 128)
    s.add(circle(64, 64, 56, s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.25, 0.72), 8))
    s.add(line([(48, 52), (62, 70), (56, 90)], P["stone_dark"], 5))
    s.add(gloss(42, 40, 12, 7))
    s.save(D + "stone_fly")
    s = Svg(256, 256)
    s.add(circle(128, 128, 118, s.tone("#9aa0bc", "#7a7f9c", "#55597a", 0.25, 0.72), 10))
    s.add(line([(90, 80), (120, 130), (100, 180)], "#55597a", 7))
    s.add(line([(150, 70), (170, 120)], "#55597a", 7))
    s.add(gloss(80, 70, 24, 12))
    s.save(D + "rock_heavy")
    s = Svg(96, 192)  # wooden spike (pivot at the foot)
    s.add(path(poly([(10, 186), (48, 8), (86, 186)]), s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.3, 0.7), 7))
    s.add(line([(40, 60), (34, 150)], P["wood_dark"], 5))
    s.save(D + "wood_spike")
    s = Svg(256, 128)
    s.add(rect(8, 8, 240, 112, s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.25, 0.72), 8, 10))
    s.add(line([(60, 40), (80, 70), (70, 100)], P["stone_dark"], 5))
    s.save(D + "tess_block")
    s = Svg(256, 128)  # hammer head
    s.add(rect(8, 8, 240, 112, s.tone("#9aa0bc", "#6b6f8a", "#4a4d63", 0.25, 0.72), 8, 14))
    s.add(rect(20, 20, 30, 88, "#4a4d63", 0, 6))
    s.add(rect(206, 20, 30, 88, "#4a4d63", 0, 6))
    s.add(gloss(80, 30, 26, 8, 0))
    s.save(D + "hammer_head")
    s = Svg(48, 256)
    s.add(rect(8, 4, 32, 248, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.3, 0.7), 7, 8))
    s.save(D + "hammer_handle")
    s = Svg(192, 48)
    s.add(rect(6, 8, 180, 34, s.tone("#ffe27a", "#ffc61a", "#e39400", 0.3, 0.7), 7, 8))
    s.save(D + "event_plate")
    s = Svg(160, 160)  # breakable crate
    s.add(rect(8, 8, 144, 144, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.2, 0.8), 8, 10))
    s.add(line([(20, 20), (140, 140)], P["wood_dark"], 10))
    s.add(line([(140, 20), (20, 140)], P["wood_dark"], 10))
    s.save(D + "crate_break")


# ============================================================================ contact damage
def contact():
    s = Svg(192, 192)  # saw
    pts = []
    for k in range(32):
        a = 2 * math.pi * k / 32
        r = 92 if k % 2 == 0 else 72
        pts.append((96 + r * math.cos(a), 96 + r * math.sin(a)))
    s.add(path(poly(pts), s.tone("#e8eaf4", "#b8bccf", "#8a8ea8", 0.3, 0.7), 7))
    s.add(circle(96, 96, 22, "#6b6f8a", 7))
    s.save(D + "saw")
    s = Svg(256, 64)  # a row of floor spikes
    for i in range(8):
        x = 16 + i * 32
        s.add(path(poly([(x - 14, 60), (x, 6), (x + 14, 60)]), s.tone("#ffffff", "#d8dbe8", "#9aa0bc", 0.3, 0.7), 6))
    s.save(D + "spikes_floor")
    s = Svg(320, 128)  # the crushing trunk
    s.add(rect(8, 12, 304, 104, s.tone(P["trunk_light"], P["trunk"], P["trunk_dark"], 0.25, 0.72), 8, 40))
    s.add(ellipse(280, 64, 24, 46, "#e7c08a", 7))
    s.add(ellipse(280, 64, 12, 26, "none", 5, P["trunk_dark"]))
    s.add(line([(40, 40), (220, 40)], P["trunk_dark"], 5))
    s.add(line([(60, 84), (200, 84)], P["trunk_dark"], 5))
    s.save(D + "trunk")
    # the red light and its green face: a stop bar against an arrow, so it reads without colour
    for name, (light, base, dark), sign in (("Base04_RED", ("#ff8a7a", "#ef4438", "#b82a2a"), "stop"),
                                            ("Base04_GREEN", ("#9be45a", "#5ccb3c", "#36a028"), "go")):
        s = Svg(256, 96)
        s.add(rect(6, 8, 244, 80, s.tone(light, base, dark, 0.25, 0.75), 8, 16))
        if sign == "stop":
            for x in (64, 128, 192):
                s.add(circle(x, 48, 22, P["cream"], 6))
                s.add(rect(x - 14, 42, 28, 12, OUT, 0, 3))
        else:
            for x in (64, 128, 192):
                s.add(path(poly([(x - 18, 34), (x + 4, 34), (x + 4, 24), (x + 24, 48), (x + 4, 72), (x + 4, 62), (x - 18, 62)]),
                           P["cream"], 6))
        s.save(D + name)
    s = Svg(192, 192)  # screaming zone: a wailing mask
    s.add(path(smooth([(96, 12), (160, 40), (172, 110), (140, 180), (96, 164), (52, 180), (20, 110), (32, 40)]),
               s.tone("#e8e4ff", "#c8c0f0", "#9a8ed0", 0.25, 0.75), 8))
    s.add(ellipse(66, 82, 16, 22, OUT))
    s.add(ellipse(126, 82, 16, 22, OUT))
    s.add(ellipse(96, 134, 20, 28, OUT))
    s.save(D + "screaming_zone")


# ============================================================================ lasers and light
def lasers():
    s = Svg(128, 128)  # laser emitter (beam leaves to the right)
    s.add(rect(10, 24, 80, 80, s.tone("#9aa0bc", "#6b6f8a", "#4a4d63", 0.25, 0.72), 8, 14))
    s.add(rect(84, 44, 36, 40, "#4a4d63", 7, 6))
    s.add(circle(50, 64, 18, "#ff5a4a", 6))
    s.add(gloss(40, 56, 7, 4))
    s.save(D + "laser_emitter")
    s = Svg(64, 256)  # a mirror (its face on the left)
    s.add(rect(22, 6, 36, 244, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.3, 0.7), 7, 8))
    s.add(rect(8, 14, 22, 228, s.grad([(0, "#ffffff"), (0.5, "#bfeaff"), (1, "#7cc4ea")], 0, 0, 1, 0), 6, 6))
    s.add(line([(14, 40), (14, 90)], "#ffffff", 4))
    s.save(D + "mirror")
    for name, lit in (("receiver_on", True), ("receiver_off", False)):
        s = Svg(160, 96)
        s.add(rect(8, 30, 144, 58, s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.25, 0.72), 8, 10))
        s.add(circle(80, 34, 28, "#ffe15a" if lit else "#5a5a78", 7))
        if lit:
            for a in range(0, 360, 45):
                r = math.radians(a)
                s.add(line([(80 + 34 * math.cos(r), 34 + 34 * math.sin(r)), (80 + 46 * math.cos(r), 34 + 46 * math.sin(r))],
                           "#ffc61a", 6))
            s.add(gloss(72, 26, 8, 5))
        s.save(D + name)
    s = Svg(32, 256)
    s.add(rect(8, 0, 16, 256, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.3, 0.7), 5, 4))
    for y in range(16, 256, 32):
        s.add(line([(8, y), (24, y + 12)], P["wood_dark"], 4))
    s.save(D + "rope")
    s = Svg(128, 128)  # the light source
    s.add(rect(14, 30, 70, 70, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.25, 0.72), 8, 12))
    s.add(path(poly([(80, 40), (118, 26), (118, 102), (80, 88)]), "#fff4dc", 7))
    s.save(D + "light_source")


def main():
    water()
    fire()
    ice()
    projectiles()
    contact()
    lasers()


if __name__ == "__main__":
    main()
