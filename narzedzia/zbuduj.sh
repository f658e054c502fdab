#!/usr/bin/env bash
# The first command on a fresh Debian machine: installs the packages the
# program needs that are missing (narzedzia/zainstaluj.sh: apt-get update and
# install, through sudo when not root), builds every part in build/ (the
# console program, the drawings and worksheets, the .ggb files and the
# server: configuring stops if one cannot be built), then starts the browser
# on the shipped catalogue. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash narzedzia/zainstaluj.sh cmake g++ make pkg-config libcairo2-dev libpango1.0-dev fonts-dejavu-core \
  libzip-dev libmicrohttpd-dev
cmake -S . -B build -DTROJKATY_RYSUNKI=ON -DTROJKATY_GEOGEBRA=ON -DTROJKATY_SERWER=ON
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec ./build/trojkaty "$@"
