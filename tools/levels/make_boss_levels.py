#!/usr/bin/env python3
"""Writes the boss fights' prefabs (assets/prefabs/bosses/) and the first versions of the
boss maps (assets/levels/Boss*.tmj): one flat jungle arena per boss with its turning marks,
attack pieces, health bar, reward coins, keys and the exit door that drops in at the end.
The maps are then ours to edit in Tiled like any level; rerun this only to start over.

    python3 tools/levels/make_boss_levels.py [--prefabs-only]

--prefabs-only rewrites the prefabs and leaves the maps as they are.
"""
import json, os, sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PREFABS = os.path.join(ROOT, 'assets', 'prefabs', 'bosses')
LEVELS = os.path.join(ROOT, 'assets', 'levels')
ORIGIN_X, ORIGIN_Y, TILE = -8.0, 17.0, 32

def write(path, doc):
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')

def shape(kind, fill, outline='#221E2A', w=0.06, order=4, layer='Default', **kw):
    d = dict(type='ShapeRenderer', shape=kind, fillColor=fill, outlineColor=outline, outlineWidth=w,
             sortingLayerName=layer, sortingOrder=order)
    d.update(kw)
    return d

# ------------------------------------------------------------------ shared pieces
def warning_strip(name, width, active=False, lifetime=1.2, y=0.0):
    return dict(name=name, active=active, position=[0, y], components=[
        shape('RoundedBox', '#FF3B30CC', '#7A0D0D', 0.05, 6, size=[width, 0.35], radius=0.17),
        dict(type='BossWarning', lifetime=lifetime, pulse=5)], children=[
        dict(name=name + 'Mark', position=[0, 0.9], components=[
            shape('Polygon', '#FFD60A', '#221E2A', 0.06, 7, points=[[-0.45, -0.4], [0.45, -0.4], [0, 0.45]])])])

def sky_group(i, x, y):
    bodies = []
    for k, dx in enumerate((-0.55, 0.55)):
        bodies.append(dict(name='Spike%d_%d' % (i, k), position=[dx, 0], components=[
            dict(type='Rigidbody2D', bodyType='Dynamic', gravityScale=0, mass=0.5, freezeRotation=True),
            dict(type='BoxCollider2D', isTrigger=True, size=[0.5, 1.2]),
            dict(type='BossHazardHurt', damageToGive=1),
            shape('Polygon', '#E9E4D8', '#221E2A', 0.06, 8, points=[[-0.32, 0.7], [0.32, 0.7], [0, -0.75]])]))
    return dict(name='SkyGroup%d' % i, position=[x, y], children=bodies + [warning_strip('SkyWarn%d' % i, 1.8, y=-y + 0.18)])

def ground_group(i, x, width):
    teeth = []
    n = int(width / 0.7)
    for k in range(n):
        x0 = -width / 2 + k * width / n
        teeth += [[x0, -1.5], [x0 + width / n / 2, 1.5]]
    pts = [[-width / 2, -1.5]] + teeth[1:] + [[width / 2, -1.5]]
    pts = [[-width / 2, -1.5]] + [p for p in teeth if p[1] > 0] + [[width / 2, -1.5]]
    # zig-zag: base corners and tips
    zig = [[-width / 2, -1.5]]
    for k in range(n):
        x0 = -width / 2 + k * width / n
        zig += [[x0 + width / n / 2, 1.5], [x0 + width / n, 0.6]]
    zig[-1] = [width / 2, -1.5]
    return dict(name='GroundGroup%d' % i, position=[x, -2.0], children=[
        warning_strip('GroundWarn%d' % i, width, lifetime=0, y=2.18),
        dict(name='GroundSpikes%d' % i, position=[0, -3.5], components=[
            shape('Polygon', '#CFC9BC', '#221E2A', 0.07, -2, points=zig),
            dict(type='BoxCollider2D', isTrigger=True, size=[width - 0.4, 2.6]),
            dict(type='BossHazardHurt', damageToGive=1)])])

