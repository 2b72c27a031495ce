#!/usr/bin/env python3
"""Writes the skeletons of the hazards (assets/anim/turret_jungle.json, turret_metal.json,
enemy.json, floe.json). Edit here, run `python3 assets/anim/make_hazards.py`, commit the outputs.
Jungle look: flat colours, thick dark outline #2a2236, a light band and a white gloss."""
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = "#2a2236"
OW = 0.07

def write(name, data):
    with open(os.path.join(HERE, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

def box(w, h, fill, x=0, y=0, corner=0.08, rot=0, outline=OUT, ow=OW):
    d = {"type": "box", "w": w, "h": h, "x": x, "y": y, "corner": corner, "rotation": rot, "fill": fill}
    if outline:
        d["outline"], d["outlineWidth"] = outline, ow
    return d

def circle(r, fill, x=0, y=0, outline=OUT, ow=OW):
    d = {"type": "circle", "r": r, "x": x, "y": y, "fill": fill}
    if outline:
        d["outline"], d["outlineWidth"] = outline, ow
    return d

def poly(points, fill, outline=OUT, ow=OW):
    d = {"type": "polygon", "points": points, "fill": fill}
    if outline:
        d["outline"], d["outlineWidth"] = outline, ow
    return d

# ---- turrets --------------------------------------------------------------------------
# A squat mount with a barrel pointing left (-x); the shoot animation pulls the barrel back
# and fires on its "shoot" event. Turn the turret object in the level for other sides.
def turret_parts(body, band, barrel, rim):
    return {
        "base": {"base": [box(1.3, 0.45, band, y=-0.42, corner=0.12),
                          box(1.1, 0.12, "#ffffff55", y=-0.34, corner=0.05, outline=None, ow=0)]},
        "body": {"body": [circle(0.5, body),
                          {"type": "ellipse", "rx": 0.16, "ry": 0.1, "x": -0.18, "y": 0.26, "rotation": 20,
                           "fill": "#ffffffaa"}]},
        "barrel": {"barrel": [box(0.95, 0.36, barrel, x=-0.45, corner=0.06),
                              box(0.16, 0.46, rim, x=-0.9, corner=0.05),
                              box(0.7, 0.08, "#ffffff66", x=-0.45, y=0.08, corner=0.03, outline=None, ow=0)]},
        "eye": {"eye": [circle(0.13, "#fff4dc"), circle(0.06, OUT, x=-0.03, outline=None)]},
    }

def turret_skeleton(skins, anim_names):
    idle, shoot, shoot_ud = anim_names
    recoil = {"barrel": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.12, "x": 0.28, "y": 0, "curve": "easeOut"},
                                       {"time": 0.4, "x": 0, "y": 0, "curve": "ease"}]},
              "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.12, "x": 1.08, "y": 0.92},
                                 {"time": 0.4, "x": 1, "y": 1}]}}
    anims = {
        idle: {"duration": 1.6, "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "ease"},
                                                             {"time": 0.8, "x": 1.03, "y": 0.97, "curve": "ease"},
                                                             {"time": 1.6, "x": 1, "y": 1}]},
                                          "eye": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "ease"},
                                                                {"time": 0.8, "x": -0.05, "y": 0, "curve": "ease"},
                                                                {"time": 1.6, "x": 0, "y": 0}]}}},
        shoot: {"duration": 0.4, "bones": recoil, "events": [{"time": 0.12, "name": "shoot"}]},
    }
    if shoot_ud:
        anims[shoot_ud] = {"duration": 0.4, "bones": recoil, "events": [{"time": 0.12, "name": "shoot"}]}
    return {
        "bones": [{"name": "root"}, {"name": "base", "parent": "root"}, {"name": "body", "parent": "base"},
                  {"name": "barrel", "parent": "body", "x": -0.1}, {"name": "eye", "parent": "body", "x": 0.1, "y": 0.08}],
        "slots": [{"name": "barrel", "bone": "barrel", "attachment": "barrel"},
                  {"name": "base", "bone": "base", "attachment": "base"},
                  {"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "eye", "bone": "eye", "attachment": "eye"}],
        "skins": skins, "animations": anims,
    }

write("turret_jungle", turret_skeleton({"default": turret_parts("#7fbf4a", "#a86b3c", "#c9803f", "#5a3a22")},
                                       ("idle", "shoot", None)))
write("turret_metal", turret_skeleton({
    "default": turret_parts("#a2a6c2", "#6b6f8a", "#8a8ea8", "#4a4d63"),
    "S1": turret_parts("#a2a6c2", "#6b6f8a", "#8a8ea8", "#4a4d63"),       # factory: steel
    "S2": turret_parts("#ff8a3d", "#7a2e22", "#c94a2a", "#4a1a14"),       # fire: hot iron
    "S3": turret_parts("#bfeaff", "#5c93c4", "#86c6ee", "#2f5f8f"),       # ice: frosted
}, ("Idle", "Shoot", "Shoot_UD")))

# ---- enemy ------------------------------------------------------------------------------
# A spiky purple roller with an angry face. Idle bobs, Roll turns the spikes, Get_hit
# squashes it flat and fades it.
spikes = []
import math
for k in range(10):
    a = 2 * math.pi * k / 10
    tip = [round(math.cos(a) * 0.98, 3), round(math.sin(a) * 0.98, 3)]
    l = [round(math.cos(a - 0.22) * 0.66, 3), round(math.sin(a - 0.22) * 0.66, 3)]
    r = [round(math.cos(a + 0.22) * 0.66, 3), round(math.sin(a + 0.22) * 0.66, 3)]
    spikes.append(poly([l, tip, r], "#f2f0e6"))
enemy = {
    "bones": [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "spikes", "parent": "body"},
              {"name": "face", "parent": "body"}],
    "slots": [{"name": "spikes", "bone": "spikes", "attachment": "spikes"},
              {"name": "body", "bone": "body", "attachment": "body"},
              {"name": "face", "bone": "face", "attachment": "face"}],
    "skins": {"default": {
        "spikes": {"spikes": spikes},
        "body": {"body": [circle(0.72, "#8a4fc8"),
                          {"type": "ellipse", "rx": 0.6, "ry": 0.2, "y": -0.42, "fill": "#6a35a0"},
                          {"type": "ellipse", "rx": 0.2, "ry": 0.12, "x": -0.3, "y": 0.42, "rotation": 25, "fill": "#ffffffaa"}]},
        "face": {"face": [
            {"type": "ellipse", "rx": 0.15, "ry": 0.19, "x": -0.22, "y": 0.08, "fill": "#ffffff", "outline": OUT, "outlineWidth": 0.045},
            {"type": "ellipse", "rx": 0.15, "ry": 0.19, "x": 0.22, "y": 0.08, "fill": "#ffffff", "outline": OUT, "outlineWidth": 0.045},
            circle(0.075, OUT, x=-0.19, y=0.05, outline=None), circle(0.075, OUT, x=0.19, y=0.05, outline=None),
            {"type": "line", "points": [[-0.38, 0.34], [-0.1, 0.24]], "width": 0.08, "fill": OUT},
            {"type": "line", "points": [[0.38, 0.34], [0.1, 0.24]], "width": 0.08, "fill": OUT},
            poly([[-0.2, -0.28], [0.2, -0.28], [0.12, -0.18], [0, -0.24], [-0.12, -0.18]], "#3a1a4a", outline=None)]},
    }},
    "animations": {
        "Idle": {"duration": 1.2, "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "ease"},
                                                               {"time": 0.6, "x": 1.05, "y": 0.95, "curve": "ease"},
                                                               {"time": 1.2, "x": 1, "y": 1}]}}},
        "Roll": {"duration": 0.8, "bones": {"spikes": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.4, "angle": -180},
                                                                  {"time": 0.8, "angle": -360}]}}},
        "Get_hit": {"duration": 0.5, "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.15, "x": 1.4, "y": 0.45},
                                                                  {"time": 0.5, "x": 1.6, "y": 0.2}]}},
                    "slots": {"body": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.5, "color": "#ffffff00"}]},
                              "spikes": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.5, "color": "#ffffff00"}]},
                              "face": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.5, "color": "#ffffff00"}]}}},
    },
}
write("enemy", enemy)

