#!/bin/bash
# colourblind_sheet.sh N (from the repository root, after a build): three moments of level N's replay, as seen with normal, deuteranopia and tritanopia vision
set -e
n=$1; W=$(mktemp -d /tmp/twinroll-cb-XXXXXX); rm -rf $W; mkdir -p $W
R=assets/replays/Level$n.json
secs=$(python3 -c "import json,sys; a=json.load(open(sys.argv[1])); print(max([x['t'] for x in a]+[0]))" $R)
D=$(mktemp -d)
TWINROLL_DATA_DIR=$D build/twinroll-sim --scene $((n+1)) --save CurrentLevel=$n --script $R --seconds $secs --shots $W --shot-every 30 --report $W/r.json >/dev/null 2>&1 || true
rm -rf $D
done_at=$(python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(next(a['t'] for a in r['analytics'] if a['name'].startswith('Lv_Com')))" $W/r.json)
pick=($(python3 -c "
import sys,glob,os
t=float(sys.argv[1]); fs=sorted(glob.glob(sys.argv[2]+'/frame_*.png'))
def at(x):
    want=int(t*x*60); return min(fs,key=lambda f:abs(int(os.path.basename(f)[6:12])-want))
print(' '.join(at(x) for x in (0.15,0.5,0.92)))" $done_at $W))
rows=()
for f in "${pick[@]}"; do python3 tools/preview/colourblind.py $f >/dev/null; done
convert "${pick[0]}" "${pick[1]}" "${pick[2]}" -resize 400x +append $W/row0.png
convert "${pick[0]%.png}-deuteranopia.png" "${pick[1]%.png}-deuteranopia.png" "${pick[2]%.png}-deuteranopia.png" -resize 400x +append $W/row1.png
convert "${pick[0]%.png}-tritanopia.png" "${pick[1]%.png}-tritanopia.png" "${pick[2]%.png}-tritanopia.png" -resize 400x +append $W/row2.png
convert $W/row0.png $W/row1.png $W/row2.png -append -quality 85 docs/levels/colourblind/level$n.jpg
rm -rf $W
echo "docs/levels/colourblind/level$n.jpg"
