#!/usr/bin/env bash
# SVG pictures of the four construction files of the README's example (triangle
# 57 with triangle 312 beside it, upper bases 4, 4 and 6) into dokumentacja/obrazki/*.svg,
# and a PNG of each as headless Chromium draws it, to set beside the geometry
# program's pictures. A documentation tool, not part of the tests: run it by hand
# when the constructions or their drawing change. The pictures are drawn by the
# program itself (trojkaty rysuj), built in build/ (or in KATALOG_BUDOWY); the
# PNGs go to the build folder, not into the sources.
set -euo pipefail
cd "$(dirname "$0")/.."

budowa=${KATALOG_BUDOWY:-build}
cel=dokumentacja/obrazki
zdjecia="$budowa/rysunki_svg"
# An A4 landscape page (297 x 210 mm) at 96 pixels an inch.
okno=1123,794

bash narzedzia/zainstaluj.sh chromium

cmake -S . -B "$budowa" > /dev/null
cmake --build "$budowa" -j2 --target trojkaty

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$cel" "$zdjecia"
# From the project folder, so that the program reads the shipped Dane/.
"$budowa/trojkaty" rysuj 57 312 --katalog "$cel" > "$tmp/pliki"
"$budowa/trojkaty" rysuj 57 --podstawy 4,4,6 --katalog "$cel" >> "$tmp/pliki"
while read -r nazwa; do
  svg="$cel/$nazwa"
  png="$zdjecia/$(basename "${svg%.svg}").png"
  echo "== $svg -> $png"
  profil=$(mktemp -d "$tmp/chromium-XXXXXX")
  /usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profil" --hide-scrollbars --window-size="$okno" \
    --screenshot="$(realpath "$png")" "file://$(realpath "$svg")" > "$tmp/chromium.log" 2>&1 ||
    { cat "$tmp/chromium.log" >&2; exit 1; }
  [ -s "$png" ] || { echo "Chromium nie narysowal $svg" >&2; cat "$tmp/chromium.log" >&2; exit 1; }
done < "$tmp/pliki"
ls -l "$cel"/*.svg "$zdjecia"
