#!/usr/bin/env bash
# Builds, starts the panel on a project under Xvfb, waits while it runs and saves a screenshot:
#   ./scripts/screenshot.sh [project-folder] [output.png] [seconds]
# Defaults: the bundled example project, build/screenshot.png, 6 seconds (the example runs by
# itself after 1 s). The panel is then asked to finish as the platform would (SIGTERM).
# QORV_SHOT_SIZE=WxH resizes the main window to W by H pixels first (as a user would; the
# screen is 1280x800), so the panel can be seen at more than its default size.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" | tail -n 1)
project=${1:-$build/examples/oscillator}
output=${2:-$build/screenshot.png}
seconds=${3:-6}

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
#!/usr/bin/env bash
set -u
launcher=$1 project=$2 output=$3 seconds=$4 size=$5
QORV_RT_PRIORITY=${QORV_RT_PRIORITY:-0} "$launcher" "$project" &
pid=$!
if [ -n "$size" ]; then
  sleep 1
  xdotool search --sync --pid "$pid" --onlyvisible --name . \
    windowmove 0 0 windowsize "${size%x*}" "${size#*x}"
fi
sleep "$seconds"
import -window root "$output"
status=$?
kill -TERM "$pid" 2>/dev/null
wait "$pid"
exit $status
INNER
chmod +x "$inner"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x800x24" \
  "$inner" "$build/bin/tavrel-run" "$project" "$output" "$seconds" "${QORV_SHOT_SIZE:-}"
echo "$output"
