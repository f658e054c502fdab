#!/usr/bin/env bash
# The benchmark in one command: builds the program and the bench in
# build-bench (Release), runs the micro-benchmarks and the terminal sessions,
# prints everything and keeps this run's output in bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTROJKATY_BENCH=ON -DTROJKATY_TESTS=OFF
cmake --build build-bench -j2

wynik=$(mktemp)
trap 'rm -f "$wynik"' EXIT
{
  ./build-bench/bench/mikro --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  echo
  ./build-bench/bench/sesja
} 2>&1 | tee "$wynik"

# Only a complete run replaces the results.
{
  cat <<'KONIEC'
# Benchmark results

Produced by `bash bench/uruchom.sh`. Figures from shared or virtual machines are
noisy and differ between machines: compare the ratios, each taken against a
reference measured in the same run, not the absolute times. The DEBUG warning
of the micro-benchmarks is about the system's build of the benchmark library,
not about the code measured, which is built as Release.

```
KONIEC
  cat "$wynik"
  echo '```'
} > bench/RESULTS.md
echo "Written to bench/RESULTS.md"