def effects():
    write(os.path.join(PREFABS, 'SlamSmoke.json'), dict(name='SlamSmoke', comment='Dust of a boss slam (plays once, gone after 1.5 s).', components=[
        dict(type='ParticleSystem', playOnAwake=True, looping=False, duration=0.3, rateOverTime=0, bursts=[dict(time=0, count=22)],
             maxParticles=30, startLifetime=[0.5, 0.9], startSpeed=[2.5, 6.0], startSize=[0.6, 1.1], gravityModifier=-0.02,
             drag=3.0, simulationSpace='World', shapeType='Cone', coneAngle=160, shapeRadius=0.6, colorOverLifetime=True,
             startColor='#E8DCC0', endColor='#FFFFFF00', endSizeMultiplier=1.8, sprite='jungle/dust', sortingLayerName='Particles'),
        dict(type='Destroy', lifetime=1.5)]))
    write(os.path.join(PREFABS, 'BossExplosion.json'), dict(name='BossExplosion', comment='The boss bursts apart: sparks and smoke.', components=[
        dict(type='ParticleSystem', playOnAwake=True, looping=False, duration=0.6, rateOverTime=0, bursts=[dict(time=0, count=90)],
             maxParticles=120, startLifetime=[0.6, 1.3], startSpeed=[4, 11], startSize=[0.3, 0.8], startColor='#FFD84A',
             startColor2='#FF5A36', gravityModifier=0.2, drag=1.5, simulationSpace='World', shapeType='Circle', shapeRadius=0.8,
             colorOverLifetime=True, endColor='#FFFFFF00', endSizeMultiplier=0.3, sprite='jungle/fx_spark',
             sortingLayerName='FrontParticles'),
        dict(type='Destroy', lifetime=2.0)]))
    write(os.path.join(PREFABS, 'BossDeathBurst.json'), dict(name='BossDeathBurst', comment='Confetti and stars where the boss was.', components=[
        dict(type='ParticleSystem', playOnAwake=True, looping=False, duration=1, rateOverTime=0, bursts=[dict(time=0, count=70)],
             maxParticles=100, startLifetime=[1.0, 1.8], startSpeed=[3, 8], startSize=[0.25, 0.5], startColor='#7CF07A',
             startColor2='#FFE45C', gravityModifier=0.35, drag=1.0, simulationSpace='World', shapeType='Circle', shapeRadius=0.5,
             colorOverLifetime=True, endColor='#FFFFFF00', endSizeMultiplier=0.6, sprite='jungle/fx_spark',
             sortingLayerName='FrontParticles'),
        dict(type='Destroy', lifetime=2.5)]))
    write(os.path.join(PREFABS, 'Minion.json'), dict(name='Minion', comment='A small rolling enemy a boss calls in: stomp it, do not touch it.', components=[
        dict(type='Rigidbody2D', bodyType='Dynamic', mass=0.6, gravityScale=4, drag=1.0, angularDrag=0.5),
        dict(type='CircleCollider2D', radius=0.6, friction=0.6),
        dict(type='BossMinionRoller', ForceToApply=14, DistanceToPlayer=40, bounceOnEnemy=16, deathEffect='art/DustPuff')],
        children=[dict(name='MinionSkin', components=[
            shape('Circle', '#7A4FB5', '#221E2A', 0.08, 3, layer='Player', radius=0.6)], children=[
            dict(name='MinionEyes', components=[shape('Polygon', '#FFFFFF', '#221E2A', 0.04, 4, layer='Player',
                 points=[[-0.35, 0.05], [-0.05, 0.18], [-0.1, 0.32], [-0.38, 0.25]])]),
            dict(name='MinionEyes2', components=[shape('Polygon', '#FFFFFF', '#221E2A', 0.04, 4, layer='Player',
                 points=[[0.35, 0.05], [0.05, 0.18], [0.1, 0.32], [0.38, 0.25]])])])]))
    write(os.path.join(PREFABS, 'EnemySpawner.json'), dict(name='EnemySpawner', comment='Where a boss calls its small enemies in.', components=[
        dict(type='EnemySpawnerBossLevel', enemy=['bosses/Minion'])]))
    # The level HUD keeps its top row (keys, coins, the characters' hearts bar, pause) and the
    # goal hint below its left end; the boss's bar sits centred under that row, clear of both,
    # in the boss's own purple with its head at the left end and the stomp hint at the right.
    bar_y = -215
    write(os.path.join(PREFABS, 'BossUI.json'), dict(name='BossUI', comment="The boss's health bar at the top centre, under the level's HUD row, and the stomp hint.", components=[
        dict(type='Canvas', renderMode='ScreenSpaceOverlay', referenceResolution=[1920, 1080], matchWidthOrHeight=0.5, sortingOrder=11)],
        children=[dict(name='BossHealthBar', components=[
            dict(type='RectTransform', anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 0.5], sizeDelta=[520, 56], anchoredPosition=[0, bar_y]),
            dict(type='Image', sprite='ui/hb_frame', raycastTarget=False),
            dict(type='Slider', fillImage='@BossHealthFill', value=1, interactable=False, transition='None')], children=[
            dict(name='BossHealthFill', components=[
                dict(type='RectTransform', anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-28, -24]),
                dict(type='Image', sprite='ui/hb_fill_boss', imageType='Filled', raycastTarget=False)]),
            dict(name='BossSkull', components=[
                dict(type='RectTransform', anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0.5, 0.5], sizeDelta=[100, 100], anchoredPosition=[-22, 6]),
                dict(type='Image', sprite='ui/boss_head', raycastTarget=False)])]),
            dict(name='BossMessage', components=[
                dict(type='RectTransform', anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 0.5], sizeDelta=[84, 84], anchoredPosition=[318, bar_y]),
                dict(type='Image', sprite='ui/btn_jump', raycastTarget=False)])]))

