#!/usr/bin/env bash
# The one test command. Installs the Debian packages the checks need (only
# those missing; root or sudo and the network when something is missing),
# then runs every check: the tests in an ordinary and in a sanitizer build,
# the bounded fuzz runs, the Windows cross-build, the style and the static
# checks. Every build folder is under build/testuj/ (the build in build/ itself
# is never configured or built here). Any failure fails it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash narzedzia/zainstaluj.sh cmake g++ make pkg-config libgtest-dev libvterm-dev libxml2-utils \
  libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils qpdf \
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck universal-ctags g++-mingw-w64-x86-64 strace \
  dpkg-dev lintian mandoc libmicrohttpd-dev nginx-light systemd chromium chromium-driver python3-selenium \
  libzip-dev geogebra xvfb xauth gettext i18nspector locales

# gettext builds and checks the catalogues, i18nspector checks them as Debian
# does; the language tests make pl_PL.UTF-8 and en_US.UTF-8 with localedef
# from the sources in locales (into a folder of their own, where the system has
# not generated them).
budowy=build/testuj
rdzenie=$(nproc)

# axe-core for the browser test's accessibility check (npm, into the build folder).
if [ ! -f "$budowy/npm/node_modules/axe-core/axe.min.js" ]; then
  # The machine's own npm when there is one; Debian's only where none is.
  command -v npm > /dev/null || bash narzedzia/zainstaluj.sh npm
  npm install --silent --no-audit --no-fund --prefix "$budowy/npm" axe-core@4
fi
export TROJKATY_AXE=$PWD/$budowy/npm/node_modules/axe-core/axe.min.js
# gift-pegjs, the GIFT parser the quizzes' test reads every GIFT file with.
if [ ! -f "$budowy/npm/node_modules/gift-pegjs/package.json" ]; then
  npm install --silent --no-audit --no-fund --prefix "$budowy/npm" gift-pegjs@1
fi
export TROJKATY_NODE_MODULES=$PWD/$budowy/npm/node_modules

# Every part asked for: one whose libraries went missing stops here rather
# than leaving its tests out.
czesci=(-DTROJKATY_RYSUNKI=ON -DTROJKATY_GEOGEBRA=ON -DTROJKATY_SERWER=ON)

echo "== Testy"
cmake -S . -B "$budowy/zwykla" -DTROJKATY_TESTS=ON "${czesci[@]}" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$budowy/zwykla" -j"$rdzenie"
ctest --test-dir "$budowy/zwykla" --output-on-failure -j2

echo "== Testy z AddressSanitizer i UndefinedBehaviorSanitizer"
cmake -S . -B "$budowy/sanitizery" -DTROJKATY_TESTS=ON -DTROJKATY_SANITIZE=ON "${czesci[@]}" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$budowy/sanitizery" -j"$rdzenie"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$budowy/sanitizery" --output-on-failure -j2

echo "== Fuzzing"
FUZZ_BUDOWA="$budowy/fuzz" bash narzedzia/fuzz.sh

echo "== Budowa dla Windows (MinGW-w64)"
cmake -S . -B "$budowy/windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTROJKATY_TESTS=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$budowy/windows" -j"$rdzenie"

echo "== Styl kodu"
bash narzedzia/sprawdz_format.sh

echo "== Kontrola statyczna"
TIDY_BUDOWA="$budowy/tidy" bash narzedzia/sprawdz_statycznie.sh
