# The pseudo-terminal harness (ekran.h): the screen tests and the benchmark
# both drive the program through it.
if(NOT TARGET PkgConfig::VTERM)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
endif()
if(NOT TARGET ekran_pty)
  add_library(ekran_pty STATIC ${CMAKE_CURRENT_LIST_DIR}/ekran.cpp)
  target_include_directories(ekran_pty PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(ekran_pty PUBLIC PkgConfig::VTERM util)
endif()
