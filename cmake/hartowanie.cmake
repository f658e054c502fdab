# The hardening Debian asks of every program (dpkg-buildflags, hardening=+all):
# fortified libc calls, stack protector, full RELRO, PIE. Not with the
# sanitizers or the fuzzer, which bring their own checks, nor for Windows.
option(TROJKATY_HARTOWANIE "Build with the Debian hardening flags" ON)
if(TROJKATY_HARTOWANIE AND NOT WIN32 AND NOT TROJKATY_SANITIZE AND NOT TROJKATY_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Our own level whatever the compiler's default; fortifying needs optimisation.
  add_compile_options(-U_FORTIFY_SOURCE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
    -fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
