#!/usr/bin/env python3
# Takes the boss pictures: plays a boss replay with screenshots added at the given times,
# holding the zoom control for a while before each so that the whole arena is in view.
#
#   python3 docs/bosses/shoot.py build/twinroll-sim Boss11 assets/replays/Boss11.json OUTDIR windup=10.6 attack=11.2 ...
#
# NAME=T saves OUTDIR/bossN-NAME.png at T seconds; NAME=T:near keeps the normal camera.
# Needs a display (run it under xvfb-run). The replay's own actions are kept as they are; the
# zoom control only moves the camera.
import json, os, subprocess, sys, tempfile
sim, scene, replay, out = sys.argv[1:5]
shots = []
for arg in sys.argv[5:]:
    name, _, when = arg.partition('=')
    t, _, mode = when.partition(':')
    shots.append((name, float(t), mode != 'near'))
acts = json.load(open(replay))
end = max([a['t'] for a in acts] + [t for _, t, _ in shots] + [0])
# The zoom control sits under the pause button (screen pixels of the 1280x720 default screen).
ZOOM = [1215, 172]
extra = []
for name, t, zoom in shots:
    if zoom:
        extra += [{"t": round(t - 4.0, 3), "pointer_down": ZOOM, "pointer": 3},
                  {"t": round(t + 0.03, 3), "pointer_up": ZOOM, "pointer": 3}]
    extra.append({"t": round(t, 3), "shot": os.path.join(out, '%s-%s.png' % (scene.lower(), name))})
script = sorted(acts + extra, key=lambda a: a['t'])
with tempfile.NamedTemporaryFile('w', suffix='.json', delete=False) as f:
    json.dump(script, f)
os.makedirs(out, exist_ok=True)
env = dict(os.environ, TWINROLL_DATA_DIR=tempfile.mkdtemp(prefix='twinroll-shots-'))
subprocess.run([sim, '--scene', scene, '--script', f.name, '--seconds', str(end + 2)], env=env, stdout=subprocess.DEVNULL)
os.unlink(f.name)
for name, t, _ in shots:
    print(os.path.join(out, '%s-%s.png' % (scene.lower(), name)))
