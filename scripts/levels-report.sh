#!/usr/bin/env bash
# Regenerates docs/levels.md below its marker line (and the plots in docs/levels/) from a balance
# simulation of the first 30 levels, 20 seeds, with the release build. Extra arguments are handed
# on to viralrush (e.g. --jobs 4).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target viralrush
build/release/viralrush --simulate --levels 30 --runs 20 --out build/levels-sim --report docs/levels.md "$@"
