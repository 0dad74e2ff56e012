#!/usr/bin/env bash
# Runs tavrel-run on a fresh empty folder and checks that it exits with code 0.
set -eu
launcher=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
timeout 60 "$launcher" "$folder"
