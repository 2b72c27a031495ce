#!/bin/bash
# Plays a level's replay in the simulator and fails unless the level is completed.
#
#   replay.sh SIM REPLAY
#
# SIM is the twinroll-sim executable, REPLAY the input script of level N, named LevelN.json
# (assets/replays/). Level N is build index N + 1. The run starts from a fresh data folder
# whose saved record has CurrentLevel N (--save), as if levels 1..N-1 had been played, so
# each level's replay stands alone. A run passes when its report holds the analytics event
# "Lv_Com<N>", the log line of the next scene loading, no error line and no death, and on a
# level that is not a boss fight no hurt either: a replay shows the level played cleanly (a
# boss fight may cost some health, never a heart).
set -u
SIM=$1
REPLAY=$2
NAME=$(basename "$REPLAY" .json)
LEVEL=${NAME#Level}
if ! [[ $LEVEL =~ ^[1-9][0-9]*$ ]]; then
  echo "replay.sh: $REPLAY is not named LevelN.json"; exit 2
fi
DATA=$(mktemp -d /tmp/twinroll-replay-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DATA_DIR=$DATA
export TWINROLL_DEVICE_ID=replay-device

report="$DATA/report.json"
seconds=$(python3 -c "import json,sys; a=json.load(open(sys.argv[1])); print(max([x['t'] for x in a] + [0]) + 2)" "$REPLAY")
if ! "$SIM" --scene $((LEVEL + 1)) --save CurrentLevel="$LEVEL" --script "$REPLAY" --seconds "$seconds" --report "$report"; then
  echo "level $LEVEL: the simulator failed"; exit 1
fi
python3 - "$report" "$LEVEL" "$(dirname "$REPLAY")/../levels.json" <<'PY'
import json, sys
report, k = json.load(open(sys.argv[1])), int(sys.argv[2])
events = [a.get("name") for a in report.get("analytics", [])]
errors = [l["text"] for l in report["log"] if l["level"] == "error"]
loading = [l["text"] for l in report["log"] if l["text"].startswith("Scene ") and l["text"].endswith(" is loading...")]
ok = True
if "Lv_Com%d" % k not in events:
    print("level %d: not completed (analytics: %s)" % (k, events)); ok = False
if not loading and report["scene"] == "LEVEL_%d" % k:
    print("level %d: the next scene was not loaded (scene %s)" % (k, report["scene"])); ok = False
for e in errors:
    print("level %d: error: %s" % (k, e)); ok = False
boss = json.load(open(sys.argv[3]))["levels"][k - 1]["levelType"] in ("Boss", 1)
for h in ([] if boss else report.get("hurts", [])):
    print("level %d: %s hurt by %s at %.2f s" % (k, h["player"], h["by"], h["t"])); ok = False
for d in report.get("deaths", []):
    print("level %d: %s died at %.2f s" % (k, d["player"], d["t"])); ok = False
if ok:
    print("level %d: completed at %.2f s, scene after it: %s" % (
        k, next(a["t"] for a in report["analytics"] if a["name"] == "Lv_Com%d" % k), report["scene"]))
sys.exit(0 if ok else 1)
PY
