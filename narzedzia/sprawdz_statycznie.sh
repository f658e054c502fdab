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
mapfile -t zrodla < <(/usr/bin/python3 - "$budowa/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
korzen = sys.argv[2]
pliki = set()
for wpis in json.load(open(sys.argv[1])):
    plik = os.path.relpath(os.path.join(wpis["directory"], wpis["file"]), korzen)
    if not plik.startswith(("..", "build")):
        pliki.add(plik)
print("\n".join(sorted(pliki)))
PY
)
if [ "${#zrodla[@]}" -eq 0 ]; then
  echo "Kontrola statyczna: brak zrodel w $budowa/compile_commands.json" >&2
  exit 1
fi

# cppcheck 2.10 takes members read through a lambda or a pointer for unused ones.
cppcheck --enable=warning,style,performance,portability --std=c++17 --quiet \
  --suppress=unusedStructMember --error-exitcode=1 -I . "${zrodla[@]}"

# clang-tidy counts the warnings it suppressed in headers outside the project
# ("584559 warnings generated."): its output is shown only with a finding.
if ! raport=$(clang-tidy -p "$budowa" --quiet "${zrodla[@]}" 2>&1); then
  printf '%s\n' "$raport"
  exit 1
fi
echo "Kontrola statyczna: bez uwag (${#zrodla[@]} plikow)"
