#!/usr/bin/env bash
# What a stopped panel costs: starts the example (or the given project) under Xvfb, shows every
# group tab in turn while it runs, stops the model, and then samples the CPU time of each of the
# panel's threads over a while. Prints per thread the share of one core, then the sum over the
# GUI thread and the render threads (Qt 3D's, Mesa's), which the goal is about. Not in that sum:
# the model thread (which rests, or spins with the model runtime's spin setting) and Qt's pool
# threads, where board tasks poll (the example's board) and Qt 3D runs its jobs (shown apart).
# Without a sound server it starts the private one of scripts/sound.sh, so the audio thread
# ("qorv-audio") is measured too.
# Builds nothing: it runs what is in the build folder (QORV_BUILD, default build/).
#   ./scripts/idle-cpu.sh [project-folder] [seconds]
# The example's window: group tabs at y = 15 from x = 143 in steps given by QORV_IDLE_TABS
# ("x1 x2 ..."), the Stop button at QORV_IDLE_STOP ("x,y").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QORV_BUILD:-$top/build}
project=${1:-$build/examples/oscillator}
seconds=${2:-10}
tabs=${QORV_IDLE_TABS:-"215 272 343 143"}
stop=${QORV_IDLE_STOP:-"50,232"}

# shellcheck source=scripts/headless.sh
. "$top/scripts/headless.sh"
# shellcheck source=scripts/sound.sh
. "$top/scripts/sound.sh"
unset QT_QPA_PLATFORM
# The panel's audio and speech devices run as on a desktop with a sound server.
sound_start
headless_start 1280x800x24
trap 'headless_stop; sound_stop' EXIT
QORV_RT_PRIORITY=${QORV_RT_PRIORITY:-0} "$build/bin/tavrel-run" "$project" >/dev/null 2>&1 &
headless_app_pid=$!
sleep 3 # the example runs by itself after 1 s
for x in $tabs; do
  xdotool mousemove "$x" 15 click 1 || true
  sleep 1.5
done
xdotool mousemove "${stop%,*}" "${stop#*,}" click 1 || true
sleep 3
python3 - "$headless_app_pid" "$seconds" <<'PY'
import os, sys, time
pid, seconds = int(sys.argv[1]), float(sys.argv[2])
tick = os.sysconf("SC_CLK_TCK")
def sample():
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            stat = open(f"/proc/{pid}/task/{tid}/stat").read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        out[int(tid)] = (name, int(fields[11]) + int(fields[12]))
    return out
before = sample()
time.sleep(seconds)
after = sample()
total = drawing = pooled = 0.0
rows = []
for tid, (name, ticks) in after.items():
    used = (ticks - before.get(tid, (name, ticks))[1]) / tick / seconds * 100
    total += used
    label = "GUI" if tid == pid else ("model" if name == "tavrel-run" else name)
    if label == "GUI" or name.startswith("Qt3D") or name.startswith("llvmpipe"):
        drawing += used
    elif name.startswith("Thread (pooled)"):
        pooled += used
    rows.append((used, tid, label))
rows.sort(reverse=True)
print(f"stopped panel over {seconds:.0f} s, share of one core per thread:")
for used, tid, name in rows:
    if used > 0:
        print(f"  {name:<20} {tid:>8} {used:6.2f} %")
print(f"  {'pool threads':<20} {'':>8} {pooled:6.2f} %")
print(f"  {'all threads':<20} {'':>8} {total:6.2f} %")
print(f"  GUI and render threads    {drawing:6.2f} %   (goal: at most 2 %)")
PY
headless_stop
sound_stop
