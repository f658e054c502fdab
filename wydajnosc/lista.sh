#!/usr/bin/env bash
# The tables for scripts in one command: builds the program and the C
# reference in build-bench (Release) and runs wydajnosc/lista.py there.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTROJKATY_BENCH=ON -DTROJKATY_TESTS=OFF
cmake --build build-bench -j2 --target trojkaty lista_minimalna
cd build-bench
/usr/bin/python3 ../wydajnosc/lista.py