# ------------------------------------------------------------------ the bosses
# name: (movement, health, giver, hurter, rig, radius, collider kinds, movement fields, health fields)
BOSSES = {
    'Boss1': dict(move='Boss1_Movement', health='BossHeathManager', giver='BossGiveDamage', hurt='BossHurtPlayer',
                  rig='boss1', radius=2.0, box=True, mass=40,
                  fields=dict(moveSpeed=150, timeDelay=1, spikesFromGround='@SpikesGround', spikesFromSky='@SpikesSky')),
    'Boss2': dict(move='Boss2_Movement', health='Boss2_HeathManager', giver='Boss2_GiveDamage', hurt='Boss2_HurtPalyer',
                  rig='boss2', radius=1.9, box=False, mass=40,
                  fields=dict(moveSpeed=120, spriteLaserL='@LaserL', spriteLaserR='@LaserR', restingEff='@Boss2Rest')),
}
for n, extra in (('Boss5', dict(bossName='Boss5')), ('Boss6', dict(bossName='Boss6', BackSpikes='bosses/BackSpikes')),
                 ('Boss7', dict(bossName='Boss7', BackSpikesBoss7='bosses/BackSpikesBoss7',
                                spikesSkyBoss7=['@SkyGroup%d' % i for i in range(8)])),
                 ('Boss8', dict(bossName='Boss8', BulletBoss8='bosses/BulletBoss8', laserBoss8='@LaserBoss8',
                                laserBoss8Fake='@LaserBoss8Fake')),
                 ('Boss9', dict(bossName='Boss9', BulletBoss8='@Boss9Sting', crackBoss7='@Boss9Crack', playerBoss9='@GroundCheck'))):
    BOSSES[n] = dict(move='Boss_5_Movement', health='Boss5HeathManager', giver='Boss5GiveDamage', hurt='Boss5HurtPlayer',
                     rig=n.lower(), radius=1.8, box=n != 'Boss9', mass=40, fields=dict(moveSpeed=120, **extra))
BOSSES['Boss11'] = dict(move='Boss_11_Movement', health='BossHeathManager_11', giver='BossGiveDamage_11', hurt='BossHurtPlayer_11',
                        rig='boss11', radius=1.9, box=True, mass=40, fields=dict(moveSpeed=120, BackSpikes='bosses/BackSpikes11'))
BOSSES['Boss21'] = dict(move='Boss21_Movement', health='BossHeathManager_21', giver='BossGiveDamage_21', hurt='BossHurtPlayer_21',
                        rig='boss21', radius=1.9, box=False, mass=40,
                        fields=dict(moveSpeed=120, spriteLaserL='@Sweep21L', spriteLaserR='@Sweep21R', warningL='@Warn21L',
                                    warningR='@Warn21R'))

