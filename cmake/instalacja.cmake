# The command line, the install (program, catalogue, manual page) and the
# Debian package (cpack -G DEB in the build folder).
include(GNUInstallDirs)

# The catalogue and the extensions' programs are found from the program's own
# place only, so that a moved prefix or an unpacked package works and no path
# outside it is kept. All find the catalogue from the folder of `trojkaty`:
# the extensions' programs first step from libexec back to it.
set(TROJKATY_DANE_INSTALACJI ${CMAKE_INSTALL_FULL_DATADIR}/trojkaty/Dane)
set(TROJKATY_ROZSZERZENIA_INSTALACJI ${CMAKE_INSTALL_FULL_LIBEXECDIR}/trojkaty)
file(RELATIVE_PATH TROJKATY_ROZSZERZENIA_OD_PROGRAMU ${CMAKE_INSTALL_FULL_BINDIR} ${TROJKATY_ROZSZERZENIA_INSTALACJI})
file(RELATIVE_PATH TROJKATY_DANE_OD_PROGRAMU ${CMAKE_INSTALL_FULL_BINDIR} ${TROJKATY_DANE_INSTALACJI})
set(TROJKATY_GLOWNY_OD_trojkaty "")
file(RELATIVE_PATH TROJKATY_GLOWNY_OD_ROZSZERZEN ${TROJKATY_ROZSZERZENIA_INSTALACJI} ${CMAKE_INSTALL_FULL_BINDIR})
foreach(program ${TROJKATY_ROZSZERZENIA_PROGRAM})
  set(TROJKATY_GLOWNY_OD_${program} ${TROJKATY_GLOWNY_OD_ROZSZERZEN})
endforeach()
# The message catalogues (po/), found from each program's own folder too.
set(TROJKATY_JEZYKI_INSTALACJI ${CMAKE_INSTALL_FULL_DATADIR}/trojkaty/jezyki)
file(RELATIVE_PATH TROJKATY_JEZYKI_OD_trojkaty ${CMAKE_INSTALL_FULL_BINDIR} ${TROJKATY_JEZYKI_INSTALACJI})
file(RELATIVE_PATH TROJKATY_JEZYKI_OD_ROZSZERZEN ${TROJKATY_ROZSZERZENIA_INSTALACJI} ${TROJKATY_JEZYKI_INSTALACJI})

foreach(program trojkaty ${TROJKATY_ROZSZERZENIA_PROGRAM})
  target_compile_definitions(${program} PRIVATE
    TROJKATY_WERSJA="${PROJECT_VERSION}"
    TROJKATY_DANE_OD_PROGRAMU="${TROJKATY_DANE_OD_PROGRAMU}"
    TROJKATY_GLOWNY_OD_PROGRAMU="${TROJKATY_GLOWNY_OD_${program}}"
    TROJKATY_ROZSZERZENIA_OD_PROGRAMU="${TROJKATY_ROZSZERZENIA_OD_PROGRAMU}")
  if(program STREQUAL "trojkaty")
    target_compile_definitions(${program} PRIVATE TROJKATY_JEZYKI_OD_PROGRAMU="${TROJKATY_JEZYKI_OD_trojkaty}")
  else()
    target_compile_definitions(${program} PRIVATE TROJKATY_JEZYKI_OD_PROGRAMU="${TROJKATY_JEZYKI_OD_ROZSZERZEN}")
  endif()
endforeach()

