#!/usr/bin/env python3
"""Writes red.json and blue.json: the two ball characters (rig, animations, skins R0..R32
and B0..B32). The JSON files are the shipped data; this script is how we author them.

    python3 assets/anim/make_characters.py
"""
import json, math, os

R = 0.72          # body radius (world units)
OW = 0.075        # outline width
HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- colour helpers
def rgb(h):
    h = h.lstrip('#'); return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
def hexc(c, a=1.0):
    return '#' + ''.join('%02x' % max(0, min(255, round(v * 255))) for v in list(c) + [a])
def shade(h, f):
    return hexc([v * f for v in rgb(h)])
def mix(h1, h2, t):
    a, b = rgb(h1), rgb(h2); return hexc([x + (y - x) * t for x, y in zip(a, b)])
def alpha(h, a):
    return hexc(rgb(h), a)

# ---------------------------------------------------------------- shape helpers
def circle(r, x=0, y=0, fill='#ffffff', outline=None, w=OW, **kw):
    s = dict(type='circle', r=r, x=x, y=y, fill=fill, **kw)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def ellipse(rx, ry, x=0, y=0, fill='#ffffff', outline=None, w=OW, rot=0):
    s = dict(type='ellipse', rx=rx, ry=ry, x=x, y=y, fill=fill, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def box(wd, ht, x=0, y=0, corner=0.05, fill='#ffffff', outline=None, w=OW, rot=0):
    s = dict(type='box', w=wd, h=ht, x=x, y=y, corner=corner, fill=fill, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def poly(points, fill='#ffffff', outline=None, w=OW, x=0, y=0, rot=0):
    s = dict(type='polygon', points=[[round(p[0], 4), round(p[1], 4)] for p in points], fill=fill, x=x, y=y, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def star(r, inner, x=0, y=0, fill='#ffffff', outline=None, w=OW, count=5, rot=0):
    s = dict(type='star', r=r, inner=inner, count=count, x=x, y=y, fill=fill, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def line(points, width, fill, outline=None, w=0.03, closed=False):
    s = dict(type='line', points=[[round(p[0], 4), round(p[1], 4)] for p in points], width=width, fill=fill, closed=closed)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s

def chaikin(pts, n=2):
    for _ in range(n):
        out = []
        for i in range(len(pts)):
            p, q = pts[i], pts[(i + 1) % len(pts)]
            out.append((0.75 * p[0] + 0.25 * q[0], 0.75 * p[1] + 0.25 * q[1]))
            out.append((0.25 * p[0] + 0.75 * q[0], 0.25 * p[1] + 0.75 * q[1]))
        pts = out
    return pts

def arc(cx, cy, rx, ry, a0, a1, n=12):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]

def band(y0, y1, r=R - 0.01, n=10):
    """Polygon of the horizontal band y0..y1 clipped to the body circle."""
    a0, a1 = math.degrees(math.asin(y0 / r)), math.degrees(math.asin(y1 / r))
    right = [(r * math.cos(math.radians(a)), r * math.sin(math.radians(a))) for a in
             [a0 + (a1 - a0) * i / n for i in range(n + 1)]]
    left = [(-x, y) for x, y in reversed(right)]
    return right + left

def heart(s):
    pts = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x * s / 16, y * s / 16))
    return pts

FLAME = chaikin([(-0.27, 0.0), (-0.31, 0.17), (-0.22, 0.36), (-0.17, 0.24), (-0.09, 0.46), (-0.02, 0.72),
                 (0.05, 0.45), (0.13, 0.56), (0.19, 0.34), (0.31, 0.22), (0.27, 0.0), (0.0, -0.06)])
FLAME_IN = chaikin([(-0.15, 0.0), (-0.17, 0.13), (-0.08, 0.3), (-0.01, 0.46), (0.06, 0.3), (0.12, 0.36),
                    (0.17, 0.14), (0.15, 0.0), (0.0, -0.03)])
def drop(a=0.31, b=0.37, n=40):
    return [(a * math.sin(2 * math.pi * i / n) * math.sin(math.pi * i / n),
             b * math.cos(2 * math.pi * i / n) + b - 0.02) for i in range(n)]
DROP = drop()

# ---------------------------------------------------------------- rig
BONES = [
    dict(name='root'),
    dict(name='base', parent='root', y=-R),
    dict(name='body', parent='base', y=R),
    dict(name='tuft', parent='body', y=0.5),
    dict(name='hat', parent='body', y=0.56),
    dict(name='face', parent='body', y=0.0),
    dict(name='eyeL', parent='face', x=-0.24, y=0.1),
    dict(name='eyeR', parent='face', x=0.24, y=0.1),
    dict(name='pupilL', parent='eyeL', x=0.03, y=-0.02),
    dict(name='pupilR', parent='eyeR', x=0.03, y=-0.02),
    dict(name='mouth', parent='face', y=-0.24),
]
SLOTS = [
    ('back', 'hat', 'back'), ('tuft', 'tuft', 'tuft'), ('body', 'body', 'body'),
    ('pattern', 'body', 'pattern'), ('shine', 'body', 'shine'), ('cheeks', 'face', 'cheeks'),
    ('eyeL', 'eyeL', 'eye'), ('eyeR', 'eyeR', 'eye'), ('pupilL', 'pupilL', 'pupil'),
    ('pupilR', 'pupilR', 'pupil'), ('lidL', 'eyeL', 'lid'), ('lidR', 'eyeR', 'lid'),
    ('brows', 'face', 'brows'), ('mouth', 'mouth', 'smile'), ('glasses', 'face', 'glasses'),
    ('hat', 'hat', 'hat'),
]

INK = '#1d1420'
MOUTH = '#5b1626'
TONGUE = '#ff7a8a'

def default_skin():
    eye = [ellipse(0.145, 0.175, fill='#ffffff', outline=INK, w=0.045)]
    pupil = [circle(0.088, fill=INK), circle(0.032, x=0.03, y=0.04, fill='#ffffff')]
    happy = [line(arc(0, -0.05, 0.11, 0.1, 20, 160, 10), 0.055, INK)]
    xeye = [line([(-0.08, -0.08), (0.08, 0.08)], 0.05, INK), line([(-0.08, 0.08), (0.08, -0.08)], 0.05, INK)]
    smile = [poly([(-0.15, 0.02)] + arc(0, 0.02, 0.15, 0.14, 180, 360, 12)[1:-1] + [(0.15, 0.02)],
                  fill=MOUTH, outline=INK, w=0.04), ellipse(0.065, 0.035, y=-0.075, fill=TONGUE)]
    grin = [poly([(-0.22, 0.04)] + arc(0, 0.04, 0.22, 0.17, 180, 360, 14)[1:-1] + [(0.22, 0.04)],
                 fill=MOUTH, outline=INK, w=0.04), ellipse(0.09, 0.045, y=-0.09, fill=TONGUE),
            box(0.2, 0.045, y=0.015, corner=0.01, fill='#ffffff')]
    laugh = [ellipse(0.17, 0.16, y=-0.03, fill=MOUTH, outline=INK, w=0.04), ellipse(0.09, 0.05, y=-0.11, fill=TONGUE)]
    mouth_o = [ellipse(0.07, 0.085, fill=MOUTH, outline=INK, w=0.04)]
    mouth_open = [ellipse(0.12, 0.13, fill=MOUTH, outline=INK, w=0.04), ellipse(0.06, 0.035, y=-0.07, fill=TONGUE)]
    sad = [line(arc(0, -0.1, 0.12, 0.08, 30, 150, 10), 0.05, INK)]
    flat = [line([(-0.1, 0), (0.1, 0)], 0.05, INK)]
    smirk = [line([(-0.11, 0.0), (0.0, -0.03), (0.12, 0.04)], 0.05, INK)]
    slot = {}
    slot['eyeL'] = {'eye': eye}
    slot['eyeR'] = {'eye': eye}
    slot['pupilL'] = {'pupil': pupil, 'happy': happy, 'x': xeye}
    slot['pupilR'] = {'pupil': pupil, 'happy': [dict(s) for s in happy], 'x': xeye}
    slot['mouth'] = {'smile': smile, 'grin': grin, 'laugh': laugh, 'o': mouth_o, 'open': mouth_open,
                     'sad': sad, 'flat': flat, 'smirk': smirk}
    slot['cheeks'] = {'cheeks': [ellipse(0.1, 0.06, x=-0.43, y=-0.1, fill=alpha('#ff6b8b', 0.45)),
                                 ellipse(0.1, 0.06, x=0.43, y=-0.1, fill=alpha('#ff6b8b', 0.45))]}
    slot['shine'] = {'shine': [ellipse(0.17, 0.09, x=-0.33, y=0.36, fill=alpha('#ffffff', 0.75), rot=40),
                               circle(0.045, x=-0.5, y=0.17, fill=alpha('#ffffff', 0.7))]}
    return slot

# ---------------------------------------------------------------- accessories
def cap(c, ink):
    dome = [(-0.5, 0.0)] + arc(0, 0.0, 0.5, 0.42, 180, 0, 14)[1:-1] + [(0.5, 0.0)]
    return [ellipse(0.36, 0.08, x=0.42, y=0.02, fill=shade(c, 0.8), outline=ink, rot=-6),
            poly(dome, fill=c, outline=ink), circle(0.06, y=0.43, fill=shade(c, 0.8), outline=ink, w=0.04),
            poly(arc(0, 0.0, 0.5, 0.42, 180, 120, 6) + [(0, 0.0)], fill=alpha('#ffffff', 0.15))]
def party(c, c2, ink):
    s = [poly([(-0.34, 0.0), (0.34, 0.0), (0.02, 0.78)], fill=c, outline=ink)]
    for y0 in (0.12, 0.42):
        t0, t1 = y0 / 0.78, (y0 + 0.13) / 0.78
        s.append(poly([(-0.34 + 0.36 * t0, y0), (0.34 - 0.32 * t0, y0), (0.34 - 0.32 * t1, y0 + 0.13),
                       (-0.34 + 0.36 * t1, y0 + 0.13)], fill=c2))
    s.append(circle(0.1, x=0.02, y=0.8, fill=c2, outline=ink, w=0.05))
    return s
def crown(ink):
    pts = [(-0.38, 0.0), (0.38, 0.0), (0.42, 0.36), (0.24, 0.18), (0.12, 0.42), (0.0, 0.2), (-0.12, 0.42),
           (-0.24, 0.18), (-0.42, 0.36)]
    return [poly(pts, fill='#ffcc33', outline=ink), box(0.74, 0.09, y=0.06, corner=0.02, fill='#f2a814'),
            circle(0.05, y=0.06, fill='#3ec7ff', outline=ink, w=0.03),
            circle(0.04, x=-0.22, y=0.06, fill='#ff4d6d', outline=ink, w=0.03),
            circle(0.04, x=0.22, y=0.06, fill='#45d483', outline=ink, w=0.03)]
def cowboy(c, ink):
    return [ellipse(0.7, 0.12, y=0.02, fill=c, outline=ink),
            box(0.56, 0.38, y=0.2, corner=0.14, fill=c, outline=ink),
            box(0.58, 0.08, y=0.09, corner=0.02, fill=shade(c, 0.55))]
def tophat(ink):
    return [ellipse(0.52, 0.09, y=0.02, fill='#2b2b3a', outline=ink),
            box(0.58, 0.62, y=0.33, corner=0.05, fill='#2b2b3a', outline=ink),
            box(0.58, 0.1, y=0.12, corner=0.0, fill='#d23c4b')]
def bow(c, ink):
    wing = [(0, 0), (-0.28, 0.16), (-0.32, -0.14)]
    wing = chaikin(wing, 2)
    return [poly(wing, fill=c, outline=ink, x=0.28, y=0.0, rot=20),
            poly([(-x, y) for x, y in wing], fill=c, outline=ink, x=0.28, y=0.0, rot=20),
            circle(0.08, x=0.28, y=0.0, fill=shade(c, 0.8), outline=ink, w=0.045)]
def horns(c, ink):
    h = chaikin([(-0.09, 0.0), (0.09, 0.0), (0.06, 0.14), (-0.04, 0.34), (-0.03, 0.16)], 2)
    return [poly(h, fill=c, outline=ink, x=-0.33, y=-0.12, rot=25),
            poly([(-x, y) for x, y in h], fill=c, outline=ink, x=0.33, y=-0.12, rot=-25)]
def beanie(c, c2, ink):
    dome = [(-0.52, 0.0)] + arc(0, 0.0, 0.52, 0.5, 180, 0, 14)[1:-1] + [(0.52, 0.0)]
    return [poly(dome, fill=c, outline=ink), box(1.06, 0.16, y=0.02, corner=0.07, fill=c2, outline=ink),
            circle(0.12, y=0.52, fill=c2, outline=ink)]
def cat_ears(c, ink):
    e = [(-0.16, 0.0), (0.16, 0.0), (0.0, 0.3)]
    i = [(-0.08, 0.03), (0.08, 0.03), (0.0, 0.19)]
    return [poly(e, fill=c, outline=ink, x=-0.38, y=-0.1, rot=22), poly(i, fill='#ff9db5', x=-0.38, y=-0.1, rot=22),
            poly(e, fill=c, outline=ink, x=0.38, y=-0.1, rot=-22), poly(i, fill='#ff9db5', x=0.38, y=-0.1, rot=-22)]
def bunny_ears(c, ink):
    return [ellipse(0.11, 0.34, x=-0.2, y=0.2, fill=c, outline=ink, rot=12),
            ellipse(0.05, 0.24, x=-0.21, y=0.22, fill='#ffb0c4', rot=12),
            ellipse(0.11, 0.34, x=0.22, y=0.18, fill=c, outline=ink, rot=-18),
            ellipse(0.05, 0.24, x=0.23, y=0.2, fill='#ffb0c4', rot=-18)]
def viking(ink):
    dome = [(-0.5, 0.0)] + arc(0, 0.0, 0.5, 0.44, 180, 0, 14)[1:-1] + [(0.5, 0.0)]
    horn = chaikin([(0.0, 0.0), (0.16, 0.02), (0.3, 0.18), (0.34, 0.42), (0.2, 0.2), (0.04, 0.1)], 2)
    return [poly(horn, fill='#fff3d6', outline=ink, x=0.42, y=0.05),
            poly([(-x, y) for x, y in horn], fill='#fff3d6', outline=ink, x=-0.42, y=0.05),
            poly(dome, fill='#a7b1c2', outline=ink), box(1.04, 0.13, y=0.02, corner=0.05, fill='#8a6a3c', outline=ink),
            circle(0.035, x=-0.3, y=0.02, fill='#e6c36a'), circle(0.035, y=0.02, fill='#e6c36a'),
            circle(0.035, x=0.3, y=0.02, fill='#e6c36a')]
def bandana(c, ink):
    top = [(-0.58, -0.05)] + arc(0, -0.05, 0.58, 0.5, 180, 0, 14)[1:-1] + [(0.58, -0.05)]
    return [poly([(0.5, 0.05), (0.78, 0.12), (0.72, -0.12)], fill=c, outline=ink),
            poly([(0.5, 0.02), (0.72, -0.18), (0.56, -0.26)], fill=c, outline=ink),
            poly(top, fill=c, outline=ink), circle(0.05, x=-0.2, y=0.2, fill='#ffffff'),
            circle(0.05, x=0.15, y=0.3, fill='#ffffff'), circle(0.04, x=0.32, y=0.12, fill='#ffffff')]
def eyepatch(ink):
    return [line([(-0.62, 0.42), (0.62, 0.3)], 0.035, ink), ellipse(0.16, 0.15, x=0.24, y=0.1, fill=ink)]
def headband(c, ink):
    b = band(0.2, 0.36)
    return [poly([(0.66, 0.3), (0.92, 0.42), (0.88, 0.3)], fill=c, outline=ink, w=0.05),
            poly([(0.66, 0.26), (0.9, 0.16), (0.82, 0.08)], fill=c, outline=ink, w=0.05),
            poly(b, fill=c, outline=ink, w=0.05), box(0.18, 0.12, y=0.28, corner=0.02, fill='#c9ced6', outline=ink, w=0.03)]
def chef(ink):
    return [box(0.6, 0.28, y=0.12, corner=0.04, fill='#ffffff', outline=ink),
            circle(0.2, x=-0.22, y=0.36, fill='#ffffff', outline=ink), circle(0.2, x=0.22, y=0.36, fill='#ffffff', outline=ink),
            circle(0.24, y=0.46, fill='#ffffff', outline=ink), box(0.56, 0.26, y=0.14, corner=0.03, fill='#ffffff'),
            circle(0.17, x=-0.22, y=0.36, fill='#ffffff'), circle(0.17, x=0.22, y=0.36, fill='#ffffff'),
            circle(0.21, y=0.46, fill='#ffffff')]
def wizard(c, ink):
    cone = chaikin([(-0.34, 0.05), (0.34, 0.05), (0.12, 0.5), (0.32, 0.82), (-0.02, 0.6)], 1)
    return [poly(cone, fill=c, outline=ink), ellipse(0.58, 0.1, y=0.04, fill=c, outline=ink),
            star(0.08, 0.035, x=-0.06, y=0.3, fill='#ffd84a'), star(0.05, 0.022, x=0.12, y=0.18, fill='#ffd84a'),
            circle(0.03, x=0.1, y=0.42, fill='#ffd84a')]
def halo():
    return [line(arc(0, 0.5, 0.34, 0.09, 0, 360, 30), 0.07, '#ffd84a', outline='#b8860b', w=0.025, closed=True)]
def round_glasses(ink):
    return [line(arc(-0.24, 0.1, 0.2, 0.2, 0, 360, 24), 0.05, ink, closed=True),
            line(arc(0.24, 0.1, 0.2, 0.2, 0, 360, 24), 0.05, ink, closed=True),
            line([(-0.05, 0.12), (0.05, 0.12)], 0.045, ink),
            line([(-0.44, 0.13), (-0.66, 0.2)], 0.045, ink), line([(0.44, 0.13), (0.66, 0.2)], 0.045, ink)]
def shades(ink):
    lens = [(-0.2, 0.07), (0.2, 0.07), (0.17, -0.1), (0.02, -0.14), (-0.17, -0.08)]
    return [box(1.0, 0.07, y=0.19, corner=0.03, fill=ink),
            poly(lens, fill='#15131f', outline=ink, w=0.04, x=-0.25, y=0.15),
            poly([(-x, y) for x, y in lens], fill='#15131f', outline=ink, w=0.04, x=0.25, y=0.15),
            line([(-0.37, 0.16), (-0.27, 0.05)], 0.04, alpha('#ffffff', 0.6)),
            line([(0.13, 0.16), (0.23, 0.05)], 0.04, alpha('#ffffff', 0.6))]
def flower(c, ink):
    s = []
    for i in range(5):
        a = math.radians(90 + 72 * i)
        s.append(circle(0.1, x=0.3 + 0.11 * math.cos(a), y=0.02 + 0.11 * math.sin(a), fill=c, outline=ink, w=0.04))
    s += [circle(0.1, x=0.3 + 0.11 * math.cos(math.radians(90)), y=0.02 + 0.11, fill=c)]
    s.append(circle(0.075, x=0.3, y=0.02, fill='#ffd84a', outline=ink, w=0.035))
    return s
def headphones(c, ink):
    return [line(arc(0, -0.5, 0.74, 0.78, 180, 0, 20), 0.09, shade(c, 0.6), outline=ink, w=0.035),
            box(0.2, 0.34, x=-0.72, y=-0.55, corner=0.08, fill=c, outline=ink),
            box(0.2, 0.34, x=0.72, y=-0.55, corner=0.08, fill=c, outline=ink)]
def antenna(ink, c):
    return [line([(0, 0.0), (0.05, 0.32)], 0.05, ink), circle(0.08, x=0.05, y=0.36, fill=c, outline=ink, w=0.045)]
def alien_antennae(c, ink):
    return [line([(-0.18, -0.1), (-0.28, 0.38)], 0.045, ink), circle(0.08, x=-0.28, y=0.4, fill=c, outline=ink, w=0.045),
            line([(0.18, -0.1), (0.3, 0.36)], 0.045, ink), circle(0.08, x=0.3, y=0.38, fill=c, outline=ink, w=0.045)]
def santa(ink):
    cone = chaikin([(-0.48, 0.05), (0.48, 0.05), (0.3, 0.45), (0.6, 0.42), (0.02, 0.62)], 1)
    return [poly(cone, fill='#e53935', outline=ink), box(1.0, 0.17, y=0.05, corner=0.08, fill='#ffffff', outline=ink),
            circle(0.11, x=0.62, y=0.4, fill='#ffffff', outline=ink)]
def gradcap(ink):
    return [box(0.56, 0.2, y=0.08, corner=0.03, fill='#22222e', outline=ink),
            poly([(-0.62, 0.24), (0.0, 0.4), (0.62, 0.24), (0.0, 0.1)], fill='#2b2b3a', outline=ink),
            line([(0.0, 0.25), (0.44, 0.22), (0.46, -0.02)], 0.035, '#ffcc33'), circle(0.05, x=0.46, y=-0.04, fill='#ffcc33')]
def unicorn(ink):
    pts = [(-0.11, 0.0), (0.11, 0.0), (0.0, 0.5)]
    return [poly(pts, fill='#fff2b3', outline=ink, rot=-8),
            line([(-0.08, 0.1), (0.09, 0.16)], 0.03, '#f2b84b'), line([(-0.05, 0.22), (0.07, 0.27)], 0.03, '#f2b84b'),
            line([(-0.03, 0.34), (0.04, 0.37)], 0.03, '#f2b84b')]
def nightcap(c, ink):
    cone = chaikin([(-0.5, 0.02), (0.5, 0.02), (0.36, 0.3), (0.7, 0.1), (0.1, 0.5)], 1)
    return [poly(cone, fill=c, outline=ink), box(1.02, 0.15, y=0.04, corner=0.07, fill='#ffffff', outline=ink),
            circle(0.1, x=0.72, y=0.08, fill='#ffffff', outline=ink),
            circle(0.04, x=-0.1, y=0.28, fill=alpha('#ffffff', 0.8)), circle(0.035, x=0.22, y=0.2, fill=alpha('#ffffff', 0.8))]
def bandaid(ink):
    return [box(0.34, 0.12, x=0.38, y=0.42, corner=0.06, fill='#f4c7a1', outline=ink, w=0.035, rot=-35),
            box(0.11, 0.1, x=0.38, y=0.42, corner=0.02, fill='#e3a97e', rot=-35)]
def angry_brows(ink):
    return [line([(-0.38, 0.36), (-0.14, 0.29)], 0.06, ink), line([(0.14, 0.29), (0.38, 0.36)], 0.06, ink)]
def sleepy_lid(c, ink):
    return [poly([(-0.155, 0.0)] + arc(0, 0.0, 0.155, 0.185, 180, 0, 10)[1:-1] + [(0.155, 0.0)], fill=c, outline=ink, w=0.045),
            line([(-0.15, 0.0), (0.15, 0.0)], 0.045, ink)]

def spots(c, r=R):
    pts = [(-0.35, 0.25, 0.1), (0.3, 0.38, 0.08), (0.42, -0.18, 0.11), (-0.45, -0.3, 0.09), (0.02, -0.52, 0.1),
           (-0.05, 0.5, 0.07)]
    return [circle(s, x=x, y=y, fill=c) for x, y, s in pts]
def stripes(c):
    return [poly(band(y, y + 0.1), fill=c) for y in (0.42, 0.12, -0.46)]
def stars_pattern(c):
    return [star(0.09, 0.04, x=-0.42, y=0.32, fill=c), star(0.07, 0.03, x=0.44, y=0.3, fill=c),
            star(0.1, 0.045, x=0.38, y=-0.36, fill=c), star(0.06, 0.027, x=-0.34, y=-0.44, fill=c)]
def hearts_pattern(c):
    return [poly(heart(0.09), fill=c, x=-0.42, y=-0.36, rot=-15), poly(heart(0.07), fill=c, x=0.47, y=0.28, rot=12),
            poly(heart(0.08), fill=c, x=0.4, y=-0.4, rot=10)]
def galaxy_pattern(c):
    return [circle(0.025, x=x, y=y, fill=c) for x, y in
            [(-0.4, 0.3), (0.35, 0.45), (0.5, -0.1), (-0.2, -0.5), (0.15, -0.55), (-0.55, -0.1), (0.1, 0.55)]] + \
           [star(0.07, 0.02, x=0.45, y=0.25, fill=c, count=4), star(0.08, 0.02, x=-0.45, y=-0.35, fill=c, count=4)]
def bolts(ink):
    return [circle(0.04, x=x, y=y, fill='#c9ced6', outline=ink, w=0.025) for x, y in [(-0.55, 0.0), (0.55, 0.0)]] + \
           [box(0.5, 0.06, y=-0.5, corner=0.02, fill=alpha('#000000', 0.2))]
def robot_eye(ink):
    return [box(0.26, 0.26, corner=0.05, fill='#e8fbff', outline=ink, w=0.045)]
def robot_pupil(ink):
    return [box(0.12, 0.12, corner=0.02, fill='#2a9df4'), box(0.04, 0.04, x=0.03, y=0.03, corner=0.005, fill='#ffffff')]
def big_eye(ink):
    return [ellipse(0.17, 0.2, fill='#ffffff', outline=ink, w=0.045)]
def big_pupil(ink, c=None):
    s = [circle(0.11, fill=ink)]
    if c: s.append(circle(0.06, fill=c))
    return s + [circle(0.04, x=0.04, y=0.05, fill='#ffffff'), circle(0.02, x=-0.04, y=-0.04, fill='#ffffff')]
def star_pupil(ink, c):
    return [star(0.1, 0.05, fill=c, outline=ink, w=0.025), circle(0.025, x=0.03, y=0.04, fill='#ffffff')]

# ---------------------------------------------------------------- themes
RED = dict(classic='#e8383d', crimson='#d62839', tomato='#f0503c', coral='#ff6f61', scarlet='#ff3b30',
           ruby='#c2185b', rose='#ff5c8a', orange='#ff6a2a', maroon='#a8323e', cherry='#e0245e', pink='#ff7aa8',
           brick='#c84b31', magenta='#d1287a', wine='#8e2043', galaxy='#4a1d4f', steel='#c85a5a', peach='#ff8a70')
BLUE = dict(classic='#2f8cff', crimson='#2a5bd7', tomato='#3f7fff', coral='#4cc3ff', scarlet='#1e90ff',
            ruby='#5a5fe0', rose='#6fa8ff', orange='#22c1d6', maroon='#274690', cherry='#1fa2a8', pink='#8fd3ff',
            brick='#3568a8', magenta='#6b5ce0', wine='#23408e', galaxy='#1b2452', steel='#5b8fd9', peach='#7cc7e8')

# id: (body colour key, tuft override, pattern, accessory builder, eyes, extras)
THEMES = [
    ('classic', None), ('scarlet', 'cap'), ('cherry', 'party'), ('crimson', 'crown'), ('brick', 'cowboy'),
    ('tomato', 'shades'), ('maroon', 'tophat'), ('rose', 'bow'), ('scarlet', 'horns'), ('coral', 'beanie'),
    ('pink', 'cat'), ('peach', 'bunny'), ('brick', 'viking'), ('crimson', 'pirate'), ('wine', 'ninja'),
    ('tomato', 'chef'), ('magenta', 'wizard'), ('peach', 'halo'), ('coral', 'nerd'), ('rose', 'flower'),
    ('orange', 'headphones'), ('classic', 'ladybug'), ('orange', 'tiger'), ('ruby', 'stars'), ('pink', 'hearts'),
    ('steel', 'robot'), ('cherry', 'alien'), ('scarlet', 'santa'), ('maroon', 'grad'), ('rose', 'unicorn'),
    ('magenta', 'sleepy'), ('crimson', 'tough'), ('galaxy', 'galaxy'),
]
COVERS_TUFT = {'cap', 'party', 'cowboy', 'tophat', 'beanie', 'viking', 'pirate', 'chef', 'wizard', 'santa', 'grad',
               'sleepy', 'robot', 'unicorn'}

def skin_for(char, idx):
    key, acc = THEMES[idx]
    fam = RED if char == 'R' else BLUE
    main = fam[key]
    rim = shade(main, 0.74)
    ink = mix(shade(main, 0.22), INK, 0.5)
    accent = BLUE['classic'] if char == 'R' else RED['classic']  # a contrasting touch
    second = shade(main, 1.25) if key != 'galaxy' else '#ffd84a'
    s = {}
    s['body'] = {'body': [circle(R, fill=rim, outline=ink, w=OW), circle(R - 0.1, x=-0.05, y=0.07, fill=main)]}
    # Tuft: flame for Red, drop for Blue.
    if char == 'R':
        outer, inner = ('#ff8a1f', '#ffd43b') if key != 'galaxy' else ('#c86bff', '#ffd0ff')
        if acc == 'robot': outer, inner = '#ff8a1f', '#fff07a'
        s['tuft'] = {'tuft': [poly(FLAME, fill=outer, outline=ink, w=OW), poly(FLAME_IN, fill=inner, y=0.02)]}
    else:
        dropc = '#6fd6ff' if key != 'galaxy' else '#9aa8ff'
        s['tuft'] = {'tuft': [poly(DROP, fill=dropc, outline=ink, w=OW),
                              ellipse(0.05, 0.09, x=-0.08, y=0.3, fill=alpha('#ffffff', 0.85), rot=-20)]}
    if acc in COVERS_TUFT:
        s['tuft'] = {'tuft': []}
    hat = back = glasses = pattern = brows = lid = None
    eye = pupil = None
    cheeks = acc in ('classic', None, 'bow', 'cat', 'bunny', 'flower', 'hearts', 'halo', 'pink')
    hatc = shade(accent, 1.0)
    if acc == 'cap': hat = cap(mix(accent, '#ffffff', 0.1), ink)
    elif acc == 'party': hat = party('#ffd84a', accent, ink)
    elif acc == 'crown': hat = crown(ink)
    elif acc == 'cowboy': hat = cowboy('#b07a45', ink)
    elif acc == 'shades': glasses = shades(ink)
    elif acc == 'tophat': hat = tophat(ink)
    elif acc == 'bow': hat = bow(accent if char == 'R' else '#ff5c8a', ink)
    elif acc == 'horns': hat = horns('#3a2d3f' if char == 'R' else '#dff6ff', ink)
    elif acc == 'beanie': hat = beanie(mix(accent, '#ffffff', 0.2), '#ffffff', ink)
    elif acc == 'cat': back = cat_ears(main, ink)
    elif acc == 'bunny': back = bunny_ears('#ffffff', ink)
    elif acc == 'viking': hat = viking(ink); brows = angry_brows(ink)
    elif acc == 'pirate': hat = bandana(shade(accent, 0.9), ink); glasses = eyepatch(ink)
    elif acc == 'ninja': glasses = headband('#2b2b3a', ink); brows = angry_brows(ink)
    elif acc == 'chef': hat = chef(ink)
    elif acc == 'wizard': hat = wizard('#5b3fd1' if char == 'R' else '#8e44ad', ink)
    elif acc == 'halo': hat = halo()
    elif acc == 'nerd': glasses = round_glasses(ink)
    elif acc == 'flower': hat = flower('#ffffff' if char == 'R' else '#ffb3d1', ink)
    elif acc == 'headphones': hat = headphones(shade(accent, 0.9), ink)
    elif acc == 'ladybug': pattern = spots(INK); back = alien_antennae(INK, INK)
    elif acc == 'tiger': pattern = stripes(shade(main, 0.45))
    elif acc == 'stars': pattern = stars_pattern('#ffd84a'); pupil = star_pupil(ink, '#ffd84a')
    elif acc == 'hearts': pattern = hearts_pattern('#ffffff' if char == 'R' else '#ff8fb3'); pupil = big_pupil(ink)
    elif acc == 'robot':
        hat = antenna(ink, accent); pattern = bolts(ink); eye = robot_eye(ink); pupil = robot_pupil(ink)
    elif acc == 'alien': back = alien_antennae('#7ef29a', ink); eye = big_eye(ink); pupil = big_pupil(ink, '#3cbf5c')
    elif acc == 'santa': hat = santa(ink)
    elif acc == 'grad': hat = gradcap(ink)
    elif acc == 'unicorn': hat = unicorn(ink); eye = big_eye(ink); pupil = big_pupil(ink, '#b36bff')
    elif acc == 'sleepy': hat = nightcap(mix(accent, '#ffffff', 0.3), ink); lid = sleepy_lid(main, ink)
    elif acc == 'tough': glasses = bandaid(ink); brows = angry_brows(ink)
    elif acc == 'galaxy': pattern = galaxy_pattern('#ffe9a8'); pupil = big_pupil(ink, '#7a5cff')
    if hat: s['hat'] = {'hat': hat}
    if back: s['back'] = {'back': back}
    if glasses: s['glasses'] = {'glasses': glasses}
    if pattern: s['pattern'] = {'pattern': pattern}
    if brows: s['brows'] = {'brows': brows}
    if lid:
        s['lidL'] = {'lid': lid}; s['lidR'] = {'lid': lid}
    if eye:
        s['eyeL'] = {'eye': eye}; s['eyeR'] = {'eye': eye}
    if pupil:
        s['pupilL'] = {'pupil': pupil}; s['pupilR'] = {'pupil': pupil}
    if cheeks:
        s['cheeks'] = {'cheeks': [ellipse(0.1, 0.06, x=-0.43, y=-0.1, fill=alpha('#ff6b8b', 0.5)),
                                  ellipse(0.1, 0.06, x=0.43, y=-0.1, fill=alpha('#ff6b8b', 0.5))]}
    else:
        s['cheeks'] = {'cheeks': []}
    return s

# ---------------------------------------------------------------- animations
def k(t, **v):
    d = dict(time=round(t, 4)); d.update({a: round(b, 4) for a, b in v.items() if a != 'curve'})
    if 'curve' in v: d['curve'] = v['curve']
    return d

def seq(name, times_vals, curve='ease'):
    """[(t, v)] -> keys; v is a number (angle) or (x, y)."""
    out = []
    for t, v in times_vals:
        if isinstance(v, tuple): out.append(k(t, x=v[0], y=v[1], curve=curve))
        else: out.append(k(t, angle=v, curve=curve))
    return out

def blink_keys(at, dur=0.16, total=None):
    return [(0, (1, 1)), (at, (1, 1)), (at + dur / 2, (1.05, 0.08)), (at + dur, (1, 1))] + \
           ([(total, (1, 1))] if total else [])

def tuft_flicker(char, total, speed=1.0, lean=0.0, droop=1.0):
    bones = {}
    n = max(2, int(round(total * (6 if char == 'R' else 2.5) * speed)))
    rot, sc = [], []
    for i in range(n + 1):
        t = total * i / n
        if char == 'R':
            a = lean + (7 if i % 2 else -6) * (0 if i in (0, n) else 1)
            s = (0.94 + 0.14 * ((i * 7) % 3) / 2, (1.0 + (0.16 if i % 2 else -0.06)) * droop)
        else:
            a = lean + (5 if i % 2 else -5) * (0 if i in (0, n) else 1)
            s = ((1.06 if i % 2 else 0.96), (0.94 if i % 2 else 1.05) * droop)
        if i in (0, n): s = (1, droop)
        rot.append((t, a)); sc.append((t, s))
    bones['tuft'] = dict(rotate=seq('r', rot), scale=seq('s', sc))
    return bones

def merge(*parts):
    out = {}
    for p in parts:
        for bone, tl in p.items():
            out.setdefault(bone, {}).update(tl)
    return out

def eyes(keys):
    return {'eyeL': dict(scale=seq('s', keys)), 'eyeR': dict(scale=seq('s', keys))}

def pupils(keys):
    return {'pupilL': dict(translate=seq('t', keys)), 'pupilR': dict(translate=seq('t', keys))}

def slot_att(name_by_slot):
    return {s: dict(attachment=[dict(time=round(t, 4), name=n) for t, n in keys]) for s, keys in name_by_slot.items()}

def happy_face(mouth='laugh', t=0):
    return {'eyeL': [(t, None)], 'eyeR': [(t, None)], 'pupilL': [(t, 'happy')], 'pupilR': [(t, 'happy')],
            'lidL': [(t, None)], 'lidR': [(t, None)], 'mouth': [(t, mouth)]}

def animations(char):
    A = {}
    def add(name, dur, bones, slots=None, events=None):
        a = dict(duration=dur, bones=bones)
        if slots: a['slots'] = slots
        if events: a['events'] = events
        A[name] = a
    breathe = lambda d, amt=0.03: {'base': dict(scale=seq('s', [(0, (1, 1)), (d / 2, (1 + amt, 1 - amt)), (d, (1, 1))]))}
    # idle: breathing, a blink, a glance, flickering tuft
    add('idle', 2.0, merge(breathe(2.0), eyes(blink_keys(1.4, total=2.0)),
                           pupils([(0, (0.03, -0.02)), (0.6, (0.03, -0.02)), (0.8, (-0.02, -0.01)), (1.2, (-0.02, -0.01)),
                                   (1.4, (0.03, -0.02)), (2.0, (0.03, -0.02))]),
                           tuft_flicker(char, 2.0)),
        slot_att({'mouth': [(0, 'smile')]}))
    add('idle_home', 2.4, merge(breathe(2.4, 0.04),
                                {'body': dict(rotate=seq('r', [(0, 0), (0.6, 4), (1.8, -4), (2.4, 0)]))},
                                eyes(blink_keys(0.9, total=2.4)),
                                pupils([(0, (0.0, -0.02)), (0.6, (0.05, 0.0)), (1.8, (-0.04, 0.0)), (2.4, (0.0, -0.02))]),
                                tuft_flicker(char, 2.4)),
        slot_att({'mouth': [(0, 'smile'), (1.2, 'grin'), (2.0, 'smile')]}))
    hop = lambda d, h: {'base': dict(
        translate=seq('t', [(0, (0, 0)), (d * 0.15, (0, 0)), (d * 0.5, (0, h)), (d * 0.85, (0, 0)), (d, (0, 0))]),
        scale=seq('s', [(0, (1.12, 0.86)), (d * 0.15, (0.9, 1.12)), (d * 0.5, (0.96, 1.04)), (d * 0.85, (1.0, 1.0)),
                        (d * 0.92, (1.14, 0.84)), (d, (1.12, 0.86))]))}
    add('laugh', 0.8, merge({'base': dict(scale=seq('s', [(0, (1, 1)), (0.2, (1.08, 0.92)), (0.4, (1, 1)), (0.6, (1.08, 0.92)), (0.8, (1, 1))])),
                             'body': dict(rotate=seq('r', [(0, 0), (0.2, 5), (0.4, 0), (0.6, -5), (0.8, 0)])),
                             'mouth': dict(scale=seq('s', [(0, (1, 1)), (0.2, (1.1, 0.8)), (0.4, (1, 1)), (0.6, (1.1, 0.8)), (0.8, (1, 1))]))},
                            tuft_flicker(char, 0.8, 1.5)),
        slot_att(happy_face('laugh')))
    add('laugh2', 1.0, merge(hop(1.0, 0.32), tuft_flicker(char, 1.0, 1.5)), slot_att(happy_face('grin')),
        [dict(time=0.15, name='jump')])
    add('revive', 1.0, merge({'root': dict(scale=seq('s', [(0, (0.1, 0.1)), (0.35, (1.2, 1.2)), (0.55, (0.9, 0.9)), (0.75, (1.05, 1.05)), (1.0, (1, 1))]))},
                             eyes(blink_keys(0.7, total=1.0)), tuft_flicker(char, 1.0)),
        slot_att({'mouth': [(0, 'o'), (0.55, 'grin')]}), [dict(time=0.35, name='revive')])
    shake = [(i * 0.05, ((0.05 if i % 2 else -0.05) if 0 < i < 12 else 0, 0)) for i in range(13)]
    add('scary_start', 0.6, merge({'body': dict(translate=seq('t', shake, 'linear'))},
                                  {'base': dict(scale=seq('s', [(0, (1, 1)), (0.1, (0.88, 1.14)), (0.6, (1, 1))]))},
                                  eyes([(0, (1.25, 1.25)), (0.6, (1.25, 1.25))]),
                                  {'pupilL': dict(scale=seq('s', [(0, (0.6, 0.6)), (0.6, (0.6, 0.6))])),
                                   'pupilR': dict(scale=seq('s', [(0, (0.6, 0.6)), (0.6, (0.6, 0.6))]))},
                                  tuft_flicker(char, 0.6, 2.0)),
        dict(slot_att({'mouth': [(0, 'open')], 'lidL': [(0, None)], 'lidR': [(0, None)]}),
             body=dict(color=[dict(time=0, color='#ff9a9aff'), dict(time=0.3, color='#ffffffff')])),
        [dict(time=0, name='hurt')])
    add('cool', 1.2, merge({'body': dict(rotate=seq('r', [(0, -6), (0.6, -10), (1.2, -6)])),
                            'base': dict(scale=seq('s', [(0, (1, 1)), (0.3, (1.04, 0.96)), (0.6, (1, 1)), (0.9, (1.04, 0.96)), (1.2, (1, 1))]))},
                           eyes([(0, (1, 0.6)), (1.2, (1, 0.6))]), pupils([(0, (0.05, -0.04)), (1.2, (0.05, -0.04))]),
                           tuft_flicker(char, 1.2)),
        slot_att({'mouth': [(0, 'smirk')]}))
    add('cool2', 1.0, merge({'body': dict(translate=seq('t', [(0, (0, 0)), (0.25, (0.08, 0)), (0.5, (0, 0)), (0.75, (-0.08, 0)), (1.0, (0, 0))]),
                                          rotate=seq('r', [(0, 0), (0.25, -6), (0.5, 0), (0.75, 6), (1.0, 0)]))},
                            pupils([(0, (0.05, 0)), (0.5, (-0.04, 0)), (1.0, (0.05, 0))]), tuft_flicker(char, 1.0)),
        slot_att({'mouth': [(0, 'grin')]}))
    add('like', 1.0, merge({'body': dict(rotate=seq('r', [(0, 0), (0.3, 8), (0.7, 8), (1.0, 0)]))},
                           {'eyeL': dict(scale=seq('s', [(0, (1, 1)), (1.0, (1, 1))])),
                            'eyeR': dict(scale=seq('s', [(0, (1, 1)), (0.25, (1.05, 0.08)), (0.75, (1.05, 0.08)), (0.9, (1, 1)), (1.0, (1, 1))]))},
                           tuft_flicker(char, 1.0)),
        slot_att({'mouth': [(0, 'grin')]}))
    add('win1', 1.0, merge(hop(1.0, 0.6), {'body': dict(rotate=seq('r', [(0, 0), (0.15, 0), (0.85, 360 if char == 'R' else -360), (1.0, 360 if char == 'R' else -360)], 'ease'))},
                           tuft_flicker(char, 1.0, 1.5)),
        slot_att(happy_face('grin')), [dict(time=0.15, name='jump')])
    add('win2', 1.2, merge({'base': dict(
        translate=seq('t', [(0, (0, 0)), (0.3, (0, 0.3)), (0.6, (0, 0)), (0.9, (0, 0.3)), (1.2, (0, 0))]),
        scale=seq('s', [(0, (1.1, 0.9)), (0.12, (0.92, 1.1)), (0.3, (1, 1)), (0.55, (1.0, 1.0)), (0.6, (1.1, 0.9)),
                        (0.72, (0.92, 1.1)), (0.9, (1, 1)), (1.15, (1, 1)), (1.2, (1.1, 0.9))])),
                            'body': dict(rotate=seq('r', [(0, 0), (0.3, 12), (0.6, 0), (0.9, -12), (1.2, 0)]))},
                           tuft_flicker(char, 1.2, 1.5)),
        slot_att({'mouth': [(0, 'laugh')], 'eyeL': [(0, 'eye')], 'pupilL': [(0, 'happy')], 'pupilR': [(0, 'pupil')],
                  'eyeR': [(0, 'eye')], 'lidL': [(0, None)], 'lidR': [(0, None)]}))
    A['win2']['slots']['eyeL'] = dict(attachment=[dict(time=0, name=None)])
    add('sad', 1.6, merge({'base': dict(scale=seq('s', [(0, (1.04, 0.93)), (0.8, (1.06, 0.9)), (1.6, (1.04, 0.93))]))},
                          pupils([(0, (0, -0.06)), (1.6, (0, -0.06))]), eyes(blink_keys(1.0, 0.3, total=1.6)),
                          tuft_flicker(char, 1.6, 0.5, lean=-10, droop=0.75)),
        dict(slot_att({'mouth': [(0, 'sad')]}), body=dict(color=[dict(time=0, color='#d0d4e0ff')])))
    add('wow', 0.9, merge(hop(0.9, 0.2), eyes([(0, (1.2, 1.25)), (0.9, (1.2, 1.25))]), tuft_flicker(char, 0.9, 1.5)),
        slot_att({'mouth': [(0, 'o')]}))
    for nm, sgn in (('spin_red', 1), ('spin_blue', -1)):
        add(nm, 1.0, merge({'body': dict(rotate=seq('r', [(0, 0), (1.0, 360 * sgn)], 'ease'))}, hop(1.0, 0.25),
                           tuft_flicker(char, 1.0, 1.5)), slot_att(happy_face('grin')))
    add('blink', 0.6, merge(eyes([(0, (1, 1)), (0.08, (1.05, 0.08)), (0.16, (1, 1)), (0.24, (1.05, 0.08)), (0.32, (1, 1)), (0.6, (1, 1))]),
                            breathe(0.6, 0.02), tuft_flicker(char, 0.6)),
        slot_att({'mouth': [(0, 'smile')]}), [dict(time=0, name='blink')])
    add('jump', 0.5, merge({'base': dict(scale=seq('s', [(0, (1.15, 0.85)), (0.1, (0.86, 1.16)), (0.35, (0.95, 1.05)), (0.5, (1, 1))]))},
                           tuft_flicker(char, 0.5, 1.5, droop=1.15)),
        slot_att({'mouth': [(0, 'o')]}), [dict(time=0, name='jump')])
    add('fall', 0.6, merge({'base': dict(scale=seq('s', [(0, (0.95, 1.06)), (0.3, (0.97, 1.04)), (0.6, (0.95, 1.06))]))},
                           pupils([(0, (0.02, 0.04)), (0.6, (0.02, 0.04))]), tuft_flicker(char, 0.6, 2.0, droop=1.25)),
        slot_att({'mouth': [(0, 'o')]}))
    for nm in ('run', 'roll'):
        add(nm, 0.5, merge({'base': dict(scale=seq('s', [(0, (1, 1)), (0.125, (1.06, 0.94)), (0.25, (1, 1)), (0.375, (1.06, 0.94)), (0.5, (1, 1))]))},
                           pupils([(0, (0.06, -0.01)), (0.5, (0.06, -0.01))]),
                           {'face': dict(translate=seq('t', [(0, (0.06, 0)), (0.5, (0.06, 0))]))},
                           tuft_flicker(char, 0.5, 2.0, lean=14)),
            slot_att({'mouth': [(0, 'grin')]}), [dict(time=0, name='step'), dict(time=0.25, name='step')])
    add('dead', 0.8, merge({'base': dict(scale=seq('s', [(0, (1, 1)), (0.15, (0.85, 1.2)), (0.45, (1.3, 0.55)), (0.8, (1.25, 0.6))]))},
                           {'tuft': dict(scale=seq('s', [(0, (1, 1)), (0.5, (0.4, 0.3)), (0.8, (0.4, 0.3))]))}),
        dict(slot_att({'eyeL': [(0, 'eye'), (0.3, None)], 'eyeR': [(0, 'eye'), (0.3, None)], 'pupilL': [(0.3, 'x')],
                       'pupilR': [(0.3, 'x')], 'mouth': [(0, 'open'), (0.3, 'flat')], 'lidL': [(0.3, None)], 'lidR': [(0.3, None)]}),
             body=dict(color=[dict(time=0, color='#ffffffff'), dict(time=0.45, color='#b8b8c0ff')])),
        [dict(time=0.45, name='dead')])
    return A

def build(char):
    d = dict(bones=BONES,
             slots=[dict(name=n, bone=b, attachment=a) for n, b, a in SLOTS],
             skins={'default': default_skin()},
             animations=animations(char))
    for i in range(len(THEMES)):
        d['skins'][char + str(i)] = skin_for(char, i)
    return d

if __name__ == '__main__':
    assert len(THEMES) == 33
    for char, fname in (('R', 'red.json'), ('B', 'blue.json')):
        with open(os.path.join(HERE, fname), 'w') as f:
            json.dump(build(char), f, separators=(',', ':'))
        print('wrote', fname)
