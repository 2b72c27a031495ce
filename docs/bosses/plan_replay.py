#!/usr/bin/env python3
# Writes a boss replay by search: rest by rest it finds a stomp (approach, jump, retreat) that
# hits the boss without a revive page, dodges a hurt where it can, and after the boss's
# defeat takes both characters to the exit door. Needs the rest trace (TWINROLL_BOSS_TRACE).
#
#   TWINROLL_SIM=build/twinroll-sim python3 docs/bosses/plan_replay.py Boss6 assets/replays/Boss6.json
#
# TWINROLL_PLAN_FROM=FILE goes on from an earlier replay's actions (a run that beat the boss
# but did not reach the door, say).
import json, sys, subprocess, os, re, itertools
scene, out = sys.argv[1], sys.argv[2]
SIM = os.environ.get('TWINROLL_SIM', 'build/twinroll-sim')
env = dict(os.environ, TWINROLL_LOG='info', TWINROLL_BOSS_TRACE='1')
KEY_BLUE = 8.5 if scene == 'Boss9' else 20.5
runs = 0
def run(acts, secs):
    global runs; runs += 1
    acts = sorted(acts, key=lambda a: a['t'])
    json.dump(acts, open('/tmp/twinroll-plan-%s.json' % scene, 'w'))
    subprocess.run([SIM, '--scene', scene, '--script', '/tmp/twinroll-plan-%s.json' % scene, '--seconds', str(secs),
                    '--report', '/tmp/twinroll-plan-%s_rep.json' % scene], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    r = json.load(open('/tmp/twinroll-plan-%s_rep.json' % scene))
    rests, stops, defeated = [], [], None
    for l in r['log']:
        m = re.search(r'rests at x (\S+) y \S+ red (\S+) blue (\S+)', l['text'])
        if m and 'stops' not in l['text']: rests.append((l['t'], float(m.group(1)), float(m.group(2)), float(m.group(3))))
        m = re.search(r'stops resting at x (\S+)', l['text'])
        if m: stops.append(l['t'])
        m = re.search(r'the boss is defeated red (\S+) blue (\S+)', l['text'])
        if m: defeated = (l['t'], float(m.group(1)), float(m.group(2)))
    snd = [(s['name'], s['t']) for s in r['sounds']]
    fails = [a['t'] for a in r['analytics'] if a['name'].startswith('Lv_Failed')]
    com = [a['t'] for a in r['analytics'] if a['name'].startswith('Lv_Com')]
    revive = [p['t'] for p in r['pages'] if p['page'] != 'GamePage']
    return dict(rests=rests, stops=stops, defeated=defeated, snd=snd, fails=fails, com=com, revive=revive)

STRICT = [True]
def hurt_between(res, a, b):
    if any(a <= t <= b + 3 for t in res['revive']): return True
    return STRICT[0] and (any(n in ('dameSfx', 'deadSfx') and a <= t <= b for n, t in res['snd']) or any(a <= t <= b for t in res['fails']))
def hits_between(res, a, b):
    return sum(1 for n, t in res['snd'] if n == 'boss_gethit' and a <= t <= b)

# TWINROLL_PLAN_FROM=FILE starts from the actions of an earlier (partial) replay.
base = json.load(open(os.environ['TWINROLL_PLAN_FROM'])) if os.environ.get('TWINROLL_PLAN_FROM') else []
base = [a for a in base if 'end' not in a]
last = max([a['t'] for a in base] + [0.0])
for step in range(40):
    res = run(base, last + 45)
    if res['defeated']:
        break
    nxt = [x for x in res['rests'] if x[0] > last + 0.05]
    limit = nxt[0][0] if nxt else last + 45
    hurts = [t for n, t in res['snd'] if n == 'dameSfx' and last + 0.05 < t < limit]
    if hurts:
        T = hurts[0]
        dodge = None
        opts = []
        for d in [x / 10 for x in range(1, 12)]:
            opts.append([{"t": round(T - d, 2), "key": "up", "down": True}, {"t": round(T - d + 0.2, 2), "key": "up", "down": False}])
        for k in ('left', 'right'):
            for d in [0.3, 0.6, 0.9, 1.2, 1.5, 2.0, 2.5, 3.0]:
                for h in [0.3, 0.6, 1.0, 2.0, 3.0]:
                    opts.append([{"t": round(T - d, 2), "key": k, "down": True}, {"t": round(T - d + 0.02, 2), "key": "up", "down": True},
                                 {"t": round(T - d + 0.22, 2), "key": "up", "down": False}, {"t": round(T - d + h, 2), "key": k, "down": False}])
        for d in [x / 10 for x in range(1, 12)]:
            opts.append([{"t": round(T - d - 0.1, 2), "tap": "SwapButton"}, {"t": round(T - d, 2), "key": "up", "down": True},
                         {"t": round(T - d + 0.2, 2), "key": "up", "down": False}, {"t": round(T - d + 0.5, 2), "tap": "SwapButton"}])
        for k in ('left', 'right'):
            for d in [0.4, 0.8, 1.2, 2.0, 3.0]:
                for h in [0.3, 0.6, 1.0, 2.0, 3.0]:
                    opts.append([{"t": round(T - d - 0.1, 2), "tap": "SwapButton"}, {"t": round(T - d, 2), "key": k, "down": True},
                                 {"t": round(T - d + 0.02, 2), "key": "up", "down": True}, {"t": round(T - d + 0.22, 2), "key": "up", "down": False},
                                 {"t": round(T - d + h, 2), "key": k, "down": False}, {"t": round(T - d + h + 0.1, 2), "tap": "SwapButton"}])
        best = None
        for o in opts:
            if o[0]['t'] < last + 0.05: continue
            r2 = run(base + o, T + 6)
            h2 = [t for n, t in r2['snd'] if n == 'dameSfx' and last + 0.05 < t]
            first = h2[0] if h2 else 1e9
            if first > T + 0.4 and (best is None or first > best[0]):
                best = (first, o)
                if first > T + 3: break
        if not best:
            # A hurt may be taken when it neither ends the characters' health nor opens the revive page.
            if not any(T <= t <= T + 5 for t in res['revive'] + res['fails']):
                print('hurt at %.2f taken (not a death)' % T, flush=True)
                last = T + 0.05
                continue
            print('hurt at %.2f: no dodge found' % T); json.dump(base, open(out, 'w')); sys.exit(1)
        base += best[1]
        last = max(a['t'] for a in base)
        print('dodged the hurt at %.2f (runs %d)' % (T, runs), flush=True)
        continue
    if not nxt:
        print('no rest after', last, res['rests']); sys.exit(1)
    R, xb, xr, xp = nxt[0]
    E = next((t for t in res['stops'] if t > R), R + 4)
    d = 1 if xb > xp else -1
    k, away = ('right', 'left') if d > 0 else ('left', 'right')
    dist = abs(xb - xp)
    found = None
    lead = -dist / 9.0
    for STRICT[0], a in itertools.product([True, False], [lead - 0.5, lead, lead + 0.5, lead + 1.0, 0.0, 0.4, 0.8]):
        if found: break
        for j in sorted(set([x / 10 for x in range(1, 30, 2)] + [round(dist / 9.0 + d / 10, 2) for d in range(-10, 12, 2) if dist / 9.0 + d / 10 > 0.1])):
            if R + a < last + 0.1 or found: continue
            t0 = R + a
            acts = [{"t": round(t0, 2), "key": k, "down": True},
                    {"t": round(t0 + j, 2), "key": "up", "down": True}, {"t": round(t0 + j + 0.2, 2), "key": "up", "down": False},
                    {"t": round(t0 + j + 0.5, 2), "key": k, "down": False}]
            res2 = run(base + acts, E + 1)
            # The approach may start before the rest: a hurt on the way counts too.
            if hits_between(res2, R, E) > hits_between(res, R, E) and not hurt_between(res2, min(R, t0), E + 1):
                hit_t = next(t for n, t in res2['snd'] if n == 'boss_gethit' and R <= t <= E)
                for rdur in [0.8, 1.4, 2.0, 0.4]:
                    t1 = max(hit_t + 0.02, t0 + j + 0.52)
                    ret = [{"t": round(t1, 2), "key": away, "down": True}, {"t": round(t1 + 0.02, 2), "key": "up", "down": True},
                           {"t": round(t1 + 0.22, 2), "key": "up", "down": False}, {"t": round(t1 + rdur, 2), "key": away, "down": False}]
                    res3 = run(base + acts + ret, E + 8)
                    # The last stomp may end the fight, but not at the price of a hurt before the boss's end.
                    until = min(E + 8, res3['defeated'][0]) if res3['defeated'] else E + 8
                    if not hurt_between(res3, min(R, t0), until):
                        found = acts + ret; break
    if not found:
        print('rest at %.2f (boss %.1f, blue %.1f): no stomp found' % (R, xb, xp)); json.dump(base, open(out, 'w')); sys.exit(1)
    base += found
    last = max(a['t'] for a in base)
    print('rest %.2f boss %.1f blue %.1f: stomp found, script to %.2f (runs %d)' % (R, xb, xp, last, runs), flush=True)

D, xr, xb = res['defeated']
print('defeated at %.2f red %.1f blue %.1f' % (D, xr, xb))
# Small enemies called in by slams outlive the boss: stomp the ones that come for Blue
# (a hop in place or towards them) until none hurts in the next seconds. A hop may start
# before the boss's end, once the last stomp is done.
t = max(max([a['t'] for a in base] + [0.0]) + 0.05, D - 1.5)
for _ in range(4):
    res5 = run(base, t + 6)
    hurts = [x for n, x in res5['snd'] if n == 'dameSfx' and x > t]
    if not hurts: break
    T = hurts[0]
    hop = None
    for d in [0.3, 0.5, 0.7, 0.9, 0.2, 1.2]:
        for k, h in [(None, 0), ('right', 0.15), ('left', 0.15), ('right', 0.35), ('left', 0.35)]:
            if T - d < t: continue
            o = [{"t": round(T - d, 2), "key": "up", "down": True}, {"t": round(T - d + 0.2, 2), "key": "up", "down": False}]
            if k: o += [{"t": round(T - d, 2), "key": k, "down": True}, {"t": round(T - d + h, 2), "key": k, "down": False}]
            r6 = run(base + o, T + 4)
            later = [x for n, x in r6['snd'] if n == 'dameSfx' and x > t]
            if (not later or later[0] > T + 1.5) and sum(1 for n, x in r6['snd'] if n == 'yeah' and x > t) > sum(1 for n, x in res5['snd'] if n == 'yeah' and x > t):
                hop = o; break
        if hop: break
    if not hop:
        print('a small enemy hurts at %.2f after the boss: no stomp found' % T); break
    base += hop
    t = max(a['t'] for a in base) + 0.05
    print('stomped a small enemy before %.2f (runs %d)' % (T, runs), flush=True)
ex = []
t = max(D, max(a['t'] for a in base)) + 0.1
if xb > KEY_BLUE - 0.5:
    dur = (xb - KEY_BLUE + 2) / 7
    ex += [{"t": round(t, 2), "key": "left", "down": True}, {"t": round(t + dur, 2), "key": "left", "down": False}]
    t += dur + 1.0
ex += [{"t": round(t, 2), "key": "right", "down": True}, {"t": round(t + 5, 2), "key": "right", "down": False}]
t += 6
for lb in [0.5, 0.4, 0.6, 0.3, 0.7]:
    for rr in [7.0, 8.0]:
        e2 = ex + [{"t": round(t, 2), "key": "left", "down": True}, {"t": round(t + lb, 2), "key": "left", "down": False},
                   {"t": round(t + lb + 1, 2), "tap": "SwapButton"},
                   {"t": round(t + lb + 1.3, 2), "key": "right", "down": True}, {"t": round(t + lb + 1.3 + rr, 2), "key": "right", "down": False}]
        end = t + lb + 1.3 + rr + 6
        res4 = run(base + e2, end)
        if res4['com']:
            final = sorted(base + e2, key=lambda a: a['t']) + [{"t": round(res4['com'][0] + 1.5, 2), "end": True}]
            with open(out, 'w') as f:
                f.write('[\n' + ',\n'.join('  ' + json.dumps(x) for x in final) + '\n]\n')
            print('completed at %.2f (runs %d)' % (res4['com'][0], runs)); sys.exit(0)
print('exit not found'); json.dump(base + ex, open(out, 'w')); sys.exit(1)
