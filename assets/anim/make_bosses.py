#!/usr/bin/env python3
"""Writes the boss rigs boss1.json, boss2.json, boss5.json .. boss9.json, boss11.json and
boss21.json: one body of radius 1 (the boss object scales it), a face, and per boss its own
crown, colours and props. Each rig has exactly the clips its fight plays; the clips whose
hit frame times an attack fire the event "attack" there.

    python3 assets/anim/make_bosses.py
"""
import json, math, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = '#1d1420'   # outline
OW = 0.07

def circle(r, x=0, y=0, fill='#ffffff', outline=OUT, w=OW):
    s = dict(type='circle', r=r, x=x, y=y, fill=fill)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def ellipse(rx, ry, x=0, y=0, fill='#ffffff', outline=OUT, w=OW, rot=0):
    s = dict(type='ellipse', rx=rx, ry=ry, x=x, y=y, fill=fill, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def poly(points, fill='#ffffff', outline=OUT, w=OW):
    s = dict(type='polygon', points=[[round(a, 4), round(b, 4)] for a, b in points], fill=fill)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def box(wd, ht, x=0, y=0, corner=0.05, fill='#ffffff', outline=OUT, w=OW, rot=0):
    s = dict(type='box', w=wd, h=ht, x=x, y=y, corner=corner, fill=fill, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def star(r, inner, count, fill, x=0, y=0, outline=OUT, w=OW, rot=0):
    s = dict(type='star', r=r, inner=inner, count=count, x=x, y=y, fill=fill, rotation=rot)
    if outline: s.update(outline=outline, outlineWidth=w)
    return s
def line(points, width, fill):
    return dict(type='line', points=[[round(a, 4), round(b, 4)] for a, b in points], width=width, fill=fill, closed=False)

def ring_spikes(n, r0, r1, fill, a0=0, a1=360, width=0.22):
    """Triangular spikes around the body between angles a0..a1 (degrees)."""
    out = []
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * (i + 0.5) / n)
        d = (math.cos(a), math.sin(a)); t = (-d[1], d[0])
        out.append(poly([(d[0] * r0 + t[0] * width, d[1] * r0 + t[1] * width), (d[0] * r1, d[1] * r1),
                         (d[0] * r0 - t[0] * width, d[1] * r0 - t[1] * width)], fill))
    return out

# ------------------------------------------------------------------ the bosses' looks
LOOKS = {
    # name: body, belly/shade, accent, eye iris, crown builder
    'boss1': dict(body='#7d8a6a', shade='#5d6a4e', accent='#4f9b3a', iris='#f2c94c', kind='boulder'),
    'boss2': dict(body='#7f93a8', shade='#5a6b7e', accent='#d23c3c', iris='#ff4040', kind='robot'),
    'boss5': dict(body='#8e5bc7', shade='#6b3f9e', accent='#f0a6ff', iris='#ffe45c', kind='frog'),
    'boss6': dict(body='#e0843a', shade='#b8632a', accent='#f6e0b0', iris='#3b2a1a', kind='hedgehog'),
    'boss7': dict(body='#7fd0ef', shade='#4ea6cf', accent='#e8fbff', iris='#1e4f7a', kind='crystal'),
    'boss8': dict(body='#f2c230', shade='#c79a1c', accent='#2b2b2b', iris='#ff3b3b', kind='tank'),
    'boss9': dict(body='#f08cc0', shade='#c9619a', accent='#ffe1f1', iris='#6a1a4a', kind='ghost'),
    'boss11': dict(body='#d8452b', shade='#9e2b1b', accent='#ffb03b', iris='#fff3a0', kind='magma'),
    'boss21': dict(body='#4b3a6e', shade='#33264f', accent='#9bff6a', iris='#9bff6a', kind='visor'),
}

CLIPS = {
    'boss1': ['roll', 'idle', 'stun', 'attack1', 'attack2', 'get_hit'],
    'boss2': ['roll', 'idle', 'stun', 'attack1', 'attack2', 'attack2_idle', 'attack3', 'roll_saw'],
    'boss5': ['idle', 'stun', 'attack1', 'attack2', 'get_hit'],
    'boss6': ['roll', 'idle', 'stun', 'attack1', 'attack2', 'get_hit'],
    'boss7': ['roll', 'idle', 'stun', 'attack', 'attack2', 'get_hit'],
    'boss8': ['roll', 'idle', 'stun', 'attack_in', 'attack', 'attack2', 'get_hit'],
    'boss9': ['idle1', 'idle2', 'change1', 'change2', 'attack3', 'stun', 'get_hit'],
    'boss11': ['idle', 'roll', 'stun', 'attack', 'get_hit'],
    'boss21': ['roll', 'idle', 'stun', 'attack1', 'attack2', 'get_hit'],
}
# Clips whose hit frame fires "attack" (the fights of bosses 5-9 and the eleventh).
EVENTS = {
    'boss6': {'attack1': 0.55, 'attack2': 0.55},
    'boss7': {'attack': 0.5, 'attack2': 0.6},
    'boss8': {'attack': 0.45, 'attack2': 1.3},
    'boss9': {'attack3': 0.5},
    'boss11': {'attack': 0.6},
}

def crown(L):
    k, a, s = L['kind'], L['accent'], L['shade']
    if k == 'boulder':
        return [poly([(-0.55, 0.8), (-0.9, 1.25), (-0.3, 1.02)], '#5bb03f'),
                poly([(-0.15, 0.95), (0.0, 1.45), (0.2, 0.96)], '#4f9b3a'),
                poly([(0.35, 0.9), (0.85, 1.3), (0.6, 0.78)], '#67c04a')] + \
               [circle(0.12, -0.55, -0.5, s, None), circle(0.09, 0.62, -0.35, s, None), circle(0.07, 0.2, -0.75, s, None)]
    if k == 'robot':
        return [box(0.12, 0.5, 0, 1.15, 0.04, '#cfd8e3'), circle(0.14, 0, 1.45, a),
                box(1.4, 0.2, 0, -0.72, 0.06, s)] + [circle(0.06, x, -0.72, '#cfd8e3', None) for x in (-0.5, -0.2, 0.1, 0.4)]
    if k == 'frog':
        return [circle(0.32, -0.5, 0.82, L['body']), circle(0.32, 0.5, 0.82, L['body']),
                ellipse(0.55, 0.3, -0.6, -0.95, s), ellipse(0.55, 0.3, 0.6, -0.95, s)]
    if k == 'hedgehog':
        return ring_spikes(9, 0.85, 1.45, '#7a4a22', 20, 160, 0.2)
    if k == 'crystal':
        return [poly([(-0.6, 0.7), (-0.75, 1.5), (-0.3, 0.85)], a), poly([(-0.2, 0.9), (0.05, 1.75), (0.3, 0.92)], '#bff0ff'),
                poly([(0.4, 0.8), (0.85, 1.4), (0.7, 0.6)], a)]
    if k == 'tank':
        return [box(1.9, 0.35, 0, -0.8, 0.12, '#2b2b2b'), circle(0.13, -0.65, -0.8, '#777777', None),
                circle(0.13, 0, -0.8, '#777777', None), circle(0.13, 0.65, -0.8, '#777777', None),
                poly([(-1.0, 0.25), (-0.7, 0.55), (-1.0, 0.55)], a), poly([(1.0, 0.25), (0.7, 0.55), (1.0, 0.55)], a)]
    if k == 'ghost':
        return [poly([(-0.9, -0.3), (-0.95, -1.25), (-0.6, -0.95), (-0.3, -1.3), (0.0, -0.95), (0.3, -1.3), (0.6, -0.95),
                      (0.95, -1.25), (0.9, -0.3)], L['body'])]
    if k == 'magma':
        return [poly([(-0.7, 0.6), (-0.95, 1.35), (-0.35, 0.9)], '#5a1a10'), poly([(0.7, 0.6), (0.95, 1.35), (0.35, 0.9)], '#5a1a10'),
                line([(-0.6, -0.2), (-0.3, -0.5), (-0.45, -0.8)], 0.08, a), line([(0.5, -0.1), (0.7, -0.55)], 0.08, a),
                line([(0.05, -0.65), (0.25, -0.9)], 0.07, a)]
    if k == 'visor':
        return [box(1.7, 0.62, 0, 0.12, 0.28, '#201a30'), poly([(-0.4, 0.9), (0, 1.35), (0.4, 0.9)], s)]
    return []

def rig(name):
    L = LOOKS[name]
    bones = [dict(name='root'), dict(name='base', parent='root', y=-1.0), dict(name='body', parent='base', y=1.0),
             dict(name='crown', parent='body'), dict(name='face', parent='body', y=0.05),
             dict(name='eyeL', parent='face', x=-0.36, y=0.18), dict(name='eyeR', parent='face', x=0.36, y=0.18),
             dict(name='mouth', parent='face', y=-0.36), dict(name='fx', parent='body', y=1.35),
             dict(name='saw', parent='body')]
    slots = [dict(name='back', bone='crown', attachment='back'), dict(name='saw', bone='saw'),
             dict(name='body', bone='body', attachment='body'), dict(name='crown', bone='crown', attachment='crown'),
             dict(name='eyeL', bone='eyeL', attachment='eye'), dict(name='eyeR', bone='eyeR', attachment='eye'),
             dict(name='brows', bone='face', attachment='angry'), dict(name='mouth', bone='mouth', attachment='grin'),
             dict(name='glow', bone='face'), dict(name='stars', bone='fx')]
    body = [circle(1.0, 0, 0, L['body'], OUT, 0.09), ellipse(0.62, 0.42, 0.0, -0.38, L['shade'], None),
            ellipse(0.28, 0.14, -0.42, 0.55, '#ffffff66', None, rot=25)]
    if L['kind'] in ('hedgehog',):
        body[1] = ellipse(0.7, 0.5, 0, -0.3, L['accent'], None)
    if L['kind'] == 'visor':
        body.append(circle(1.0, 0, 0, '#00000000', '#9bff6a', 0.04))
    eye = [ellipse(0.24, 0.27, 0, 0, '#ffffff'), circle(0.13, 0.03, -0.03, L['iris'], None), circle(0.06, 0.04, -0.04, '#111111', None),
           circle(0.04, 0.08, 0.06, '#ffffff', None)]
    if L['kind'] == 'visor':
        eye = [ellipse(0.26, 0.16, 0, 0, L['iris'], None), ellipse(0.12, 0.07, 0.02, 0, '#eaffdd', None)]
    eye_x = [line([(-0.16, -0.16), (0.16, 0.16)], 0.09, OUT), line([(-0.16, 0.16), (0.16, -0.16)], 0.09, OUT)]
    eye_shut = [line([(-0.2, 0.0), (0.0, -0.08), (0.2, 0.0)], 0.09, OUT)]
    eye_glow = [ellipse(0.26, 0.28, 0, 0, '#ffffff'), circle(0.17, 0, 0, '#ff2a2a', None), circle(0.08, 0, 0, '#fff0a0', None)]
    skins = {'default': {
        'back': {'back': crown(L) if L['kind'] in ('hedgehog', 'ghost') else []},
        'crown': {'crown': [] if L['kind'] in ('hedgehog', 'ghost') else crown(L)},
        'body': {'body': body},
        'eyeL': {'eye': eye, 'x': eye_x, 'shut': eye_shut, 'glow': eye_glow},
        'eyeR': {'eye': eye, 'x': eye_x, 'shut': eye_shut, 'glow': eye_glow},
        'brows': {'angry': [line([(-0.62, 0.56), (-0.18, 0.4)], 0.12, OUT), line([(0.62, 0.56), (0.18, 0.4)], 0.12, OUT)],
                  'worried': [line([(-0.6, 0.42), (-0.2, 0.55)], 0.1, OUT), line([(0.6, 0.42), (0.2, 0.55)], 0.1, OUT)]},
        'mouth': {'grin': [poly([(-0.38, 0.05), (0.38, 0.05), (0.25, -0.16), (-0.25, -0.16)], '#3a0f16'),
                           poly([(-0.3, 0.05), (-0.22, -0.07), (-0.14, 0.05)], '#ffffff', None),
                           poly([(0.3, 0.05), (0.22, -0.07), (0.14, 0.05)], '#ffffff', None)],
                  'roar': [ellipse(0.3, 0.24, 0, -0.06, '#3a0f16'), ellipse(0.16, 0.08, 0, -0.2, '#e0505a', None),
                           poly([(-0.22, 0.12), (-0.14, -0.02), (-0.06, 0.14)], '#ffffff', None),
                           poly([(0.22, 0.12), (0.14, -0.02), (0.06, 0.14)], '#ffffff', None)],
                  'dizzy': [line([(-0.25, -0.02), (-0.12, 0.06), (0.0, -0.02), (0.12, 0.06), (0.25, -0.02)], 0.08, OUT)],
                  'ouch': [ellipse(0.14, 0.11, 0, -0.04, '#3a0f16')]},
        'glow': {'charge': [circle(1.15, 0, -0.05, '#ffffff30', None)]},
        'stars': {'stars': [star(0.2, 0.09, 5, '#ffe45c', -0.45, 0.0), star(0.16, 0.07, 5, '#ffe45c', 0.5, 0.1),
                            star(0.13, 0.06, 5, '#fff6b0', 0.05, 0.22)]},
        'saw': {'saw': ring_spikes(12, 0.92, 1.3, '#d9dee6', 0, 360, 0.18)},
    }}

    def sc(t, x, y, c='ease'): return dict(time=t, x=x, y=y, curve=c)
    def rt(t, a, c='ease'): return dict(time=t, angle=a, curve=c)
    def tr(t, x, y, c='ease'): return dict(time=t, x=x, y=y, curve=c)
    def at(t, n): return dict(time=t, name=n)
    def col(t, c): return dict(time=t, color=c)

    def face(eyes='eye', brows='angry', mouth='grin', glow=None, stars=None):
        s = {'eyeL': {'attachment': [at(0, eyes)]}, 'eyeR': {'attachment': [at(0, eyes)]},
             'brows': {'attachment': [at(0, brows)]}, 'mouth': {'attachment': [at(0, mouth)]},
             'glow': {'attachment': [at(0, glow)]}, 'stars': {'attachment': [at(0, stars)]},
             'saw': {'attachment': [at(0, None)]}}
        return s

    anims = {}
    def add(n, dur, bones, slots, events=None):
        if n not in CLIPS[name]: return
        a = dict(duration=dur, bones=bones, slots=slots)
        if n in EVENTS.get(name, {}):
            a['events'] = [dict(time=EVENTS[name][n], name='attack')]
        anims[n] = a
    breathe = {'base': {'scale': [sc(0, 1, 1), sc(0.6, 1.04, 0.96), sc(1.2, 1, 1)]}}
    hover = {'base': {'translate': [tr(0, 0, 0), tr(0.7, 0, 0.18), tr(1.4, 0, 0)], 'scale': [sc(0, 1, 1), sc(0.7, 0.97, 1.03), sc(1.4, 1, 1)]}}
    add('idle', 1.2, breathe, face())
    add('idle1', 1.4, hover, face(brows='worried', mouth='grin'))
    add('idle2', 1.0, {'base': {'translate': [tr(0, 0, 0), tr(0.5, 0, 0.25), tr(1.0, 0, 0)]}},
        dict(face(eyes='glow', mouth='roar'), body={'color': [col(0, '#ffffff'), col(0.5, '#ffb0b0'), col(1.0, '#ffffff')]}))
    add('roll', 0.6, {'base': {'scale': [sc(0, 1.02, 0.98), sc(0.3, 0.98, 1.02), sc(0.6, 1.02, 0.98)]}}, face(mouth='grin'))
    st = face(eyes='x', brows='worried', mouth='dizzy', stars='stars')
    add('stun', 1.0, {'base': {'scale': [sc(0, 1.06, 0.92), sc(0.5, 1.02, 0.96), sc(1.0, 1.06, 0.92)]},
                      'fx': {'rotate': [rt(0, 0, 'linear'), rt(1.0, -360, 'linear')]},
                      'face': {'translate': [tr(0, 0, -0.08), tr(0.5, 0, -0.12), tr(1.0, 0, -0.08)]}}, st)
    hurt = dict(face(eyes='shut', brows='worried', mouth='ouch'),
                body={'color': [col(0, '#ffffff'), col(0.08, '#ff8080'), col(0.3, '#ffffff')]})
    add('get_hit', 0.5, {'base': {'scale': [sc(0, 1.25, 0.75), sc(0.15, 0.9, 1.12), sc(0.5, 1, 1)]},
                         'face': {'translate': [tr(0, 0.0, -0.1), tr(0.5, 0, 0)]}}, hurt)
    # Wind-up (squash low, eyes glowing) then the strike at the hit frame.
    def strike(hit, dur, jump=0.0, colour='#ffd0d0'):
        bones = {'base': {'scale': [sc(0, 1, 1), sc(hit * 0.8, 1.22, 0.74), sc(hit, 0.86, 1.2), sc(dur, 1, 1)],
                          'translate': [tr(0, 0, 0), tr(hit * 0.8, 0, -0.05), tr(hit, 0, jump), tr(dur, 0, 0)]},
                 'face': {'translate': [tr(0, 0, 0), tr(hit * 0.8, 0, -0.12), tr(hit, 0, 0.06), tr(dur, 0, 0)]}}
        slots = dict(face(eyes='glow', mouth='roar', glow='charge'),
                     body={'color': [col(0, '#ffffff'), col(hit * 0.8, colour), col(hit + 0.15, '#ffffff')]})
        slots['mouth'] = {'attachment': [at(0, 'grin'), at(hit * 0.6, 'roar')]}
        return bones, slots
    hit = lambda n, d: EVENTS.get(name, {}).get(n, d)
    for n, d, dur, j in (('attack1', 0.55, 1.0, 0.25), ('attack', 0.5, 0.9, 0.15), ('attack2', 0.55, 1.0, 0.35),
                         ('attack3', 0.5, 1.0, 0.0)):
        if name == 'boss8' and n == 'attack2': dur = 1.6   # a long charge: the warning beam shows before the hit
        b, s = strike(hit(n, d), dur, j)
        add(n, dur, b, s)
    add('attack2_idle', 0.4, {'base': {'scale': [sc(0, 1.03, 0.97), sc(0.2, 0.98, 1.02), sc(0.4, 1.03, 0.97)]}},
        face(eyes='glow', mouth='roar', glow='charge'))
    saw = face(eyes='glow', brows='angry', mouth='roar')
    saw['saw'] = {'attachment': [at(0, 'saw')]}
    add('roll_saw', 0.2, {'saw': {'rotate': [rt(0, 0, 'linear'), rt(0.2, -120, 'linear')]}}, saw)
    add('attack_in', 0.6, {'base': {'scale': [sc(0, 1, 1), sc(0.4, 1.15, 0.85), sc(0.6, 1.05, 0.95)]},
                           'crown': {'translate': [tr(0, 0, 0), tr(0.6, 0, 0.15)]}}, face(eyes='glow', mouth='grin', glow='charge'))
    for n in ('change1', 'change2'):
        add(n, 1.0, {'base': {'scale': [sc(0, 1, 1), sc(0.3, 1.25, 0.8), sc(0.6, 0.85, 1.2), sc(1.0, 1, 1)]},
                     'body': {'rotate': [rt(0, 0), rt(0.5, 15), rt(1.0, 0)]}},
            dict(face(eyes='glow', mouth='roar', glow='charge'),
                 body={'color': [col(0, '#ffffff'), col(0.5, '#ff9ad0' if n == 'change1' else '#a0e0ff'), col(1.0, '#ffffff')]}))
    missing = set(CLIPS[name]) - set(anims)
    assert not missing, (name, missing)

    def pack(bs):
        out = []
        for b in bs:
            d = dict(name=b['name'])
            for k in ('parent', 'x', 'y'):
                if k in b: d[k] = b[k]
            out.append(d)
        return out
    return dict(bones=pack(bones), slots=slots, skins=skins, animations=anims)

if __name__ == '__main__':
    for n in LOOKS:
        with open(os.path.join(HERE, n + '.json'), 'w') as f:
            json.dump(rig(n), f, separators=(',', ':'))
        print('wrote', n + '.json')