def boss_prefab(name, b):
    r = b['radius']
    comps = [dict(type='Rigidbody2D', bodyType='Kinematic' if name == 'Boss9' else 'Dynamic', mass=b['mass'], gravityScale=0, drag=0.3, angularDrag=0.2),
             dict(type='CircleCollider2D', radius=r, friction=0.9)]
    if b['box']:
        comps.append(dict(type='BoxCollider2D', size=[r * 1.1, r * 1.1], friction=0.9))
    move = dict(type=b['move'], point1='@BossPoint1', point2='@BossPoint2', smoke='bosses/SlamSmoke', SpawnEff='@BossSpawnEff',
                skeletonAnimation='@%sSkin' % name, rb='@' + name)
    move.update(b['fields'])
    comps += [move,
              dict(type=b['health'], enemyHealth=4, slider='@BossHealthBar', bossHeathbar='@BossHealthBar', gamePanel='@GameplayUI',
                   message='@BossMessage', coinHalf='@CoinHalf', coinEnd='@CoinEnd', doorNext='@DoorNext',
                   firstEff='bosses/BossExplosion', deathEffect='bosses/BossDeathBurst', pointsOnDeath=100),
              dict(type=b['giver'], damageToGiveToEnemy=1, bounceOnEnemy=22),
              dict(type=b['hurt'], damageToGive=1)]
    children = [dict(name=name + 'Skin', scale=r, components=[
                    dict(type='SkeletonAnimation', dataName=b['rig'], animationName='idle1' if name == 'Boss9' else 'idle',
                         loop=True, sortingLayerName='Player', sortingOrder=5)]),
                dict(name=name + 'Shadow', position=[0, -r * 0.15], components=[
                    shape('Circle', '#00000022', '#00000000', 0, 2, layer='Player', radius=r * 1.02)])]
    if name == 'Boss2':
        children.append(dict(name='Boss2Rest', active=False, position=[0, r + 0.6], components=[
            shape('Polygon', '#FFE45C', '#221E2A', 0.05, 9, layer='Player',
                  points=[[-0.5, 0], [-0.15, 0.15], [0, 0.5], [0.15, 0.15], [0.5, 0], [0.15, -0.15], [0, -0.5], [-0.15, -0.15]])]))
    if name == 'Boss2':
        children += laser_pair('Laser', 0.35, [(200, 250), (-20, -70)])
    if name == 'Boss21':
        for side, a0, a1, x in (('L', 180, 205, -0.6), ('R', 0, -25, 0.6)):
            children.append(dict(name='Sweep21' + side, position=[x, 0.2], children=[dict(name='Sweep21%sBeam' % side, rotation=a0, components=[
                dict(type='BossLaserBeam', isOn=False, length=24, width=0.6, color='#9BFF6A', damageToGive=1,
                     sortingLayerName='FrontParticles', sortingOrder=2),
                dict(type='Laser_Eyes_Boss', target='@Sweep21%sBeam' % side, start=[0, 0, a0], end=[0, 0, a1], time=2.0)])]))
            children.append(dict(warning_strip('Warn21' + side, 8.0, lifetime=0, y=-r + 0.2), position=[-7 if side == 'L' else 7, -r + 0.2]))
    if name == 'Boss9':
        children.append(dict(name='Boss9Sting', position=[1000, 1000], components=[
            dict(type='Rigidbody2D', bodyType='Kinematic'),
            dict(type='CircleCollider2D', isTrigger=True, radius=r * 1.25),
            dict(type='BossHazardHurt', damageToGive=1),
            shape('Circle', '#FF5AA855', '#FF5AA8', 0.08, 4, layer='Player', radius=r * 1.25)]))
    write(os.path.join(PREFABS, name + '.json'), dict(
        name=name, tag='Untagged', comment='The boss %s: movement, health manager, damage giver and hurter on one rolling body.' % name,
        components=comps, children=children))

def laser_pair(prefix, y, angles, length=26, width=0.55, color='#FF3B3B'):
    """Two beam mounts at the boss's eyes; each child holds one beam."""
    out = []
    for side, x, (a0, a1) in (('L', -0.55, angles[0]), ('R', 0.55, angles[1])):
        out.append(dict(name=prefix + side, position=[x, y], children=[dict(name=prefix + side + 'Beam', rotation=a0, components=[
            dict(type='BossLaserBeam', isOn=False, length=length, width=width, color=color, damageToGive=1,
                 sortingLayerName='FrontParticles', sortingOrder=2),
            dict(type='Laser_Eyes_Boss', target='@' + prefix + side + 'Beam', start=[0, 0, a0], end=[0, 0, a1], time=3.0)])]))
    return out

