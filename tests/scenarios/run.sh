#!/bin/bash
# Plays a scenario of the whole game loop in the simulator and checks its report.
#
#   run.sh SIM SCENARIO.json
#
# SCENARIO.json is {"before": [[scene, replay], ...], "scene": START, "script": [...],
# "expect": {"scene": NAME, "pages": [names in order, a subsequence of the pages shown],
# "toasts": [...], "music": [tracks started], "sounds": [clips played], "log": [patterns of log lines, in order], "save": {field: value}}, "saves": ["FIELD=VALUE", ...]}. The "before" replays
# run first on the same data folder (so the saved record is where a player would have it),
# then the script, from the saved values "saves" gives (the simulator's --save).
# A "before" entry may also be an object {"scene": START, "script": [...], "saves": [...],
# "clock": "2027-01-01T10:00:00Z"}: a run of its own, whose logged errors fail the scenario
# too. "clock" (there or at the top) starts the calendar clocks (the simulator's --clock), so
# a later run on the same data folder can find the clock hours or days on.
set -u
SIM=$1
SCEN=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
DATA=$(mktemp -d /tmp/twinroll-scenario-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DATA_DIR=$DATA TWINROLL_DEVICE_ID=scenario-device TWINROLL_LOG=off
python3 - "$SIM" "$SCEN" "$ROOT" "$DATA" <<'PY'
import json, re, subprocess, sys
sim, scen, root, data = sys.argv[1:5]
s = json.load(open(scen))
def run(scene, script, report, saves=(), clock=None):
    path = data + "/script.json"
    json.dump(script, open(path, "w"))
    secs = max([a["t"] for a in script] + [0]) + 1
    extra = [a for v in saves for a in ("--save", v)] + (["--clock", clock] if clock else [])
    subprocess.run([sim, "--scene", str(scene), "--script", path, "--seconds", str(secs), "--report", report] + extra,
                   check=True, stdout=subprocess.DEVNULL)
    return json.load(open(report))
ok = True
for i, b in enumerate(s.get("before", [])):
    if isinstance(b, dict):
        br = run(b["scene"], b["script"], data + "/before%d.json" % i, b.get("saves", []), b.get("clock"))
        for l in br["log"]:
            if l["level"] == "error":
                print("error in run %d before:" % i, l["text"]); ok = False
    else:
        run(b[0], json.load(open(root + "/" + b[1])), data + "/before%d.json" % i)
r = run(s["scene"], s["script"], data + "/report.json", s.get("saves", []), s.get("clock"))
exp = s["expect"]
errors = [l["text"] for l in r["log"] if l["level"] == "error"]
for e in errors:
    print("error in the run:", e); ok = False
if "scene" in exp and r["scene"] != exp["scene"]:
    print("scene after the run: %s, expected %s" % (r["scene"], exp["scene"])); ok = False
shown = [p["page"] for p in r.get("pages", [])]
it = iter(shown)
if "pages" in exp and not all(any(p == q for q in it) for p in exp["pages"]):
    print("pages shown %s do not contain %s in order" % (shown, exp["pages"])); ok = False
toasts = [t if isinstance(t, str) else t.get("text", t.get("message", "")) for t in r.get("toasts", [])]
for t in exp.get("toasts", []):
    if t not in toasts:
        print("toast %r not shown (toasts: %s)" % (t, toasts)); ok = False
music = [x["name"] for x in r.get("sounds", []) if x.get("music")]
for m in exp.get("music", []):
    if m not in music:
        print("music %r not started (music: %s)" % (m, music)); ok = False
played = [x["name"] for x in r.get("sounds", [])]
for m in exp.get("sounds", []):
    if m not in played:
        print("sound %r not played" % m); ok = False
texts = iter([l["text"] for l in r["log"]])
for want in exp.get("log", []):
    if not any(re.search(want, t) for t in texts):
        print("log line %r not found (in order after the ones before it)" % want); ok = False
for k, v in exp.get("save", {}).items():
    got = r.get("save", {}).get(k)
    if got != v:
        print("save field %s = %r, expected %r" % (k, got, v)); ok = False
print("%s: %s (scene %s, pages %s)" % (scen.split("/")[-1], "ok" if ok else "FAILED", r["scene"], shown))
sys.exit(0 if ok else 1)
PY
