#!/usr/bin/env bash
# The README's two commands.
#   ./run.sh [-- game arguments]   install what is missing, build the release preset, start the game
#                                  (no arguments: the game in a window, played with the mouse;
#                                  with no display the program says so in one line and the bot
#                                  plays five levels headless instead, printing what happened)
#   ./run.sh test                  install what is missing, build the dev preset, run every test
#                                  (the window tests on a virtual display), then the file and save
#                                  tests under ThreadSanitizer (tsan preset), then build what a
#                                  phone toolchain builds (phone-core preset, docs/phones.md) and
#                                  play two levels with it
#   ./run.sh fuzz [SECONDS]        install clang, build the fuzz preset and run each libFuzzer
#                                  target for SECONDS (60 by default) on a copy of its corpus
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "fuzz" ]; then
  ./scripts/install-deps.sh --fuzz
else
  ./scripts/install-deps.sh
fi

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

# The phone-core configuration may not look for the desktop backend's libraries (SDL2, libepoxy,
# OpenAL, stb) or the test and benchmark libraries, nor compile against them: a phone toolchain
# has none of them.
check_phone_core() {
  local dir=build/phone-core looked compiled
  looked=$(grep -E '^(__pkg_config_checked_(SDL2|EPOXY|OPENAL|STB)|GTest_DIR|benchmark_DIR):' \
           "$dir/CMakeCache.txt" || true)
  compiled=$(grep -oE '[^ "]*(SDL2|epoxy|/AL|/stb)[^ "]*' "$dir/compile_commands.json" || true)
  if [ -n "$looked$compiled" ]; then
    echo "phone-core needs what a phone toolchain does not have:" >&2
    printf '%s\n' $looked $compiled | sort -u >&2
    return 1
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
  # What a phone toolchain builds: the game, the engine layer and the headless backend, optimised,
  # and the headless program on them, which plays two levels with the bot.
  cmake --preset phone-core >/dev/null
  check_phone_core
  cmake --build --preset phone-core -j "$jobs"
  phone_data=$(mktemp -d)
  ./build/phone-core/viralrush --headless --bot --levels 2 --data-dir "$phone_data"
  rm -rf "$phone_data"
  exit 0
fi

# Each target runs on a working corpus in build/fuzz/corpus/<target> that starts from the seeds in
# fuzz/corpus/<target> and the kept crashes in fuzz/crashes/<target>, with the JSON tokens and
# content names of fuzz/dict/<target>.dict where there is one; what libFuzzer adds stays in the
# build folder. A crash stops the run with the input written to build/fuzz/crashes/<target>/:
# fix its cause, then keep the input in fuzz/crashes/<target>/ so the test suite replays it.
if [ "${1:-}" = "fuzz" ]; then
  seconds="${2:-60}"
  targets="save_record prefs scene_loader script bot_profile name_list"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  for target in $targets; do
    work="build/fuzz/corpus/$target"
    found="build/fuzz/crashes/$target"
    mkdir -p "$work" "$found"
    cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
    cp -n fuzz/crashes/"$target"/* "$work"/ 2>/dev/null || true
    dict=()
    if [ -f "fuzz/dict/$target.dict" ]; then dict=(-dict="fuzz/dict/$target.dict"); fi
    echo "== $target: $seconds s"
    "./build/fuzz/viralrush_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$found/" "${dict[@]}" "$work"
  done
  exit 0
fi

if [ "${1:-}" = "--" ]; then
  shift
fi
cmake --preset release >/dev/null
# Only the program: the release suites and benchmarks are built by `cmake --build --preset
# release` (docs/performance.md).
cmake --build --preset release -j "$jobs" --target viralrush
exec ./build/release/viralrush "$@"