# Installed programs are stripped as Debian strips them (no symbols, no
# .comment or .note sections); TROJKATY_STRIP=OFF keeps them for a debugger or
# for a packager whose tools strip and keep the symbols apart.
option(TROJKATY_STRIP "Strip the installed programs" ON)
find_program(TROJKATY_STRIP_PROGRAM NAMES ${CMAKE_STRIP} strip)
function(trojkaty_zainstaluj_program cel folder)
  install(TARGETS ${cel} RUNTIME DESTINATION ${folder})
  if(TROJKATY_STRIP AND TROJKATY_STRIP_PROGRAM AND NOT WIN32)
    install(CODE "execute_process(COMMAND \"${TROJKATY_STRIP_PROGRAM}\" --strip-unneeded
      --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<TARGET_FILE_NAME:${cel}>\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endfunction()
trojkaty_zainstaluj_program(trojkaty ${CMAKE_INSTALL_BINDIR})
foreach(program ${TROJKATY_ROZSZERZENIA_PROGRAM})
  trojkaty_zainstaluj_program(${program} ${CMAKE_INSTALL_LIBEXECDIR}/trojkaty)
endforeach()
install(FILES Dane/bok_a1.txt Dane/bok_a2.txt Dane/wys_ha.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/trojkaty/Dane)
# The web page as a socket-activated, sandboxed service: installed, never
# enabled (the package's maintainer scripts only keep what the administrator
# chose, and stop and mask the units on removal): systemctl enable --now
# trojkaty-serwer.socket. The service's ExecStart names the program where
# this install puts it, so it is made when the install runs: `cmake --install
# --prefix P` gives P/bin/trojkaty, the package /usr/bin/trojkaty.
if(TROJKATY_Z_SERWEREM)
  install(FILES pakiet/trojkaty-serwer.socket DESTINATION lib/systemd/system)
  set(TROJKATY_USLUGA ${PROJECT_BINARY_DIR}/pakiet/trojkaty-serwer.service)
  install(CODE "
    set(program \"${CMAKE_INSTALL_BINDIR}/trojkaty\")
    if(NOT IS_ABSOLUTE \"\${program}\")
      set(program \"\${CMAKE_INSTALL_PREFIX}/\${program}\")
    endif()
    # A unit file's own escapes: %% for %, and quotes around a path with blanks.
    string(REPLACE \"%\" \"%%\" program \"\${program}\")
    if(program MATCHES \"[ \t]\")
      set(program \"\\\"\${program}\\\"\")
    endif()
    set(TROJKATY_PROGRAM_USLUGI \"\${program}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/pakiet/trojkaty-serwer.service.in\" \"${TROJKATY_USLUGA}\" @ONLY)
  ")
  install(FILES ${TROJKATY_USLUGA} DESTINATION lib/systemd/system)
  # Debian's maintainer scripts for a socket unit left disabled (deb-systemd-helper, deb-systemd-invoke).
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/pakiet/postinst ${PROJECT_SOURCE_DIR}/pakiet/prerm ${PROJECT_SOURCE_DIR}/pakiet/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

# The maintainer named in the package and its changelog: a packager sets
# their own name and address.
set(TROJKATY_OPIEKUN "trojkaty developers <trojkaty@example.org>" CACHE STRING
  "Maintainer of the Debian package: Name <address>")

# The manual page and the changelogs go compressed, as Debian installs them
# (gzip -n: the same bytes on every build).
find_program(TROJKATY_GZIP gzip)
configure_file(pakiet/changelog ${PROJECT_BINARY_DIR}/pakiet/changelog.Debian @ONLY)
# The manual as Debian has it: English under man1, which man shows under
# every locale without a page of its own, the Polish original under man/pl.
set(TROJKATY_DO_SKOMPRESOWANIA
  ${PROJECT_SOURCE_DIR}/dokumentacja/trojkaty.en.1 ${PROJECT_BINARY_DIR}/pakiet/changelog.Debian ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/dokumentacja/trojkaty.1)
set(TROJKATY_NAZWY_SKOMPRESOWANE trojkaty.1.gz changelog.Debian.gz changelog.gz pl/trojkaty.1.gz)
set(TROJKATY_SKOMPRESOWANE)
if(TROJKATY_GZIP)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/pakiet/pl)
  foreach(i RANGE 3)
    list(GET TROJKATY_DO_SKOMPRESOWANIA ${i} zrodlo)
    list(GET TROJKATY_NAZWY_SKOMPRESOWANE ${i} nazwa)
    set(wynik ${PROJECT_BINARY_DIR}/pakiet/${nazwa})
    add_custom_command(OUTPUT ${wynik}
      COMMAND ${TROJKATY_GZIP} -9 -n -c ${zrodlo} > ${wynik}
      DEPENDS ${zrodlo} VERBATIM)
    list(APPEND TROJKATY_SKOMPRESOWANE ${wynik})
  endforeach()
  add_custom_target(dokumenty_pakietu ALL DEPENDS ${TROJKATY_SKOMPRESOWANE})
  list(GET TROJKATY_SKOMPRESOWANE 0 TROJKATY_STRONA)
  list(SUBLIST TROJKATY_SKOMPRESOWANE 1 2 TROJKATY_ZMIANY)
  list(GET TROJKATY_SKOMPRESOWANE 3 TROJKATY_STRONA_PL)
  set(TROJKATY_STRONA_ROZSZERZENIE .gz)
  install(FILES ${TROJKATY_STRONA_PL} DESTINATION ${CMAKE_INSTALL_MANDIR}/pl/man1)
else()
  set(TROJKATY_STRONA ${PROJECT_SOURCE_DIR}/dokumentacja/trojkaty.en.1)
  set(TROJKATY_STRONA_ROZSZERZENIE "")
  set(TROJKATY_ZMIANY ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  install(FILES ${PROJECT_SOURCE_DIR}/dokumentacja/trojkaty.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/pl/man1)
endif()
install(FILES ${TROJKATY_STRONA} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME trojkaty.1${TROJKATY_STRONA_ROZSZERZENIE})
# The licence is in the copyright file, as Debian wants it.
install(FILES pakiet/copyright ${TROJKATY_ZMIANY} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES pakiet/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME trojkaty)

set(CPACK_PACKAGE_NAME trojkaty)
set(CPACK_PACKAGE_VENDOR "trojkaty developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of triangles with whole sides for geometry exercises")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Mathematics teachers, and students who write their own exercises, need\n\
triangles whose sides and one height are whole numbers, so that the\n\
answers come out neatly. trojkaty holds a catalogue of 973 such triangles.\n\
.\n\
A console browser shows each triangle's sides, heights as reduced mixed\n\
fractions, perimeter and area. The command line prints tables (text, CSV,\n\
JSON) and searches by side, height, perimeter, area and shape, and writes\n\
dynamic-geometry constructions (.zir files for C.a.R. and CaRMetal, .ggb\n\
files for GeoGebra) and SVG pictures of triangles, trapezoids and\n\
parallelograms built from them. Worksheets (PDF, A4) of tasks drawn from\n\
the catalogue come with their answer key, and a local web page serves the\n\
same tables, pictures, construction files and worksheets in a browser.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TROJKATY_OPIEKUN}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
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
# The pictures are measured in, and the worksheets embed, DejaVu Sans; no
# library names it, so shlibdeps cannot find it (its result is added to this).
if(TARGET trojkaty_rysunek)
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
  endif()
endif()
include(CPack)
