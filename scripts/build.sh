#!/usr/bin/env bash
# Installs the packages, configures and builds. Prints the build folder on its last line.
# QORV_SANITIZE=address,undefined or QORV_SANITIZE=thread builds into build-<sanitizer>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" >&2

build="$top/build"
if [ -n "${QORV_SANITIZE:-}" ]; then
  build="$top/build-${QORV_SANITIZE//,/-}"
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQORV_SANITIZE="${QORV_SANITIZE:-}" >&2
cmake --build "$build" -j"${QORV_JOBS:-$(nproc)}" >&2
echo "$build"
