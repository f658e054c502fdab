#!/usr/bin/env bash
# The optional parts' switches (cmake/czesci.cmake), configured and built in
# folders of their own: pkg-config is made to find nothing by an empty
# PKG_CONFIG_LIBDIR, as on a machine without the libraries.
#   sprawdz_czesci.sh ZRODLA FOLDER [CMAKE]
set -euo pipefail
zrodla=$1
folder=$2
cmake=${3:-cmake}
rm -rf "$folder"
mkdir -p "$folder/pusty"
bledy=0
zle() {
  echo "BLAD: $*" >&2
  bledy=$((bledy + 1))
}

# Configures into $folder/$1 with the rest as options; the output in $folder/$1.log.
konfiguruj() {
  local nazwa=$1
  shift
  "$cmake" -S "$zrodla" -B "$folder/$nazwa" "$@" > "$folder/$nazwa.log" 2>&1
}
bez_bibliotek() {
  PKG_CONFIG_LIBDIR=$folder/pusty konfiguruj "$@"
}
linia() {
  grep '^-- Builds: ' "$folder/$1.log" || true
}

# Nothing found, nothing asked: the console program alone, and one line
# saying what is left out and what to install for it.
bez_bibliotek auto || zle "AUTO without the libraries failed to configure: $(tail -5 "$folder/auto.log")"
oczekiwana="-- Builds: trojkaty (the browser, lista, szukaj, zapisz); not built: rysuj and arkusz (cairo and pango \
not found: sudo apt-get install pkg-config libcairo2-dev libpango1.0-dev), zapisz --format ggb (libzip not found: \
sudo apt-get install pkg-config libzip-dev), serwer (libmicrohttpd 0.9.71 or later not found: sudo apt-get install \
pkg-config libmicrohttpd-dev)"
[[ $(linia auto) == "$oczekiwana" ]] || zle "AUTO without the libraries: '$(linia auto)'"
[[ $(grep -c '^-- Builds: ' "$folder/auto.log") == 1 ]] || zle "not one Builds line"

# A part asked for whose libraries are missing stops the configuring, naming
# the Debian packages; so does a value that is no switch.
while read -r czesc pakiety; do
  if bez_bibliotek "wlaczona_$czesc" "-DTROJKATY_$czesc=ON"; then
    zle "TROJKATY_$czesc=ON without its libraries configured"
  fi
  tresc=$(tr -s ' \n' ' ' < "$folder/wlaczona_$czesc.log")
  [[ $tresc == *"TROJKATY_$czesc=ON, but pkg-config does not find"*"sudo apt-get install pkg-config $pakiety)"* ]] \
    || zle "TROJKATY_$czesc=ON: no packages named: $tresc"
done << 'KONIEC'
RYSUNKI libcairo2-dev libpango1.0-dev
GEOGEBRA libzip-dev
SERWER libmicrohttpd-dev
KONIEC
if konfiguruj zla -DTROJKATY_SERWER=moze; then
  zle "TROJKATY_SERWER=moze configured"
fi
grep -q "TROJKATY_SERWER=moze: give AUTO, ON or OFF" "$folder/zla.log" || zle "no line for a bad value"

# Everything asked for where everything is found (skipped where it is not).
if konfiguruj wszystko -DTROJKATY_RYSUNKI=ON -DTROJKATY_GEOGEBRA=ON -DTROJKATY_SERWER=ON; then
  [[ $(linia wszystko) == "-- Builds: trojkaty (the browser, lista, szukaj, zapisz), rysuj and arkusz, zapisz \
--format ggb, serwer; not built: nothing" ]] || zle "all ON: '$(linia wszystko)'"
else
  echo "pominiete: the libraries of every part are not all installed here"
fi

# Every part off, with the libraries there: the program builds without its
# extensions' programs, and each command left out says what to do.
konfiguruj wylaczone -DCMAKE_BUILD_TYPE=Debug -DTROJKATY_RYSUNKI=OFF -DTROJKATY_GEOGEBRA=OFF -DTROJKATY_SERWER=OFF \
  || zle "all OFF failed to configure"
[[ $(linia wylaczone) == "-- Builds: trojkaty (the browser, lista, szukaj, zapisz); not built: rysuj and arkusz \
(TROJKATY_RYSUNKI=OFF), zapisz --format ggb (TROJKATY_GEOGEBRA=OFF), serwer (TROJKATY_SERWER=OFF)" ]] \
  || zle "all OFF: '$(linia wylaczone)'"
"$cmake" --build "$folder/wylaczone" -j2 --target trojkaty > "$folder/wylaczone_budowa.log" 2>&1 \
  || zle "all OFF failed to build: $(tail -20 "$folder/wylaczone_budowa.log")"
for program in trojkaty-rysunki trojkaty-rozszerzenia; do
  [[ ! -e $folder/wylaczone/$program ]] || zle "$program built with its parts OFF"
done
praca=$folder/praca
mkdir -p "$praca"
cp -r "$zrodla/Dane" "$praca/Dane"
status=0
komunikat=$(cd "$praca" && "$folder/wylaczone/trojkaty" arkusz 2>&1 > /dev/null) || status=$?
[[ $status == 2 && $komunikat == "Polecenie arkusz jest niedostepne: program zbudowano bez bibliotek cairo i pango; \
zainstaluj je (sudo apt-get install pkg-config libcairo2-dev libpango1.0-dev) i zbuduj program ponownie w folderze \
zrodel: cmake -S . -B build -DTROJKATY_RYSUNKI=ON && cmake --build build" ]] \
  || zle "arkusz without its part: status $status, '$komunikat'"
[[ ! -e $praca/arkusz.pdf ]] || zle "arkusz.pdf written without the part"
(cd "$praca" && "$folder/wylaczone/trojkaty" lista 1 1 > /dev/null) || zle "lista failed with every part OFF"

if [[ $bledy -gt 0 ]]; then
  echo "$bledy bledow" >&2
  exit 1
fi
echo "Czesci: zgodne"
