#!/usr/bin/env bash
# Installs the Debian packages Tonewright needs to build, test and run; only the missing ones.
# Usage: scripts/install-deps.sh [--run]   (--run adds what only the desktop program needs)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libxlsxwriter-dev libsndfile1-dev libsoxr-dev libmpg123-dev libasound2-dev
  libjemalloc-dev
  lame sox unzip
  clang libclang-rt-14-dev
  qt6-base-dev libgl1-mesa-dev
  # Qt's own texts (file dialogs, standard buttons) in Chinese.
  qt6-translations-l10n
  # The desktop run test: a virtual display, a window manager that frames the windows, and the
  # Chinese captions of its screenshots.
  xvfb xauth openbox fonts-noto-cjk
)
if [[ "${1:-}" == "--run" ]]; then
  # The screen grab of the run command without a display.
  packages+=(imagemagick)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if (( ${#missing[@]} > 0 )); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
