# One static library a folder, fenced at compile time:
#
#   trojkaty_biblioteka(NAZWA FOLDER folder ZRODLA a.cpp ... NAGLOWKI a.h ...
#                       UZYWA cel ... UDOSTEPNIA cel ...)
#
# - NAGLOWKI are the headers other folders may include: the library's include
#   path (naglowki/NAZWA/folder/ in the build tree) holds a link to each of
#   them and to nothing else, so the folder's other headers are its own.
# - UZYWA are the libraries only its sources use (PRIVATE); UDOSTEPNIA those
#   its NAGLOWKI include, which whoever uses it then sees too (PUBLIC). A
#   folder thus sees the headers of what it lists and of what their headers
#   expose, nothing more.
# - The sources are compiled from links in a folder of the build tree
#   (zrodla/NAZWA/folder/, with links to every header of the folder), so an
#   include climbing out of the folder ("../konsola/konsola.h") finds nothing.
#
# INTERFACE (no sources) gives a headers-only library: all it uses is UDOSTEPNIA.
# NAZWA_wnetrze is the folder's every header, for its tests only.
# testy/granice/ proves each fence (ctest -R Granice).

# A link for each of `pliki` of `folder` in `do`/folder, and none other.
function(trojkaty_lacza do folder)
  file(REMOVE_RECURSE ${do})
  file(MAKE_DIRECTORY ${do}/${folder})
  foreach(plik IN LISTS ARGN)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${plik})
      message(FATAL_ERROR "${folder}/${plik}: no such file")
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${plik} ${do}/${folder}/${plik} SYMBOLIC)
  endforeach()
endfunction()

# The program's folders, for the checks that walk them (foldery_programu.txt):
# those at the top; testy/granice/'s probes are not the program's.
function(trojkaty_folder folder)
  if(NOT folder MATCHES "/")
    set_property(GLOBAL APPEND PROPERTY TROJKATY_FOLDERY ${folder})
  endif()
endfunction()

# `wynik` gets the paths `nazwa`'s sources of `folder` are compiled from.
function(trojkaty_zrodla wynik nazwa folder)
  set(do ${PROJECT_BINARY_DIR}/zrodla/${nazwa})
  file(GLOB naglowki CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
    ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  trojkaty_lacza(${do} ${folder} ${naglowki} ${ARGN})
  list(TRANSFORM ARGN PREPEND ${do}/${folder}/ OUTPUT_VARIABLE sciezki)
  set(${wynik} ${sciezki} PARENT_SCOPE)
  trojkaty_folder(${folder})
endfunction()

function(trojkaty_biblioteka nazwa)
  cmake_parse_arguments(B "INTERFACE" "FOLDER" "ZRODLA;NAGLOWKI;UZYWA;UDOSTEPNIA" ${ARGN})
  set(publiczne ${PROJECT_BINARY_DIR}/naglowki/${nazwa})
  trojkaty_lacza(${publiczne} ${B_FOLDER} ${B_NAGLOWKI})
  trojkaty_folder(${B_FOLDER})
  if(B_INTERFACE)
    if(B_UZYWA OR B_ZRODLA)
      message(FATAL_ERROR "${nazwa}: a headers-only library has no sources; what its headers use is UDOSTEPNIA")
    endif()
    add_library(${nazwa} INTERFACE)
    target_include_directories(${nazwa} INTERFACE ${publiczne})
    target_link_libraries(${nazwa} INTERFACE ${B_UDOSTEPNIA})
    return()
  endif()
  trojkaty_zrodla(zrodla ${nazwa} ${B_FOLDER} ${B_ZRODLA})
  add_library(${nazwa} STATIC ${zrodla})
  target_include_directories(${nazwa} PRIVATE ${PROJECT_BINARY_DIR}/zrodla/${nazwa} PUBLIC ${publiczne})
  target_link_libraries(${nazwa} PUBLIC ${B_UDOSTEPNIA} PRIVATE ${B_UZYWA})
  add_library(${nazwa}_wnetrze INTERFACE)
  target_include_directories(${nazwa}_wnetrze INTERFACE ${PROJECT_BINARY_DIR}/zrodla/${nazwa})
  target_link_libraries(${nazwa}_wnetrze INTERFACE ${nazwa} ${B_UZYWA})
  # Square roots as one instruction: no call into the maths library, which the
  # console program then need not load (it never reads errno after a maths function).
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${nazwa} PRIVATE -fno-math-errno)
  endif()
endfunction()

# Called once all folders are in: the list the checks read.
function(trojkaty_zapisz_foldery)
  get_property(foldery GLOBAL PROPERTY TROJKATY_FOLDERY)
  list(REMOVE_DUPLICATES foldery)
  list(SORT foldery)
  list(JOIN foldery "\n" tekst)
  file(WRITE ${PROJECT_BINARY_DIR}/foldery_programu.txt "${tekst}\n")
endfunction()
