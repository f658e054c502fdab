#!/usr/bin/env bash
# The message catalogues' template from the program's sources (xgettext), and
# pl.po and en.po brought up to it (msgmerge). With --sprawdz it changes
# nothing and fails where po/trojkaty.pot is not what the sources give: a
# text added or changed without its catalogue entries.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program's folders: those with a CMakeLists.txt but the tests', tools' and benchmark's.
zrodla=$(for f in */CMakeLists.txt; do
    d=${f%/CMakeLists.txt}
    case $d in testy | fuzz | wydajnosc | narzedzia | po | build) continue ;; esac
    git ls-files "$d/*.cpp" "$d/*.h"
done | sort)
tymczasowy=$(mktemp)
trap 'rm -f "$tymczasowy"' EXIT
# shellcheck disable=SC2086
xgettext --language=C++ --from-code=UTF-8 --sort-by-file --add-location=file --add-comments=Tlumaczom: \
    --keyword= --keyword=tr --keyword=trn:1,2 --keyword=tr_w:2 --keyword=trn_w:2,3 --keyword=liczebnik:2,3 --keyword=liczebnik_w:3,4 --keyword=N_ \
    --package-name=trojkaty --msgid-bugs-address=trojkaty@example.org \
    --copyright-holder="trojkaty developers" -o "$tymczasowy" $zrodla
# The date of its making is not part of what it says: a fixed one, which
# Debian's i18nspector asks every catalogue to carry.
sed -i 's/^"POT-Creation-Date: .*"$/"POT-Creation-Date: 2027-01-04 00:00+0000\\n"/' "$tymczasowy"
if [ "${1:-}" = --sprawdz ]; then
    if ! diff -u po/trojkaty.pot "$tymczasowy"; then
        echo "po/trojkaty.pot is not what the sources give: bash narzedzia/katalogi_jezykow.sh" >&2
        exit 1
    fi
    echo "Katalogi: szablon zgodny ze zrodlami"
    exit 0
fi
cp "$tymczasowy" po/trojkaty.pot
for po in po/pl.po po/en.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-by-file --add-location=file "$po" po/trojkaty.pot
    msgattrib --no-obsolete --sort-by-file --add-location=file -o "$po" "$po"
done
echo "po/trojkaty.pot, po/pl.po, po/en.po: brought up to the sources"
