# Sourced by run.sh and screenshot.sh: a private X server for a panel without a display, and a
# panel that ends cleanly with it.
#
#   headless_start            starts Xvfb on a free display (with its own cookie) and exports
#                             DISPLAY and XAUTHORITY; Xvfb runs in its own session, so a Ctrl+C
#                             in the terminal does not take the screen away from the panel
#   headless_run CMD...       runs the panel in the background; SIGINT, SIGTERM or SIGHUP to the
#                             script become one SIGTERM to the panel (its ordinary finish
#                             request), and the script waits for it; returns the panel's status
#   headless_stop             ends Xvfb and removes the cookie (also run at exit)

headless_xvfb_pid=
headless_auth_dir=
headless_app_pid=

headless_stop() {
  if [ -n "$headless_app_pid" ] && kill -0 "$headless_app_pid" 2>/dev/null; then
    kill -TERM "$headless_app_pid" 2>/dev/null
    wait "$headless_app_pid" 2>/dev/null
  fi
  headless_app_pid=
  if [ -n "$headless_xvfb_pid" ]; then
    kill -TERM "$headless_xvfb_pid" 2>/dev/null
    wait "$headless_xvfb_pid" 2>/dev/null
  fi
  headless_xvfb_pid=
  [ -n "$headless_auth_dir" ] && rm -rf "$headless_auth_dir"
  headless_auth_dir=
}

# The lock file of display $1 holds the pid of the server that has it.
headless_owns_display() {
  local owner
  owner=$(tr -d ' \n' < "/tmp/.X$1-lock" 2>/dev/null)
  [ -n "$owner" ] || return 1
  [ "$owner" = "$headless_xvfb_pid" ] \
    || [ "$(ps -o ppid= -p "$owner" 2>/dev/null | tr -d ' ')" = "$headless_xvfb_pid" ]
}

headless_start() {
  local screen=${1:-1280x1024x24} display
  headless_auth_dir=$(mktemp -d)
  export XAUTHORITY="$headless_auth_dir/Xauthority"
  trap headless_stop EXIT
  for display in $(seq 99 199); do
    [ -e "/tmp/.X$display-lock" ] && continue
    xauth -q -f "$XAUTHORITY" add ":$display" . "$(mcookie)" 2>/dev/null
    setsid Xvfb ":$display" -screen 0 "$screen" -nolisten tcp -auth "$XAUTHORITY" \
      >/dev/null 2>&1 < /dev/null &
    headless_xvfb_pid=$!
    local waited
    for waited in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      kill -0 "$headless_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    # Two scripts starting at once may try the same display: the socket may then be the other
    # server's, so the display is ours only when the lock names our server.
    if kill -0 "$headless_xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$display" ] \
      && headless_owns_display "$display"; then
      export DISPLAY=":$display"
      return 0
    fi
    kill -TERM "$headless_xvfb_pid" 2>/dev/null
    wait "$headless_xvfb_pid" 2>/dev/null
    headless_xvfb_pid=
  done
  echo "cannot start Xvfb on a free display" >&2
  return 1
}

headless_run() {
  local status
  "$@" &
  headless_app_pid=$!
  trap 'kill -TERM "$headless_app_pid" 2>/dev/null' INT TERM HUP
  while :; do
    wait "$headless_app_pid"
    status=$?
    kill -0 "$headless_app_pid" 2>/dev/null || break
  done
  trap - INT TERM HUP
  headless_app_pid=
  return "$status"
}
