#!/usr/bin/env bash
# Text that is not UTF-8 never stops the simulator's report:
#  - a data folder whose path holds a Latin-1 byte (its error lines quote the path) still
#    gives a report, valid JSON, with the byte replaced;
#  - a scene file with such a byte in an object's name fails to load with an error that
#    names the file and quotes the byte as \xNN.
set -euo pipefail
sim="$1"
assets="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

check_report() {  # check_report REPORT WANTED_TEXT
  python3 - "$1" "$2" <<'PY'
import json, sys
raw = open(sys.argv[1], 'rb').read()
raw.decode('utf-8')  # strict: the report is UTF-8 text
report = json.loads(raw)
texts = [l['text'] for l in report['log']]
if not any(sys.argv[2] in t for t in texts):
    sys.exit('no log line with %r in %r' % (sys.argv[2], texts[:20]))
PY
}

# A data folder under a plain file cannot be made: its path lands in an error line.
touch "$tmp/file"
TWINROLL_DATA_DIR="$tmp/file/caf"$'\xe9' "$sim" --scene Splash --seconds 1 --report "$tmp/a.json"
check_report "$tmp/a.json" "cannot create data directory $tmp/file/caf"$'\xef\xbf\xbd'

# A copy of the assets whose build list has one more scene, with a Latin-1 byte in a name.
mkdir -p "$tmp/assets/scenes"
for e in "$assets"/*; do
  case $(basename "$e") in build.json|scenes) ;; *) ln -s "$e" "$tmp/assets/" ;; esac
done
for e in "$assets"/scenes/*; do ln -s "$e" "$tmp/assets/scenes/"; done
python3 - "$assets/build.json" "$tmp/assets/build.json" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))
b['scenes'].append({'name': 'Latin1', 'path': 'scenes/Latin1.json'})
json.dump(b, open(sys.argv[2], 'w'))
PY
printf '{"objects": [{"name": "Caf\xe9"}]}' > "$tmp/assets/scenes/Latin1.json"
TWINROLL_DATA_DIR="$tmp/data" TWINROLL_ASSETS="$tmp/assets" "$sim" --scene Latin1 --seconds 1 --report "$tmp/b.json"
check_report "$tmp/b.json" 'scenes/Latin1.json: broken JSON'
check_report "$tmp/b.json" '\xE9'
echo "sim_utf8: ok"
