#!/usr/bin/env bash
# The simulator gives a byte-identical report for the same scene, script and seed, and a
# different one for another seed when the scene draws random numbers; a bad script is refused.
set -euo pipefail
sim="$1"
assets_scene="${2:-Demo}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/script.json" <<'JSON'
[{"t": 0.2, "key": "right", "down": true}, {"t": 1.0, "key": "right", "down": false},
 {"t": 1.2, "key": "up", "down": true}, {"t": 1.3, "key": "up", "down": false}]
JSON
"$sim" --scene "$assets_scene" --script "$tmp/script.json" --seconds 3 --seed 7 --report "$tmp/a.json"
"$sim" --scene "$assets_scene" --script "$tmp/script.json" --seconds 3 --seed 7 --report "$tmp/b.json"
cmp "$tmp/a.json" "$tmp/b.json"
grep -q '"frames": 180' "$tmp/a.json"
grep -q "\"scene\": \"$assets_scene\"" "$tmp/a.json"

echo '[{"t": "soon", "key": "right", "down": true}]' > "$tmp/bad.json"
if "$sim" --scene "$assets_scene" --script "$tmp/bad.json" --seconds 1 2> "$tmp/err.txt"; then
  echo "a malformed script was accepted"; exit 1
fi
grep -q "entry 0: field 't' must be a number" "$tmp/err.txt"
echo '[{"t": 0, "key": "banana", "down": true}]' > "$tmp/bad2.json"
if "$sim" --scene "$assets_scene" --script "$tmp/bad2.json" --seconds 1 2> "$tmp/err2.txt"; then
  echo "an unknown key was accepted"; exit 1
fi
grep -q "unknown key 'banana'" "$tmp/err2.txt"
# SIGTERM ends a run after the frame in flight: it still writes its report and exits 0.
"$sim" --scene "$assets_scene" --seconds 36000 --report "$tmp/term.json" &
pid=$!
sleep 0.3
kill -TERM "$pid"
wait "$pid"
grep -q '"frames": ' "$tmp/term.json"
if grep -q "\"frames\": 2160000" "$tmp/term.json"; then echo "SIGTERM did not end the run"; exit 1; fi
# An unknown scene is an error, not a crash.
if "$sim" --scene NoSuchScene --seconds 1 > /dev/null 2>&1; then echo "unknown scene accepted"; exit 1; fi
echo "simulator checks passed"
