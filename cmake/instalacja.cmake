# The command line, the install (program, catalogue, manual page) and the
# Debian package (cpack -G DEB in the build folder).
include(GNUInstallDirs)

set(TROJKATY_DANE_INSTALACJI ${CMAKE_INSTALL_FULL_DATADIR}/trojkaty/Dane)
# Found from the program's own place first, so that a moved prefix or an
# unpacked package works too; the configured path is the fallback.
file(RELATIVE_PATH TROJKATY_DANE_OD_PROGRAMU ${CMAKE_INSTALL_FULL_BINDIR} ${TROJKATY_DANE_INSTALACJI})

# The extensions' program, found from the program's own place.
set(TROJKATY_ROZSZERZENIA_INSTALACJI ${CMAKE_INSTALL_FULL_LIBEXECDIR}/trojkaty)
file(RELATIVE_PATH TROJKATY_ROZSZERZENIA_OD_PROGRAMU ${CMAKE_INSTALL_FULL_BINDIR} ${TROJKATY_ROZSZERZENIA_INSTALACJI})

file(RELATIVE_PATH TROJKATY_DANE_OD_ROZSZERZEN ${TROJKATY_ROZSZERZENIA_INSTALACJI} ${TROJKATY_DANE_INSTALACJI})
set(TROJKATY_DANE_OD_trojkaty ${TROJKATY_DANE_OD_PROGRAMU})
set(TROJKATY_DANE_OD_trojkaty-rozszerzenia ${TROJKATY_DANE_OD_ROZSZERZEN})

foreach(program trojkaty ${TROJKATY_ROZSZERZENIA_PROGRAM})
  target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/main/polecenia.cpp)
  target_compile_definitions(${program} PRIVATE
    TROJKATY_WERSJA="${PROJECT_VERSION}"
    TROJKATY_DANE_OD_PROGRAMU="${TROJKATY_DANE_OD_${program}}"
    TROJKATY_DANE_INSTALACJI="${TROJKATY_DANE_INSTALACJI}"
    TROJKATY_ROZSZERZENIA_OD_PROGRAMU="${TROJKATY_ROZSZERZENIA_OD_PROGRAMU}")
endforeach()

install(TARGETS trojkaty RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TROJKATY_ROZSZERZENIA_PROGRAM)
  install(TARGETS trojkaty-rozszerzenia RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/trojkaty)
endif()
install(FILES Dane/bok_a1.txt Dane/bok_a2.txt Dane/wys_ha.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/trojkaty/Dane)
install(FILES docs/trojkaty.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME trojkaty)
set(CPACK_PACKAGE_VENDOR trojkaty)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of 973 triangles with whole sides and a whole height")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Catalogue of 973 triangles with whole sides and one whole height.\n\
A console browser and a command line for teachers: tables of the triangles\n\
(text, CSV, JSON), searches by side, height, perimeter, area and shape, and\n\
dynamic-geometry constructions (.zir files for C.a.R. and CaRMetal, .ggb files\n\
for GeoGebra) and SVG\n\
pictures of triangles, trapezoids and parallelograms built from them.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "trojkaty <trojkaty@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
find_program(TROJKATY_DPKG_SHLIBDEPS dpkg-shlibdeps)
# A sanitizer build's package is only for the package test: its runtime
# libraries need not be named.
if(TROJKATY_DPKG_SHLIBDEPS AND NOT TROJKATY_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
