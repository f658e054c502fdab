#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet.
set -euo pipefail

brakujace=()
for pakiet in "$@"; do
  dpkg-query -W -f='${Status}' "$pakiet" 2>/dev/null | grep -q "install ok installed" || brakujace+=("$pakiet")
done
if [ ${#brakujace[@]} -gt 0 ]; then
  echo "== Instaluje: ${brakujace[*]}"
  jako_root=()
  [ "$(id -u)" -eq 0 ] || jako_root=(sudo)
  "${jako_root[@]}" apt-get update
  "${jako_root[@]}" apt-get install -y "${brakujace[@]}"
fi
