#!/usr/bin/env bash
# cppcheck and clang-tidy over the program's code; any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."

zrodla=(main/*.cpp catalogue/*.cpp browser/*.cpp export/*.cpp geogebra/*.cpp
        console/console.cpp console/console_posix.cpp console/klawisze.cpp console/pliki.cpp console/pliki_posix.cpp
        tools/generuj_katalog.cpp)

# cppcheck 2.10 takes members read through a lambda or a pointer for unused ones.
cppcheck --enable=warning,style,performance,portability --std=c++17 --quiet \
  --suppress=unusedStructMember --error-exitcode=1 -I . "${zrodla[@]}"

cmake -S . -B build-tidy -DTROJKATY_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
clang-tidy -p build-tidy --quiet "${zrodla[@]}"
echo "Kontrola statyczna: bez uwag"
