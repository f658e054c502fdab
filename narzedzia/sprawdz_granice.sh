#!/usr/bin/env bash
# The fences no compiler sees, over the folders CMake lists
# (foldery_programu.txt in a configured build folder):
# - no include climbs out of its folder ("../"), in the program, its tests,
#   tools and benchmarks alike (the build already refuses it in the program);
# - .clang-tidy's HeaderFilterRegex names exactly the program's folders, so
#   every header of theirs is checked and none that went.
#   bash narzedzia/sprawdz_granice.sh BUILD/foldery_programu.txt
set -euo pipefail
cd "$(dirname "$0")/.."

lista=${1:?usage: sprawdz_granice.sh BUILD/foldery_programu.txt}
mapfile -t foldery < "$lista"
wynik=0

mapfile -t pliki < <(for f in "${foldery[@]}" testy fuzz narzedzia wydajnosc; do
  find "$f" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \); done | sort)
if wspinaczki=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' "${pliki[@]}"); then
  printf '%s\n' "$wspinaczki" | sed 's/^/sprawdz_granice: an include climbs out of its folder: /' >&2
  wynik=1
fi

oczekiwany="HeaderFilterRegex: '/($(IFS='|'; echo "${foldery[*]}"))/[^/]*\\.h\$'"
if ! grep -qxF "$oczekiwany" .clang-tidy; then
  echo "sprawdz_granice: .clang-tidy's header filter is not the program's folders; it should read" >&2
  echo "$oczekiwany" >&2
  wynik=1
fi
[ "$wynik" -eq 0 ] && echo "sprawdz_granice: no include out of its folder (${#pliki[@]} files), clang-tidy's header filter names the ${#foldery[@]} folders"
exit "$wynik"
