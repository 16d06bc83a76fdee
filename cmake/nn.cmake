# The suite's two building blocks: a program and a unit test.

# nn_programm(NAME QUELLEN file... BIBLIOTHEKEN target...)
# The program NAME: its executable in bin/, installed with its manual pages man/NAME.1 (English) and
# man/de/NAME.1 (German, found by man -L de), and entered in the list of programs (global property
# NN_PROGRAMME) that the tests, the installation test and the fuzz regression read.
function(nn_programm name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "QUELLEN;BIBLIOTHEKEN")
  add_executable(${name} ${arg_QUELLEN})
  target_link_libraries(${name} PRIVATE ${arg_BIBLIOTHEKEN})
  install(TARGETS ${name})
  install(FILES ${PROJECT_SOURCE_DIR}/man/${name}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/man/de/${name}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  set_property(GLOBAL APPEND PROPERTY NN_PROGRAMME ${name})
endfunction()

# nn_test(NAME QUELLEN file... BIBLIOTHEKEN target... [ZEITLIMIT seconds])
# A GoogleTest executable; every test in it is its own CTest case with the given time limit. Not in the
# web edition, whose tests run the programs in a browser (web/). The
# default of 30 s leaves a wide margin for a test of a second or less, also in a sanitizer build on a
# machine with two cores; it takes precedence over the time limit of a test preset.
function(nn_test name)
  if(NOT BUILD_TESTING OR EMSCRIPTEN)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ZEITLIMIT" "QUELLEN;BIBLIOTHEKEN")
  if(NOT arg_ZEITLIMIT)
    set(arg_ZEITLIMIT 30)
  endif()
  add_executable(${name} ${arg_QUELLEN})
  target_link_libraries(${name} PRIVATE ${arg_BIBLIOTHEKEN} GTest::gtest_main)
  # Discovered when the tests run, from the built test program.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${arg_ZEITLIMIT})
endfunction()
