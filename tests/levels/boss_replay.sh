#!/bin/bash
# Plays a boss scene's replay in the simulator and fails unless the boss is beaten and the
# level is completed.
#
#   boss_replay.sh SIM REPLAY
#
# SIM is the twinroll-sim executable, REPLAY the input script of the boss scene of the same
# name (assets/replays/Boss7.json plays the scene "Boss7"). The run starts from a fresh data
# folder (a throw-away record). A run passes when its log shows the boss's death show ending
# ("<health manager>: the boss is defeated") and then the exit door in place, the report holds
# a level-completion event "Lv_Com<N>" after them, and no error line.
set -u
SIM=$1
REPLAY=$2
SCENE=$(basename "$REPLAY" .json)
if ! [[ $SCENE =~ ^Boss[1-9][0-9]*$ ]]; then
  echo "boss_replay.sh: $REPLAY is not named BossN.json"; exit 2
fi
DATA=$(mktemp -d /tmp/twinroll-boss-replay-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DATA_DIR=$DATA
export TWINROLL_DEVICE_ID=replay-device
# The checks read the boss's info lines, whatever the caller's log setting.
export TWINROLL_LOG=info

report="$DATA/report.json"
seconds=$(python3 -c "import json,sys; a=json.load(open(sys.argv[1])); print(max([x['t'] for x in a] + [0]) + 2)" "$REPLAY")
if ! "$SIM" --scene "$SCENE" --script "$REPLAY" --seconds "$seconds" --report "$report" > /dev/null 2>&1; then
  echo "$SCENE: the simulator failed"; exit 1
fi
python3 - "$report" "$SCENE" <<'PY'
import json, re, sys
report, scene = json.load(open(sys.argv[1])), sys.argv[2]
log = report["log"]
def first(pattern):
    return next((l["t"] for l in log if re.search(pattern, l["text"])), None)
defeated = first(r": the boss is defeated$")
door = first(r": the exit door is in place$")
done = next((a["t"] for a in report.get("analytics", []) if re.fullmatch(r"Lv_Com\d+", a.get("name", ""))), None)
ok = True
if defeated is None:
    print("%s: the boss was not defeated" % scene); ok = False
if door is None:
    print("%s: the exit door never came into place" % scene); ok = False
if done is None:
    print("%s: the level was not completed (analytics: %s)" % (scene, [a.get("name") for a in report.get("analytics", [])])); ok = False
elif defeated is not None and door is not None and not (defeated <= done and door <= done):
    print("%s: completed at %.2f s before the boss's end (%.2f s) or the door (%.2f s)" % (scene, done, defeated, door)); ok = False
for l in log:
    if l["level"] == "error":
        print("%s: error: %s" % (scene, l["text"])); ok = False
if ok:
    print("%s: boss defeated at %.2f s, door in place at %.2f s, level completed at %.2f s" % (scene, defeated, door, done))
sys.exit(0 if ok else 1)
PY
