#!/usr/bin/env bash
# Installs, builds and starts the panel: ./scripts/run.sh [project-folder]
# Without an argument it opens the bundled example project. When no sound server runs, a private
# one with a null sink (and a speech server speaking into it) is started for the panel.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" | tail -n 1)

# shellcheck source=scripts/serial-pty.sh
. "$top/scripts/serial-pty.sh"
project=${1:-}
if [ -z "$project" ]; then
  project="$build/examples/oscillator"
  if [ ! -d "$project" ]; then
    project="$build/empty-project"
    mkdir -p "$project"
  fi
  serial_pty_start
  if [ -n "$serial_pty_far" ]; then
    echo "Serial echo: the example's adapter is a pseudo-terminal; talk to it with" \
      "picocom -b 115200 $serial_pty_far (QORV_SERIAL_DEVICES names a real adapter)" >&2
  fi
fi
# shellcheck source=scripts/sound.sh
. "$top/scripts/sound.sh"
sound_start
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Our own Xvfb rather than xvfb-run: Ctrl+C or SIGTERM must end the panel first (cleanly) and
  # then the screen, leaving neither behind.
  # shellcheck source=scripts/headless.sh
  . "$top/scripts/headless.sh"
  headless_start 1280x1024x24
  trap 'headless_stop; sound_stop; serial_pty_stop' EXIT
  echo "No display: started Xvfb on $DISPLAY" >&2
  set +e
  headless_run "$build/bin/tavrel-run" "$project"
  status=$?
  headless_stop
  exit "$status"
fi
if [ -z "$serial_pty_pid" ] && [ -z "$sound_dir" ]; then
  exec "$build/bin/tavrel-run" "$project"
fi
trap 'sound_stop; serial_pty_stop' EXIT
"$build/bin/tavrel-run" "$project"
