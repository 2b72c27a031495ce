#!/usr/bin/env python3
# Takes the boss pictures: plays a boss replay with screenshots added at the given times,
# holding the zoom control for a while before each so that the whole arena is in view.
#
#   python3 docs/bosses/shoot.py build/twinroll-sim Boss11 assets/replays/Boss11.json OUTDIR windup=10.6 attack=11.2 ...
#
# NAME=T saves OUTDIR/bossN-NAME.png at T seconds; NAME=T:near keeps the normal camera;
# NAME=T:DX pans the zoomed-out view DX units to the right (negative: left) first.
# Needs a display (run it under xvfb-run). The replay's own actions are kept as they are; the
# zoom control only moves the camera.
import json, os, subprocess, sys, tempfile
sim, scene, replay, out = sys.argv[1:5]
shots = []
for arg in sys.argv[5:]:
    name, _, when = arg.partition('=')
    t, _, mode = when.partition(':')
    pan = float(mode) if mode not in ('', 'near') else 0.0
    shots.append((name, float(t), mode != 'near', pan))
acts = json.load(open(replay))
end = max([a['t'] for a in acts] + [s[1] for s in shots] + [0])
# The zoom control sits under the pause button (screen pixels of the 1280x720 default screen).
ZOOM = [1215, 172]
PULL = 60
extra = []
# The camera takes about 4 s to zoom out; shots close together share one hold.
holds = []
for _, t, zoom, pan in sorted(shots, key=lambda s: s[1]):
    if not zoom: continue
    if holds and t - 4.0 <= holds[-1][1] + 0.5: holds[-1][1] = t
    else: holds.append([t - 4.0, t, pan])
for a, b, pan in holds:
    extra += [{"t": round(a, 3), "pointer_down": ZOOM, "pointer": 3}, {"t": round(b + 0.03, 3), "pointer_up": ZOOM, "pointer": 3}]
    if pan:
        # Dragging the control sideways moves the view at its look-around speed (10 units a second).
        extra += [{"t": round(a + 0.7, 3), "pointer_move": [ZOOM[0] + (PULL if pan > 0 else -PULL), ZOOM[1]], "pointer": 3},
                  {"t": round(a + 0.7 + abs(pan) / 10.0, 3), "pointer_move": ZOOM, "pointer": 3}]
for name, t, zoom, _ in shots:
    extra.append({"t": round(t, 3), "shot": os.path.join(out, '%s-%s.png' % (scene.lower(), name))})
script = sorted(acts + extra, key=lambda a: a['t'])
with tempfile.NamedTemporaryFile('w', suffix='.json', delete=False) as f:
    json.dump(script, f)
os.makedirs(out, exist_ok=True)
env = dict(os.environ, TWINROLL_DATA_DIR=tempfile.mkdtemp(prefix='twinroll-shots-'))
subprocess.run([sim, '--scene', scene, '--script', f.name, '--seconds', str(end + 2)], env=env, stdout=subprocess.DEVNULL)
os.unlink(f.name)
for name, t, _, _ in shots:
    print(os.path.join(out, '%s-%s.png' % (scene.lower(), name)))
