#!/usr/bin/env bash
# Installs what the tests need (only what is missing), builds, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

potrzebne=(cmake g++ make pkg-config libgtest-dev libvterm-dev libxml2-utils)
brakujace=()
for pakiet in "${potrzebne[@]}"; do
  dpkg-query -W -f='${Status}' "$pakiet" 2>/dev/null | grep -q "install ok installed" || brakujace+=("$pakiet")
done
if [ ${#brakujace[@]} -gt 0 ]; then
  echo "Instaluje: ${brakujace[*]}"
  jako_root=()
  [ "$(id -u)" -eq 0 ] || jako_root=(sudo)
  "${jako_root[@]}" apt-get update
  "${jako_root[@]}" apt-get install -y "${brakujace[@]}"
fi

cmake -S . -B build -DTROJKATY_TESTS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j2
