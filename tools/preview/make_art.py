#!/usr/bin/env python3
"""Writes the Jungle theme and in-level UI sprites (assets/sprites/jungle, assets/sprites/ui).

Everything is drawn from code so the look stays one family: flat colours, a thick dark
outline (#2a2236), a darker band at the bottom and a white gloss at the top left, as on
the characters. Only what SDL_image's SVG rasteriser reads is used: paths, circles,
ellipses, rects, groups with transforms, linear/radial gradients (no filters, clips, text).

Scenery strips tile: everything near the left or right edge is drawn again one width
over, and ground silhouettes run past both edges, so copies side by side join without
a seam.   Run:  python3 tools/preview/make_art.py
"""
import math
import re
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")
OUT = "#2a2236"
MIDLINE = "#2f5a55"  # softer outline of the mid scenery, so it stays behind the level

# ----------------------------------------------------------------------------- palette
P = {
    "sky_top": "#45b4ec", "sky_mid": "#8fd8f6", "sky_low": "#d9f6ee",
    "far_ridge": "#a8d8d8", "far_base": "#8cc6c8", "far_line": "#5b8aa0",
    "hill_light": "#8fd49c", "hill": "#6cbf86", "hill_dark": "#56a874", "hill_line": "#3f6f6a",
    "leaf_light": "#8ee06a", "leaf": "#57c25a", "leaf_dark": "#2f9a48", "leaf_deep": "#23743f",
    "tree_light": "#6fcf6a", "tree": "#43a85a", "tree_dark": "#2e8a4e",
    "trunk_light": "#b07a4c", "trunk": "#8c5a36", "trunk_dark": "#6b4128",
    "grass_light": "#9be45a", "grass": "#6fcf45", "grass_dark": "#4aa838",
    "dirt_light": "#c58a52", "dirt": "#a86b3c", "dirt_dark": "#87502c", "dirt_deep": "#6e3f23",
    "stone_light": "#c9cce0", "stone": "#a2a6c2", "stone_dark": "#7d7f9e",
    "wood_light": "#e7a55c", "wood": "#c9803f", "wood_dark": "#9c5a2a",
    "gold_light": "#fff08a", "gold": "#ffc61a", "gold_dark": "#e39400", "gold_deep": "#b86e00",
    "red_light": "#ff8a7a", "red": "#ef4438", "red_dark": "#b82a2a",
    "blue_light": "#7fd2ff", "blue": "#2f95ee", "blue_dark": "#1f62c4",
    "pink": "#ff77ad", "pink_dark": "#e0458a", "yellow": "#ffd84a", "purple": "#9b6cf0",
    "cream": "#fff4dc", "cream_dark": "#f2d9a8", "white": "#ffffff",
    "orange": "#ff9a2e", "orange_dark": "#e06a12", "green": "#5ccb3c", "green_dark": "#36a028",
}


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self.n = 0

    def grad(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; stops are (offset, colour) or (offset, colour, opacity)."""
        self.n += 1
        gid = "g%d" % self.n
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (st[0], st[1], st[2] if len(st) > 2 else 1)
                    for st in stops)
        # the rasteriser reads bare numbers as pixels even in bounding-box units: use percents
        c = (lambda v: "%g" % v) if user else (lambda v: "%g%%" % (v * 100))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, c(x1), c(y1), c(x2), c(y2), units, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        self.n += 1
        gid = "g%d" % self.n
        s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (st[0], st[1], st[2] if len(st) > 2 else 1)
                    for st in stops)
        self.defs.append('<radialGradient id="%s" cx="%g%%" cy="%g%%" r="%g%%">%s</radialGradient>'
                         % (gid, cx * 100, cy * 100, r * 100, s))
        return "url(#%s)" % gid

    def tone(self, light, base, dark, a=0.22, b=0.68):
        """Flat two-step shading: a light band on top, the base colour, a dark band below."""
        return self.grad([(0, light), (a, light), (a, base), (b, base), (b, dark), (1, dark)])

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            else:
                self.body.append(it)

    def save(self, name):
        path = os.path.join(ROOT, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                    % (self.w, self.h, self.w, self.h))
            if self.defs:
                f.write("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n")
            f.write("\n".join(self.body) + "\n</svg>\n")


# ----------------------------------------------------------------------------- shapes
def _st(stroke, sw):
    if not sw:
        return ""
    return ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw)


def path(d, fill, sw=0, stroke=OUT, extra=""):
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, _st(stroke, sw), extra)


def circle(cx, cy, r, fill, sw=0, stroke=OUT, extra=""):
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"%s%s/>' % (cx, cy, r, fill, _st(stroke, sw), extra)


def ellipse(cx, cy, rx, ry, fill, sw=0, stroke=OUT, rot=0, extra=""):
    t = ' transform="rotate(%g %.1f %.1f)"' % (rot, cx, cy) if rot else ""
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"%s%s%s/>' % (cx, cy, rx, ry, fill, _st(stroke, sw), t, extra)


def rect(x, y, w, h, fill, sw=0, rx=0, stroke=OUT, extra=""):
    return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"%s%s/>' % (x, y, w, h, rx, fill, _st(stroke, sw), extra)


def line(pts, stroke, sw, extra=""):
    return '<path d="%s" fill="none"%s%s/>' % (poly(pts, close=False), _st(stroke, sw), extra)


def gloss(cx, cy, rx, ry, rot=-35, a=0.6):
    return ellipse(cx, cy, rx, ry, "#ffffff", rot=rot, extra=' fill-opacity="%g"' % a)


def poly(pts, close=True):
    d = "M%.1f %.1f" % pts[0] + "".join(" L%.1f %.1f" % p for p in pts[1:])
    return d + (" Z" if close else "")


def smooth(pts, close=True):
    """A smooth closed (or open) path through the points (Catmull-Rom as cubic Beziers)."""
    n = len(pts)
    if n < 3:
        return poly(pts, close)
    d = "M%.1f %.1f" % pts[0]
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if close or i > 0 else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if close or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.1f %.1f %.1f %.1f %.1f %.1f" % (c1 + c2 + p2)
    return d + (" Z" if close else "")


def blob(circles, dark, base, light=None, sw=8, shade=0.12, stroke=OUT, hl=0.0):
    """The union of circles with one outline: stroke pass, dark pass, base pass shifted up
    (the dark crescent stays at the bottom), optional light gloss per circle."""
    out = [circle(x, y, r, dark, sw * 2, stroke) for x, y, r in circles]
    out += [circle(x, y, r, dark) for x, y, r in circles]
    out += [circle(x, y - r * shade, r * (1 - shade), base) for x, y, r in circles]
    if light:
        out += [circle(x - r * 0.22, y - r * 0.3, r * 0.45, light) for x, y, r in circles]
    if hl:
        out += [gloss(x - r * 0.35, y - r * 0.45, r * 0.22, r * 0.12, a=hl) for x, y, r in circles]
    return out


def wrap_x(svg, items, w=None):
    """Draws items three times, one width apart, so the strip tiles horizontally."""
    w = w or svg.w
    inner = "\n".join(items)
    return ['<g transform="translate(%g,0)">\n%s\n</g>' % (dx, inner) for dx in (-w, 0, w)]


def wrap_xy(svg, items):
    inner = "\n".join(items)
    return ['<g transform="translate(%g,%g)">\n%s\n</g>' % (dx, dy, inner)
            for dx in (-svg.w, 0, svg.w) for dy in (-svg.h, 0, svg.h)]


def periodic(w, terms, base):
    """y(x) = base + sum a*sin(2 pi k x / w + phase); whole k keep it periodic over w."""
    return lambda x: base + sum(a * math.sin(2 * math.pi * k * x / w + ph) for a, k, ph in terms)


def skyline(w, h, f, step=16, margin=80, bottom_extra=60):
    pts = [(x, f(x)) for x in range(-margin, w + margin + 1, step)]
    return poly(pts + [(w + margin, h + bottom_extra), (-margin, h + bottom_extra)])


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def flame_d(cx, cy, s):
    """Red's flame mark, centred, `s` = height in pixels."""
    k = s / 88.0
    # three tongues: the tall one off centre, a short one each side, so it never reads as a drop
    pts = ("M32 92 C14 92 6 78 8 62 C9 50 15 42 18 30 C22 38 24 43 27 46 C27 32 30 18 36 4 "
           "C40 18 45 26 48 35 C50 29 52 24 52 18 C58 30 61 44 58 61 C56 80 48 92 32 92 Z")
    return transform_d(pts, cx - 32 * k, cy - 48 * k, k)


def drop_d(cx, cy, s):
    """Blue's drop mark, centred, `s` = height in pixels."""
    k = s / 80.0
    pts = "M32 6 Q12 44 12 62 A20 20 0 0 0 52 62 Q52 44 32 6 Z"
    return transform_d(pts, cx - 32 * k, cy - 46 * k, k)


def transform_d(d, ox, oy, k):
    """Scales and moves an absolute path of M/L/C/Q/A/Z commands."""
    out, toks, i = [], re.findall(r"[A-Za-z]|-?[0-9.]+", d), 0
    while i < len(toks):
        t = toks[i]
        if t in ("M", "L"):
            out.append("%s%.1f %.1f" % (t, ox + float(toks[i + 1]) * k, oy + float(toks[i + 2]) * k)); i += 3
        elif t == "C":
            out.append("C%.1f %.1f %.1f %.1f %.1f %.1f" % tuple(
                (ox if j % 2 == 0 else oy) + float(toks[i + 1 + j]) * k for j in range(6))); i += 7
        elif t == "Q":
            out.append("Q%.1f %.1f %.1f %.1f" % (ox + float(toks[i + 1]) * k, oy + float(toks[i + 2]) * k,
                                               ox + float(toks[i + 3]) * k, oy + float(toks[i + 4]) * k)); i += 5
        elif t == "A":
            out.append("A%.1f %.1f %s %s %s %.1f %.1f" % (float(toks[i + 1]) * k, float(toks[i + 2]) * k, toks[i + 3],
                                                        toks[i + 4], toks[i + 5], ox + float(toks[i + 6]) * k,
                                                        oy + float(toks[i + 7]) * k)); i += 8
        elif t == "Z":
            out.append("Z"); i += 1
        else:
            raise ValueError(t)
    return " ".join(out)


def owner_mark(col, cx, cy, h, lit=True):
    """What marks a thing as Red's or Blue's besides its colour: Red's flame, Blue's drop,
    `h` pixels tall, white on a lit item and a faint outline on an empty slot."""
    d = flame_d(cx, cy, h) if col == "red" else drop_d(cx, cy, h)
    if lit:
        return path(d, "#ffffff", max(2, h // 14), OUT, ' fill-opacity="0.92"')
    return path(d, "#ffffff", max(2, h // 16), "#ffffff", ' fill-opacity="0.18" stroke-opacity="0.55"')


def heart_d(cx, cy, s):
    """A heart about 2s wide, centred at (cx, cy)."""
    def P(x, y):
        return "%.1f %.1f" % (cx + x * s, cy + y * s)
    return ("M" + P(0, 0.95) + " C" + P(-0.55, 0.55) + " " + P(-1.0, 0.2) + " " + P(-1.0, -0.3)
            + " C" + P(-1.0, -0.75) + " " + P(-0.62, -0.98) + " " + P(-0.32, -0.98)
            + " C" + P(-0.12, -0.98) + " " + P(0, -0.84) + " " + P(0, -0.66)
            + " C" + P(0, -0.84) + " " + P(0.12, -0.98) + " " + P(0.32, -0.98)
            + " C" + P(0.62, -0.98) + " " + P(1.0, -0.75) + " " + P(1.0, -0.3)
            + " C" + P(1.0, 0.2) + " " + P(0.55, 0.55) + " " + P(0, 0.95) + " Z")


def leaf_d(x, y, length, width, angle):
    """A pointed leaf from its base (x, y) along `angle` degrees."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    tip = (x + ux * length, y + uy * length)
    m1 = (x + ux * length * 0.45 + nx * width * 2, y + uy * length * 0.45 + ny * width * 2)
    m2 = (x + ux * length * 0.45 - nx * width * 2, y + uy * length * 0.45 - ny * width * 2)
    return ("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z"
            % (x, y, m1[0] + ux * length * 0.2, m1[1] + uy * length * 0.2, tip[0], tip[1],
               m2[0] + ux * length * 0.2, m2[1] + uy * length * 0.2, x, y))


# ============================================================================= scenery
def sky():
    s = Svg(256, 1024)
    g = s.grad([(0, P["sky_top"]), (0.55, P["sky_mid"]), (0.86, P["sky_low"]), (1, "#f4fbe0")])
    s.add(rect(0, 0, 256, 1024, g))
    s.save("jungle/sky")


def sun():
    s = Svg(256, 256)
    glow = s.radial([(0, "#fff6c0", 0.9), (0.45, "#fff1a0", 0.45), (1, "#fff1a0", 0)])
    s.add(circle(128, 128, 128, glow))
    s.add(circle(128, 128, 58, s.tone("#fffbe0", "#ffe766", "#ffd23a", 0.3, 0.75), 7, "#e0a020"))
    s.add(gloss(106, 104, 16, 9))
    s.save("jungle/sun")


def clouds():
    shapes = {
        "cloud1": (320, 150, [(80, 95, 42), (135, 72, 55), (195, 80, 48), (245, 100, 36), (160, 105, 40)]),
        "cloud2": (256, 128, [(70, 80, 36), (120, 58, 46), (175, 75, 38), (125, 88, 34)]),
        "cloud3": (384, 150, [(70, 100, 32), (120, 78, 44), (185, 64, 52), (250, 80, 44), (305, 102, 30), (190, 105, 34)]),
    }
    for name, (w, h, cs) in shapes.items():
        s = Svg(w, h)
        s.add(blob(cs, "#cfe8f7", "#ffffff", None, sw=6, shade=0.16, stroke="#6f93b8"))
        s.add(gloss(cs[1][0] - 18, cs[1][1] - 22, 16, 8, a=0.9))
        s.save("jungle/" + name)


def bg_far():
    W, H = 2048, 1024
    s = Svg(W, H)
    rnd = random.Random(3)
    # distant mountains
    f1 = periodic(W, [(95, 2, 0.4), (55, 5, 1.3), (22, 11, 0.2), (12, 19, 2.0)], 470)
    s.add(path(skyline(W, H, f1), "#bfe4e4", 5, "#7aa5b8"))
    s.add(path(skyline(W, H, lambda x: f1(x) + 16), "#a9d5da"))
    # a few waterfalls on the mountains
    falls = []
    for fx in (430, 1310):
        top = f1(fx) + 30
        falls.append(rect(fx - 12, top, 24, 640 - top, "#e9fbff", 4, 10, "#7aa5b8"))
    s.add(wrap_x(s, falls))
    # rolling hills with round tree tops on their ridge
    f2 = periodic(W, [(55, 3, 1.0), (28, 7, 2.2), (10, 13, 0.5)], 650)
    trees = []
    x = 0
    while x < W:
        r = rnd.uniform(26, 44)
        trees.append((x, f2(x) - r * 0.35, r))
        x += rnd.uniform(40, 75)
    tr = []
    for (x, y, r) in trees:
        tr.append(circle(x, y, r, P["hill_dark"], 5, P["hill_line"]))
    tr += [circle(x, y - r * 0.15, r * 0.85, P["hill"]) for x, y, r in trees]
    s.add(wrap_x(s, tr))
    s.add(path(skyline(W, H, f2), P["hill"], 5, P["hill_line"]))
    s.add(path(skyline(W, H, lambda x: f2(x) + 14), P["hill_dark"]))
    # a lower, nearer ridge
    f3 = periodic(W, [(40, 2, 2.5), (22, 5, 0.7), (9, 17, 1.1)], 800)
    s.add(path(skyline(W, H, f3), "#5ead78", 5, P["hill_line"]))
    s.add(path(skyline(W, H, lambda x: f3(x) + 14), "#4f9c6c"))
    s.save("jungle/bg_far")


def crown(x, y, r, rnd):
    cs = [(x, y, r)]
    for k in range(rnd.randint(3, 5)):
        a = rnd.uniform(-math.pi, 0)
        d = r * rnd.uniform(0.55, 0.8)
        cs.append((x + math.cos(a) * d * 1.3, y + math.sin(a) * d * 0.8 + r * 0.2, r * rnd.uniform(0.55, 0.75)))
    return cs


def bg_mid():
    W, H = 2048, 1024
    s = Svg(W, H)
    rnd = random.Random(7)
    items = []
    x = 40
    while x < W:
        r = rnd.uniform(70, 110)
        top = rnd.uniform(330, 520)
        # trunk
        tw = r * 0.28
        items.append(path("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x - tw, H + 40, x - tw * 0.6, top, x + tw * 0.6, top, x + tw, H + 40),
                          s.grad([(0, "#a08068"), (0.35, "#a08068"), (0.35, "#85654f"), (1, "#85654f")], 0, 0, 1, 0), 7, MIDLINE))
        items += blob(crown(x, top, r, rnd), "#3f8f74", "#55a888", "#6dbd98", sw=7, shade=0.14, stroke=MIDLINE)
        # a liana hanging from the crown
        if rnd.random() < 0.6:
            lx = x + rnd.uniform(-r, r)
            ly = top + r * 0.5
            ln = rnd.uniform(120, 260)
            items.append(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (lx, ly, lx + 30, ly + ln * 0.5, lx - 6, ly + ln),
                              "none", 12, MIDLINE))
            items.append(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (lx, ly, lx + 30, ly + ln * 0.5, lx - 6, ly + ln),
                              "none", 6, "#6dbd98"))
            items.append(path(leaf_d(lx - 6, ly + ln, 34, 12, 100), "#6dbd98", 5, MIDLINE))
        x += rnd.uniform(150, 230)
    # a palm or two between the round trees
    for px in (520, 1500):
        items += palm(px, 880, 1.0, rnd, ("#a08068", "#85654f", "#55a888", "#3f8f74"), MIDLINE)
    s.add(wrap_x(s, items))
    # the undergrowth band the trunks stand in
    f = periodic(W, [(22, 9, 0.3), (14, 23, 1.7), (8, 41, 0.9)], 820)
    s.add(path(skyline(W, H, f, step=8), "#4a9a7c", 7, MIDLINE))
    s.add(path(skyline(W, H, lambda x: f(x) + 18, step=8), "#3f8a6e"))
    s.save("jungle/bg_mid")


def palm(x, base, k, rnd, cols=None, stroke=OUT):
    """A palm tree; cols = (trunk light, trunk dark, frond, frond vein)."""
    tl, td, fr, fv = cols or (P["trunk_light"], P["trunk_dark"], P["tree"], P["tree_dark"])
    out = []
    h = 420 * k
    tx, ty = x + 60 * k, base - h
    trunk = "M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (x, base + 60, x - 20 * k, base - h * 0.5, tx, ty)
    out.append(path(trunk, "none", 44 * k, stroke))
    out.append(path(trunk, "none", 30 * k, tl))
    for i in range(6):  # trunk rings
        t = (i + 1) / 7
        px = (1 - t) ** 2 * x + 2 * (1 - t) * t * (x - 20 * k) + t * t * tx
        py = (1 - t) ** 2 * (base + 60) + 2 * (1 - t) * t * (base - h * 0.5) + t * t * ty
        out.append(path("M%.1f %.1f l%.1f %.1f" % (px - 14 * k, py, 28 * k, -6 * k), "none", 5, td))
    for ang in (-170, -140, -110, -70, -40, -10, 20, 160):
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * 200 * k, ty + math.sin(a) * 120 * k + 70 * k
        mx, my = tx + math.cos(a) * 110 * k, ty + math.sin(a) * 100 * k - 30 * k
        frond = "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            tx, ty, mx, my - 28 * k, ex, ey, mx, my + 22 * k, tx, ty)
        out.append(path(frond, fr, 7, stroke))
        out.append(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f" % (tx, ty, mx, my - 4 * k, ex, ey), "none", 4, fv))
    out.append(circle(tx - 10 * k, ty + 14 * k, 14 * k, td, 5, stroke))
    out.append(circle(tx + 14 * k, ty + 18 * k, 14 * k, td, 5, stroke))
    return out


def fan_leaves(x, y, n, length, spread, rnd, col, dark, sw=7):
    out = []
    for i in range(n):
        ang = -90 - spread / 2 + spread * (i + 0.5) / n + rnd.uniform(-6, 6)
        ln = length * rnd.uniform(0.75, 1.1)
        out.append(path(leaf_d(x, y, ln, ln * 0.13, ang), col, sw))
        a = math.radians(ang)
        out.append(path("M%.1f %.1f L%.1f %.1f" % (x, y, x + math.cos(a) * ln * 0.8, y + math.sin(a) * ln * 0.8), "none", 4, dark))
    return out


def bg_near():
    W, H = 2048, 1024
    s = Svg(W, H)
    rnd = random.Random(11)
    items = []
    x = 0
    while x < W:
        kind = rnd.random()
        if kind < 0.45:
            items += fan_leaves(x, H + 20, rnd.randint(5, 7), rnd.uniform(220, 330), 150, rnd, P["leaf"], P["leaf_dark"])
        elif kind < 0.8:
            r = rnd.uniform(60, 95)
            cs = [(x, H - r * 0.6, r), (x - r * 0.9, H - r * 0.2, r * 0.75), (x + r * 0.9, H - r * 0.25, r * 0.8)]
            items += blob(cs, P["leaf_deep"], P["leaf_dark"], P["leaf"], sw=7, shade=0.15)
            if rnd.random() < 0.5:
                fx, fy = x + rnd.uniform(-r, r), H - r * rnd.uniform(0.6, 1.1)
                items += flower_at(fx, fy, 16, P["pink"] if rnd.random() < 0.5 else P["yellow"])
        else:
            items += fan_leaves(x, H + 20, rnd.randint(7, 9), rnd.uniform(160, 230), 120, rnd, P["leaf_light"], P["leaf"], 6)
        x += rnd.uniform(120, 200)
    s.add(wrap_x(s, items))
    f = periodic(W, [(16, 11, 0.3), (10, 29, 2.1)], 968)
    s.add(path(skyline(W, H, f, step=8), P["leaf_deep"], 7))
    s.save("jungle/bg_near")


def flower_at(cx, cy, r, col, centre="#ffe27a", sw=5):
    out = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        out.append(circle(cx + math.cos(a) * r * 0.85, cy + math.sin(a) * r * 0.85, r * 0.62, col, sw))
    out += [circle(cx + math.cos(math.radians(-90 + i * 72)) * r * 0.85, cy + math.sin(math.radians(-90 + i * 72)) * r * 0.85,
                   r * 0.62, col) for i in range(5)]
    out.append(circle(cx, cy, r * 0.42, centre, sw))
    return out


def ground_top():
    W, H = 512, 160
    s = Svg(W, H)
    # grass surface: small bumps along the top, drips hanging down over the dirt
    top = periodic(W, [(4, 8, 0.0), (3, 19, 1.2), (2, 31, 2.0)], 34)
    low = periodic(W, [(16, 6, 0.9), (9, 14, 0.1), (5, 23, 1.9)], 104)
    pts_t = [(x, top(x)) for x in range(-40, W + 41, 8)]
    pts_b = [(x, low(x)) for x in range(W + 40, -41, -8)]
    s.add(path(poly(pts_t + pts_b), s.grad([(0, P["grass_light"]), (0.28, P["grass_light"]), (0.28, P["grass"]),
                                             (0.72, P["grass"]), (0.72, P["grass_dark"]), (1, P["grass_dark"])]), 7))
    # blades on the top edge
    blades = []
    rnd = random.Random(5)
    x = 8
    while x < W:
        h = rnd.uniform(12, 22)
        y = top(x) + 4
        blades.append(path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (x - 7, y, x + rnd.uniform(-4, 4), y - h, x + 7, y),
                           P["grass_light"], 5))
        x += rnd.uniform(28, 46)
    blades2 = []
    for i in range(14):
        bx = (i + 0.5) * W / 14
        blades2.append(path("M%.1f %.1f q6 -10 14 -4" % (bx - 6, top(bx) + 18), "none", 4, "#c8f58a"))
    s.add(wrap_x(s, blades + blades2))
    s.save("jungle/ground_top")


def ground_fill():
    W = H = 512
    s = Svg(W, H)
    s.add(rect(-2, -2, W + 4, H + 4, P["dirt"]))
    rnd = random.Random(9)
    items = []
    for i in range(22):  # soft patches
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        items.append(ellipse(x, y, rnd.uniform(30, 60), rnd.uniform(14, 26), P["dirt_dark"], extra=' fill-opacity="0.45"'))
    for i in range(16):  # pebbles
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        rx, ry = rnd.uniform(9, 18), rnd.uniform(6, 12)
        items.append(ellipse(x, y, rx, ry, P["dirt_light"], 5, P["dirt_deep"], rot=rnd.uniform(-30, 30)))
        items.append(gloss(x - rx * 0.3, y - ry * 0.35, rx * 0.35, ry * 0.25, 0, 0.45))
    for i in range(5):  # little roots
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        items.append(path("M%.1f %.1f q20 14 40 6 q16 -6 30 8" % (x, y), "none", 6, P["dirt_deep"]))
    for i in range(26):  # specks
        items.append(circle(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(2.5, 4.5), P["dirt_deep"]))
    s.add(wrap_xy(s, items))
    s.save("jungle/ground_fill")


def rocks():
    for name, pts, seed in (
            ("rock1", [(20, 170), (30, 100), (70, 50), (130, 30), (190, 55), (232, 110), (238, 172)], 1),
            ("rock2", [(18, 120), (40, 64), (92, 40), (140, 56), (168, 96), (172, 124)], 2)):
        w = max(p[0] for p in pts) + 18
        h = max(p[1] for p in pts) + 14
        s = Svg(int(w), int(h))
        d = smooth(pts)
        s.add(path(d, s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.3, 0.72), 8))
        # moss cap
        top = sorted(pts, key=lambda p: p[1])[:3]
        cx = sum(p[0] for p in top) / 3
        cy = min(p[1] for p in pts)
        mw = (max(p[0] for p in pts) - min(p[0] for p in pts)) * 0.32
        s.add(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            cx - mw, cy + 18, cx - mw * 0.6, cy - 6, cx, cy - 4, cx + mw * 0.7, cy - 4, cx + mw, cy + 20,
            cx, cy + 32, cx - mw, cy + 18), P["grass"], 6))
        s.add(path("M%.1f %.1f l14 18 l-6 16" % (cx + mw * 0.2, cy + 50), "none", 5, P["stone_dark"]))
        s.add(gloss(cx - mw * 0.9, cy + 42, 14, 8, -35, 0.55))
        s.save("jungle/" + name)


def platform_stone():
    s = Svg(512, 128)
    s.add(rect(6, 22, 500, 96, s.tone(P["stone_light"], P["stone"], P["stone_dark"], 0.18, 0.74), 8, 22))
    for x in (130, 260, 390):
        s.add(path("M%d 48 L%d 112" % (x, x - 6), "none", 6, P["stone_dark"]))
    s.add(path("M70 70 l16 8 M200 88 l20 -6 M320 70 l14 10 M450 90 l-18 -4", "none", 5, P["stone_dark"]))
    # moss on top, hanging a little over the front
    moss = smooth([(10, 36), (40, 12), (120, 10), (200, 16), (300, 8), (400, 14), (480, 10), (504, 34), (470, 44),
                   (430, 56), (390, 42), (300, 46), (250, 62), (200, 44), (120, 48), (70, 60), (30, 46)])
    s.add(path(moss, s.tone(P["grass_light"], P["grass"], P["grass_dark"], 0.35, 0.8), 7))
    s.add(gloss(40, 80, 14, 6, -20, 0.5))
    s.save("jungle/platform_stone")


def plank():
    s = Svg(512, 96)
    s.add(rect(6, 10, 500, 76, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.22, 0.75), 8, 16))
    s.add(path("M40 36 Q150 28 250 38 T470 34 M60 62 Q180 70 300 60 T460 64", "none", 5, P["wood_dark"]))
    s.add(ellipse(330, 48, 14, 8, P["wood_dark"], 4, P["wood_dark"]))
    for x in (32, 480):
        s.add(circle(x, 48, 8, "#8c8fa8", 4))
    s.save("jungle/plank")


def bridge():
    W, H = 256, 160
    s = Svg(W, H)
    items = []
    for i in range(4):
        x = i * 64 + 4
        items.append(rect(x, 70, 56, 44, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.25, 0.72), 7, 8))
        items.append(path("M%d 88 l30 0" % (x + 12), "none", 4, P["wood_dark"]))
    s.add(wrap_x(s, items))
    for y, sag in ((72, 10), (108, 10)):
        d = "M-20 %d Q%d %d %d %d Q%d %d %d %d" % (y, W / 4, y + sag, W / 2, y, 3 * W / 4, y + sag, W + 20, y)
        s.add(path(d, "none", 12, OUT), path(d, "none", 6, "#e8c889"))
    # rope knots on the slats
    s.add(wrap_x(s, [circle(i * 64 + 32, 74, 7, "#e8c889", 4) for i in range(4)]))
    s.save("jungle/bridge")


def vine_strip():
    W, H = 96, 512
    s = Svg(W, H)
    d = "M48 -40 C20 40 76 88 48 128 C20 168 76 216 48 256 C20 296 76 344 48 384 C20 424 76 472 48 512 C20 552 76 600 48 640"
    s.add(path(d, "none", 16, OUT), path(d, "none", 9, "#5aa84a"))
    leaves = []
    for i in range(4):
        y = i * 128 + 40
        leaves.append(path(leaf_d(48, y, 38, 12, -20), P["leaf"], 5))
        leaves.append(path(leaf_d(48, y + 64, 38, 12, 200), P["leaf_light"], 5))
    inner = "\n".join(leaves)
    s.add(['<g transform="translate(0,%d)">%s</g>' % (dy, inner) for dy in (-H, 0, H)])
    s.save("jungle/vine")


def vines_hanging():
    W, H = 512, 320
    s = Svg(W, H)
    rnd = random.Random(4)
    for x0, ln in ((60, 250), (150, 180), (260, 290), (360, 200), (450, 260)):
        d = "M%d -10 Q%d %d %d %d" % (x0, x0 + rnd.uniform(-30, 30), ln * 0.5, x0 + rnd.uniform(-12, 12), ln)
        s.add(path(d, "none", 14, OUT), path(d, "none", 7, "#5aa84a"))
        for j in range(3):
            y = 40 + j * ln / 3.4
            s.add(path(leaf_d(x0 + 2, y, 34, 11, -20 if j % 2 else 200), P["leaf"] if j % 2 else P["leaf_light"], 5))
        s.add(path(leaf_d(x0, ln, 36, 12, 90), P["leaf"], 5))
    # leafy top edge (tiles)
    f = periodic(W, [(8, 5, 0.5), (5, 13, 1.0)], 26)
    s.add(path(poly([(x, f(x)) for x in range(-30, W + 31, 8)] + [(W + 30, -30), (-30, -30)]), P["leaf_dark"], 7))
    s.save("jungle/vines")


def flowers():
    s = Svg(96, 128)
    s.add(path("M48 124 Q44 90 48 60", "none", 12, OUT), path("M48 124 Q44 90 48 60", "none", 6, P["grass_dark"]))
    s.add(path(leaf_d(47, 100, 34, 10, -30), P["grass"], 5))
    s.add(flower_at(48, 44, 26, P["pink"], sw=6))
    s.add(gloss(40, 36, 6, 3))
    s.save("jungle/flower1")
    s = Svg(96, 128)
    s.add(path("M48 124 Q52 90 48 60", "none", 12, OUT), path("M48 124 Q52 90 48 60", "none", 6, P["grass_dark"]))
    s.add(path(leaf_d(49, 104, 34, 10, 210), P["grass"], 5))
    s.add(flower_at(48, 44, 26, P["yellow"], centre="#ff8a3a", sw=6))
    s.save("jungle/flower2")
    s = Svg(96, 160)  # bell flowers on an arching stem
    d = "M30 156 Q30 60 70 40"
    s.add(path(d, "none", 12, OUT), path(d, "none", 6, P["grass_dark"]))
    for (x, y) in ((70, 46), (44, 82), (34, 118)):
        s.add(path("M%.1f %.1f q-16 2 -14 26 l8 -6 l6 8 l6 -8 l8 6 q2 -24 -14 -26 Z" % (x, y), P["purple"], 5))
        s.add(gloss(x - 6, y + 10, 3, 6, 0, 0.6))
    s.save("jungle/flower3")


def mushrooms():
    s = Svg(128, 128)
    s.add(path("M50 120 Q46 90 52 74 L78 74 Q84 90 80 120 Z", s.tone("#ffffff", "#fff0d6", "#ecd3ac", 0.3, 0.75), 7))
    s.add(path("M12 80 Q14 18 64 16 Q114 18 116 80 Q64 92 12 80 Z", s.tone(P["red_light"], P["red"], P["red_dark"], 0.2, 0.8), 7))
    for (x, y, r) in ((42, 44, 10), (74, 34, 8), (92, 58, 9), (60, 64, 7)):
        s.add(ellipse(x, y, r, r * 0.8, "#ffffff", 4))
    s.add(gloss(34, 30, 10, 5))
    s.save("jungle/mushroom1")
    s = Svg(160, 128)  # a pair
    for (x, k, col) in ((58, 1.0, ("#ffc27a", P["orange"], P["orange_dark"])), (118, 0.7, ("#ffc27a", P["orange"], P["orange_dark"]))):
        w = 30 * k
        s.add(path("M%.1f 122 Q%.1f 100 %.1f %.1f L%.1f %.1f Q%.1f 100 %.1f 122 Z" % (x - 12 * k, x - 14 * k, x - 10 * k, 122 - 50 * k, x + 10 * k,
                   122 - 50 * k, x + 14 * k, x + 12 * k), "#fff0d6", 6))
        top = 122 - 50 * k
        s.add(path("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
            x - w * 1.5, top + 6, x - w * 1.4, top - 50 * k, x, top - 52 * k, x + w * 1.4, top - 50 * k, x + w * 1.5, top + 6,
            x, top + 12, x - w * 1.5, top + 6), s.tone(*col, 0.25, 0.8), 6))
        s.add(gloss(x - w * 0.8, top - 30 * k, 8 * k, 4 * k))
    s.save("jungle/mushroom2")


def leaves():
    for name, col, dark in (("leaf1", P["leaf"], P["leaf_dark"]), ("leaf2", P["leaf_light"], P["leaf"]), ("leaf3", "#f0b43a", "#c8801e")):
        s = Svg(96, 64)
        s.add(path(leaf_d(8, 32, 82, 14, 0), col, 6))
        s.add(path("M10 32 Q50 28 84 32", "none", 4, dark))
        s.add(gloss(40, 22, 10, 4, -8, 0.5))
        s.save("jungle/" + name)


def tree_big():
    s = Svg(512, 640)
    rnd = random.Random(21)
    # trunk with roots
    trunk = "M200 640 Q228 560 226 440 Q224 360 236 300 L286 300 Q296 360 292 440 Q290 560 324 640 Z"
    s.add(path(trunk, s.grad([(0, P["trunk_light"]), (0.4, P["trunk_light"]), (0.4, P["trunk"]), (0.85, P["trunk"]),
                              (0.85, P["trunk_dark"]), (1, P["trunk_dark"])], 0, 0, 1, 0), 9))
    s.add(path("M250 600 q6 -60 -2 -120 M276 520 q4 -40 -4 -70", "none", 6, P["trunk_dark"]))
    s.add(path("M226 420 Q180 380 150 330", "none", 26, OUT), path("M226 420 Q180 380 150 330", "none", 12, P["trunk"]))
    cs = [(256, 220, 150), (140, 280, 100), (372, 275, 105), (200, 130, 95), (320, 125, 100), (256, 320, 95), (90, 330, 60), (430, 330, 58)]
    s.add(blob(cs, P["tree_dark"], P["tree"], P["tree_light"], sw=9, shade=0.12))
    for (x, y) in ((190, 250), (300, 200), (360, 300)):
        s.add(circle(x, y, 10, P["red"], 5))  # fruit
        s.add(gloss(x - 3, y - 4, 3, 2, 0, 0.8))
    s.add(gloss(160, 120, 22, 10, -30, 0.5))
    s.save("jungle/tree1")


def tree_palm():
    s = Svg(512, 640)
    rnd = random.Random(5)
    s.add(palm(220, 600, 1.05, rnd))
    s.save("jungle/tree2")


def bushes():
    s = Svg(256, 160)
    cs = [(128, 90, 62), (62, 112, 46), (196, 110, 50), (100, 66, 40), (160, 64, 42)]
    s.add(blob(cs, P["leaf_dark"], P["leaf"], P["leaf_light"], sw=7, shade=0.15))
    s.add(path("M0 154 L256 154", "none", 1, OUT, ' stroke-opacity="0"'))
    s.save("jungle/bush1")
    s = Svg(256, 160)
    cs = [(128, 96, 56), (70, 112, 44), (186, 112, 44), (128, 58, 38)]
    s.add(blob(cs, P["leaf_dark"], P["leaf"], P["leaf_light"], sw=7, shade=0.15))
    s.add(flower_at(84, 80, 12, P["pink"]), flower_at(170, 70, 12, P["yellow"]), flower_at(130, 112, 10, P["pink"]))
    s.save("jungle/bush2")
    s = Svg(256, 200)
    rnd = random.Random(8)
    s.add(fan_leaves(128, 196, 7, 170, 150, rnd, P["leaf"], P["leaf_dark"]))
    s.save("jungle/fern")
    s = Svg(128, 72)
    for i, (x, h, a) in enumerate(((34, 44, -18), (52, 60, -6), (70, 56, 8), (90, 40, 20), (62, 36, 0))):
        s.add(path(leaf_d(x, 70, h, 9, -90 + a), P["grass"] if i % 2 else P["grass_light"], 5))
    s.save("jungle/grass_tuft")


# ============================================================================= level objects
def sign():
    s = Svg(256, 256)  # post and board; the arrow sprite sits on the board
    s.add(rect(112, 120, 32, 132, s.grad([(0, P["wood_light"]), (0.4, P["wood_light"]), (0.4, P["wood"]), (1, P["wood"])], 0, 0, 1, 0), 8, 6))
    s.add(rect(16, 28, 224, 120, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.18, 0.8), 9, 18))
    s.add(path("M36 66 L220 64 M36 110 L220 112", "none", 5, P["wood_dark"]))
    for (x, y) in ((36, 48), (220, 48), (36, 128), (220, 128)):
        s.add(circle(x, y, 6, "#8c8fa8", 3))
    s.add(path("M20 150 q30 -30 60 -10 q10 -30 36 -20", "none", 10, OUT), path("M20 150 q30 -30 60 -10 q10 -30 36 -20", "none", 5, "#5aa84a"))
    s.add(path(leaf_d(80, 140, 30, 10, -60), P["leaf"], 5))
    s.add(path("M96 252 q32 -26 64 0 Z", P["grass"], 6))
    s.save("jungle/sign_base")
    s = Svg(200, 120)  # points right
    s.add(path("M14 40 L112 40 L112 12 L188 60 L112 108 L112 80 L14 80 Z", s.tone("#fffbe8", P["cream"], P["cream_dark"], 0.25, 0.75), 9))
    s.add(gloss(40, 50, 12, 5, -10, 0.8))
    s.save("jungle/sign_arrow")


def coin_frames():
    # 6 spin frames: face width cos(angle), the rim showing on the side it turns to
    for i in range(6):
        ang = math.radians(i * 30)
        c = math.cos(ang)
        sgn = 1 if c >= 0 else -1
        w = max(abs(c), 0.08)
        s = Svg(128, 128)
        rx = 54 * w
        edge = 10 * math.sin(ang)
        if abs(edge) > 0.5:
            s.add(ellipse(64 + edge / 2, 64, rx + abs(edge) / 2, 54, P["gold_deep"], 7))
        s.add(ellipse(64 - edge / 2, 64, rx, 54, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.2, 0.78), 7))
        if w > 0.3:
            s.add(ellipse(64 - edge / 2, 64, rx * 0.7, 38, "none", 5, P["gold_dark"]))
            pts = [(64 - edge / 2 + (x - 64) * w * sgn, y) for x, y in star_pts(64, 66, 24, 11)]
            s.add(path(poly(pts), P["gold_light"], 5, P["gold_deep"]))
            s.add(gloss(64 - edge / 2 - rx * 0.45, 38, 9 * w, 6, -35, 0.8))
        s.save("jungle/coin_%d" % i)
    # the still coin is frame 0
    with open(os.path.join(ROOT, "jungle/coin_0.svg")) as f:
        txt = f.read()
    with open(os.path.join(ROOT, "jungle/coin.svg"), "w") as f:
        f.write(txt)


def coin_bag():
    s = Svg(192, 192)
    s.add(path("M48 88 Q20 120 26 150 Q34 184 96 184 Q158 184 166 150 Q172 120 144 88 Z",
               s.tone("#d9a065", "#b97a44", "#8f5630", 0.25, 0.75), 9))
    s.add(path("M62 60 Q60 40 74 48 Q96 30 118 48 Q132 40 130 60 L144 88 L48 88 Z", "#c98a52", 8))
    s.add(path("M52 86 Q96 100 140 86", "none", 12, OUT), path("M52 86 Q96 100 140 86", "none", 6, P["red"]))
    # coins peeking out of the top
    for (x, y) in ((80, 48), (108, 44), (94, 34)):
        s.add(ellipse(x, y, 18, 12, P["gold"], 6))
        s.add(ellipse(x - 4, y - 3, 6, 3, "#ffffff", extra=' fill-opacity="0.7"'))
    # a coin mark on the bag
    s.add(circle(96, 140, 22, P["gold"], 6), path(poly(star_pts(96, 141, 12, 5.5)), P["gold_light"], 3, P["gold_deep"]))
    s.add(gloss(52, 124, 10, 6))
    s.save("jungle/coin_bag")


def chest():
    s = Svg(224, 192)
    wood = s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.2, 0.75)
    s.add(rect(20, 86, 184, 96, wood, 9, 12))
    s.add(path("M20 92 Q20 26 112 24 Q204 26 204 92 Z", wood, 9))
    # coins heaped in the lid gap
    for (x, y) in ((72, 88), (112, 84), (152, 88), (92, 76), (132, 76)):
        s.add(ellipse(x, y, 20, 10, P["gold"], 5))
    s.add(rect(20, 88, 184, 14, P["gold_dark"], 7, 4))
    for x in (48, 176):
        s.add(rect(x - 10, 24, 20, 158, P["gold"], 6, 4))
    s.add(rect(96, 102, 32, 36, P["gold"], 7, 8), circle(112, 116, 5, OUT))
    s.add(gloss(50, 52, 14, 7))
    s.save("jungle/chest")


def hearts_keys():
    for col, name in (("red", "heart_red"), ("blue", "heart_blue")):
        s = Svg(128, 128)
        s.add(path(heart_d(64, 68, 56), s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.18, 0.72), 8))
        s.add(owner_mark(col, 64, 66, 50))
        s.add(gloss(38, 40, 14, 9, -35, 0.75), circle(56, 30, 4, "#ffffff", extra=' fill-opacity="0.7"'))
        # a little sparkle, as a pickup
        s.add(path(poly(star_pts(104, 22, 14, 5, 4, -90)), "#ffffff", 4))
        s.save("jungle/" + name)
    for col in ("red", "blue"):
        s = Svg(192, 128)
        fill = s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.25, 0.72)
        s.add(path("M84 54 L176 54 L176 74 L166 74 L166 96 L148 96 L148 74 L136 74 L136 90 L120 90 L120 74 L84 74 Z", fill, 8))
        s.add(path(heart_d(54, 64, 46), fill, 8))
        s.add(owner_mark(col, 54, 63, 40))
        s.add(gloss(34, 40, 10, 6, -35, 0.7))
        s.save("jungle/key_" + col)


def door():
    W, H = 256, 320
    stone = P["stone"]
    for state in ("closed", "open"):
        s = Svg(W, H)
        # stone arch
        arch = "M14 316 L14 120 Q14 20 128 16 Q242 20 242 120 L242 316 Z"
        s.add(path(arch, s.tone(P["stone_light"], stone, P["stone_dark"], 0.16, 0.85), 9))
        inner = "M54 316 L54 134 Q54 64 128 62 Q202 64 202 134 L202 316 Z"
        if state == "open":
            s.add(path(inner, s.grad([(0, "#3a2a4a"), (1, "#1c1526")]), 8))
            glow = s.radial([(0, "#fff2b0", 0.95), (0.6, "#ffd86a", 0.45), (1, "#ffd86a", 0)], 0.5, 0.75, 0.6)
            s.add(path(inner, glow))
            s.add(path("M54 316 L34 300 L34 150 L54 134 Z", P["wood_dark"], 7))
            s.add(path("M202 316 L222 300 L222 150 L202 134 Z", P["wood_dark"], 7))
        else:
            s.add(path(inner, s.grad([(0, P["wood_light"]), (0.5, P["wood_light"]), (0.5, P["wood"]), (1, P["wood"])], 0, 0, 1, 0), 8))
            s.add(path("M128 64 L128 316", "none", 6, OUT))
            for x in (90, 166):
                s.add(path("M%d 80 L%d 316" % (x, x), "none", 4, P["wood_dark"]))
            for y in (150, 260):
                s.add(rect(56, y, 144, 16, "#8c8fa8", 5, 4))
            s.add(circle(114, 210, 7, P["gold"], 4), circle(142, 210, 7, P["gold"], 4))
        # stone blocks on the arch
        for (x1, y1, x2, y2) in ((14, 200, 54, 200), (202, 200, 242, 200), (14, 120, 54, 124), (202, 124, 242, 120),
                                 (60, 54, 80, 84), (196, 54, 176, 84), (128, 16, 128, 62)):
            s.add(path("M%d %d L%d %d" % (x1, y1, x2, y2), "none", 6, P["stone_dark"]))
        # two heart holders on the keystone area
        for x in (92, 164):
            s.add(circle(x, 40, 18, "#5e5f7e", 5))
        # vines over the top corner
        d = "M6 110 Q40 40 100 22 Q160 10 200 30"
        s.add(path(d, "none", 14, OUT), path(d, "none", 7, "#5aa84a"))
        for (x, y, a) in ((30, 80, -140), (70, 36, -60), (150, 16, -100), (196, 30, 20), (16, 120, 150)):
            s.add(path(leaf_d(x, y, 32, 11, a), P["leaf"], 5))
        s.add(gloss(40, 60, 12, 6, -50, 0.55))
        s.save("jungle/door_" + state)
    # arrival marks: dim slot and lit heart, per colour; the joined heart; the door light
    for col in ("red", "blue"):
        s = Svg(64, 64)
        s.add(path(heart_d(32, 33, 27), "#4a4a66", 5, OUT, ' fill-opacity="0.75"'))
        s.add(owner_mark(col, 32, 32, 26, lit=False))
        s.save("jungle/door_mark_%s_off" % col)
        s = Svg(64, 64)
        s.add(path(heart_d(32, 33, 27), s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.2, 0.72), 5))
        s.add(owner_mark(col, 32, 32, 26))
        s.add(gloss(21, 20, 6, 4))
        s.save("jungle/door_mark_%s" % col)
    s = Svg(128, 128)
    s.add(path(heart_d(64, 66, 56), P["white"], 9))
    left = s.tone(P["red_light"], P["red"], P["red_dark"], 0.2, 0.72)
    right = s.tone(P["blue_light"], P["blue"], P["blue_dark"], 0.2, 0.72)
    # left half red, right half blue (each half its own path)
    s.add(path("M64 119 C33 97 8 78 8 49 C8 24 29 11 46 11 C57 11 64 19 64 29 Z", left))
    s.add(path("M64 119 C95 97 120 78 120 49 C120 24 99 11 82 11 C71 11 64 19 64 29 Z", right))
    s.add(path(heart_d(64, 66, 56), "none", 9))
    s.add(path("M64 30 L64 118", "none", 4, "#ffffff", ' stroke-opacity="0.8"'))
    s.add(gloss(36, 38, 14, 9, -35, 0.75))
    s.save("jungle/door_mark_full")
    s = Svg(256, 320)
    s.add(rect(0, 0, 256, 320, s.radial([(0, "#fff6c8", 0.9), (0.5, "#ffe27a", 0.4), (1, "#ffe27a", 0)], 0.5, 0.6, 0.55)))
    s.save("jungle/door_light")


def checkpoint():
    for state in ("down", "up"):
        s = Svg(128, 256)
        s.add(path("M40 248 q24 -22 48 0 Z", P["stone"], 6))
        s.add(rect(38, 18, 14, 226, s.grad([(0, "#e8e8f4"), (0.5, "#e8e8f4"), (0.5, "#b6b8cc"), (1, "#b6b8cc")], 0, 0, 1, 0), 6, 6))
        s.add(circle(45, 16, 11, P["gold"], 6))
        if state == "up":
            flag = "M52 30 Q80 20 98 32 Q112 40 122 34 L118 96 Q104 104 88 94 Q70 84 52 92 Z"
            s.add(path(flag, s.tone("#9be45a", P["green"], P["green_dark"], 0.2, 0.75), 7))
            s.add(path(heart_d(84, 62, 14), "#ffffff", 4))
        else:
            flag = "M52 150 Q66 146 80 156 Q70 190 84 226 Q66 236 52 228 Z"
            s.add(path(flag, s.tone("#ff9a8a", P["red"], P["red_dark"], 0.25, 0.75), 7))
        s.save("jungle/flag_" + state)


def lever():
    s = Svg(192, 112)
    s.add(path("M14 106 Q20 40 96 36 Q172 40 178 106 Z", s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.25, 0.75), 9))
    s.add(path("M40 84 L152 84", "none", 5, P["wood_dark"]))
    s.add(circle(96, 40, 16, "#8c8fa8", 7), circle(96, 40, 5, OUT))
    s.save("jungle/lever_base")
    s = Svg(64, 224)  # pivot at the bottom centre
    s.add(rect(24, 40, 16, 176, s.grad([(0, P["wood_light"]), (0.5, P["wood_light"]), (0.5, P["wood"]), (1, P["wood"])], 0, 0, 1, 0), 7, 7))
    s.add(circle(32, 34, 26, s.tone(P["red_light"], P["red"], P["red_dark"], 0.2, 0.72), 8))
    s.add(gloss(23, 24, 8, 5))
    s.save("jungle/lever_handle")


def gate():
    s = Svg(192, 384)
    for i, x in enumerate((24, 60, 96, 132, 168)):
        d = "M%d 0 Q%d 192 %d 384" % (x, x + (8 if i % 2 else -8), x)
        s.add(path(d, "none", 30, OUT), path(d, "none", 18, "#8bc34a" if i % 2 else "#6fae3c"))
        for y in (60, 180, 300):
            s.add(path("M%d %d l0 18" % (x - 3, y + i * 9), "none", 4, "#4a7a2a"))
    for y in (56, 196, 336):
        s.add(rect(4, y, 184, 20, s.tone("#f2d7a0", "#d9b678", "#b8935a", 0.3, 0.7), 6, 8))
    for (x, y, a) in ((40, 120, 30), (150, 250, 160), (100, 40, -60)):
        s.add(path(leaf_d(x, y, 40, 13, a), P["leaf"], 5))
    s.add(path("M86 384 l10 -28 l10 28 Z", "#5aa84a", 5))
    s.save("jungle/vine_gate")
    s = Svg(128, 128)
    s.add(circle(64, 64, 56, s.tone(P["wood_light"], P["wood"], P["wood_dark"], 0.25, 0.75), 8))
    s.add(circle(64, 64, 36, "none", 6, P["wood_dark"]))
    for k in range(6):
        a = math.radians(k * 60)
        s.add(path("M64 64 L%.1f %.1f" % (64 + math.cos(a) * 50, 64 + math.sin(a) * 50), "none", 8, OUT))
    s.add(circle(64, 64, 14, "#8c8fa8", 6))
    s.save("jungle/gate_wheel")


def effects():
    s = Svg(64, 64)  # white, tinted by the particle colour
    s.add(circle(32, 32, 32, s.radial([(0, "#ffffff", 1), (0.3, "#ffffff", 0.8), (1, "#ffffff", 0)])))
    s.add(path(poly(star_pts(32, 32, 28, 6, 4)), "#ffffff"))
    s.save("jungle/fx_spark")
    s = Svg(128, 512)
    s.add(path("M44 0 L84 0 L128 512 L0 512 Z", s.grad([(0, "#fffbe0", 0.85), (0.7, "#fff3b0", 0.3), (1, "#fff3b0", 0)])))
    s.add(path("M56 0 L72 0 L92 512 L36 512 Z", s.grad([(0, "#ffffff", 0.8), (1, "#ffffff", 0)])))
    s.save("jungle/light_ray")
    blot = smooth([(128, 20), (150, 60), (200, 40), (184, 88), (240, 100), (190, 124), (214, 172), (150, 150),
                   (120, 186), (104, 142), (40, 168), (70, 118), (14, 92), (72, 78), (50, 30), (104, 60)])
    for name, fill, sw in (("splat", "#ffffff", 0), ("splat_red", None, 8), ("splat_blue", None, 8)):
        s = Svg(256, 200)
        if fill is None:
            col = "red" if "red" in name else "blue"
            fill = s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.25, 0.75)
        s.add(path(blot, fill, sw))
        for (x, y, r) in ((232, 40, 10), (24, 40, 8), (236, 170, 8), (30, 190, 6)):
            s.add(circle(x, y, r, fill, sw))
        if sw:
            s.add(gloss(90, 82, 14, 8))
        s.save("jungle/" + name)
    s = Svg(128, 96)
    s.add(blob([(40, 60, 28), (70, 46, 32), (96, 62, 24), (64, 70, 24)], "#e6dccb", "#fffaf0", None, 6, 0.15, "#8a7b6a"))
    s.save("jungle/dust")
    s = Svg(64, 96)
    s.add(path("M32 6 Q12 44 12 62 A20 20 0 0 0 52 62 Q52 44 32 6 Z", s.tone(P["blue_light"], P["blue"], P["blue_dark"], 0.3, 0.78), 6))
    s.add(gloss(24, 56, 5, 9, 10, 0.8))
    s.save("jungle/water_drop")
    s = Svg(64, 96)
    s.add(path("M32 4 Q50 30 52 54 Q58 90 32 92 Q6 90 12 56 Q16 40 24 34 Q24 48 32 50 Q26 26 32 4 Z", "#ff8a2a", 6))
    s.add(path("M32 42 Q44 60 42 74 Q40 86 32 86 Q22 86 22 74 Q22 60 32 42 Z", "#ffe066"))
    s.save("jungle/fire_spark")


# ============================================================================= UI
def round_button(s, cx, cy, r, light, base, dark, sw=8):
    s.add(circle(cx, cy + 6, r, dark, sw))              # the button's thickness below
    s.add(circle(cx, cy, r, s.tone(light, base, base, 0.3, 1.0), sw))
    s.add(gloss(cx - r * 0.42, cy - r * 0.45, r * 0.26, r * 0.14, -35, 0.7))


def pill(s, x, y, w, h, light, base, dark, sw=8):
    s.add(rect(x, y + 8, w, h, dark, sw, h / 2))
    s.add(rect(x, y, w, h, s.tone(light, base, base, 0.35, 1.0), sw, h / 2))
    s.add(rect(x + h * 0.35, y + h * 0.14, w - h * 0.7, h * 0.2, "#ffffff", 0, h * 0.1, extra=' fill-opacity="0.45"'))


def arrow_icon(cx, cy, k, rot, fill="#ffffff"):
    d = "M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % tuple(
        v for p in ((-26, -10), (2, -10), (2, -30), (32, 0), (2, 30), (2, 10), (-26, 10)) for v in
        (cx + (p[0] * math.cos(math.radians(rot)) - p[1] * math.sin(math.radians(rot))) * k,
         cy + (p[0] * math.sin(math.radians(rot)) + p[1] * math.cos(math.radians(rot))) * k))
    return path(d, fill, 7)


def ui():
    # swap button: the controlled character's colour with its tuft and two turning arrows
    for col, tuft in (("red", "flame"), ("blue", "drop")):
        s = Svg(192, 192)
        round_button(s, 96, 92, 80, P[col + "_light"], P[col + "_dark"], "#2a2236")
        s.add(circle(96, 92, 70, "none", 5, "#ffffff", ' stroke-opacity="0.35"'))
        # character face
        s.add(circle(96, 100, 40, s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.2, 0.75), 6))
        if tuft == "flame":
            s.add(path("M80 64 Q78 40 92 30 Q90 46 100 48 Q104 34 114 30 Q116 50 112 64 Z", "#ffb02e", 5))
        else:
            s.add(path("M96 24 Q86 46 84 60 L108 60 Q106 46 96 24 Z", P["blue_light"], 5))
        for x in (84, 108):
            s.add(ellipse(x, 96, 8, 10, "#ffffff", 4), circle(x + 2, 98, 4, OUT))
        s.add(path("M86 112 Q96 124 106 112 Z", "#7a2030", 4))
        s.add(gloss(78, 80, 8, 5))
        # swap arrows around the face
        for a0, a1 in ((110, 230), (290, 410)):
            r = 62
            x0, y0 = 96 + r * math.cos(math.radians(a0)), 96 + r * math.sin(math.radians(a0))
            x1, y1 = 96 + r * math.cos(math.radians(a1)), 96 + r * math.sin(math.radians(a1))
            d = "M%.1f %.1f A%d %d 0 0 1 %.1f %.1f" % (x0, y0, r, r, x1, y1)
            s.add(path(d, "none", 20, OUT), path(d, "none", 10, "#ffffff"))
            t = math.radians(a1)
            tx, ty = -math.sin(t), math.cos(t)
            nx, ny = math.cos(t), math.sin(t)
            tip = (x1 + tx * 18, y1 + ty * 18)
            s.add(path(poly([(x1 + nx * 14, y1 + ny * 14), tip, (x1 - nx * 14, y1 - ny * 14)]), "#ffffff", 6))
        s.save("ui/swap_" + col)
    # pad buttons
    for name, rot in (("btn_left", 180), ("btn_right", 0), ("btn_jump", -90)):
        s = Svg(160, 160)
        if name == "btn_jump":
            round_button(s, 80, 76, 68, "#b4f07a", P["green"], P["green_dark"])
        else:
            round_button(s, 80, 76, 68, "#fffbe8", P["cream"], P["cream_dark"])
        s.add(arrow_icon(80, 76, 1.25, rot, "#ffffff" if name == "btn_jump" else P["orange"]))
        s.save("ui/" + name)
    s = Svg(256, 256)
    s.add(circle(128, 128, 118, "#ffffff", 8, OUT, ' fill-opacity="0.28"'))
    s.add(circle(128, 128, 84, "none", 5, "#ffffff", ' stroke-opacity="0.5"'))
    for k in range(4):
        a = math.radians(k * 90)
        cx, cy = 128 + math.cos(a) * 100, 128 + math.sin(a) * 100
        pts = [(cx + math.cos(a) * 10, cy + math.sin(a) * 10), (cx - math.sin(a) * 12 - math.cos(a) * 6, cy + math.cos(a) * 12 - math.sin(a) * 6),
               (cx + math.sin(a) * 12 - math.cos(a) * 6, cy - math.cos(a) * 12 - math.sin(a) * 6)]
        s.add(path(poly(pts), "#ffffff", 4))
    s.save("ui/joystick_base")
    s = Svg(128, 128)
    round_button(s, 64, 60, 52, "#fffbe8", P["cream"], P["cream_dark"])
    s.add(circle(58, 54, 16, "none", 7, P["orange"]), path("M70 66 L84 80", "none", 10, P["orange"]))
    s.save("ui/joystick_knob")
    s = Svg(128, 128)
    round_button(s, 64, 60, 52, "#8fd0ff", P["blue"], P["blue_dark"])
    s.add(circle(58, 54, 20, "none", 14, OUT), path("M72 68 L88 84", "none", 20, OUT))
    s.add(circle(58, 54, 20, "none", 8, "#ffffff"), path("M72 68 L88 84", "none", 12, "#ffffff"))
    s.save("ui/btn_zoom")
    s = Svg(128, 128)
    s.add(rect(12, 18, 104, 104, P["orange_dark"], 8, 28))
    s.add(rect(12, 10, 104, 104, s.tone("#ffd27a", P["orange"], P["orange"], 0.35, 1), 8, 28))
    s.add(rect(40, 34, 16, 56, "#ffffff", 6, 5), rect(72, 34, 16, 56, "#ffffff", 6, 5))
    s.add(gloss(32, 28, 10, 5, -30, 0.6))
    s.save("ui/btn_pause")
    s = Svg(128, 128)
    round_button(s, 64, 60, 52, "#ff9a8a", P["red"], P["red_dark"])
    s.add(path("M44 40 L84 80 M84 40 L44 80", "none", 24, OUT), path("M44 40 L84 80 M84 40 L44 80", "none", 13, "#ffffff"))
    s.save("ui/btn_close")
    # key display: a dark pill with one slot per character
    for state in ("none", "red", "blue", "both"):
        s = Svg(256, 128)
        s.add(rect(8, 16, 240, 96, "#2a2236", 0, 48, extra=' fill-opacity="0.55"'))
        s.add(rect(8, 16, 240, 96, "none", 7, 48))
        for col, x in (("red", 76), ("blue", 180)):
            lit = state == col or state == "both"
            if lit:
                s.add(path(heart_d(x, 66, 38), s.tone(P[col + "_light"], P[col], P[col + "_dark"], 0.2, 0.72), 7))
                s.add(owner_mark(col, x, 64, 36))
                s.add(gloss(x - 16, 48, 8, 5))
            else:
                s.add(path(heart_d(x, 66, 38), "#ffffff", 6, "#ffffff", ' fill-opacity="0.12" stroke-opacity="0.45"'))
                s.add(owner_mark(col, x, 64, 36, lit=False))
        if state == "both":
            s.add(path(poly(star_pts(128, 64, 22, 10)), P["yellow"], 5))
        s.save("ui/keys_" + state)
    # health bar
    s = Svg(512, 96)
    s.add(rect(8, 14, 496, 72, "#3a2f4c", 8, 36))
    s.add(rect(20, 26, 472, 48, "#1f1a2a", 0, 24))
    s.save("ui/hb_frame")
    s = Svg(472, 48)
    s.add(rect(0, 0, 472, 48, s.tone("#ff9a8a", P["red"], P["red_dark"], 0.3, 0.75), 0, 24))
    s.add(rect(24, 8, 424, 9, "#ffffff", 0, 4.5, extra=' fill-opacity="0.5"'))
    s.save("ui/hb_fill")
    # the boss's health bar: a purple fill (the characters' bar is red) and a horned boss head
    s = Svg(472, 48)
    s.add(rect(0, 0, 472, 48, s.tone("#d2b8ff", P["purple"], "#6a3fc4", 0.3, 0.75), 0, 24))
    s.add(rect(24, 8, 424, 9, "#ffffff", 0, 4.5, extra=' fill-opacity="0.5"'))
    s.save("ui/hb_fill_boss")
    s = Svg(128, 128)
    for sx in (-1, 1):  # horns
        s.add(path("M%.1f 40 Q%.1f 30 %.1f 8 Q%.1f 34 %.1f 54 Z" % (64 + sx * 14, 64 + sx * 42, 64 + sx * 54,
                                                                  64 + sx * 58, 64 + sx * 42), "#f6e8c8", 7))
    s.add(circle(64, 72, 48, s.tone("#c59bff", P["purple"], "#5a2fa8", 0.2, 0.78), 8))
    for sx in (-1, 1):  # angry eyes under heavy brows
        s.add(ellipse(64 + sx * 18, 70, 11, 13, "#ffffff", 5), circle(64 + sx * 16, 73, 5, OUT))
        s.add(path("M%.1f 52 L%.1f 62" % (64 + sx * 32, 64 + sx * 8), "none", 9, OUT))
    s.add(path("M42 94 Q64 108 86 94 L80 104 Q64 114 48 104 Z", "#7a2030", 5))
    s.add(path("M50 97 L55 106 L59 98 Z M78 97 L73 106 L69 98 Z", "#ffffff", 3))
    s.add(gloss(42, 44, 10, 6, -35, 0.7))
    s.save("ui/boss_head")
    s = Svg(128, 116)
    s.add(path(heart_d(64, 60, 56), s.tone(P["red_light"], "#ff4d5e", P["red_dark"], 0.18, 0.72), 8))
    s.add(gloss(38, 34, 13, 8, -35, 0.75))
    s.save("ui/heart")
    s = Svg(128, 128)
    s.add(circle(64, 64, 56, s.tone(P["gold_light"], P["gold"], P["gold_dark"], 0.2, 0.78), 8))
    s.add(circle(64, 64, 38, "none", 6, P["gold_dark"]))
    s.add(path(poly(star_pts(64, 66, 24, 11)), P["gold_light"], 5, P["gold_deep"]))
    s.add(gloss(40, 38, 10, 6, -35, 0.8))
    s.save("ui/coin")
    for name, fill in (("star", None), ("star_empty", "#5e5878")):
        s = Svg(128, 128)
        f = fill or s.tone("#fff7a8", P["yellow"], "#f0a81e", 0.3, 0.72)
        s.add(path(smooth(star_pts(64, 68, 58, 28), True) if False else poly(star_pts(64, 68, 58, 27)), f, 9))
        if not fill:
            s.add(gloss(48, 46, 9, 5, -35, 0.8))
        s.save("ui/" + name)
    # page panel: a cream card in a wooden frame
    for name, (w, h) in (("panel", (640, 480)), ("panel_wide", (960, 480)), ("panel_tall", (480, 640))):
        s = Svg(w, h)
        s.add(rect(8, 16, w - 16, h - 24, P["wood_dark"], 8, 40))
        s.add(rect(8, 8, w - 16, h - 24, s.tone(P["wood_light"], P["wood"], P["wood"], 0.12, 1), 8, 40))
        s.add(rect(34, 34, w - 68, h - 76, s.grad([(0, "#fffaf0"), (1, P["cream"])]), 6, 24, P["wood_dark"]))
        s.add(rect(50, 44, w - 100, 10, "#ffffff", 0, 5, extra=' fill-opacity="0.8"'))
        s.save("ui/" + name)
    s = Svg(512, 128)  # title ribbon
    s.add(path("M8 40 L64 40 L64 112 L8 112 L30 76 Z", P["red_dark"], 7))
    s.add(path("M504 40 L448 40 L448 112 L504 112 L482 76 Z", P["red_dark"], 7))
    s.add(rect(44, 18, 424, 80, s.tone(P["red_light"], P["red"], P["red"], 0.3, 1), 8, 14))
    s.add(rect(64, 28, 384, 10, "#ffffff", 0, 5, extra=' fill-opacity="0.4"'))
    s.save("ui/ribbon")
    for name, (l, b, d) in (("button_green", ("#b4f07a", P["green"], P["green_dark"])),
                            ("button_orange", ("#ffd27a", P["orange"], P["orange_dark"])),
                            ("button_blue", ("#8fd0ff", P["blue"], P["blue_dark"]))):
        s = Svg(320, 128)
        pill(s, 8, 8, 304, 104, l, b, d)
        s.save("ui/" + name)


def main():
    for f in (sky, sun, clouds, bg_far, bg_mid, bg_near, ground_top, ground_fill, rocks, platform_stone, plank, bridge,
              vine_strip, vines_hanging, flowers, mushrooms, leaves, tree_big, tree_palm, bushes,
              sign, coin_frames, coin_bag, chest, hearts_keys, door, checkpoint, lever, gate, effects, ui):
        f()
    n = sum(len(fs) for _, _, fs in os.walk(ROOT + "/jungle")) + sum(len(fs) for _, _, fs in os.walk(ROOT + "/ui"))
    print("wrote %d sprites" % n)


if __name__ == "__main__":
    main()
