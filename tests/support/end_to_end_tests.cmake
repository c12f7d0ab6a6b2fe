# merivan_end_to_end_tests(name SOURCES ... LIBS ... [ENVIRONMENT NAME=VALUE ...]):
# a GoogleTest binary whose tests run the real merivan binary (RunMerivan,
# without a display).
function(merivan_end_to_end_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE merivan_run_support ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  merivan_test_definitions(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  # The environment is set by a script of our own that runs after the
  # discovered tests are defined: a list given to the discovery's PROPERTIES
  # keeps only its first entry.
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[LOCPATH=${PROJECT_BINARY_DIR}/locales;${ARG_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()
