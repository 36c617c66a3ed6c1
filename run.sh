#!/usr/bin/env bash
# The README's two commands.
#   ./run.sh [-- game arguments]   install what is missing, build the release preset, start the game
#                                  (no arguments: the game in a window, played with the mouse;
#                                  with no display the program says so in one line and the bot
#                                  plays five levels headless instead, printing what happened)
#   ./run.sh test                  install what is missing, build the dev preset, run every test
#                                  (the window tests on a virtual display), then the file and save
#                                  tests under ThreadSanitizer (tsan preset)
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

# ThreadSanitizer needs a narrow address layout; on kernels with many random mmap bits it stops
# with "unexpected memory mapping". Running without address randomisation avoids that, where
# setarch is there and allowed; otherwise the tests run as they are.
run_tsan() {
  if setarch "$(uname -m)" -R true >/dev/null 2>&1; then
    setarch "$(uname -m)" -R "$@"
  else
    "$@"
  fi
}

if [ "${1:-}" = "test" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$jobs"
  ctest --preset dev -j "$jobs"
  # The file writer's thread, under ThreadSanitizer (only the file and save tests are built).
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs"
  run_tsan ctest --preset tsan -j "$jobs"
  exit 0
fi

if [ "${1:-}" = "--" ]; then
  shift
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
exec ./build/release/viralrush "$@"
