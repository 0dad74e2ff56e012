#!/usr/bin/env bash
# Builds, starts the panel on a project under Xvfb, waits while it runs and saves a screenshot:
#   ./scripts/screenshot.sh [project-folder] [output.png] [seconds]
# Defaults: the bundled example project, build/screenshot.png, 6 seconds (the example runs by
# itself after 1 s). The panel is then asked to finish as the platform would (SIGTERM). When the
# panel did not start or shows no window, the script fails and saves no picture.
# The screen is 1280x800 and the panel opens filling it (maximised, as on the device).
# QORV_SHOT_SIZE=WxH resizes the main window to W by H pixels first, as a user would.
# QORV_SHOT_DRAGS="x1,y1:x2,y2 ..." then drags the pointer with the left button held from each
# first point to its second (screen pixels), as a user moves or resizes a sub-window.
# QORV_SHOT_CLICK="X,Y[ X,Y ...]" clicks the left button at those screen points, one after the
# other, a second before the picture (a group tab, for instance).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" | tail -n 1)
project=${1:-$build/examples/oscillator}
# shellcheck source=scripts/serial-pty.sh
. "$top/scripts/serial-pty.sh"
[ -z "${1:-}" ] && serial_pty_start
output=${2:-$build/screenshot.png}
seconds=${3:-6}
size=${QORV_SHOT_SIZE:-}
clicks=${QORV_SHOT_CLICK:-}
drags=${QORV_SHOT_DRAGS:-}

# shellcheck source=scripts/headless.sh
. "$top/scripts/headless.sh"
# shellcheck source=scripts/sound.sh
. "$top/scripts/sound.sh"
unset QT_QPA_PLATFORM
sound_start
headless_start 1280x800x24
trap 'headless_stop; sound_stop; serial_pty_stop' EXIT
rm -f "$output"
QORV_RT_PRIORITY=${QORV_RT_PRIORITY:-0} "$build/bin/tavrel-run" "$project" &
headless_app_pid=$!
if [ -n "$size" ] || [ -n "$drags" ]; then
  # The window must stand before it can be resized or dragged in.
  sleep 1
  xdotool search --sync --pid "$headless_app_pid" --onlyvisible --name . >/dev/null || true
fi
if [ -n "$size" ]; then
  xdotool search --sync --pid "$headless_app_pid" --onlyvisible --name . \
    windowmove 0 0 windowsize "${size%x*}" "${size#*x}" || true
fi
for drag in $drags; do
  from=${drag%%:*} to=${drag#*:}
  sleep 0.3
  xdotool mousemove "${from%,*}" "${from#*,}" mousedown 1 sleep 0.2 \
    mousemove "${to%,*}" "${to#*,}" sleep 0.2 mouseup 1
done
sleep "$seconds"
if ! kill -0 "$headless_app_pid" 2>/dev/null; then
  set +e
  wait "$headless_app_pid"
  echo "the panel ended (status $?) before the screenshot; no picture saved" >&2
  headless_app_pid=
  exit 1
fi
if ! xwininfo -root -tree | grep -q '"QORV Simulation Panel'; then
  echo "the panel shows no window after $seconds s; no picture saved" >&2
  exit 1
fi
if [ -n "$clicks" ]; then
  for point in $clicks; do
    xdotool mousemove "${point%,*}" "${point#*,}" click 1 || true
    sleep 0.3
  done
  sleep 1
fi
import -window root "$output"
headless_stop
sound_stop
echo "$output"