def attack_prefabs():
    write(os.path.join(PREFABS, 'BackSpikes.json'), dict(name='BackSpikes', comment='A fan of thorns thrown up and out of the boss.', components=[
        dict(type='BossSpikeBurst', count=9, speed=10, arcFrom=15, arcTo=165, gravity=9, look='spike', size=0.7, color='#F6E0B0')]))
    write(os.path.join(PREFABS, 'BackSpikes11.json'), dict(name='BackSpikes11', comment='A ring of magma shards.', components=[
        dict(type='BossSpikeBurst', count=10, speed=11, arcFrom=10, arcTo=170, gravity=10, look='spike', size=0.7, color='#FFB03B',
             outline='#5A1A10')]))
    write(os.path.join(PREFABS, 'BackSpikesBoss7.json'), dict(name='BackSpikesBoss7', comment='Ice shards thrown low to both sides.', components=[
        dict(type='BossSpikeBurst', count=6, speed=12, arcFrom=0, arcTo=180, gravity=4, look='spike', size=0.65, color='#E8FBFF',
             outline='#1E4F7A')]))
    write(os.path.join(PREFABS, 'BulletBoss8.json'), dict(name='BulletBoss8', comment='Three glowing shells in a tight fan aimed at the nearer character: one jump clears them.', components=[
        dict(type='BossSpikeBurst', count=3, speed=11, aimAtPlayer=True, aimSpread=6, gravity=0, look='orb', size=0.8,
             color='#FF3B3B', outline='#2B2B2B')]))

def write_prefabs():
    os.makedirs(PREFABS, exist_ok=True)
    effects()
    attack_prefabs()
    for n, b in BOSSES.items():
        boss_prefab(n, b)

# ------------------------------------------------------------------ maps
OFFSET = [0.0, 0.0]  # where the arena sits in the world (the hovering boss's layout needs its own)

# The arena's left side: the map origin, the left wall, the start marks (x, y) and what stands
# there. A wide arena reaches 12 units further left, so the characters start clear of the first
# mark and of the attacks thrown from it; a ledge against the left wall keeps the parked ball
# above a floor laser or a sweep and out of a small enemy's reach.
NARROW = dict(origin_x=ORIGIN_X, left=-2.0, red=(1, 1), blue=(4, 1), camera=(4, 1.4), ground_check=(4, 0.2),
              decor=[], ledge=None)
WIDE = dict(origin_x=ORIGIN_X - 12, left=-14.0, red=(-11, 1), blue=(-7, 1), camera=(-7, 1.4), ground_check=(-7, 0.2),
            decor=[('art/Fern', -12.5), ('art/Rock', -4.5)], ledge=None)
LEDGE = (-16.0, -9.0, 2.5)  # x from, x to, top
LAYOUT = dict(NARROW)

def P(x, y):
    return (x + OFFSET[0] - LAYOUT['origin_x']) * TILE, (ORIGIN_Y - y - OFFSET[1]) * TILE

class Map:
    def __init__(self):
        self.layers, self.next = [], 1
    def layer(self, name, parent=None):
        L = dict(id=len(self.layers) + 1, name=name, type='objectgroup', draworder='index', opacity=1, visible=True, x=0, y=0, objects=[])
        if parent: L['properties'] = [dict(name='parent', type='string', value=parent)]
        self.layers.append(L)
        return L
    def obj(self, L, typ, x, y, name='', props=None, w=0, h=0):
        px, py = P(x, y)
        o = dict(id=self.next, name=name, type=typ, x=round(px, 2), y=round(py, 2), width=w, height=h, rotation=0, visible=True)
        if w == 0 and h == 0: o['point'] = True
        if props: o['properties'] = props
        L['objects'].append(o)
        self.next += 1
        return o['id']

def prop(name, value, typ=None):
    if typ is None:
        typ = 'bool' if isinstance(value, bool) else 'int' if isinstance(value, int) else 'float' if isinstance(value, float) else 'string'
    return dict(name=name, type=typ, value=value)

ARENA_RIGHT = 36.0

