#!/usr/bin/env bash
# The message catalogues as a translator and Debian check them: the template
# is what the sources give (a text added without its entries fails here),
# every entry of each language translated and none fuzzy, msgfmt --check
# clean. With --i18nspector: Debian's i18nspector reports no error or warning
# (status 77, skipped, where it is not installed: narzedzia/testuj.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
katalogi=(po/pl.po po/en.po)
if [ "${1:-}" = --i18nspector ]; then
    if ! command -v i18nspector > /dev/null; then
        echo "i18nspector not found (Debian package i18nspector): skipped"
        exit 77
    fi
    raport=$(i18nspector "${katalogi[@]}")
    echo "$raport"
    # The contact addresses are the project's placeholders (example.org, as
    # the package's TROJKATY_OPIEKUN) until it has its own: only they may be
    # reported.
    if grep '^[EW]:' <<< "$raport" | grep -vqE ': invalid-(report-msgid-bugs-to|last-translator|language-team) '; then
        echo "i18nspector: errors or warnings above" >&2
        exit 1
    fi
    echo "Katalogi: i18nspector bez bledow i ostrzezen"
    exit 0
fi
bash narzedzia/katalogi_jezykow.sh --sprawdz
blad=0
for po in "${katalogi[@]}"; do
    msgfmt --check --output-file=/dev/null "$po"
    for rodzaj in --untranslated --only-fuzzy; do
        wpisy=$(msgattrib "$rodzaj" --no-obsolete "$po")
        if [ -n "$wpisy" ]; then
            echo "$po: entries $rodzaj:" >&2
            echo "$wpisy" >&2
            blad=1
        fi
    done
    if grep -q '^#~' "$po"; then
        echo "$po: obsolete entries (#~) left: bash narzedzia/katalogi_jezykow.sh drops them" >&2
        blad=1
    fi
done
[ "$blad" = 0 ]
echo "Katalogi: pelne, bez fuzzy, msgfmt --check czysty"
