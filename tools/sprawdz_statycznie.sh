#!/usr/bin/env bash
# cppcheck and clang-tidy over the program's code; any report fails. The
# compile commands come from a build folder of its own (TIDY_BUDOWA).
set -euo pipefail
cd "$(dirname "$0")/.."

zrodla=(main/*.cpp catalogue/*.cpp znaczniki/*.cpp browser/*.cpp export/*.cpp rysunek/*.cpp geogebra/*.cpp
        console/console.cpp console/console_posix.cpp console/klawisze.cpp pliki/pliki.cpp pliki/pliki_posix.cpp pliki/sygnaly_posix.cpp
        arkusz/zadania.cpp arkusz/strony.cpp arkusz/pdf.cpp
        tools/generuj_katalog.cpp)

# cppcheck 2.10 takes members read through a lambda or a pointer for unused ones.
cppcheck --enable=warning,style,performance,portability --std=c++17 --quiet \
  --suppress=unusedStructMember --error-exitcode=1 -I . "${zrodla[@]}"

# clang-tidy counts the warnings it suppressed in headers outside the project
# ("584559 warnings generated."): its output is shown only with a finding.
budowa=${TIDY_BUDOWA:-build/testuj/tidy}
cmake -S . -B "$budowa" -DTROJKATY_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
if ! raport=$(clang-tidy -p "$budowa" --quiet "${zrodla[@]}" 2>&1); then
  printf '%s\n' "$raport"
  exit 1
fi
echo "Kontrola statyczna: bez uwag"
