#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in FUZZ_BUDOWA, default
# build/testuj/fuzz) and runs each for FUZZ_SEKUNDY seconds (default 60) on a
# copy of its seed corpus.
# Exits non-zero on any crash, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

sekundy=${FUZZ_SEKUNDY:-60}
budowa=${FUZZ_BUDOWA:-build/testuj/fuzz}
cele=(fuzz_rekordy fuzz_klawisze fuzz_liczby fuzz_zapytania)
declare -A max_dlugosc=([fuzz_rekordy]=1024 [fuzz_klawisze]=256 [fuzz_liczby]=64 [fuzz_zapytania]=2048)

CC=clang CXX=clang++ cmake -S . -B "$budowa" -DTROJKATY_FUZZ=ON -DTROJKATY_TESTS=OFF
cmake --build "$budowa" -j2 --target "${cele[@]}"

# halt_on_error also stops a recoverable UBSan report, should one slip through.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

wynik=0
podsumowanie=()
for cel in "${cele[@]}"; do
  # The run grows its corpus: keep it in the build tree, never in fuzz/korpus.
  korpus="$budowa/korpus-roboczy/$cel"
  artefakty="$budowa/artefakty/$cel"
  dziennik="$budowa/$cel.log"
  rm -rf "$korpus" "$artefakty"
  mkdir -p "$korpus" "$artefakty"
  cp -R "fuzz/korpus/$cel/." "$korpus/"

  echo "== $cel: ${sekundy} s"
  status=0
  "$budowa/fuzz/$cel" -max_total_time="$sekundy" -max_len="${max_dlugosc[$cel]}" \
    -print_final_stats=1 -artifact_prefix="$artefakty/" "$korpus" >"$dziennik" 2>&1 || status=$?

  wykonania=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dziennik" | tail -n 1)
  [ -n "$wykonania" ] || wykonania=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$dziennik" | tail -n 1)
  bledy=$(grep -cE '^==[0-9]+==ERROR|runtime error:|^SUMMARY: ' "$dziennik" || true)
  if [ "$status" -ne 0 ] || [ "$bledy" -ne 0 ]; then
    wynik=1
    echo "BLAD w $cel (kod $status), dziennik: $dziennik, wejscia: $artefakty/"
    grep -m 20 -E 'ERROR|runtime error|SUMMARY|deadly signal|Test unit written|^0x' "$dziennik" || tail -n 30 "$dziennik"
    for plik in "$artefakty"/*; do
      [ -f "$plik" ] && echo "$plik: $(od -An -tx1 -v "$plik" | tr -d ' \n')"
    done
    podsumowanie+=("$cel: BLAD, ${wykonania:-?} wykonan")
  else
    podsumowanie+=("$cel: OK, ${wykonania:-?} wykonan")
  fi
done

echo "== Podsumowanie (${sekundy} s na cel)"
printf '%s\n' "${podsumowanie[@]}"
exit "$wynik"
