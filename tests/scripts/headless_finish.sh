#!/usr/bin/env bash
# headless_finish.sh LAUNCHER SIGNAL
# The panel without a display, as ./scripts/run.sh starts it: a driver sources
# scripts/headless.sh, starts Xvfb and runs tavrel-run on an empty project. The driver is then
# sent SIGTERM (TERM), or its whole process group SIGINT as a terminal's Ctrl+C does (INT). The
# panel must finish cleanly (status 0, no "X11 connection broke"), and neither Xvfb nor
# tavrel-run may be left behind.
set -u
launcher=$1
signal=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/project"
cat > "$work/driver.sh" <<DRIVER
#!/usr/bin/env bash
. "$top/scripts/headless.sh"
unset QT_QPA_PLATFORM
headless_start 800x600x24 || exit 3
echo "\$headless_xvfb_pid" > "$work/xvfb.pid"
headless_run "$launcher" "$work/project"
status=\$?
headless_stop
exit \$status
DRIVER
chmod +x "$work/driver.sh"
setsid "$work/driver.sh" > "$work/out.txt" 2>&1 &
driver=$!
for _ in $(seq 100); do
  [ -s "$work/xvfb.pid" ] && pgrep -f -- "$launcher $work/project" > /dev/null && break
  sleep 0.1
done
sleep 3
xvfb=$(cat "$work/xvfb.pid" 2>/dev/null)
panel=$(pgrep -f -- "$launcher $work/project" | head -n 1)
if [ -z "$xvfb" ] || [ -z "$panel" ]; then
  echo "the panel did not start" >&2
  cat "$work/out.txt" >&2
  kill -TERM -- "-$driver" 2>/dev/null
  exit 1
fi
if [ "$signal" = INT ]; then
  kill -INT -- "-$driver"
else
  kill -TERM "$driver"
fi
for _ in $(seq 300); do
  kill -0 "$driver" 2>/dev/null || break
  sleep 0.1
done
fail=0
if kill -0 "$driver" 2>/dev/null; then
  echo "the script did not end within 30 s" >&2
  kill -KILL -- "-$driver" 2>/dev/null
  fail=1
fi
wait "$driver"
status=$?
[ "$status" -eq 0 ] || { echo "the script ended with status $status" >&2; fail=1; }
for pid in "$xvfb" "$panel"; do
  if kill -0 "$pid" 2>/dev/null; then
    echo "process $pid was left behind" >&2
    kill -KILL "$pid" 2>/dev/null
    fail=1
  fi
done
if grep -q "X11 connection broke" "$work/out.txt"; then
  echo "the screen went away before the panel" >&2
  fail=1
fi
[ "$fail" -eq 0 ] || cat "$work/out.txt" >&2
exit "$fail"