# ---- ice floe ---------------------------------------------------------------------------
# A slab of ice on the water, in three parts that part and sink in "break".
ICE, ICE_D, ICE_L = "#bfeaff", "#7cc4ea", "#ffffff"
def floe_part(x0, x1):
    return [poly([[x0, 0.25], [x1, 0.25], [x1 - 0.05, -0.25], [x0 + 0.05, -0.25]], ICE),
            poly([[x0 + 0.08, 0.17], [x1 - 0.08, 0.17], [x1 - 0.1, 0.08], [x0 + 0.1, 0.08]], ICE_L, outline=None),
            poly([[x0 + 0.07, -0.1], [x1 - 0.07, -0.1], [x1 - 0.08, -0.2], [x0 + 0.08, -0.2]], ICE_D, outline=None)]
floe = {
    "bones": [{"name": "root"}, {"name": "left", "parent": "root"}, {"name": "mid", "parent": "root"},
              {"name": "right", "parent": "root"}],
    "slots": [{"name": "left", "bone": "left", "attachment": "p"}, {"name": "mid", "bone": "mid", "attachment": "p"},
              {"name": "right", "bone": "right", "attachment": "p"}],
    "skins": {"default": {"left": {"p": floe_part(-1.5, -0.5)}, "mid": {"p": floe_part(-0.5, 0.5)},
                          "right": {"p": floe_part(0.5, 1.5)}}},
    "animations": {
        "idle": {"duration": 2, "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "ease"},
                                                                 {"time": 1, "x": 0, "y": -0.04, "curve": "ease"},
                                                                 {"time": 2, "x": 0, "y": 0}]}}},
        "break": {"duration": 1.0, "bones": {
            "left": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3, "x": -0.06, "y": -0.02},
                                   {"time": 1, "x": -0.3, "y": -0.35, "curve": "easeIn"}],
                     "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 12}]},
            "mid": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3, "x": 0, "y": -0.05},
                                  {"time": 1, "x": 0, "y": -0.5, "curve": "easeIn"}]},
            "right": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3, "x": 0.06, "y": -0.02},
                                    {"time": 1, "x": 0.3, "y": -0.35, "curve": "easeIn"}],
                      "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -12}]}},
            "slots": {s: {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.6, "color": "#ffffffff"},
                                    {"time": 1, "color": "#ffffff00"}]} for s in ("left", "mid", "right")}},
    },
}
write("floe", floe)
