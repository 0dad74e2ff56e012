#!/usr/bin/env bash
# Starts tavrel-run on a fresh empty folder, asks it to finish as the platform would (SIGTERM)
# and checks that it closes its window and exits with code 0 within a generous bound. A folder
# that is no project is told so once, by name, with nothing about a settings file it lacks.
set -u
launcher=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder" "$folder.stderr"' EXIT
"$launcher" "$folder" 2> "$folder.stderr" &
pid=$!
sleep 5
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the application ended before it was asked to" >&2
  exit 1
fi
kill -TERM "$pid"
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "the application did not finish within 60 s" >&2
  exit 1
fi
wait "$pid"
status=$?
said=$(grep -c "^QORV: The folder $folder is not a QORV project: it has no \"simpnl.cfg\".$" \
  "$folder.stderr")
if [ "$said" -ne 1 ] || grep -q "QORV.cfg" "$folder.stderr"; then
  echo "expected one line naming the folder as no project and none about QORV.cfg:" >&2
  cat "$folder.stderr" >&2
  exit 1
fi
exit "$status"