def arena(name, comment, scene_props):
    m = Map()
    S = m.layer('Setup')
    m.obj(S, 'level/GameManagers', 0, 0)
    L = LAYOUT
    m.obj(S, 'level/LevelCamera', *L['camera'], props=[prop('z', -10.0)])
    m.obj(S, 'art/BackgroundJungle', 17, 3, 'Background', [
        prop('Background_Parallax.backgrounds', '["@Background/Sky", "@Background/Sun", "@Background/Clouds", "@Background/Far", "@Background/Mid", "@Background/Near"]'),
        prop('Background_Parallax.mainCam', '@Main Camera'), prop('Background_Parallax.smoothHorizontal', 50),
        prop('Background_Parallax.smoothVertical', 50), prop('Background_Parallax.xParallax', True),
        prop('Background_Parallax.yParallax', True), prop('scale', 1.5)])
    (rx, ry), (bx, by) = L['red'], L['blue']
    m.obj(S, '', rx, ry, 'StartRed')
    m.obj(S, '', bx, by, 'StartBlue')
    m.obj(S, '', *L['ground_check'], 'GroundCheck')
    m.obj(S, 'level/ArrowRed', rx, ry + 2)
    m.obj(S, 'level/ArrowBlue', bx, by + 2)
    m.obj(S, 'level/Red', rx, ry)
    m.obj(S, 'level/Blue', bx, by)
    m.obj(S, 'level/WallLeft', L['left'], 0)
    m.obj(S, 'level/WallRight', ARENA_RIGHT, 0)
    T = m.layer('Terrain', 'Terrain')
    px, py = P(L['left'] - 6, 0)
    T['objects'].append(dict(id=m.next, name='Ground0', type='Ground', x=px, y=py, width=(ARENA_RIGHT - L['left'] + 12) * TILE,
                             height=12 * TILE, rotation=0, visible=True))
    m.next += 1
    D = m.layer('Decoration', 'Decoration')
    for typ, x in (('art/JungleTree', -0.5), ('art/Bush', 8), ('art/Fern', 14), ('art/Rock', 21), ('art/PalmTree', 27),
                   ('art/BushFlowers', 31), ('art/JungleTree', 35)):
        m.obj(D, typ, x, 0)
    B = m.layer('Boss')
    return m, B, comment, scene_props

def save_map(name, m, comment, scene_props):
    L = LAYOUT
    U = m.layer('UI')
    m.obj(U, 'level/LevelUI', 0, 0)
    m.obj(U, 'level/LevelManagers', 0, 0, props=[prop('SetupLevel.levelType', 'BossLevel')])
    m.obj(U, 'bosses/BossUI', 0, 0)
    # The wide arena's own pieces (numbered after the rest, as they were added).
    layers = {l['name']: l for l in m.layers}
    for typ, x in L['decor']:
        m.obj(layers['Decoration'], typ, x, 0)
    if L['ledge']:
        x0, x1, top = L['ledge']
        px, py = P(x0, top)
        layers['Terrain']['objects'].append(dict(id=m.next, name='Ledge', type='Ground', x=px, y=py, width=(x1 - x0) * TILE,
                                                 height=top * TILE, rotation=0, visible=True))
        m.next += 1
    props = [prop('bottom', -6.0 + OFFSET[1]), prop('comment', comment), prop('left', L['left'] - 2 + OFFSET[0]),
             prop('originX', L['origin_x']), prop('originY', ORIGIN_Y), prop('right', ARENA_RIGHT + 2 + OFFSET[0]), prop('theme', 0),
             prop('top', 16.0 + OFFSET[1]), prop('type', 2)]
    doc = dict(compressionlevel=-1, type='map', version='1.8', tiledversion='1.8.2', orientation='orthogonal',
               renderorder='right-down', infinite=False, width=56 + int(ORIGIN_X - L['origin_x']), height=29, tilewidth=TILE, tileheight=TILE,
               backgroundcolor='#8ed6f2', nextlayerid=len(m.layers) + 1, nextobjectid=m.next, properties=props,
               tilesets=[], layers=m.layers)
    write(os.path.join(LEVELS, name + '.tmj'), doc)

def rewards(m, L):
    """The half-health and final coin groups, the keys (revealed at the end), the object
    named "Player" whose child 5 is a coin pile, and the exit door group above the arena."""
    m.obj(L, 'bosses/BossRewards', 17, 0)
    m.obj(L, 'bosses/DoorNext', 31, 0)
    m.obj(L, 'bosses/EnemySpawner', 17, 3)

