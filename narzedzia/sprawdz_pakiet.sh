#!/usr/bin/env bash
# Installs the built program into a scratch prefix and unpacks its Debian
# package into a scratch root, checks the files each holds and that the
# programs are stripped, then runs `trojkaty lista 1 1` from an empty folder
# and from folders whose Dane/ is no catalogue (and `rysuj 1 2` where the
# extensions are built): each must find the installed catalogue and print
# what the build prints in the project folder. Where serwer is built, the
# service names the program each installed, and the package's maintainer
# scripts do what Debian's do for units left disabled.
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
        share/trojkaty/Dane/wys_ha.txt share/man/man1/trojkaty.1.gz share/man/pl/man1/trojkaty.1.gz \
        share/trojkaty/jezyki/C/LC_MESSAGES/trojkaty-pl.mo share/trojkaty/jezyki/C/LC_MESSAGES/trojkaty-en.mo \
        share/doc/trojkaty/copyright \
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
    # The web page's systemd units, where serwer is built; ExecStart names the
    # program where this install put it ($3: that program's path once installed).
    if z_serwerem; then
        for plik in lib/systemd/system/trojkaty-serwer.socket lib/systemd/system/trojkaty-serwer.service; do
            [[ -f $prefiks/$plik ]] || blad "brak $plik w $prefiks"
        done
        local start
        start=$(grep '^ExecStart=' "$prefiks/lib/systemd/system/trojkaty-serwer.service")
        [[ $start == "ExecStart=$3 serwer" ]] || blad "$prefiks: $start zamiast ExecStart=$3 serwer"
        echo "== $prefiks: $start"
    fi
}

z_serwerem() {
    [[ -x $budowa/trojkaty-rozszerzenia && $("$budowa/trojkaty" serwer --port -1 2>&1) != *"jest niedostepne"* ]]
}

# The package's maintainer scripts ($1: the control folder) run as dpkg runs
# them: without systemd's helpers they do nothing and succeed; with them (here
# stand-ins that note their arguments) removal masks both units, purge
# forgets and unmasks them, configure keeps their state.
sprawdz_skrypty() {
    local kontrola=$1 skrypt
    for skrypt in postinst prerm postrm; do
        [[ -f $kontrola/$skrypt ]] || blad "pakiet nie ma skryptu $skrypt"
        [[ $(stat -c %a "$kontrola/$skrypt") == 755 ]] || blad "$skrypt nie ma praw 755"
        sh -n "$kontrola/$skrypt" || blad "$skrypt nie jest poprawnym skryptem sh"
    done
    local pusty=$roboczy/bez_pomocnikow
    mkdir -p "$pusty"
    local wywolanie
    for wywolanie in "postinst configure" "postinst configure 1.0.0-1" "prerm remove" "postrm remove" "postrm purge"; do
        # shellcheck disable=SC2086
        PATH=$pusty /bin/sh "$kontrola"/$wywolanie || blad "$wywolanie bez systemd zakonczyl sie bledem"
    done
    local zastepcze=$roboczy/pomocnicy dziennik=$roboczy/wywolania
    mkdir -p "$zastepcze"
    for skrypt in deb-systemd-helper deb-systemd-invoke systemctl; do
        printf '#!/bin/sh\necho "%s $*" >>"%s"\n[ "$1" != debian-installed ] && [ "$2" != was-enabled ]\n' \
            "$skrypt" "$dziennik" >"$zastepcze/$skrypt"
        chmod +x "$zastepcze/$skrypt"
    done
    local oczekiwane_wywolania=(
        "postrm remove|deb-systemd-helper mask trojkaty-serwer.socket trojkaty-serwer.service"
        "postrm purge|deb-systemd-helper purge trojkaty-serwer.socket trojkaty-serwer.service
deb-systemd-helper unmask trojkaty-serwer.socket trojkaty-serwer.service"
        "postinst configure|deb-systemd-helper debian-installed trojkaty-serwer.socket
deb-systemd-helper update-state trojkaty-serwer.socket
deb-systemd-helper debian-installed trojkaty-serwer.service
deb-systemd-helper update-state trojkaty-serwer.service"
    )
    local para
    for para in "${oczekiwane_wywolania[@]}"; do
        rm -f "$dziennik"
        wywolanie=${para%%|*}
        # shellcheck disable=SC2086
        PATH=$zastepcze:/usr/bin:/bin /bin/sh "$kontrola"/$wywolanie || blad "$wywolanie zakonczyl sie bledem"
        [[ $(cat "$dziennik" 2>/dev/null) == "${para#*|}" ]] || blad "$wywolanie wywolal: $(cat "$dziennik" 2>/dev/null)"
    done
    echo "== skrypty pakietu: bez systemd nic nie robia; usuniecie maskuje jednostki, purge je zapomina"
}

cmake --install "$budowa" --prefix "$roboczy/prefiks" >/dev/null
sprawdz "$roboczy/prefiks" . "$roboczy/prefiks/bin/trojkaty"

(cd "$budowa" && cpack -G DEB -B "$roboczy/pakiet" >/dev/null)
pakiety=("$roboczy"/pakiet/trojkaty_*.deb)
[[ -f ${pakiety[0]} ]] || blad "cpack nie zrobil pakietu .deb"
dpkg-deb -x "${pakiety[0]}" "$roboczy/korzen"
sprawdz "$roboczy/korzen" usr /usr/bin/trojkaty
if z_serwerem; then
    dpkg-deb -e "${pakiety[0]}" "$roboczy/kontrola"
    sprawdz_skrypty "$roboczy/kontrola"
fi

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
