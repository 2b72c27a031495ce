#!/bin/bash
# A picture of a level open in Tiled, taken on a virtual display (Xvfb), for the docs.
#
#   tools/levels/screenshot.sh MAP.tmj OUT.png [ZOOM] [CENTRE_X CENTRE_Y]
#
# ZOOM is Tiled's view scale (default 0.5), CENTRE_X/Y the map pixel at the middle of the view
# (default: the middle of the map). Tiled runs with a scratch home folder (its settings and
# session there: object names shown, the levels' project open) and is closed afterwards.
set -eu
MAP=$(realpath "$1")
OUT=$2
ZOOM=${3:-0.5}
HOME_DIR=$(mktemp -d /tmp/twinroll-tiled-XXXXXX)
trap 'rm -rf "$HOME_DIR"' EXIT
PROJECT=$(realpath "$(dirname "$0")/../../assets/levels/twinroll.tiled-project")
read -r W H TW TH < <(python3 -c "import json,sys; m=json.load(open(sys.argv[1])); print(m['width'], m['height'], m['tilewidth'], m['tileheight'])" "$MAP")
CX=${4:-$((W * TW / 2))}
CY=${5:-$((H * TH / 2))}
mkdir -p "$HOME_DIR/.config/mapeditor.org" "$HOME_DIR/.local/share/tiled"
cat > "$HOME_DIR/.config/mapeditor.org/tiled.conf" <<CONF
[Interface]
ObjectLabelVisibility=2
LabelForHoveredObject=false
[Install]
DonationDialogTime=2099-01-01
CONF
cat > "$HOME_DIR/.local/share/tiled/default.tiled-session" <<SESSION
{ "activeFile": "$MAP", "openFiles": ["$MAP"], "project": "$PROJECT", "recentFiles": ["$MAP"],
  "expandedProjectPaths": [],
  "fileStates": { "$MAP": { "scale": $ZOOM, "selectedLayer": 0, "viewCenter": { "x": $CX, "y": $CY } } } }
SESSION
cat > "$HOME_DIR/.config/mapeditor.org/tiled.conf.session" </dev/null
sed -i "s|^\[Install\]|[Project]\nLastSession=$HOME_DIR/.local/share/tiled/default.tiled-session\n[Install]|" "$HOME_DIR/.config/mapeditor.org/tiled.conf"
HOME=$HOME_DIR XDG_RUNTIME_DIR=$HOME_DIR xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
  tiled -geometry 1600x900+0+0 >/dev/null 2>&1 &
  pid=$!
  sleep 10
  import -window root "$0"
  kill $pid' "$(realpath -m "$OUT")"
echo "wrote $OUT"
