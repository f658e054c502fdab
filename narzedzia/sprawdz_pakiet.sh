#!/usr/bin/env bash
# Installs the built program into a scratch prefix and unpacks its Debian
# package into a scratch root, checks the files each holds and that the
# programs are stripped, then runs `trojkaty lista 1 1` from an empty folder
# and from folders whose Dane/ is no catalogue (and `rysuj 1 2` where the
# extensions are built): each must find the installed catalogue and print
# what the build prints in the project folder.
# Usage: sprawdz_pakiet.sh [BUILD_FOLDER]
set -euo pipefail
zrodla=$(cd "$(dirname "$0")/.." && pwd)
budowa=$(cd "${1:-$zrodla/build}" && pwd)
roboczy=$(mktemp -d)
trap 'rm -rf "$roboczy"' EXIT

blad() {
    echo "sprawdz_pakiet: $*" >&2
    exit 1
}

oczekiwane=$(cd "$zrodla" && "$budowa/trojkaty" lista 1 1)
[[ $oczekiwane == *"4 4/5"* ]] || blad "program z budowy nie wypisal trojkata 1: $oczekiwane"

# $1: the root the files were put in, $2: its usr-like prefix inside it.
sprawdz() {
    local prefiks=$1/$2
    for plik in bin/trojkaty share/trojkaty/Dane/bok_a1.txt share/trojkaty/Dane/bok_a2.txt \
        share/trojkaty/Dane/wys_ha.txt share/man/man1/trojkaty.1.gz share/doc/trojkaty/copyright \
        share/doc/trojkaty/changelog.Debian.gz share/doc/trojkaty/changelog.gz; do
        [[ -f $prefiks/$plik ]] || blad "brak $plik w $prefiks"
    done
    # Stripped as Debian strips: no symbol table, no .comment.
    if command -v readelf >/dev/null; then
        local sekcje
        sekcje=$(readelf -S -W "$prefiks/bin/trojkaty")
        [[ $sekcje != *".symtab"* && $sekcje != *".comment"* ]] || blad "$prefiks/bin/trojkaty nie jest okrojony"
    fi
    # From an empty folder, and from one whose Dane/ is not a catalogue.
    local pusty=$roboczy/pusty
    for dane in "" "pusty" "obcy"; do
        rm -rf "$pusty" && mkdir "$pusty"
        case $dane in
        pusty) mkdir "$pusty/Dane" ;;
        obcy) mkdir "$pusty/Dane" && echo "notatki" >"$pusty/Dane/bok_a1.txt" ;;
        esac
        local przed wynik
        przed=$(ls -A "$pusty")
        wynik=$(cd "$pusty" && "$prefiks/bin/trojkaty" lista 1 1) ||
            blad "trojkaty lista 1 1 z $prefiks (Dane/: ${dane:-brak}) zakonczyl sie bledem"
        [[ $wynik == "$oczekiwane" ]] || blad "trojkaty lista 1 1 z $prefiks wypisal: $wynik"
        [[ $(ls -A "$pusty") == "$przed" ]] || blad "trojkaty lista zapisal pliki w katalogu roboczym"
    done
    echo "== $prefiks: trojkaty lista 1 1 z pustego katalogu i z obcym Dane/ dziala"
    # The extensions' programs, where the build has them, reached from the installed one.
    local nazwa
    for nazwa in trojkaty-rysunki trojkaty-rozszerzenia; do
        [[ -x $budowa/$nazwa ]] || continue
        local rozszerzenia=$prefiks/libexec/trojkaty/$nazwa
        [[ -x $rozszerzenia ]] || blad "brak libexec/trojkaty/$nazwa w $prefiks"
        if command -v readelf >/dev/null; then
            sekcje=$(readelf -S -W "$rozszerzenia")
            [[ $sekcje != *".symtab"* && $sekcje != *".comment"* ]] || blad "$rozszerzenia nie jest okrojony"
        fi
    done
    if [[ -x $budowa/trojkaty-rysunki ]]; then
        rm -rf "$pusty" && mkdir -p "$pusty/Dane"
        (cd "$pusty" && "$prefiks/bin/trojkaty" rysuj 1 2 >/dev/null) || blad "trojkaty rysuj 1 2 z $prefiks zakonczyl sie bledem"
        [[ -s $pusty/trojkat_1_2.svg ]] || blad "trojkaty rysuj 1 2 z $prefiks nie zapisal obrazka"
        echo "== $prefiks: trojkaty rysuj 1 2 przez program rozszerzen dziala"
    fi
    # The web page's systemd units, where serwer is built; ExecStart names the packaged program.
    if [[ -x $budowa/trojkaty-rozszerzenia && $("$budowa/trojkaty" serwer --port -1 2>&1) != *"jest niedostepne"* ]]; then
        for plik in lib/systemd/system/trojkaty-serwer.socket lib/systemd/system/trojkaty-serwer.service; do
            [[ -f $prefiks/$plik ]] || blad "brak $plik w $prefiks"
        done
    fi
}

cmake --install "$budowa" --prefix "$roboczy/prefiks" >/dev/null
sprawdz "$roboczy/prefiks" .

(cd "$budowa" && cpack -G DEB -B "$roboczy/pakiet" >/dev/null)
pakiety=("$roboczy"/pakiet/trojkaty_*.deb)
[[ -f ${pakiety[0]} ]] || blad "cpack nie zrobil pakietu .deb"
dpkg-deb -x "${pakiety[0]}" "$roboczy/korzen"
sprawdz "$roboczy/korzen" usr

# What the package says of itself: the font its worksheets embed (no library
# names it, so shlibdeps cannot), and everything it makes.
zalezy=$(dpkg-deb -f "${pakiety[0]}" Depends)
if [[ -x $budowa/trojkaty-rysunki ]]; then
    [[ $zalezy == *fonts-dejavu-core* ]] || blad "pakiet nie zalezy od fonts-dejavu-core: $zalezy"
fi
opis=$(dpkg-deb -f "${pakiety[0]}" Description)
for slowo in Worksheets GeoGebra "web page"; do
    [[ $opis == *"$slowo"* ]] || blad "opis pakietu nie wymienia: $slowo"
done
echo "== pakiet: Depends: $zalezy"
