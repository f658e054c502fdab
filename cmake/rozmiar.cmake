# Each function and object in a section of its own, and the linker drops those
# nothing reaches: the console program then carries neither the worksheet's nor
# the C++ runtime's unused parts, and what start-up touches shares fewer pages
# (wydajnosc/RESULTS.md: the resident text). Not in Debug, kept whole for the debugger.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections> $<$<NOT:$<CONFIG:Debug>>:-fdata-sections>)
  add_link_options($<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>)
endif()

# Relative relocations packed (DT_RELR, glibc 2.36): the loader reads a few
# hundred bytes instead of 20 KiB of them at every start. Only where the
# linker and the C library take it.
if(NOT WIN32 AND NOT APPLE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS "LINKER:-z,pack-relative-relocs")
  check_cxx_source_compiles("int main() { return 0; }" TROJKATY_RELR)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(TROJKATY_RELR)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
endif()
