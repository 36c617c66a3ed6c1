#!/usr/bin/env bash
# The README's two commands.
#   ./run.sh [-- game arguments]   install what is missing, build the release preset, start the game
#                                  (no arguments: there is no window yet, so the bot plays five
#                                  levels headless and the run prints what happened)
#   ./run.sh test                  install what is missing, build the dev preset, run every test
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

if [ "${1:-}" = "test" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$jobs"
  ctest --preset dev -j "$jobs"
  exit 0
fi

if [ "${1:-}" = "--" ]; then
  shift
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
exec ./build/release/viralrush "$@"
