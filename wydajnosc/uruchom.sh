#!/usr/bin/env bash
# The benchmark in one command: builds the program and the bench in
# build-bench (Release), runs the micro-benchmarks and the terminal sessions,
# prints everything and keeps this run's output in build-wydajnosc/wyniki/. The
# figures of wydajnosc/RESULTS.md are the medians of a few such runs.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTROJKATY_BENCH=ON -DTROJKATY_TESTS=OFF
cmake --build build-bench -j2

mkdir -p build-wydajnosc/wyniki
wynik=build-wydajnosc/wyniki/$(date -u +%Y%m%dT%H%M%SZ).txt
czesciowy=$wynik.niepelny
{
  echo "nproc: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  # Run in build-bench: both write their scratch files in the working folder.
  cd build-bench
  ./wydajnosc/mikro --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  echo
  ./wydajnosc/sesja
} 2>&1 | tee "$czesciowy"
# Only a complete run keeps its name.
mv "$czesciowy" "$wynik"
echo "Written to $wynik"
