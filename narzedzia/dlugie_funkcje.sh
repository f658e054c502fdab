#!/usr/bin/env bash
# No function over 80 lines in the program's code: every function (universal
# ctags: from its first line to its closing brace) in the folders that CMake
# lists (foldery_programu.txt in a configured build folder). Any longer fails.
#   bash narzedzia/dlugie_funkcje.sh BUILD/foldery_programu.txt
set -euo pipefail
cd "$(dirname "$0")/.."

NAJWIECEJ=80
lista=${1:?usage: dlugie_funkcje.sh BUILD/foldery_programu.txt}
ctags=$(command -v ctags-universal || command -v ctags || true)
if [ -z "$ctags" ] || ! "$ctags" --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "dlugie_funkcje: universal ctags not found (Debian: universal-ctags)" >&2
  exit 77
fi
mapfile -t foldery < "$lista"
mapfile -t pliki < <(for f in "${foldery[@]}"; do
  find "$f" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \); done | sort)

# Lambdas are parts of the function they stand in.
mapfile -t dlugie < <("$ctags" -x --_xformat='%{line} %{end} %{input} %{name}' --fields=+ne \
  --languages=C,C++ --map-C++=+.h --kinds-C=f --kinds-C++=f -o - "${pliki[@]}" |
  awk -v n="$NAJWIECEJ" '$4 !~ /^__anon/ && $2 - $1 + 1 > n { print $3 " " $4 " " ($2 - $1 + 1) }')

wynik=0
for d in "${dlugie[@]}"; do
  echo "dlugie_funkcje: ${d% *} has ${d##* } lines (at most $NAJWIECEJ)" >&2
  wynik=1
done
[ "$wynik" -eq 0 ] && echo "dlugie_funkcje: no function over $NAJWIECEJ lines (${#pliki[@]} files)"
exit "$wynik"