def rewards_prefabs():
    def coins(name, xs, y, active=False):
        return dict(name=name, active=active, children=[dict(prefab='level/Coin', position=[x, y]) for x in xs])
    write(os.path.join(PREFABS, 'BossRewards.json'), dict(name='BossRewards', comment='Coins revealed at half health and at the end, the keys, and the coin pile under "Player".', children=[
        coins('CoinHalf', [-6, -5, -4, 4, 5, 6], 1.2),
        dict(name='CoinEnd', active=False, children=[dict(prefab='level/Coin', position=[x, 1.2]) for x in (-2, -1, 0, 1, 2)] + [
            dict(prefab='level/KeyRed', position=[-3.5, 1.0]), dict(prefab='level/KeyBlue', position=[3.5, 1.0])]),
        dict(name='Player', children=[dict(name='PlayerMark%d' % i) for i in range(5)] + [
            coins('PlayerCoins', [-8.5, -7.5, 7.5, 8.5], 3.5)])]))
    write(os.path.join(PREFABS, 'DoorNext.json'), dict(name='DoorNext', comment='The exit door (child 0), waiting above the arena, and its place on the ground (child 1).', children=[
        dict(prefab='level/ExitDoor', position=[0, 16]), dict(name='DoorPlace', position=[0, 0])]))

def boss_map(name, build):
    OFFSET[:] = build.get('offset', [0.0, 0.0])
    LAYOUT.clear()
    LAYOUT.update(build.get('layout', NARROW))
    m, B, comment, props = arena(name, *build['meta'])
    r = BOSSES[name]['radius']
    m.obj(B, '', 10, 1, 'BossPoint1')
    m.obj(B, '', 30, 1, 'BossPoint2')
    m.obj(B, 'bosses/' + name, 24, r + (6 if name == 'Boss9' else 0.05))
    m.obj(B, 'bosses/BossSpawnEff', 24, r)
    for typ, x, y, nm in build.get('pieces', []):
        m.obj(B, typ, x, y, nm)
    for typ, x, y, nm, props in build.get('objects', []):
        m.obj(B, typ, x, y, nm, props)
    rewards(m, B)
    save_map(name, m, comment, props)

def piece_prefabs():
    write(os.path.join(PREFABS, 'SpikesGround.json'), dict(name='SpikesGround', comment='Two ground-spike groups: a warning strip (child 0) and the spikes below the ground (child 1).',
        children=[ground_group(0, -6, 6.0), ground_group(1, 5, 6.0)]))
    write(os.path.join(PREFABS, 'SpikesSky.json'), dict(name='SpikesSky', comment='Fifteen falling-spike groups high above the arena: two bodies and a warning on the ground each.',
        children=[sky_group(i, -14 + i * 2.0, 11.0) for i in range(15)]))
    write(os.path.join(PREFABS, 'SpikesSky8.json'), dict(name='SpikesSky8', comment='Eight falling-spike groups for the ice boss patterns.',
        children=[sky_group(i, -14 + i * 4.0, 11.0) for i in range(8)]))
    write(os.path.join(PREFABS, 'BossSpawnEff.json'), dict(name='BossSpawnEff', active=False, comment='The swirl where a boss appears.', components=[
        dict(type='ParticleSystem', playOnAwake=True, looping=True, duration=1, rateOverTime=40, maxParticles=80,
             startLifetime=[0.6, 1.0], startSpeed=[1.5, 3.5], startSize=[0.3, 0.6], startColor='#C98BFF', startColor2='#FFFFFF',
             gravityModifier=-0.1, drag=1.2, simulationSpace='World', shapeType='Circle', shapeRadius=1.8, colorOverLifetime=True,
             endColor='#FFFFFF00', endSizeMultiplier=0.2, sprite='jungle/fx_spark', sortingLayerName='FrontParticles')]))

META = {
    'Boss1': dict(meta=('Boss 1 (closes chapter 1; goes to build index 16 as LEVEL_15): the jungle boulder rolls between two marks; at each it slams ground spikes up or drops spikes from the sky, then sits dizzy for 6 s: stomp it then. Half health drops coins; at the end the keys and the door come.', {}),
                  pieces=[('bosses/SpikesGround', 17, 0, 'SpikesGround'), ('bosses/SpikesSky', 17, 0, 'SpikesSky')]),
}

