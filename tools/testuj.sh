#!/usr/bin/env bash
# Installs what the tests need (only what is missing), then runs every check:
# the tests in the ordinary build and in the sanitizer build, the bounded fuzz
# runs, the Windows cross-build and the static checks. Any failure fails it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/zainstaluj.sh cmake g++ make pkg-config libgtest-dev libvterm-dev libxml2-utils \
  libcairo2-dev libpango1.0-dev fonts-dejavu-core \
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck g++-mingw-w64-x86-64 strace

rdzenie=$(nproc)

echo "== Testy"
cmake -S . -B build -DTROJKATY_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j"$rdzenie"
ctest --test-dir build --output-on-failure -j2

echo "== Testy z AddressSanitizer i UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitizers -DTROJKATY_TESTS=ON -DTROJKATY_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-sanitizers -j"$rdzenie"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitizers --output-on-failure -j2

echo "== Fuzzing"
bash tools/fuzz.sh

echo "== Budowa dla Windows (MinGW-w64)"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTROJKATY_TESTS=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-windows -j"$rdzenie"

echo "== Styl kodu"
bash tools/sprawdz_format.sh

echo "== Kontrola statyczna"
bash tools/sprawdz_statycznie.sh
