#!/usr/bin/env bash
# Checks the C++ sources against .clang-format: names every file whose layout differs and exits 1.
# Usage: scripts/check_format.sh [--fix] [FILE...]   (default: every tracked source file)
#   --fix   rewrites the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [[ ${1:-} == --fix ]]; then fix=1; shift; fi
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2; exit 1; }

if (($#)); then files=("$@"); else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' | grep -v '^tests/fuzz/corpus/')
fi
if ((fix)); then
  printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 20 clang-format -i --style=file
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 20 sh -c '
  for f; do clang-format --style=file "$f" | cmp -s "$f" - || echo "$f"; done' _ | sort)
if [[ -n $bad ]]; then
  echo "$bad" | sed 's/^/check_format: not formatted: /'
  echo "check_format: $(echo "$bad" | wc -l) file(s) differ from .clang-format (scripts/check_format.sh --fix rewrites them)"
  exit 1
fi
echo "check_format: ${#files[@]} files match .clang-format"
