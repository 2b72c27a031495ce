#!/bin/bash
# Plays a level's replay in the simulator and fails unless the level is completed.
#
#   replay.sh SIM LEVEL_INDEX REPLAY
#
# SIM is the twinroll-sim executable, LEVEL_INDEX the level's build index (level N is index
# N + 1), REPLAY its input script. The saved CurrentLevel must be N when level N starts, so the
# replays of the levels before it (LevelK.json beside REPLAY) are played first on the same data
# folder, each of which must complete too. A run passes when its report holds the analytics
# event "Lv_Com<N>", the log line of the next scene loading, and no error line.
set -u
SIM=$1
INDEX=$2
REPLAY=$3
LEVEL=$((INDEX - 1))
DIR=$(cd "$(dirname "$REPLAY")" && pwd)
DATA=$(mktemp -d /tmp/twinroll-replay-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DATA_DIR=$DATA
export TWINROLL_DEVICE_ID=replay-device

play() {  # play K FILE
  local k=$1 file=$2 report="$DATA/report$1.json"
  local seconds
  seconds=$(python3 -c "import json,sys; a=json.load(open(sys.argv[1])); print(max([x['t'] for x in a] + [0]) + 2)" "$file")
  if ! "$SIM" --scene $((k + 1)) --script "$file" --seconds "$seconds" --report "$report"; then
    echo "level $k: the simulator failed"; return 1
  fi
  python3 - "$report" "$k" <<'PY'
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
if ok:
    print("level %d: completed at %.2f s, scene after it: %s" % (
        k, next(a["t"] for a in report["analytics"] if a["name"] == "Lv_Com%d" % k), report["scene"]))
sys.exit(0 if ok else 1)
PY
}

for ((k = 1; k < LEVEL; k++)); do
  play $k "$DIR/Level$k.json" || { echo "replay of level $k (played before level $LEVEL) failed"; exit 1; }
done
play $LEVEL "$REPLAY"
