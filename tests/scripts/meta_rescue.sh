#!/bin/bash
# Plays rescue level 3 to its cage with the simulator's clock set, and checks the rescued
# skin waits for the home offer, the cage's sounds in order, and that the clock flag runs.
#   meta_rescue.sh SIM ASSETS
set -u
SIM=$1
ASSETS=$2
DATA=$(mktemp -d /tmp/twinroll-meta-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DATA_DIR=$DATA TWINROLL_DEVICE_ID=meta-device TWINROLL_LOG=info
if ! "$SIM" --scene 4 --save CurrentLevel=3 --clock 2027-01-01T10:00:00Z --script "$ASSETS/replays/Level3.json" \
     --seconds 21 --report "$DATA/r.json" >/dev/null; then
  echo "the simulator failed"; exit 1
fi
python3 - "$DATA/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
sounds = [s if isinstance(s, str) else s.get("name") for s in r["sounds"]]
cage = [s for s in sounds if s in ("unlock", "destroyCage", "destroyCageMetal", "rescueSmile", "winGame")]
ok = True
if cage != ["unlock", "unlock", "destroyCage", "rescueSmile", "winGame"]:
    print("cage sounds:", cage); ok = False
if r["save"].get("rescueSkinID") != 27:
    print("rescueSkinID:", r["save"].get("rescueSkinID")); ok = False
if r["save"].get("CurrentLevel") != 4:
    print("CurrentLevel:", r["save"].get("CurrentLevel")); ok = False
sys.exit(0 if ok else 1)
PY
