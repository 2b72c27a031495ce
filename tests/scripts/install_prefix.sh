#!/bin/bash
# Installs the build into a fresh prefix and checks the installed game stands on its own:
#
#   install_prefix.sh BUILD_DIR SOURCE_DIR APP_ID
#
# - every installed piece is there: programs, data, desktop entry, icons (PNG sizes read from
#   the files), AppStream metadata, manual pages;
# - the installed simulator, run from outside the source tree with no TWINROLL_ASSETS, says it
#   found its data beside itself, and plays level 1's replay to completion;
# - nothing in the prefix changes while it runs (the game never writes into its install
#   folder);
# - desktop-file-validate and appstreamcli validate pass on the installed files.
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
ID=$3
WORK=$(mktemp -d /tmp/twinroll-install-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
P=$WORK/prefix
fail=0
bad() { echo "install: $*"; fail=1; }

if ! cmake --install "$BUILD" --prefix "$P" >"$WORK/install.log" 2>&1; then
  cat "$WORK/install.log"; echo "install: cmake --install failed"; exit 1
fi

for f in bin/twinroll bin/twinroll-sim \
         share/twinroll/build.json share/twinroll/levels.json share/twinroll/sounds/recipes.json \
         share/twinroll/localization/terms.json share/twinroll/anim/red.json \
         share/twinroll/sprites/jungle/door_open.svg \
         "share/applications/$ID.desktop" "share/metainfo/$ID.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$ID.svg" \
         share/man/man6/twinroll.6.gz share/man/man6/twinroll-sim.6.gz \
         share/doc/twinroll/copyright share/doc/twinroll/changelog.gz; do
  [ -s "$P/$f" ] || bad "missing $f"
done
for size in 48 64 128 256; do
  png="$P/share/icons/hicolor/${size}x${size}/apps/$ID.png"
  got=$(python3 - "$png" <<'PY' 2>/dev/null
import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n" and d[12:16] == b"IHDR"
print("%dx%d" % struct.unpack(">II", d[16:24]))
PY
)
  [ "$got" = "${size}x${size}" ] || bad "icon $png is '${got:-not a PNG}', not ${size}x${size}"
done
for f in $(cd "$P/share/twinroll" && find . -name '*.py' -o -name '*.md'); do bad "authoring file installed: $f"; done
[ -e "$P/share/twinroll/replays" ] && bad "replays (test input) installed"

# Run from a folder outside the source tree, with nothing pointing at the data.
unset TWINROLL_ASSETS TWINROLL_DATA_DIR
RUN=$WORK/elsewhere
mkdir -p "$RUN"
cd "$RUN" || exit 1
version=$("$P/bin/twinroll-sim" --version) || bad "twinroll-sim --version failed"
echo "$version"
grep -qx "assets: $P/share/twinroll (beside the executable)" <<<"$version" \
  || bad "the installed simulator did not take its data from $P/share/twinroll"
grep -q "^libraries: SDL2 [0-9]" <<<"$version" || bad "no library versions in --version"
game_version=$("$P/bin/twinroll" --version) || bad "twinroll --version failed"
grep -qx "assets: $P/share/twinroll (beside the executable)" <<<"$game_version" \
  || bad "the installed game did not take its data from $P/share/twinroll"

(cd "$P" && find . -printf '%p %s %T@ %m\n' | sort) >"$WORK/before"
bash "$SRC/tests/levels/replay.sh" "$P/bin/twinroll-sim" "$SRC/assets/replays/Level1.json" \
  || bad "the installed simulator did not complete level 1's replay"
(cd "$P" && find . -printf '%p %s %T@ %m\n' | sort) >"$WORK/after"
if ! diff -u "$WORK/before" "$WORK/after" >"$WORK/prefix.diff"; then
  cat "$WORK/prefix.diff"; bad "the game wrote into its install folder"
fi

desktop-file-validate "$P/share/applications/$ID.desktop" || bad "desktop-file-validate failed"
appstreamcli validate --no-net "$P/share/metainfo/$ID.metainfo.xml" || bad "appstreamcli validate failed"

[ $fail -eq 0 ] && echo "install: ok ($P)"
exit $fail
