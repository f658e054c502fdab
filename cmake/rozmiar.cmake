# Each function and object in a section of its own, and the linker drops those
# nothing reaches: the console program then carries neither the worksheet's nor
# the C++ runtime's unused parts, and what start-up touches shares fewer pages
# (wydajnosc/RESULTS.md: the resident text). Not in Debug, kept whole for the debugger.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections> $<$<NOT:$<CONFIG:Debug>>:-fdata-sections>)
  add_link_options($<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>)
endif()
