#!/usr/bin/env bash
# Installs, builds and runs the whole test suite: ./scripts/test.sh [ctest arguments]
# QORV_SANITIZE=address,undefined or QORV_SANITIZE=thread runs it on a sanitizer build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" | tail -n 1)
# The layout check needs no build, but the packages (clang-format among them) come with it.
"$top/scripts/check-format.sh"

export QT_QPA_PLATFORM=offscreen QORV_RT_PRIORITY=0
if [ -n "${QORV_SANITIZE:-}" ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Debian's Qt, Mesa and media libraries are not built with ThreadSanitizer and lock by futex
  # where it cannot see: the memory they move through intercepted calls is left unjudged, while
  # their pthread locks and every access in our own code are still checked.
  export TSAN_OPTIONS=history_size=7:halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$top/scripts/tsan-suppressions.txt
fi
cd "$build"
ctest -j"${QORV_JOBS:-$(nproc)}" --output-on-failure --timeout 600 "$@"
