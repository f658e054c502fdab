#!/usr/bin/env bash
# Pictures of the four .ggb files as GeoGebra opens them, for the README
# (dokumentacja/obrazki/*_geogebra.png). A documentation tool, not part of the tests:
# run it by hand when the GeoGebra files change. It builds the programs in
# build/ (or in KATALOG_BUDOWY), writes the files with triangle 57 (and 312
# beside it) in a temporary folder, opens each in GeoGebra on a virtual screen
# and photographs its window once the picture stops changing.
set -euo pipefail
cd "$(dirname "$0")/.."

budowa=${KATALOG_BUDOWY:-build}
cel=dokumentacja/obrazki

bash narzedzia/zainstaluj.sh geogebra xvfb xauth imagemagick libzip-dev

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

# Runs on the virtual screen: GeoGebra opened with the file, the screen
# photographed every 3 seconds until two pictures in a row are the same and
# not empty (at most 3 minutes), then the black around the window cut away.
cat > "$tmp/zdjecie.sh" << 'KONIEC'
set -u
plik=$1 png=$2 tmp=$3
geogebra --showSplash=false "$plik" > "$tmp/geogebra.log" 2>&1 &
geogebra=$!
poprzedni=''
for _ in $(seq 60); do
  sleep 3
  import -window root "$tmp/ekran.png"
  suma=$(md5sum < "$tmp/ekran.png")
  kolory=$(convert "$tmp/ekran.png" -format '%k' info:)
  if [ "$kolory" -gt 100 ] && [ "$suma" = "$poprzedni" ]; then
    convert "$tmp/ekran.png" -trim +repage -colors 64 -strip -define png:exclude-chunks=date,time "PNG8:$png"
    kill "$geogebra"
    exit 0
  fi
  poprzedni=$suma
done
kill "$geogebra"
cat "$tmp/geogebra.log" >&2
exit 1
KONIEC

mkdir -p "$cel" "$tmp/dom"
for nazwa in trojkat_57_312 trojkat_57_trapez trapezy_prostok_od_trojk_57 rownolegl_od_trojk_57; do
  png="$cel/${nazwa}_geogebra.png"
  echo "== $nazwa.ggb -> $png"
  # A home of its own: GeoGebra keeps its preferences there.
  HOME="$tmp/dom" JAVA_TOOL_OPTIONS="-Djava.io.tmpdir=$tmp -Duser.home=$tmp/dom" \
    xvfb-run -a -s "-screen 0 1280x800x24" bash "$tmp/zdjecie.sh" "$tmp/praca/$nazwa.ggb" "$png" "$tmp"
done
ls -l "$cel"
