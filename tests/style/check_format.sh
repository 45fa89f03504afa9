#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it, naming the files: the tree
# stays format-clean, so `make format` never rewrites anybody's change.
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
else
  mapfile -t files < <(find src tests bench tools \( -name '*.h' -o -name '*.cpp' \) | sort)
fi
if ! out=$(clang-format-14 --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E '^[^ ].*(error|warning):' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "run 'make format' to format them"
  exit 1
fi
echo "${#files[@]} files formatted"
