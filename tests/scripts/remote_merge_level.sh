#!/bin/bash
# The remote "mergeLevel" decides what follows a won level. A configuration server on the
# loopback address (python3 http.server) serves a full "GameRemote" with mergeLevel 5:
# winning level 2 then loads level 3 at once. With the built-in defaults (mergeLevel 3)
# the same win shows "VictoryPage".
#
#   remote_merge_level.sh SIM REPLAYS_DIR
set -u
SIM=$1
REPLAYS=$2
WORK=$(mktemp -d /tmp/twinroll-merge-XXXXXX)
SERVER_PID=
cleanup() { [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
export TWINROLL_DEVICE_ID=merge-device
export TWINROLL_LOG=off

mkdir -p "$WORK/www"
python3 - "$WORK/www/config.json" <<'PY'
import json, sys
game_remote = {"levelShowDaily": 3, "mergeLevel": 5, "coinReward": 1000, "heartReward": 2, "startInterLv": 5,
               "alwayDisabledInertia": True, "hasHealth": True, "useAdmix": False}
json.dump({"GameRemote": json.dumps(game_remote)}, open(sys.argv[1], "w"))
PY
python3 - "$WORK/www" "$WORK/port" <<'PY' &
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *a: None
server = http.server.HTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
SERVER_PID=$!
for _ in $(seq 50); do [ -s "$WORK/port" ] && break; sleep 0.1; done
[ -s "$WORK/port" ] || { echo "the configuration server did not start"; exit 1; }
URL="http://127.0.0.1:$(cat "$WORK/port")/config.json"

seconds() { python3 -c "import json,sys; a=json.load(open(sys.argv[1])); print(max([x['t'] for x in a] + [0]) + 3)" "$1"; }

run_pair() {  # run_pair NAME [URL]: level 1 then level 2 on one data folder; prints level 2's report path
  local name=$1 url=${2:-}
  export TWINROLL_DATA_DIR="$WORK/$name"
  mkdir -p "$TWINROLL_DATA_DIR"
  if [ -n "$url" ]; then export TWINROLL_REMOTE_CONFIG_URL=$url; else unset TWINROLL_REMOTE_CONFIG_URL; fi
  "$SIM" --scene 2 --script "$REPLAYS/Level1.json" --seconds "$(seconds "$REPLAYS/Level1.json")" --report "$WORK/$name-1.json" || return 1
  "$SIM" --scene 3 --script "$REPLAYS/Level2.json" --seconds "$(seconds "$REPLAYS/Level2.json")" --report "$WORK/$name-2.json" || return 1
}

run_pair remote "$URL" || { echo "the simulator failed (remote)"; exit 1; }
run_pair defaults || { echo "the simulator failed (defaults)"; exit 1; }

python3 - "$WORK/remote-2.json" "$WORK/defaults-2.json" <<'PY'
import json, sys
remote, defaults = (json.load(open(p)) for p in sys.argv[1:3])
def summary(r):
    pages = [p["page"] for p in r.get("pages", [])]
    loads = [l["text"] for l in r["log"] if l["text"].startswith("Scene ") and l["text"].endswith(" is loading...")]
    return pages, loads, r.get("remote", {}).get("GameRemote", {}).get("mergeLevel")
ok = True
pages, loads, merge = summary(remote)
events = [a["name"] for a in remote["analytics"]]
if "Lv_Com2" not in events: print("remote: level 2 was not won", events); ok = False
if merge != 5: print("remote: mergeLevel in force is", merge); ok = False
if "VictoryPage" in pages: print("remote: VictoryPage shown although mergeLevel is 5"); ok = False
if remote["scene"] != "LEVEL_3" or "Lv_Start3" not in events: print("remote: level 3 did not load at once", remote["scene"]); ok = False
pages, loads, merge = summary(defaults)
if merge != 3: print("defaults: mergeLevel in force is", merge); ok = False
if "VictoryPage" not in pages: print("defaults: no VictoryPage after level 2", pages); ok = False
won = next((a["t"] for a in defaults["analytics"] if a["name"] == "Lv_Com2"), None)
shown = next((p["t"] for p in defaults.get("pages", []) if p["page"] == "VictoryPage"), None)
if won is None or shown is None or shown < won: print("defaults: VictoryPage does not follow the win", won, shown); ok = False
print("mergeLevel 5 loads level 3 at once; the defaults show VictoryPage" if ok else "FAILED")
sys.exit(0 if ok else 1)
PY
