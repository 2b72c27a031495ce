#!/usr/bin/env python3
"""Writes the Jungle sprites of the mechanisms (assets/sprites/jungle/mech_*.svg): pressure
buttons and their press frames, the wooden gate, platforms, the elevator's cabin, chain
and wheel, the spring, the air lift, the rolling log, the impact button, the laser emitter
and the swinging plank. Same family as tools/preview/make_art.py: flat colours, the thick
dark outline, a light band on top, a dark band below and a white gloss.

Run:  python3 tools/preview/make_mech_art.py
"""
import math

from make_art import OUT, P, Svg, circle, ellipse, gloss, path, poly, rect, leaf_d


def tone(s, key, a=0.22, b=0.7):
    return s.tone(P[key + "_light"], P[key], P[key + "_dark"], a, b)


def press_frames():
    """Five frames of the pressure button: 0 up ... 4 fully down. 256x128, base at the bottom."""
    for k in range(5):
        s = Svg(256, 128)
        # stone base plate
        s.add(path("M10 122 L24 86 L232 86 L246 122 Z", tone(s, "stone", 0.3, 0.72), 8))
        # the cap sinks 9 px a frame
        top = 36 + k * 9
        s.add(rect(44, top, 168, 92 - top + 4, s.tone(P["red_light"], P["red"], P["red_dark"], 0.3, 0.75), 8, 18))
        s.add(gloss(80, top + 12, 22, 6, rot=-8, a=0.55))
        # pressed: a green glow line on the base
        if k == 4:
            s.add(path("M34 104 L222 104", "none", 6, P["leaf_light"]))
        s.save("jungle/mech_button_%d" % k)


def wood_gate():
    """A wooden gate leaf of planks with iron bands. 128x384."""
    s = Svg(128, 384)
    for i, x in enumerate((8, 46, 84)):
        s.add(rect(x, 8, 36, 368, s.grad([(0, P["wood_light"]), (0.35, P["wood_light"]), (0.35, P["wood"]),
                                           (0.8, P["wood"]), (0.8, P["wood_dark"]), (1, P["wood_dark"])], 0, 0, 1, 0), 7, 8))
        s.add(path("M%d 60 q6 40 0 80 M%d 220 q-6 40 0 80" % (x + 18, x + 18), "none", 4, P["wood_dark"]))
    for y in (48, 300):
        s.add(rect(2, y, 124, 28, tone(s, "stone", 0.3, 0.7), 6, 6))
        for x in (20, 64, 108):
            s.add(circle(x, y + 14, 5, OUT))
    s.add(path("M64 8 L64 0", "none", 6, OUT))
    s.save("jungle/mech_gate")


def platform():
    """A wooden moving platform with leaves: 384x96."""
    s = Svg(384, 96)
    s.add(rect(6, 14, 372, 60, tone(s, "wood", 0.25, 0.72), 8, 18))
    s.add(path("M36 38 Q120 30 190 40 T350 36", "none", 5, P["wood_dark"]))
    s.add(rect(6, 10, 372, 20, s.tone(P["grass_light"], P["grass"], P["grass_dark"], 0.35, 0.75), 7, 10))
    for x in (40, 150, 300):
        s.add(path(leaf_d(x, 80, 26, 9, 110), P["leaf"], 4), path(leaf_d(x + 14, 78, 22, 8, 70), P["leaf_dark"], 4))
    for x in (26, 358):
        s.add(circle(x, 48, 8, "#8c8fa8", 4))
    s.save("jungle/mech_platform")


def cabin():
    """The elevator cabin: a basket of planks with a hoop handle, 256x192."""
    s = Svg(256, 192)
    s.add(path("M40 70 Q128 -20 216 70", "none", 16, OUT), path("M40 70 Q128 -20 216 70", "none", 7, "#e8c889"))
    s.add(path("M8 70 L248 70 L232 184 L24 184 Z", tone(s, "wood", 0.2, 0.75), 9))
    for y in (100, 140):
        s.add(path("M18 %d L238 %d" % (y, y), "none", 5, P["wood_dark"]))
    s.add(rect(2, 60, 252, 22, tone(s, "stone", 0.3, 0.7), 7, 8))
    s.add(gloss(60, 66, 24, 4, rot=0, a=0.5))
    s.save("jungle/mech_cabin")


def chain():
    """One chain link (vertical), 48x64."""
    s = Svg(48, 64)
    s.add(ellipse(24, 32, 14, 26, "none", 14, OUT), ellipse(24, 32, 14, 26, "none", 7, "#b8bcd6"))
    s.save("jungle/mech_chain")


def wheel():
    """The elevator wheel: a stone pulley with a wooden hub, 160x160."""
    s = Svg(160, 160)
    s.add(circle(80, 80, 72, tone(s, "stone", 0.25, 0.72), 9))
    s.add(circle(80, 80, 54, "none", 8, P["stone_dark"]))
    for k in range(8):
        a = math.radians(k * 45)
        s.add(path("M80 80 L%.1f %.1f" % (80 + math.cos(a) * 52, 80 + math.sin(a) * 52), "none", 9, OUT))
    s.add(circle(80, 80, 22, tone(s, "wood", 0.3, 0.7), 7), circle(80, 80, 6, OUT))
    s.add(gloss(52, 44, 16, 7))
    s.save("jungle/mech_wheel")


