#!/usr/bin/env bash
# Checks that every C and C++ source of the project is laid out as the repository's
# .clang-format says; lists the files that drift and fails. Fix them with `clang-format -i`.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mapfile -d '' files < <(find app common dxf examples io media model platform tools tests bench \
  -type f \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/dev/null; then
  echo "Layout differs from .clang-format in:" >&2
  for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
  done
  exit 1
fi
echo "layout: ${#files[@]} files follow .clang-format" >&2
