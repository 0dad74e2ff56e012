#!/usr/bin/env bash
# run_launcher_model_library.sh LAUNCHER CASE [LIBRARY]
# Starts tavrel-run on a project whose lib/libBrivak.so is missing, not a regular file, not a
# shared object, or a shared object that is no model library (LIBRARY). The panel must start on
# the blank default model, say why as a warning of its message window (which the desktop also
# writes to the standard error stream), and finish cleanly on SIGTERM.
set -u
launcher=$1
case=$2
library=${3:-}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/lib"
model="$folder/lib/libBrivak.so"
case "$case" in
  missing) expected="the project has no model library $model" ;;
  folder) mkdir "$model"; expected="the project's model library $model is not a regular file" ;;
  garbage) echo "not a library" > "$model"; expected="the project's model library $model cannot be loaded" ;;
  notModel) cp "$library" "$model"; expected="the project's model library $model is not a model library: it lacks Sim_" ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
"$launcher" "$folder" 2> "$folder/stderr.txt" &
pid=$!
for _ in $(seq 100); do
  grep -qF "warning: $expected" "$folder/stderr.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
status=$?
fail=0
if ! grep -qF "QORV warning: $expected" "$folder/stderr.txt"; then
  echo "no message-window warning on standard error says: $expected" >&2
  fail=1
fi
if grep -q "undefined symbol" "$folder/stderr.txt"; then
  echo "an undefined symbol was reported instead of the project's library" >&2
  fail=1
fi
if [ "$status" -ne 0 ]; then
  echo "the panel exited with $status" >&2
  fail=1
fi
[ "$fail" -eq 0 ] || { echo "--- standard error:" >&2; cat "$folder/stderr.txt" >&2; }
exit "$fail"
