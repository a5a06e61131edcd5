#!/usr/bin/env bash
# Checks that every C++ source and header follows .clang-format; with --fix it
# rewrites them instead. Prints the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over all files; clang-format names each file that differs.
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "Not formatted as .clang-format says (fix with scripts/check_format.sh --fix):" >&2
  printf '%s\n' "$report" | grep -o '^[^:]*\.\(cpp\|h\):' | sort -u | sed 's/:$//; s/^/  /' >&2
  exit 1
fi
echo "Formatting: ${#files[@]} files as .clang-format says."
