#!/usr/bin/env bash
# cppcheck and clang-tidy over the program's code; any report fails. The
# sources are those the build compiles (its compile commands, from a build
# folder of its own: TIDY_BUDOWA), so a new file is checked without being
# listed here. The Windows files need the Windows headers: the cross-build in
# narzedzia/testuj.sh compiles them with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

budowa=${TIDY_BUDOWA:-build/testuj/tidy}
cmake -S . -B "$budowa" -DTROJKATY_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
# The build compiles each source from a link in its own tree (cmake/biblioteki.cmake):
# clang-tidy takes the path the compile command names, cppcheck the file itself.
mapfile -t wpisy < <(/usr/bin/python3 - "$budowa/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
korzen = sys.argv[2]
pliki = {}
for wpis in json.load(open(sys.argv[1])):
    sciezka = os.path.join(wpis["directory"], wpis["file"])
    plik = os.path.relpath(os.path.realpath(sciezka), korzen)
    if not plik.startswith(("..", "build")):
        pliki[plik] = sciezka
for plik in sorted(pliki):
    print(plik)
    print(pliki[plik])
PY
)
zrodla=()
polecenia=()
for ((i = 0; i < ${#wpisy[@]}; i += 2)); do
  zrodla+=("${wpisy[i]}")
  polecenia+=("${wpisy[i + 1]}")
done
if [ "${#zrodla[@]}" -eq 0 ]; then
  echo "Kontrola statyczna: brak zrodel w $budowa/compile_commands.json" >&2
  exit 1
fi

# The fences and the functions' length, over the folders the build lists.
bash narzedzia/sprawdz_granice.sh "$budowa/foldery_programu.txt"
bash narzedzia/dlugie_funkcje.sh "$budowa/foldery_programu.txt"

# cppcheck 2.10 takes members read through a lambda or a pointer for unused ones.
cppcheck --enable=warning,style,performance,portability --std=c++17 --quiet \
  --suppress=unusedStructMember --error-exitcode=1 -I . "${zrodla[@]}"

# clang-tidy counts the warnings it suppressed in headers outside the project
# ("584559 warnings generated."): its output is shown only with a finding.
# Its settings named: the links it is given stand in the build folder, which
# need not be inside the sources.
if ! raport=$(clang-tidy -p "$budowa" --config-file=.clang-tidy --quiet "${polecenia[@]}" 2>&1); then
  printf '%s\n' "$raport"
  exit 1
fi
echo "Kontrola statyczna: bez uwag (${#zrodla[@]} plikow)"