def spring():
    """A leafy spring pad on a coil, 192x160, base at the bottom."""
    s = Svg(192, 160)
    s.add(rect(24, 136, 144, 20, tone(s, "stone", 0.3, 0.7), 7, 6))
    d = "M60 136 " + " ".join("L%d %d L%d %d" % (132, 128 - 22 * i - 11, 60, 128 - 22 * i - 22) for i in range(3))
    s.add(path(d, "none", 16, OUT), path(d, "none", 7, "#d0d4ea"))
    s.add(path("M10 54 Q96 6 182 54 L170 70 L22 70 Z", s.tone(P["leaf_light"], P["leaf"], P["leaf_dark"], 0.3, 0.75), 8))
    s.add(path("M40 50 Q96 24 152 50", "none", 5, P["leaf_light"]))
    s.add(gloss(62, 36, 16, 6, rot=-15))
    s.save("jungle/mech_spring")


def air_vent():
    """The air lift's vent: a hollow stump blowing, 192x128."""
    s = Svg(192, 128)
    s.add(path("M22 124 L34 30 L158 30 L170 124 Z", tone(s, "trunk", 0.25, 0.75), 9))
    s.add(ellipse(96, 30, 64, 16, P["trunk_dark"], 8), ellipse(96, 32, 50, 9, "#3b2418"))
    for x in (56, 96, 136):
        s.add(path("M%d 70 q-6 20 0 40" % x, "none", 5, P["trunk_dark"]))
    for (x, y, a) in ((30, 40, 200), (166, 44, -20)):
        s.add(path(leaf_d(x, y, 30, 10, a), P["leaf"], 5))
    s.save("jungle/mech_vent")
    s = Svg(64, 128)  # one gust streak, white (tint it)
    s.add(path("M32 120 Q12 84 32 60 Q52 36 32 8", "none", 14, "#ffffff", extra=' stroke-opacity="0.9"'))
    s.save("jungle/mech_gust")


def log():
    """A round log seen from its end, 256x256 (rolls)."""
    s = Svg(256, 256)
    s.add(circle(128, 128, 118, s.tone(P["trunk_light"], P["trunk"], P["trunk_dark"], 0.2, 0.78), 10))
    s.add(circle(128, 128, 96, s.tone("#f2c98a", "#e3ac68", "#c98a48", 0.25, 0.75), 7))
    for r in (70, 46, 22):
        s.add(circle(128, 128, r, "none", 5, "#b8793e"))
    s.add(path("M128 128 L190 70", "none", 5, "#8c5a36"))
    s.add(gloss(84, 70, 26, 11))
    s.save("jungle/mech_log")


def impact_button():
    """The impact button: a stone block with a round gold stud, 256x128."""
    s = Svg(256, 128)
    s.add(rect(8, 40, 240, 84, tone(s, "stone", 0.25, 0.72), 9, 16))
    s.add(ellipse(128, 44, 70, 26, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.3, 0.75), 8))
    s.add(gloss(104, 36, 20, 7, rot=-5))
    for x in (40, 216):
        s.add(circle(x, 90, 9, P["stone_dark"], 4))
    s.save("jungle/mech_impact")


def laser_emitter():
    """A carved stone idol that fires the beam from its eye (facing right), 160x160."""
    s = Svg(160, 160)
    s.add(rect(12, 12, 124, 136, tone(s, "stone", 0.22, 0.75), 9, 22))
    s.add(path("M30 44 L80 44 M30 116 L80 116", "none", 7, P["stone_dark"]))
    s.add(rect(108, 60, 44, 40, tone(s, "stone", 0.3, 0.7), 8, 10))
    s.add(circle(140, 80, 14, "#ff5a4a", 6), circle(136, 76, 5, "#ffffff"))
    for (x, y, a) in ((26, 20, -30), (40, 148, 160)):
        s.add(path(leaf_d(x, y, 32, 11, a), P["leaf"], 5))
    s.add(gloss(40, 30, 16, 6))
    s.save("jungle/mech_emitter")


def swing_plank():
    """The swinging plank with its pivot, 512x96 (pivot in the middle)."""
    s = Svg(512, 96)
    s.add(rect(6, 26, 500, 50, tone(s, "wood", 0.22, 0.75), 8, 14))
    s.add(path("M40 46 Q150 38 240 48 T480 44", "none", 5, P["wood_dark"]))
    for x in (60, 452):
        s.add(rect(x - 14, 20, 28, 62, tone(s, "stone", 0.3, 0.7), 6, 5))
    s.add(circle(256, 50, 22, "#8c8fa8", 8), circle(256, 50, 7, OUT))
    s.save("jungle/mech_swing")


def wood_box():
    """A wooden crate, 128x128."""
    s = Svg(128, 128)
    s.add(rect(6, 6, 116, 116, tone(s, "wood", 0.22, 0.75), 9, 12))
    s.add(rect(22, 22, 84, 84, "none", 6, 6, P["wood_dark"]))
    s.add(path("M26 26 L102 102 M102 26 L26 102", "none", 9, P["wood_dark"]))
    for x, y in ((16, 16), (112, 16), (16, 112), (112, 112)):
        s.add(circle(x, y, 6, "#8c8fa8", 3))
    s.add(gloss(34, 18, 16, 5, rot=0))
    s.save("jungle/mech_box")


def post():
    """A wooden post (vertical), 64x512."""
    s = Svg(64, 512)
    s.add(rect(8, 6, 48, 500, s.grad([(0, P["wood_light"]), (0.35, P["wood_light"]), (0.35, P["wood"]),
                                      (0.78, P["wood"]), (0.78, P["wood_dark"]), (1, P["wood_dark"])], 0, 0, 1, 0), 8, 10))
    s.add(path("M30 60 q6 60 0 120 M34 300 q-6 60 0 120", "none", 4, P["wood_dark"]))
    s.save("jungle/mech_post")


def main():
    for f in (press_frames, wood_box, post, wood_gate, platform, cabin, chain, wheel, spring, air_vent, log, impact_button,
              laser_emitter, swing_plank):
        f()
    print("wrote mechanism sprites")


if __name__ == "__main__":
    main()
