# The parts that need libraries beyond the C++ compiler: the drawings and
# worksheets (cairo and pango), the .ggb files (libzip) and the server (GNU
# libmicrohttpd). Each TROJKATY_<PART> is AUTO (the default: built where
# pkg-config finds its libraries), ON (built, or configuring fails here naming
# the Debian packages to install) or OFF (neither looked for nor built).
# Never for Windows: pkg-config there would find this machine's own.
#
#   trojkaty_czesc(PART PREFIX "commands" "libraries" "Debian packages" module...)
#
# sets PREFIX_FOUND (with PkgConfig::PREFIX) and adds the part to the line
# trojkaty_czesci_wypisz prints.
set(TROJKATY_ZBUDOWANE "trojkaty (the browser, lista, szukaj, zapisz)")
set(TROJKATY_NIEZBUDOWANE "")

macro(trojkaty_czesc czesc prefiks polecenia biblioteki pakiety)
  set(TROJKATY_${czesc} AUTO CACHE STRING "Build ${polecenia}: AUTO (where its libraries are found), ON or OFF")
  set_property(CACHE TROJKATY_${czesc} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${TROJKATY_${czesc}}" _wybor)
  if(NOT _wybor MATCHES "^(AUTO|ON|OFF|TRUE|FALSE|YES|NO|Y|N|1|0)$")
    message(FATAL_ERROR "TROJKATY_${czesc}=${TROJKATY_${czesc}}: give AUTO, ON or OFF")
  endif()
  set(${prefiks}_FOUND FALSE)
  if(_wybor STREQUAL "AUTO" OR TROJKATY_${czesc})
    if(WIN32)
      if(NOT _wybor STREQUAL "AUTO")
        message(FATAL_ERROR "TROJKATY_${czesc}=ON: ${polecenia} cannot be built for Windows")
      endif()
      list(APPEND TROJKATY_NIEZBUDOWANE "${polecenia} (not for Windows)")
    else()
      find_package(PkgConfig QUIET)
      if(PKG_CONFIG_FOUND)
        pkg_check_modules(${prefiks} QUIET IMPORTED_TARGET ${ARGN})
      endif()
      if(${prefiks}_FOUND)
        list(APPEND TROJKATY_ZBUDOWANE "${polecenia}")
      elseif(_wybor STREQUAL "AUTO")
        list(APPEND TROJKATY_NIEZBUDOWANE
          "${polecenia} (${biblioteki} not found: sudo apt-get install pkg-config ${pakiety})")
      else()
        message(FATAL_ERROR "TROJKATY_${czesc}=ON, but pkg-config does not find ${biblioteki}: install the Debian "
          "packages (sudo apt-get install pkg-config ${pakiety}) or configure with -DTROJKATY_${czesc}=OFF")
      endif()
    endif()
  else()
    list(APPEND TROJKATY_NIEZBUDOWANE "${polecenia} (TROJKATY_${czesc}=OFF)")
  endif()
endmacro()

# The one line saying what this build makes and what it leaves out.
function(trojkaty_czesci_wypisz)
  string(REPLACE ";" ", " zbudowane "${TROJKATY_ZBUDOWANE}")
  if(TROJKATY_NIEZBUDOWANE)
    string(REPLACE ";" ", " niezbudowane "${TROJKATY_NIEZBUDOWANE}")
  else()
    set(niezbudowane "nothing")
  endif()
  message(STATUS "Builds: ${zbudowane}; not built: ${niezbudowane}")
endfunction()
