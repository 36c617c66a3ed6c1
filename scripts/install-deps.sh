#!/usr/bin/env bash
# Installs the Debian 12 packages that the documented commands use, only those that are missing.
# This is the one place that names the project's packages.
#   scripts/install-deps.sh          the build, the tests, the benchmarks and the save file's
#                                    decryption example (docs/command-line.md: openssl, xxd)
#   scripts/install-deps.sh --fuzz   also clang 14 and its libFuzzer runtime, for fuzz/ (README)
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev libcli11-dev libfmt-dev
  openssl xxd
  libsdl2-dev libepoxy-dev libopenal-dev libstb-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl1
)
# -fsanitize=fuzzer links libclang_rt.fuzzer, which clang-14 only recommends.
fuzz_packages=(clang-14 libclang-rt-14-dev)

for arg in "$@"; do
  case "$arg" in
    --fuzz) packages+=("${fuzz_packages[@]}") ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-deps.sh: unknown option '$arg' (the only one is --fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
