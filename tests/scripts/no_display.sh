#!/bin/bash
# The game started where no window can be seen says that it needs a display and exits with a
# non-zero status within seconds, instead of running unseen.
#
#   no_display.sh GAME
set -u
GAME=$1
DATA=$(mktemp -d /tmp/twinroll-nodisplay-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
status=0
check() {  # check LABEL ENV-ARGS...
  local label=$1
  shift
  local out rc
  out=$(env -u SDL_VIDEODRIVER "$@" TWINROLL_DATA_DIR="$DATA" timeout 20 "$GAME" 2>&1)
  rc=$?
  if [ "$rc" -eq 124 ]; then
    echo "$label: still running after 20 s"; status=1; return
  fi
  if [ "$rc" -eq 0 ]; then
    echo "$label: exited with status 0"; status=1
  fi
  if ! grep -q "needs a display" <<<"$out"; then
    echo "$label: no message that a display is needed; output was:"; echo "$out"; status=1
  fi
}
check "DISPLAY and WAYLAND_DISPLAY unset" -u DISPLAY -u WAYLAND_DISPLAY
# A display that does not answer: SDL falls back to its invisible driver.
check "DISPLAY without a server" -u WAYLAND_DISPLAY DISPLAY=:7731
[ "$status" -eq 0 ] && echo "ok"
exit $status
