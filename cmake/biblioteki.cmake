# One static library a folder. Each library sees only its own folder's headers
# and those of the libraries it lists in UZYWA: its include path is a folder of
# its own in the build tree holding one link, to its source folder. So an
# include that reaches a folder not listed fails to compile.
#
#   trojkaty_biblioteka(NAZWA FOLDER folder ZRODLA a.cpp ... UZYWA cel ... )
#
# INTERFACE (no sources) gives a headers-only library.
function(trojkaty_naglowki nazwa folder)
  set(naglowki ${PROJECT_BINARY_DIR}/naglowki/${nazwa})
  file(MAKE_DIRECTORY ${naglowki})
  if(NOT EXISTS ${naglowki}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${naglowki}/${folder} SYMBOLIC)
  endif()
  set(${nazwa}_NAGLOWKI ${naglowki} PARENT_SCOPE)
endfunction()

function(trojkaty_biblioteka nazwa)
  cmake_parse_arguments(B "INTERFACE" "FOLDER" "ZRODLA;UZYWA" ${ARGN})
  trojkaty_naglowki(${nazwa} ${B_FOLDER})
  if(B_INTERFACE)
    add_library(${nazwa} INTERFACE)
    target_include_directories(${nazwa} INTERFACE ${${nazwa}_NAGLOWKI})
    target_link_libraries(${nazwa} INTERFACE ${B_UZYWA})
    return()
  endif()
  add_library(${nazwa} STATIC ${B_ZRODLA})
  target_include_directories(${nazwa} PUBLIC ${${nazwa}_NAGLOWKI})
  target_link_libraries(${nazwa} PUBLIC ${B_UZYWA})
  # Square roots as one instruction: no call into the maths library, which the
  # console program then need not load (it never reads errno after a maths function).
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${nazwa} PRIVATE -fno-math-errno)
  endif()
endfunction()
