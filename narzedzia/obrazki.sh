#!/usr/bin/env bash
# Pictures of the four construction files as CaRMetal draws them, for the README
# (dokumentacja/obrazki/*.png). A documentation tool, not part of the tests: run it by hand
# when the construction files change. It builds the program in build/ (or in
# KATALOG_BUDOWY), writes the files with triangle 57 (and 312 beside it) in a
# temporary directory, opens each in CaRMetal on a virtual display and photographs
# the drawing area.
set -euo pipefail
cd "$(dirname "$0")/.."

budowa=${KATALOG_BUDOWY:-build}
cel=dokumentacja/obrazki
jar=/usr/share/carmetal/CaRMetal.jar
tlo='srgb(245,245,245)'  # CaRMetal's drawing area
# The drawing area inside CaRMetal's window: menus above, tool palette on the right.
obszar_lewo=5 obszar_gora=55 obszar_prawo=174 obszar_dol=57

bash narzedzia/zainstaluj.sh carmetal xvfb openbox imagemagick xdotool x11-utils

cmake -S . -B "$budowa" > /dev/null
cmake --build "$budowa" -j2 --target trojkaty
program=$(realpath "$budowa/trojkaty")

tmp=$(mktemp -d)
xvfb='' openbox_pid='' carmetal=''
zatrzymaj() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
sprzataj() {
  zatrzymaj "$carmetal" "$openbox_pid" "$xvfb"
  rm -rf "$tmp"
}
trap sprzataj EXIT

# Up to `sekundy` seconds for the command to succeed.
czekaj() {
  local sekundy=$1
  shift
  local koniec=$((SECONDS + sekundy))
  until "$@"; do
    [ "$SECONDS" -lt "$koniec" ] || return 1
    sleep 0.3
  done
}

echo "== Pliki konstrukcji"
praca="$tmp/praca"
mkdir "$praca"
cp -R Dane "$praca/"
# With stdin not a terminal the program takes keys and typed lines from the same stream.
(
  cd "$praca"
  printf 'R\n57\n1R\n312\n2ZP' | "$program" > /dev/null
  printf 'R\n57\n3Z\n4\n4\n6\nP' | "$program" > /dev/null
)
pliki=(trojkat_57_312.zir trojkat_57_trapez.zir trapezy_prostok_od_trojk_57.zir rownolegl_od_trojk_57.zir)
for plik in "${pliki[@]}"; do
  [ -s "$praca/$plik" ] || { echo "Program nie zapisal $plik" >&2; exit 1; }
done

echo "== Ekran wirtualny"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$tmp/numer_ekranu" 2> "$tmp/xvfb.log" &
xvfb=$!
czekaj 20 test -s "$tmp/numer_ekranu" || { cat "$tmp/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$tmp/numer_ekranu")"
export DISPLAY
openbox > "$tmp/openbox.log" 2>&1 &
openbox_pid=$!
czekaj 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
  cat "$tmp/openbox.log" >&2
  exit 1
}

# The title shortens a long path with "...": match the file name only.
okno_glowne() {
  xdotool search --onlyvisible --name "^CaRMetal : .*$(basename "$1")\$" 2>/dev/null | head -n 1
}

# "x y w h" of a window on the screen.
polozenie() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

kolor() {
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# The drawing area if it is where expected, else the whole window (a newer CaRMetal may
# lay out its window differently).
wytnij() {
  local zrzut=$1 wynik=$2 x y w h
  read -r x y w h <<< "$3"
  local ox=$((x + obszar_lewo)) oy=$((y + obszar_gora))
  local ow=$((w - obszar_lewo - obszar_prawo)) oh=$((h - obszar_gora - obszar_dol))
  if [ "$(kolor "$zrzut" "$ox" "$oy")" = "$tlo" ] &&
    [ "$(kolor "$zrzut" $((ox + ow - 1)) $((oy + oh - 1)))" = "$tlo" ] &&
    [ "$(kolor "$zrzut" $((ox - 1)) "$oy")" != "$tlo" ] &&
    [ "$(kolor "$zrzut" $((ox + ow)) "$oy")" != "$tlo" ]; then
    convert "$zrzut" -crop "${ow}x${oh}+${ox}+${oy}" +repage "$wynik"
  else
    echo "   (obszar rysunku nie tam, gdzie oczekiwany: cale okno)" >&2
    convert "$zrzut" -crop "${w}x${h}+${x}+${y}" +repage "$wynik"
  fi
}

# Drawn: the area holds dark lines and has not changed since the last look.
narysowany() {
  local obraz=$1 poprzedni=$2
  [ "$(convert "$obraz" -colorspace Gray -format '%[fx:minima.intensity < 0.3]' info:)" = 1 ] &&
    [ -f "$poprzedni" ] &&
    [ "$(convert "$obraz" rgb:- | md5sum)" = "$(convert "$poprzedni" rgb:- | md5sum)" ]
}

# One attempt: open the file, close a warning if one comes, photograph the drawing.
# Sometimes CaRMetal shows its "warning" dialog at start and, once it is closed,
# never lays out its window: then the attempt fails and is made again.
sfotografuj() {
  local plik=$1 png=$2 okno='' ostrzezenie
  rm -f "$tmp/obszar.png" "$tmp/poprzedni.png"
  java -Duser.home="$tmp/dom" -jar "$jar" "$plik" > "$tmp/carmetal.log" 2>&1 &
  carmetal=$!
  local koniec=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$koniec" ]; do
    sleep 0.5
    ostrzezenie=$(xdotool search --onlyvisible --name '^warning$' 2>/dev/null | head -n 1 || true)
    if [ -n "$ostrzezenie" ]; then
      echo "   okno ostrzezenia: zamykam" >&2
      xdotool windowclose "$ostrzezenie" || true
      koniec=$((SECONDS + 10))
      continue
    fi
    okno=$(okno_glowne "$plik")
    [ -n "$okno" ] || continue
    local miejsce
    miejsce=$(polozenie "$okno")
    [ "$(cut -d' ' -f3 <<< "$miejsce")" -gt 400 ] || continue
    import -window root "$tmp/zrzut.png"
    wytnij "$tmp/zrzut.png" "$tmp/obszar.png" "$miejsce"
    if narysowany "$tmp/obszar.png" "$tmp/poprzedni.png"; then
      # Margins of the empty area trimmed to a small border; few colours keep it small.
      convert "$tmp/obszar.png" -fuzz 2% -trim +repage -bordercolor "$tlo" -border 16 \
        -colors 32 -strip -define png:exclude-chunks=date,time "PNG8:$png"
      zatrzymaj "$carmetal"
      carmetal=''
      return 0
    fi
    mv "$tmp/obszar.png" "$tmp/poprzedni.png"
  done
  zatrzymaj "$carmetal"
  carmetal=''
  return 1
}

mkdir -p "$cel"
for plik in "${pliki[@]}"; do
  png="$cel/${plik%.zir}.png"
  echo "== $plik -> $png"
  proba=1
  until sfotografuj "$praca/$plik" "$png"; do
    [ "$proba" -lt 5 ] || { echo "CaRMetal nie narysowal $plik" >&2; cat "$tmp/carmetal.log" >&2; exit 1; }
    proba=$((proba + 1))
    echo "   proba $proba" >&2
  done
done
ls -l "$cel"
