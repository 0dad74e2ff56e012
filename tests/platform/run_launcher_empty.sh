#!/usr/bin/env bash
# Starts tavrel-run on a fresh empty folder, asks it to finish as the platform would (SIGTERM)
# and checks that it closes its window and exits with code 0 within a generous bound.
set -u
launcher=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$launcher" "$folder" &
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
