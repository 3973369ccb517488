#!/usr/bin/env bash
# Installs what GLYFORGE needs (Debian packages), then configures and builds it into build/,
# including the demonstration folder build/disk and the web page build/web. Safe to run
# again: it only does what is missing.
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config libfreetype-dev fonts-pc libsdl2-dev
          libchafa-dev libpng-dev nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux clang libclang-rt-14-dev clang-tidy clang-format libutfcpp-dev
          libncurses-dev zlib1g-dev emscripten nodejs node-acorn chromium chromium-driver
          python3-selenium python3-pil lintian fonts-terminus xfonts-terminus)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYFORGE_WERROR="$werror" >/dev/null
cmake --build build
