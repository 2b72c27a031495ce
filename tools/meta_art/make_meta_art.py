#!/usr/bin/env python3
"""Draws the art of the home reward pages, the rescue cages and the in-level pick-ups
(assets/sprites/meta/*.svg): flat banded colours and thick dark outlines, like the level
sprites. Run from the repository root: python3 tools/meta_art/make_meta_art.py"""
import math, os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "meta")
INK = "#2a2236"


def band(gid, top, mid, low, a=0.3, b=0.8):
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="{a}" stop-color="{top}"/>'
            f'<stop offset="{a}" stop-color="{mid}"/><stop offset="{b}" stop-color="{mid}"/>'
            f'<stop offset="{b}" stop-color="{low}"/><stop offset="1" stop-color="{low}"/></linearGradient>')


def svg(name, w, h, defs, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write("<defs>" + "".join(defs) + "</defs>\n" + body + "\n</svg>\n")


def S(w=8):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


WOOD = ("#e0a15a", "#b06a32", "#7a4320")
METAL = ("#d9dde8", "#9aa1b5", "#676d84")
RED = ("#ff8a6a", "#e8402a", "#a82418")
BLUE = ("#8ad8ff", "#2f8fe8", "#1c58a8")
GOLD = ("#ffe88a", "#ffc21f", "#d9861a")
GREEN = ("#b4f07a", "#5ccb3c", "#36a028")
PURPLE = ("#d7b4ff", "#9a5ce8", "#6a33b0")
PINK = ("#ffc0dc", "#ff6fae", "#d23d80")
CREAM = ("#fff8e6", "#f6e6c0", "#e2c88e")


def cage(name, c, broken):
    d = [band("g", *c, 0.25, 0.75)]
    if not broken:
        bars = "".join(f'<rect x="{40 + i * 48}" y="40" width="22" height="236" rx="8" fill="url(#g)" {S(7)}/>' for i in range(5))
        body = (f'<rect x="18" y="268" width="284" height="38" rx="12" fill="url(#g)" {S()}/>' + bars +
                f'<rect x="10" y="20" width="300" height="40" rx="14" fill="url(#g)" {S()}/>'
                f'<rect x="18" y="150" width="284" height="22" rx="8" fill="url(#g)" {S(7)}/>')
    else:
        parts = []
        for i, (x, y, r) in enumerate([(20, 270, -8), (90, 250, 22), (170, 262, -30), (230, 240, 40), (60, 215, 75)]):
            parts.append(f'<rect x="{x}" y="{y}" width="90" height="22" rx="8" fill="url(#g)" {S(7)} transform="rotate({r} {x + 45} {y + 11})"/>')
        body = f'<rect x="18" y="284" width="284" height="28" rx="12" fill="url(#g)" {S()}/>' + "".join(parts)
    svg(name, 320, 320, d, body)


def lock(name, c, opened):
    d = [band("g", *c, 0.3, 0.8), band("m", *METAL)]
    shackle = ('<path d="M38 70 L38 44 Q38 14 64 14 Q90 14 90 44 L90 70" fill="none" stroke="{ink}" stroke-width="22" stroke-linecap="round"/>'
               '<path d="M38 70 L38 44 Q38 14 64 14 Q90 14 90 44 L90 70" fill="none" stroke="#9aa1b5" stroke-width="10" stroke-linecap="round"/>').format(ink=INK)
    if opened:
        shackle = f'<g transform="translate(-18 -14) rotate(-24 38 70)">{shackle}</g>'
    body = (shackle + f'<rect x="16" y="62" width="96" height="74" rx="16" fill="url(#g)" {S()}/>'
            f'<circle cx="64" cy="92" r="11" fill="{INK}"/><rect x="59" y="96" width="10" height="24" rx="4" fill="{INK}"/>')
    if opened:
        body += f'<path d="M96 20 l10 -12 M108 34 l16 -4 M100 48 l14 6" fill="none" {S(6)}/>'
    svg(name, 128, 144, d, body)


def bubble():
    body = (f'<path d="M20 16 H180 Q200 16 200 36 V106 Q200 126 180 126 H112 L92 154 L84 126 H20 Q0 126 0 106 V36 Q0 16 20 16 Z" '
            f'fill="#ffffff" {S()} transform="translate(6 0) scale(0.95)"/>'
            f'<rect x="90" y="34" width="24" height="56" rx="10" fill="{RED[1]}" {S(6)}/><circle cx="102" cy="106" r="12" fill="{RED[1]}" {S(6)}/>')
    svg("cage_help", 208, 160, [], body)


def wheel():
    cols = [RED, GOLD, BLUE, GREEN, PURPLE, PINK, RED, GOLD, BLUE, GREEN]
    d = []
    body = f'<circle cx="256" cy="256" r="246" fill="{GOLD[2]}" {S(10)}/>'
    for i in range(10):
        a0, a1 = math.radians(i * 36 - 90 - 18), math.radians(i * 36 - 90 + 18)
        x0, y0 = 256 + 222 * math.cos(a0), 256 + 222 * math.sin(a0)
        x1, y1 = 256 + 222 * math.cos(a1), 256 + 222 * math.sin(a1)
        body += f'<path d="M256 256 L{x0:.1f} {y0:.1f} A222 222 0 0 1 {x1:.1f} {y1:.1f} Z" fill="{cols[i][1]}" {S(7)}/>'
        xm, ym = 256 + 160 * math.cos((a0 + a1) / 2), 256 + 160 * math.sin((a0 + a1) / 2)
        body += f'<circle cx="{xm:.1f}" cy="{ym:.1f}" r="20" fill="{cols[i][0]}" opacity="0.55"/>'
    for i in range(10):
        a = math.radians(i * 36 - 90 - 18)
        body += f'<circle cx="{256 + 234 * math.cos(a):.1f}" cy="{256 + 234 * math.sin(a):.1f}" r="9" fill="#fff8e6" {S(4)}/>'
    body += f'<circle cx="256" cy="256" r="44" fill="{GOLD[1]}" {S(9)}/><circle cx="256" cy="256" r="18" fill="{GOLD[0]}"/>'
    svg("wheel", 512, 512, d, body)
    svg("wheel_pointer", 96, 128, [band("g", *RED)],
        f'<path d="M48 120 L10 36 Q8 10 48 8 Q88 10 86 36 Z" fill="url(#g)" {S(8)}/><circle cx="48" cy="38" r="12" fill="#fff8e6" {S(5)}/>')
    svg("wheel_base", 360, 120, [band("g", *WOOD)], f'<path d="M40 112 L80 20 H280 L320 112 Z" fill="url(#g)" {S(9)}/>')


def box(name, opened):
    d = [band("g", *PURPLE, 0.3, 0.8), band("r", *GOLD)]
    base = (f'<rect x="22" y="100" width="212" height="140" rx="14" fill="url(#g)" {S(9)}/>'
            f'<rect x="112" y="100" width="32" height="140" fill="url(#r)" {S(7)}/>')
    if opened:
        lid = (f'<g transform="rotate(-28 30 96)"><rect x="12" y="60" width="232" height="50" rx="14" fill="url(#g)" {S(9)}/>'
               f'<rect x="112" y="60" width="32" height="50" fill="url(#r)" {S(7)}/></g>'
               f'<path d="M60 100 L40 40 M128 98 L128 20 M196 100 L220 40" stroke="#ffe88a" stroke-width="12" stroke-linecap="round"/>')
    else:
        lid = (f'<rect x="12" y="66" width="232" height="50" rx="14" fill="url(#g)" {S(9)}/>'
               f'<rect x="112" y="66" width="32" height="50" fill="url(#r)" {S(7)}/>'
               f'<path d="M128 66 Q88 14 70 40 Q60 66 128 66 Q168 14 186 40 Q196 66 128 66 Z" fill="url(#r)" {S(7)}/>')
    svg(name, 256, 256, d, base + lid if opened else base + lid)


def card(name, front):
    if front:
        d = [band("g", *CREAM, 0.2, 0.85)]
        body = f'<rect x="10" y="10" width="236" height="332" rx="22" fill="url(#g)" {S(9)}/><rect x="30" y="30" width="196" height="200" rx="14" fill="#bfe7ff" {S(6)}/>'
    else:
        d = [band("g", *BLUE, 0.2, 0.85), band("r", *GOLD)]
        body = (f'<rect x="10" y="10" width="236" height="332" rx="22" fill="url(#g)" {S(9)}/>'
                f'<rect x="30" y="30" width="196" height="292" rx="14" fill="none" stroke="#8ad8ff" stroke-width="6"/>'
                f'<rect x="78" y="142" width="100" height="86" rx="10" fill="url(#r)" {S(7)}/>'
                f'<rect x="118" y="142" width="20" height="86" fill="{RED[1]}" {S(5)}/>'
                f'<path d="M128 142 Q98 100 88 122 Q84 142 128 142 Q158 100 168 122 Q172 142 128 142 Z" fill="{RED[1]}" {S(6)}/>'
                f'<circle cx="128" cy="96" r="22" fill="#fff8e6" {S(5)}/>')
    svg(name, 256, 352, d, body)


def tile(name, c):
    svg(name, 200, 240, [band("g", *c, 0.2, 0.85)], f'<rect x="8" y="8" width="184" height="224" rx="20" fill="url(#g)" {S(8)}/>')


def simple():
    svg("check", 96, 96, [band("g", *GREEN)], f'<circle cx="48" cy="48" r="40" fill="url(#g)" {S(7)}/><path d="M28 50 L42 64 L70 32" fill="none" stroke="#fff8e6" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
    svg("light", 256, 256, ['<radialGradient id="l"><stop offset="0" stop-color="#fff2b0" stop-opacity="0.95"/><stop offset="0.6" stop-color="#ffd86a" stop-opacity="0.5"/><stop offset="1" stop-color="#ffd86a" stop-opacity="0"/></radialGradient>'],
        '<circle cx="128" cy="128" r="126" fill="url(#l)"/>')
    svg("lock_icon", 96, 112, [band("g", *GOLD)], f'<path d="M28 50 V34 Q28 10 48 10 Q68 10 68 34 V50" fill="none" stroke="{INK}" stroke-width="16"/><path d="M28 50 V34 Q28 10 48 10 Q68 10 68 34 V50" fill="none" stroke="#9aa1b5" stroke-width="7"/><rect x="12" y="46" width="72" height="56" rx="12" fill="url(#g)" {S(7)}/><circle cx="48" cy="70" r="8" fill="{INK}"/>')
    for n, c in (("cell_lock", METAL), ("cell_unlock", CREAM), ("cell_selected", GREEN)):
        svg(n, 200, 220, [band("g", *c, 0.15, 0.85)], f'<rect x="8" y="8" width="184" height="204" rx="22" fill="url(#g)" {S(8)}/>')
    svg("cell_light", 216, 236, [], f'<rect x="6" y="6" width="204" height="224" rx="26" fill="none" stroke="#ffc21f" stroke-width="10"/>')
    svg("tab_on", 300, 100, [band("g", *GOLD)], f'<path d="M8 96 V30 Q8 8 30 8 H270 Q292 8 292 30 V96 Z" fill="url(#g)" {S(8)}/>')
    svg("tab_off", 300, 100, [band("g", *METAL)], f'<path d="M8 96 V30 Q8 8 30 8 H270 Q292 8 292 30 V96 Z" fill="url(#g)" {S(8)}/>')
    svg("bar_back", 220, 48, [], f'<rect x="4" y="4" width="212" height="40" rx="20" fill="#3a2a4a" {S(6)}/>')
    svg("bar_fill", 205, 36, [band("g", *GREEN)], f'<rect x="2" y="2" width="201" height="32" rx="16" fill="url(#g)"/>')
    svg("magnet", 128, 128, [band("r", *RED), band("m", *METAL)],
        f'<path d="M20 20 H52 V70 Q52 88 64 88 Q76 88 76 70 V20 H108 V70 Q108 118 64 118 Q20 118 20 70 Z" fill="url(#r)" {S(8)}/>'
        f'<rect x="20" y="20" width="32" height="24" fill="url(#m)" {S(6)}/><rect x="76" y="20" width="32" height="24" fill="url(#m)" {S(6)}/>')
    svg("magnet_bubble", 160, 160, [], f'<circle cx="80" cy="80" r="72" fill="#bfe7ff" fill-opacity="0.55" {S(7)}/><path d="M40 50 Q52 32 72 28" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>')
    svg("heart_bubble", 160, 160, [band("h", *RED)],
        f'<circle cx="80" cy="80" r="72" fill="#ffe0e8" fill-opacity="0.6" {S(7)}/>'
        f'<path d="M80 122 L36 78 Q20 56 40 40 Q62 26 80 50 Q98 26 120 40 Q140 56 124 78 Z" fill="url(#h)" {S(7)}/>')
    svg("skin_bubble", 200, 200, [], f'<circle cx="100" cy="100" r="92" fill="#fff2b0" fill-opacity="0.45" {S(7)}/><path d="M48 60 Q64 36 92 30" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>')
    svg("ad_badge", 96, 72, [band("g", *PURPLE)], f'<rect x="6" y="6" width="84" height="60" rx="14" fill="url(#g)" {S(6)}/><path d="M38 20 L64 36 L38 52 Z" fill="#fff8e6" {S(4)}/>')
    svg("skin_icon", 128, 128, [band("r", *RED), band("b", *BLUE)],
        f'<circle cx="44" cy="70" r="34" fill="url(#r)" {S(7)}/><circle cx="86" cy="70" r="34" fill="url(#b)" {S(7)}/>'
        f'<circle cx="36" cy="64" r="6" fill="{INK}"/><circle cx="94" cy="64" r="6" fill="{INK}"/>')
    svg("gift_icon", 128, 128, [band("g", *GOLD), band("r", *RED)],
        f'<rect x="16" y="52" width="96" height="64" rx="10" fill="url(#r)" {S(7)}/><rect x="10" y="36" width="108" height="24" rx="8" fill="url(#r)" {S(7)}/>'
        f'<rect x="54" y="36" width="20" height="80" fill="url(#g)" {S(6)}/>')
    svg("banner", 640, 140, [band("g", *RED)], f'<path d="M20 30 H620 L590 80 L620 130 H20 L50 80 Z" fill="url(#g)" {S(9)}/>')
    svg("star_burst", 200, 200, [band("g", *GOLD)],
        '<path d="' + " ".join(("M" if i == 0 else "L") + f"{100 + (90 if i % 2 == 0 else 48) * math.cos(math.radians(i * 18 - 90)):.1f} {100 + (90 if i % 2 == 0 else 48) * math.sin(math.radians(i * 18 - 90)):.1f}" for i in range(20)) + f' Z" fill="url(#g)" {S(7)}/>')


def backgrounds():
    for i, (a, b) in enumerate([("#7ad0ff", "#4ea8e8"), ("#ffb87a", "#e8824e"), ("#b48aff", "#7a52d8"), ("#8af0c8", "#3cc890")]):
        svg(f"cage_bg{i}", 480, 270, [f'<linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{a}"/><stop offset="0.6" stop-color="{a}"/><stop offset="0.6" stop-color="{b}"/><stop offset="1" stop-color="{b}"/></linearGradient>'],
            '<rect width="480" height="270" fill="url(#g)"/>' + "".join(f'<circle cx="{40 + k * 90}" cy="{60 + (k % 2) * 40}" r="{16 + (k % 3) * 8}" fill="#ffffff" fill-opacity="0.25"/>' for k in range(6)))


os.makedirs(OUT, exist_ok=True)
cage("cage_wood", WOOD, False)
cage("cage_wood_broken", WOOD, True)
cage("cage_metal", METAL, False)
cage("cage_metal_broken", METAL, True)
lock("cage_lock_red", RED, False)
lock("cage_lock_red_open", RED, True)
lock("cage_lock_blue", BLUE, False)
lock("cage_lock_blue_open", BLUE, True)
bubble()
wheel()
box("box_closed", False)
box("box_open", True)
card("card_back", False)
card("card_front", True)
tile("day_tile", CREAM)
tile("day_tile_big", GOLD)
simple()
backgrounds()
