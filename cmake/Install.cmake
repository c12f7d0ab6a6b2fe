# What `cmake --install` puts where, and the Debian package made from it by
# `cpack -G DEB`: merivan into bin, libcorvane.so into the multiarch JNI
# folder that Debian's JVMs have on their java.library.path, the manual page,
# and README, the copyright file and the changelog in the doc folder.
include(GNUInstallDirs)

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(jni_dir lib/${CMAKE_LIBRARY_ARCHITECTURE}/jni)
else()
  set(jni_dir lib/jni)
endif()
set(MERIVAN_INSTALL_JNIDIR ${jni_dir} CACHE STRING "Folder under the prefix for libcorvane.so (the Java host's java.library.path)")
set(MERIVAN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/merivan)

install(TARGETS merivan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(installed_binaries ${CMAKE_INSTALL_BINDIR}/merivan)
if(MERIVAN_CORVANE)
  install(TARGETS corvane LIBRARY DESTINATION ${MERIVAN_INSTALL_JNIDIR})
  list(APPEND installed_binaries ${MERIVAN_INSTALL_JNIDIR}/$<TARGET_FILE_NAME:corvane>)
endif()
# A stripped install (the package's) also drops the sections that only name
# the compiler, as Debian's own packaging strips them.
find_program(MERIVAN_STRIP NAMES ${CMAKE_STRIP} strip)
foreach(binary ${installed_binaries})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${MERIVAN_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${binary}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

# Debian keeps manual pages and long documents compressed (gzip -n: no name or
# time inside, so the same file gives the same bytes).
find_program(MERIVAN_GZIP gzip REQUIRED)
function(merivan_gzipped source output)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND ${MERIVAN_GZIP} -9nc ${source} > ${PROJECT_BINARY_DIR}/doc/${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()
merivan_gzipped(${PROJECT_SOURCE_DIR}/doc/merivan.1 merivan.1.gz)
merivan_gzipped(${PROJECT_SOURCE_DIR}/README.md README.md.gz)
merivan_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian/changelog changelog.gz)
add_custom_target(merivan_compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/doc/merivan.1.gz ${PROJECT_BINARY_DIR}/doc/README.md.gz
          ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/merivan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/doc/README.md.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
              ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${MERIVAN_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME merivan)
set(CPACK_PACKAGE_VENDOR "merivan developers")
set(CPACK_PACKAGE_CONTACT "merivan developers <maintainers@users.noreply.c-seed-a96e5022.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "table export to ANSI delimited text, and a JNI library for ODBC data sources")
set(CPACK_PACKAGE_DESCRIPTION "merivan exports one Paradox, dBASE or text table, or a table of an ODBC
data source, to semicolon-separated text in the Windows ANSI code page of
the user's locale, showing a progress window on X11.
.
corvane (libcorvane.so) is a JNI library that lets a Java host list, add and
remove ODBC data sources and list ODBC drivers through unixODBC.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the linked libraries' packages (ICU, X11, Xft,
# fontconfig, FreeType, unixODBC's driver manager and installer, which
# merivan links and corvane opens on the first registration; the package
# test checks that it stays in Depends). Not linked, so named here: the font
# the progress window and the message box draw with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
