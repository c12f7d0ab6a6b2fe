# Release builds outside the benchmarks (the Debian package, the sample) take
# Debian's hardening flags as dpkg-buildflags gives them: the stack protector,
# fortified C library calls, format checks, and relocations read-only and
# bound at start (bindnow). Optimisation and debug flags stay CMake's.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT MERIVAN_BENCH AND NOT MERIVAN_SANITIZE)
  set(hardening_default ON)
else()
  set(hardening_default OFF)
endif()
option(MERIVAN_HARDENING "Compile and link with the hardening flags of dpkg-buildflags" ${hardening_default})
find_program(MERIVAN_DPKG_BUILDFLAGS dpkg-buildflags)
if(MERIVAN_HARDENING AND MERIVAN_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${MERIVAN_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
elseif(MERIVAN_HARDENING)
  message(STATUS "dpkg-buildflags not found (dpkg-dev): built without Debian's hardening flags")
endif()
