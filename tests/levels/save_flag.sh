#!/bin/bash
# The simulator's --save FIELD=VALUE: values reach the saved record the first scene sees,
# and a bad field or value stops the run with a message and exit status 2.
#
#   save_flag.sh SIM
set -u
SIM=$1
DATA=$(mktemp -d /tmp/twinroll-save-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
export TWINROLL_DATA_DIR=$DATA
fail=0

"$SIM" --scene 4 --seconds 0.2 --save CurrentLevel=3 --save Coin=250 --save Music=false \
  --save MusicVolume=0.25 --save listSkinUnlocked=0,1,7 --save TimeSpin=noon --report "$DATA/r.json" ||
  { echo "a run with good --save values failed"; fail=1; }
python3 - "$DATA/r.json" <<'PY' || fail=1
import json, sys
s = json.load(open(sys.argv[1]))["save"]
want = {"CurrentLevel": 3, "Coin": 250, "Music": False, "MusicVolume": 0.25, "listSkinUnlocked": [0, 1, 7], "TimeSpin": "noon"}
bad = {k: (s.get(k), v) for k, v in want.items() if s.get(k) != v}
if bad:
    print("saved record after --save differs (got, wanted):", bad); sys.exit(1)
PY

# Each bad assignment: exit status 2 and a message naming the field.
while IFS='|' read -r arg expect; do
  out=$("$SIM" --seconds 0.1 --save "$arg" 2>&1 >/dev/null)
  rc=$?
  if [ $rc -ne 2 ]; then echo "--save $arg: exit status $rc, expected 2"; fail=1; fi
  if [[ $out != *"$expect"* ]]; then echo "--save $arg: message '$out' lacks '$expect'"; fail=1; fi
done <<'CASES'
Bogus=1|no field 'Bogus'
CurrentLevel=x|CurrentLevel: expected a 32-bit integer
CurrentLevel=99999999999|CurrentLevel: expected a 32-bit integer
CurrentLevel=|CurrentLevel: expected a 32-bit integer
Music=yes|Music: expected true or false
MusicVolume=1e99|MusicVolume: expected a number
listSkinUnlocked=1,,2|listSkinUnlocked: expected integers
CurrentLevel|expected FIELD=VALUE
=3|expected FIELD=VALUE
CASES
exit $fail
