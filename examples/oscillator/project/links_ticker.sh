#!/bin/sh
# The example's child process: the model starts it at the start of each run and shows every line
# it prints in the "Script" text window of the "Links" tab.
n=0
while [ "$n" -lt 100000 ]; do
    n=$((n + 1))
    read -r load rest < /proc/loadavg
    echo "links_ticker.sh: line $n at $(date +%H:%M:%S), load $load"
    sleep 0.5
done
