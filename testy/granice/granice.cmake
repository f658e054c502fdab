# Each fence of cmake/biblioteki.cmake proved on a library of its own, built by
# the test: it includes a header it may see, then one it may not, and the test
# passes only on the compiler's "not found" for the second. The last row sees
# only what its list exposes and must build.
#   name | what the library lists (UZYWA) | a header it sees | one it must not
set(granice_proby
  "NaglowekZaleznosciZaleznosci|trojkaty_katalog|katalog/katalog.h|pliki/pliki.h"
  "WspinanieZFolderu|trojkaty_pliki|pliki/pliki.h|../../pliki/pliki.h"
  "NaglowekWewnetrzny|trojkaty_konsola|konsola/konsola.h|konsola/platforma.h"
  "NaglowkiUdostepnione|trojkaty_eksport|katalog/katalog.h|")
if(TARGET trojkaty_rysunek)
  list(APPEND granice_proby "NaglowekWewnetrznyRysunku|trojkaty_rysunek|rysunek/rysunek_cairo.h|rysunek/pomiar.h")
endif()

foreach(proba IN LISTS granice_proby)
  string(REPLACE "|" ";" pola "${proba}")
  list(GET pola 0 nazwa)
  list(GET pola 1 uzywa)
  list(GET pola 2 widoczny)
  list(GET pola 3 niewidoczny)
  set(cel granice_${nazwa})
  trojkaty_biblioteka(${cel} FOLDER testy/granice ZRODLA proba.cpp UZYWA ${uzywa})
  set_target_properties(${cel} PROPERTIES EXCLUDE_FROM_ALL ON)
  target_compile_definitions(${cel} PRIVATE WIDOCZNY="${widoczny}")
  add_test(NAME Granice.${nazwa} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${cel})
  # One build at a time in the one build tree (cpack's tests build there too).
  set_tests_properties(Granice.${nazwa} PROPERTIES RESOURCE_LOCK drzewo_budowy TIMEOUT 120)
  if(niewidoczny)
    target_compile_definitions(${cel} PRIVATE NIEWIDOCZNY="${niewidoczny}")
    string(REGEX REPLACE "([.+])" "\\\\\\1" wzor "${niewidoczny}")
    # GCC's words, then clang's.
    set_tests_properties(Granice.${nazwa} PROPERTIES
      PASS_REGULAR_EXPRESSION "${wzor}: No such file or directory;'${wzor}' file not found")
  endif()
endforeach()
