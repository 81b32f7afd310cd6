#!/bin/sh
# Fails when a C++ file of the repository differs from its clang-format-14 layout (.clang-format);
# `sh tools/check-format.sh --fix` rewrites them instead.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs clang-format-14 -i
  exit 0
fi
echo "$files" | xargs clang-format-14 --dry-run --Werror
echo "format: $(echo "$files" | wc -l) files follow .clang-format"
