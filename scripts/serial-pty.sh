# Sourced by run.sh and screenshot.sh for the bundled example: when no serial adapter is named
# (QORV_SERIAL_DEVICES unset), a pseudo-terminal pair stands in for one, so the example's serial
# echo has a device to open instead of reporting a missing adapter every second.
#
#   serial_pty_start   starts socat with two linked pseudo-terminals in a private folder and
#                      exports QORV_SERIAL_DEVICES as the adapter's end; serial_pty_far is then
#                      the far end, for a terminal program (picocom -b 115200 "$serial_pty_far")
#   serial_pty_stop    ends socat and removes the folder

serial_pty_pid=
serial_pty_dir=
serial_pty_far=

serial_pty_stop() {
  if [ -n "$serial_pty_pid" ]; then
    kill -TERM "$serial_pty_pid" 2>/dev/null
    wait "$serial_pty_pid" 2>/dev/null
  fi
  serial_pty_pid=
  [ -n "$serial_pty_dir" ] && rm -rf "$serial_pty_dir"
  serial_pty_dir=
}

serial_pty_start() {
  [ -n "${QORV_SERIAL_DEVICES:-}" ] && return 0
  command -v socat >/dev/null || return 0
  serial_pty_dir=$(mktemp -d)
  # Its own session, like the X server: a Ctrl+C must not take the device away from the panel.
  setsid socat pty,raw,echo=0,link="$serial_pty_dir/adapter" \
    pty,raw,echo=0,link="$serial_pty_dir/far" >/dev/null 2>&1 < /dev/null &
  serial_pty_pid=$!
  local waited
  for waited in $(seq 50); do
    [ -e "$serial_pty_dir/adapter" ] && [ -e "$serial_pty_dir/far" ] && break
    kill -0 "$serial_pty_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "$serial_pty_dir/adapter" ] && [ -e "$serial_pty_dir/far" ]; then
    export QORV_SERIAL_DEVICES="$serial_pty_dir/adapter"
    serial_pty_far="$serial_pty_dir/far"
  else
    serial_pty_stop
  fi
}