ARENA = 'Arena %s (build list after the showcase; a preview and test scene, not in the level list): %s'
META.update({
    'Boss5': dict(meta=(ARENA % ('Boss5', 'the purple jumper leaps 4 or 5 times towards a side, shaking the ground, then rests dizzy for 4 s.'), {})),
    'Boss6': dict(meta=(ARENA % ('Boss6', 'the hedgehog rolls; at a mark it throws two fans of thorns or slams and calls in two small enemies.'), {})),
    'Boss7': dict(meta=(ARENA % ('Boss7', 'the ice boss throws shards and drops four of eight spike groups 0.5 s apart, or slams.'), {}),
                  layout=WIDE, pieces=[('bosses/SpikesSky8', 17, 0, 'SpikesSky8')]),
    'Boss8': dict(meta=(ARENA % ('Boss8', 'the tank fires three aimed shells, or a floor laser after a blinking warning beam.'), {}),
                  layout=dict(WIDE, red=(-12, LEDGE[2] + 1), ledge=LEDGE), pieces=[('bosses/Lasers8', 17, 0, 'Lasers8')]),
    'Boss9': dict(meta=(ARENA % ('Boss9', 'the ghost hovers across, stings below itself, then dives at the selected character and rests.'), {}),
                  offset=[-12.0, -8.1], pieces=[('bosses/Crack9', 17, 0.05, 'Boss9Crack')]),
})

def more_pieces():
    write(os.path.join(PREFABS, 'Lasers8.json'), dict(name='Lasers8', comment="The tank boss's floor laser: the warning beam and the real one, both ways from the boss's mark.", children=[
        dict(name='LaserBoss8Fake', active=False, children=[
            dict(name='FakeL', position=[-7, 0.7], rotation=180, components=[dict(type='BossLaserBeam', length=30, width=0.18, color='#FF9A3B', damageToGive=0, blink=True, sortingLayerName='FrontParticles')]),
            dict(name='FakeR', position=[13, 0.7], rotation=0, components=[dict(type='BossLaserBeam', length=30, width=0.18, color='#FF9A3B', damageToGive=0, blink=True, sortingLayerName='FrontParticles')])]),
        dict(name='LaserBoss8', active=False, children=[
            dict(name='RealL', position=[-7, 0.7], rotation=180, components=[dict(type='BossLaserBeam', length=30, width=0.7, color='#FF3B3B', damageToGive=1, sortingLayerName='FrontParticles')]),
            dict(name='RealR', position=[13, 0.7], rotation=0, components=[dict(type='BossLaserBeam', length=30, width=0.7, color='#FF3B3B', damageToGive=1, sortingLayerName='FrontParticles')])])]))
    write(os.path.join(PREFABS, 'Crack9.json'), dict(name='Crack9', active=False, comment='The ground crack the diving ghost leaves.', components=[
        shape('Polygon', '#3A2A20', '#221E2A', 0.04, 3, points=[[-1.6, 0], [-0.6, 0.12], [0, -0.05], [0.7, 0.1], [1.6, 0], [0.6, -0.15], [0, -0.25], [-0.7, -0.12]])]))

META.update({
    'Boss2': dict(meta=('Boss 2 (closes chapter 2; goes to build index 31 as LEVEL_30): the steel roller sweeps its eye lasers for 15 s, slams and calls in a small enemy, or spins into a charge across the arena; it can be stomped only while it rests.', {})),
    'Boss11': dict(meta=(ARENA % ('Boss11', 'the magma roller fires two shard bursts per attack, 2.3 s apart, then rests.'), {}), layout=WIDE),
    'Boss21': dict(meta=(ARENA % ('Boss21', 'the visored roller slams and calls in a small enemy, or sweeps one side with its laser after a 1.5 s warning.'), {}),
                   layout=dict(WIDE, red=(-13, LEDGE[2] + 1), blue=(-10.5, LEDGE[2] + 1), camera=(-10.5, LEDGE[2] + 1), ledge=LEDGE)),
})

if __name__ == '__main__':
    more_pieces()
    write_prefabs()
    piece_prefabs()
    rewards_prefabs()
    if '--prefabs-only' in sys.argv[1:]:
        sys.exit(0)
    for n in META:
        boss_map(n, META[n])
        print('wrote', n)
