#!/bin/bash
# Shows that the puzzle levels are puzzles: an input script that only rolls right, jumps
# every 1.3 s and swaps the balls every 6 s (tests/levels/naive.json) must not complete
# any of the given levels within its minute.
#
#   naive.sh SIM SCRIPT LEVEL...
#
# Each level N is played as its replay is (build index N + 1, from a saved record with
# CurrentLevel N). A level fails the test when the report holds "Lv_Com<N>", when the level
# did not start ("Lv_Start<N>" missing) or when the run logged an error. A level with hazards
# may be lost on the way ("RewinPage" shows and the level's buttons are gone): the script's
# taps that find no button after that are not errors of the level.
set -u
SIM=$1
SCRIPT=$2
shift 2
DATA=$(mktemp -d /tmp/twinroll-naive-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DEVICE_ID=replay-device
status=0
for LEVEL in "$@"; do
  rm -rf "$DATA/run" && mkdir -p "$DATA/run"
  report="$DATA/report.json"
  if ! TWINROLL_DATA_DIR="$DATA/run" "$SIM" --scene $((LEVEL + 1)) --save CurrentLevel="$LEVEL" --script "$SCRIPT" \
      --seconds 62 --report "$report"; then
    echo "level $LEVEL: the simulator failed"; status=1; continue
  fi
  python3 - "$report" "$LEVEL" <<'PY' || status=1
import json, sys
report, k = json.load(open(sys.argv[1])), int(sys.argv[2])
events = [a.get("name") for a in report.get("analytics", [])]
lost = [p["t"] for p in report.get("pages", []) if p.get("page") == "RewinPage"]
errors = [l["text"] for l in report["log"] if l["level"] == "error"
          and not (lost and l["t"] >= lost[0] and l["text"].startswith("sim: tap target "))]
ok = True
if "Lv_Start%d" % k not in events:
    print("level %d: did not start (analytics: %s)" % (k, events)); ok = False
if "Lv_Com%d" % k in events:
    print("level %d: rolling right and jumping completed it" % k); ok = False
for e in errors:
    print("level %d: error: %s" % (k, e)); ok = False
if ok:
    print("level %d: not completed by the naive script, as it should be%s" % (k, " (lost at %.2f s)" % lost[0] if lost else ""))
sys.exit(0 if ok else 1)
PY
done
exit $status
