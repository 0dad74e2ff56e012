# Sourced by run.sh and screenshot.sh: when no sound server answers, a private PulseAudio server
# with a null sink as the speaker (its monitor is the default source, so the panel hears what it
# plays) and a speech-dispatcher that speaks into it; a sound server the user already has is
# left alone.
#
#   sound_start   starts both when needed and exports PULSE_SERVER and SPEECHD_ADDRESS
#   sound_stop    ends what sound_start started; without it both end by themselves 10 s after
#                 their last client (the panel) has gone

sound_dir=
sound_pids=()

sound_stop() {
  local pid
  for pid in "${sound_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  sound_pids=()
  [ -n "$sound_dir" ] && rm -rf "$sound_dir"
  sound_dir=
}

# Runs a server program in its own session with the private folder as its home.
sound_spawn() {
  local log=$1
  shift
  HOME=$sound_dir XDG_RUNTIME_DIR=$sound_dir XDG_CONFIG_HOME=$sound_dir \
    PULSE_RUNTIME_PATH=$sound_dir PULSE_STATE_PATH=$sound_dir \
    setsid "$@" >"$sound_dir/$log" 2>&1 </dev/null &
  sound_pids+=("$!")
}

sound_start() {
  if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    echo "No PulseAudio on this machine: the panel's audio blocks find no device" >&2
    return 0
  fi
  if pactl info >/dev/null 2>&1; then
    return 0
  fi
  sound_dir=$(mktemp -d)
  cat >"$sound_dir/server.pa" <<PA
load-module module-native-protocol-unix socket=$sound_dir/native auth-anonymous=1
load-module module-null-sink sink_name=qorv_speaker
set-default-sink qorv_speaker
set-default-source qorv_speaker.monitor
PA
  sound_spawn pulseaudio.log pulseaudio -n -F "$sound_dir/server.pa" --daemonize=no \
    --exit-idle-time=10 --use-pid-file=no --realtime=no --high-priority=no
  export PULSE_SERVER="unix:$sound_dir/native"
  local waited
  for waited in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! pactl info >/dev/null 2>&1; then
    echo "No sound server, and the private one did not start: the panel has no audio" >&2
    unset PULSE_SERVER
    return 0
  fi
  echo "No sound server: started a private one with a null sink ($PULSE_SERVER)" >&2
  if command -v speech-dispatcher >/dev/null; then
    sound_spawn speech-dispatcher.log speech-dispatcher -s -t 10 -c unix_socket \
      -S "$sound_dir/speechd.sock" -P "$sound_dir/speechd.pid" -L "$sound_dir"
    export SPEECHD_ADDRESS="unix_socket:$sound_dir/speechd.sock"
    for waited in $(seq 50); do
      [ -S "$sound_dir/speechd.sock" ] && break
      sleep 0.1
    done
  fi
}
