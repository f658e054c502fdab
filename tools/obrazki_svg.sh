#!/usr/bin/env bash
# Draws the README's example (triangles 57 and 312, upper bases 4, 4 and 6)
# as SVG pictures into docs/obrazki with `trojkaty rysuj`, then photographs
# each in headless Chromium, to be looked at beside the CaRMetal pictures.
# Usage: obrazki_svg.sh [BUILD_FOLDER [PHOTO_FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
budowa=${1:-build}
zdjecia=${2:-$budowa/obrazki_svg}
program=$budowa/trojkaty
[ -x "$program" ] || { echo "Brak programu $program: najpierw cmake --build $budowa" >&2; exit 1; }
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "Brak Chromium (pakiet Debiana chromium)" >&2; exit 1; }

echo "== Obrazki SVG"
"$program" rysuj 57 312 --katalog docs/obrazki
"$program" rysuj 57 --podstawy 4,4,6 --katalog docs/obrazki

echo "== Zdjecia w Chromium -> $zdjecia"
mkdir -p "$zdjecia"
profil=$(mktemp -d)
trap 'rm -rf "$profil"' EXIT
for svg in docs/obrazki/*.svg; do
  png=$zdjecia/$(basename "${svg%.svg}").png
  # A4 landscape at 96 dots an inch.
  "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$profil" \
    --window-size=1123,794 --screenshot="$png" "file://$PWD/$svg" >/dev/null 2>&1
  [ -s "$png" ] || { echo "Chromium nie narysowal $svg" >&2; exit 1; }
  echo "$svg -> $png"
done
