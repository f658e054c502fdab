#!/usr/bin/env bash
# The worksheet benchmark in one command: builds the program and the
# references in build-bench (Release) and runs wydajnosc/arkusz.py there;
# arguments such as 1x1 40x4 measure only those sizes (tasks x groups).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTROJKATY_BENCH=ON -DTROJKATY_TESTS=OFF
cmake --build build-bench -j2 --target trojkaty trojkaty-rysunki arkusz_lista arkusz_minimalny arkusz_pelny
cd build-bench
/usr/bin/python3 ../wydajnosc/arkusz.py "$@"
