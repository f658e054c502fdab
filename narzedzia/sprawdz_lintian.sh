#!/usr/bin/env bash
# Builds the Debian package of a build folder and checks it as a Debian
# archive would: lintian with every tag shown (errors and warnings fail;
# what is left is printed) and mandoc -Tlint on the packaged manual page.
# Exit status 77 (skipped) when lintian or mandoc is not installed.
# Usage: sprawdz_lintian.sh [BUILD_FOLDER]
set -euo pipefail
zrodla=$(cd "$(dirname "$0")/.." && pwd)
budowa=$(cd "${1:-$zrodla/build}" && pwd)

for narzedzie in lintian mandoc; do
    if ! command -v "$narzedzie" >/dev/null; then
        echo "sprawdz_lintian: pomijam, brak programu $narzedzie (apt-get install lintian mandoc)"
        exit 77
    fi
done

roboczy=$(mktemp -d)
trap 'rm -rf "$roboczy"' EXIT

(cd "$budowa" && cpack -G DEB -B "$roboczy/pakiet" >/dev/null)
pakiety=("$roboczy"/pakiet/trojkaty_*.deb)
[[ -f ${pakiety[0]} ]] || { echo "sprawdz_lintian: cpack nie zrobil pakietu .deb" >&2; exit 1; }

wynik=0
# Its exit status counts the tags of --fail-on only; the rest is shown.
raport=$(lintian -I -E --pedantic --fail-on error,warning "${pakiety[0]}") || wynik=1
[[ -z $raport ]] || printf '%s\n' "$raport"
echo "== lintian -I -E --pedantic: $([[ $wynik -eq 0 ]] && echo 'bez bledow i ostrzezen' || echo 'BLEDY')"

dpkg-deb -x "${pakiety[0]}" "$roboczy/korzen"
# The English manual and the Polish one.
for strona in man1/trojkaty.1.gz pl/man1/trojkaty.1.gz; do
    plik=$roboczy/korzen/usr/share/man/$strona
    if [[ ! -f $plik ]]; then
        echo "sprawdz_lintian: brak skompresowanej strony podrecznika usr/share/man/$strona" >&2
        wynik=1
    elif ! uwagi=$(zcat "$plik" | mandoc -Tlint -W style 2>&1) || [[ -n $uwagi ]]; then
        printf 'mandoc -Tlint %s:\n%s\n' "$strona" "$uwagi"
        wynik=1
    else
        echo "== mandoc -Tlint $strona: bez uwag"
    fi
done
exit "$wynik"
