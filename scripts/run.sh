#!/usr/bin/env bash
# Installs, builds and starts the panel: ./scripts/run.sh [project-folder]
# Without an argument it opens the bundled example project.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" | tail -n 1)

project=${1:-}
if [ -z "$project" ]; then
  project="$build/examples/oscillator"
  if [ ! -d "$project" ]; then
    project="$build/empty-project"
    mkdir -p "$project"
  fi
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: starting under xvfb-run" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/tavrel-run" "$project"
fi
exec "$build/bin/tavrel-run" "$project"
