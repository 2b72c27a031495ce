#!/bin/bash
# Builds the Debian package from the existing build folder and checks it:
#
#   package_deb.sh BUILD_DIR APP_ID
#
# the package holds the programs (in /usr/games), the data, the desktop entry and the icons,
# and the unpacked simulator finds its data; its
# dependencies hold what dpkg-shlibdeps found (SDL2 among them) and the run-time-only
# packages; lintian reports no error.
set -u
BUILD=$(cd "$1" && pwd)
ID=$2
WORK=$(mktemp -d /tmp/twinroll-deb-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail=0
bad() { echo "package: $*"; fail=1; }

if ! cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log"; echo "package: cpack failed"; exit 1
fi
deb=$(ls "$WORK"/twinroll_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$WORK/cpack.log"; echo "package: no .deb made"; exit 1; }
echo "package: $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/contents"
for f in /usr/games/twinroll /usr/games/twinroll-sim /usr/share/twinroll/build.json \
         /usr/share/twinroll/sounds/recipes.json /usr/share/twinroll/localization/terms.json \
         "/usr/share/applications/$ID.desktop" "/usr/share/metainfo/$ID.metainfo.xml" \
         "/usr/share/icons/hicolor/scalable/apps/$ID.svg" \
         "/usr/share/icons/hicolor/48x48/apps/$ID.png" "/usr/share/icons/hicolor/64x64/apps/$ID.png" \
         "/usr/share/icons/hicolor/128x128/apps/$ID.png" "/usr/share/icons/hicolor/256x256/apps/$ID.png" \
         /usr/share/man/man6/twinroll.6.gz /usr/share/doc/twinroll/copyright; do
  grep -qx -- "$f" "$WORK/contents" || bad "$f is not in the package"
done

[ -z "$(grep -x '/usr/bin/.*' "$WORK/contents")" ] || bad "programs left in /usr/bin (Debian keeps games in /usr/games)"

# Unpacked anywhere, the packaged simulator still finds its data beside itself.
dpkg-deb -x "$deb" "$WORK/root"
version=$(env -u TWINROLL_ASSETS "$WORK/root/usr/games/twinroll-sim" --version) || bad "packaged twinroll-sim --version failed"
grep -qx "assets: $WORK/root/usr/share/twinroll (beside the executable)" <<<"$version" \
  || bad "the packaged simulator did not find its data in /usr/share/twinroll: $version"

depends=$(dpkg-deb -f "$deb" Depends)
echo "package: Depends: $depends"
for d in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libcurl4 \
         fonts-dejavu-core xdg-utils; do
  grep -q "\b$d\b" <<<"$depends" || bad "Depends lacks $d"
done

# Errors fail the check; warnings and notes are printed for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1
status=$?
cat "$WORK/lintian.log"
[ $status -eq 0 ] || bad "lintian reported errors"

[ $fail -eq 0 ] && echo "package: ok"
exit $fail
