#!/usr/bin/env bash
# Pictures of the four .ggb files as GeoGebra opens them, for the README
# (dokumentacja/obrazki/*_geogebra.png). A documentation tool, not part of the tests:
# run it by hand when the GeoGebra files change. It builds the programs in
# build/ (or in KATALOG_BUDOWY), writes the files with triangle 57 (and 312
# beside it) in a temporary folder, opens each in GeoGebra on a virtual screen
# and photographs its window once the picture stops changing (the mouse
# pointer stands where the virtual screen puts it).
set -euo pipefail
cd "$(dirname "$0")/.."

budowa=${KATALOG_BUDOWY:-build}
cel=dokumentacja/obrazki

bash narzedzia/zainstaluj.sh geogebra xvfb xauth libzip-dev

cmake -S . -B "$budowa" > /dev/null
cmake --build "$budowa" -j2 --target trojkaty trojkaty-rozszerzenia
program=$(realpath "$budowa/trojkaty")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== Pliki GeoGebry"
mkdir "$tmp/praca"
cp -R Dane "$tmp/praca/"
(
  cd "$tmp/praca"
  "$program" zapisz 57 312 --format ggb > /dev/null
  "$program" zapisz 57 --podstawy 4,4,6 --format ggb > /dev/null
)

# Runs on the virtual screen, which Xvfb keeps as a file in the -fbdir
# folder: GeoGebra opened with the file, the screen copied every 3 seconds
# until two copies in a row are the same (at most 3 minutes), then turned
# into a PNG of the window alone (narzedzia/xwd_png.py).
cat > "$tmp/zdjecie.sh" << 'KONIEC'
set -u
plik=$1 png=$2 tmp=$3 ekran=$4
geogebra --showSplash=false "$plik" > "$tmp/geogebra.log" 2>&1 &
geogebra=$!
poprzedni=''
sleep 10
for _ in $(seq 60); do
  sleep 3
  cp "$ekran/Xvfb_screen0" "$tmp/ekran.xwd"
  suma=$(md5sum < "$tmp/ekran.xwd")
  # A settled screen that is still black is no picture yet.
  if [ "$suma" = "$poprzedni" ] && python3 narzedzia/xwd_png.py "$tmp/ekran.xwd" "$png" 2> /dev/null; then
    kill "$geogebra"
    exit 0
  fi
  poprzedni=$suma
done
kill "$geogebra"
cat "$tmp/geogebra.log" >&2
exit 1
KONIEC

mkdir -p "$cel" "$tmp/dom" "$tmp/ekran"
for nazwa in trojkat_57_312 trojkat_57_trapez trapezy_prostok_od_trojk_57 rownolegl_od_trojk_57; do
  png="$cel/${nazwa}_geogebra.png"
  echo "== $nazwa.ggb -> $png"
  # A home of its own: GeoGebra keeps its preferences there.
  HOME="$tmp/dom" JAVA_TOOL_OPTIONS="-Djava.io.tmpdir=$tmp -Duser.home=$tmp/dom" \
    xvfb-run -a -s "-screen 0 1280x800x24 -fbdir $tmp/ekran" bash "$tmp/zdjecie.sh" "$tmp/praca/$nazwa.ggb" "$png" "$tmp" "$tmp/ekran"
done
ls -l "$cel"
