#!/usr/bin/env bash
# Every C and C++ source of the project in the one style of .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror
echo "Styl: zgodny z .clang-format"
