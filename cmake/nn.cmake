# The suite's two building blocks: a program and a unit test.

# nn_programm(NAME QUELLEN file... BIBLIOTHEKEN target...)
# The program NAME: its executable in bin/, installed with its manual pages man/NAME.1 (English) and
# man/de/NAME.1 (German, found by man -L de), both gzipped, and entered in the list of programs (global
# property NN_PROGRAMME) that the tests, the installation test and the fuzz regression read. Its
# description programme/NAME/programm.txt must name what they need; its purpose sentence reaches the
# program as the string NN_ZWECK.
function(nn_programm name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "QUELLEN;BIBLIOTHEKEN")
  nn_programmdaten_lesen(${CMAKE_CURRENT_SOURCE_DIR}/programm.txt zweck)
  add_executable(${name} ${arg_QUELLEN})
  target_link_libraries(${name} PRIVATE ${arg_BIBLIOTHEKEN})
  # Every byte as a hexadecimal escape, so that no character of the sentence means anything to the
  # shell, make or ninja on its way to the compiler.
  string(HEX "${zweck}" zeichen)
  string(REGEX REPLACE "(..)" "\\\\x\\1" zeichen "${zeichen}")
  target_compile_definitions(${name} PRIVATE "NN_ZWECK=\"${zeichen}\"")
  install(TARGETS ${name})
  foreach(datei programme/${name}/handbuch.txt man/${name}.1 man/de/${name}.1)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${datei})
      message(FATAL_ERROR "${datei} is missing: write programme/${name}/handbuch.txt (its keys are explained "
                          "at the top of man/gemeinsam.txt), then run tools/handbuch_erzeugen to write the pages")
    endif()
  endforeach()
  nn_handbuch_packen(${PROJECT_SOURCE_DIR}/man/${name}.1 ${name} man1 seite)
  install(FILES ${seite} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  nn_handbuch_packen(${PROJECT_SOURCE_DIR}/man/de/${name}.1 ${name} de/man1 seite)
  install(FILES ${seite} DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  set_property(GLOBAL APPEND PROPERTY NN_PROGRAMME ${name})
  # The programs that learn with the backpropagation core: their transcripts also run on the
  # exponential's baseline path and under ThreadSanitizer (tests/CMakeLists.txt).
  nn_erreicht(${name} backprop lernt)
  if(lernt)
    set_property(GLOBAL APPEND PROPERTY NN_LERNPROGRAMME ${name})
  endif()
endfunction()

# nn_erreicht(ZIEL BIBLIOTHEK ERGEBNIS)
# Sets ERGEBNIS to whether the target ZIEL links the target BIBLIOTHEK, directly or through others.
function(nn_erreicht ziel bibliothek ergebnis)
  set(offen ${ziel})
  set(gesehen)
  while(offen)
    list(POP_FRONT offen t)
    if(t STREQUAL bibliothek)
      set(${ergebnis} TRUE PARENT_SCOPE)
      return()
    endif()
    if(t IN_LIST gesehen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND gesehen ${t})
    get_target_property(direkt ${t} LINK_LIBRARIES)
    get_target_property(weiter ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS direkt weiter)
      if(l AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND offen ${l})
      endif()
    endforeach()
  endwhile()
  set(${ergebnis} FALSE PARENT_SCOPE)
endfunction()

# nn_programmdaten_lesen(DATEI ZWECK)
# Checks the description file DATEI (format: tools/beschreibung.py) for the keys the build and the
# tests need and sets ZWECK to its one-line purpose sentence. A missing file or key stops the
# configuration with its name. A change of the file configures the build anew.
function(nn_programmdaten_lesen datei ergebnis)
  if(NOT EXISTS ${datei})
    message(FATAL_ERROR "${datei} is missing: every program describes itself there (zweck, dialog, "
                        "zeigen, beispiel; see the comment at the top of any other programm.txt)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${datei})
  file(READ ${datei} inhalt)
  # A key counts with a value on its line or a block of lines indented by two blanks below it.
  foreach(eintrag "zweck|the sentence --help prints" "dialog|the answers of a short dialog the tests type"
                  "zeigen|a command that prints something after the dialog" "beispiel|the example the browser test types")
    string(REPLACE "|" ";" eintrag "${eintrag}")
    list(POP_FRONT eintrag schluessel)
    if(NOT "\n${inhalt}" MATCHES "\n${schluessel}:[ \t]*([^ \t\n]|\n  )")
      message(FATAL_ERROR "${datei} has no '${schluessel}:' (${eintrag})")
    endif()
  endforeach()
  if(NOT "\n${inhalt}" MATCHES "\nzweck:[ \t]*([^\n]*[^ \t\n])")
    message(FATAL_ERROR "${datei}: 'zweck:' is the sentence --help prints, on the key's own line")
  endif()
  set(${ergebnis} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# nn_handbuch_packen(QUELLE NAME ORDNER ERGEBNIS)
# The manual page QUELLE gzipped as man pages are installed, without a name or time stamp in the
# archive, so that the same page always packs to the same bytes; ERGEBNIS names the packed file.
function(nn_handbuch_packen quelle name ordner ergebnis)
  find_program(NN_GZIP gzip REQUIRED)
  set(kopie ${PROJECT_BINARY_DIR}/man/${ordner}/${name}.1)
  add_custom_command(OUTPUT ${kopie}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${quelle} ${kopie}
    COMMAND ${NN_GZIP} -9nf ${kopie}
    DEPENDS ${quelle} VERBATIM)
  string(REPLACE "/" "_" ziel "handbuch_${ordner}_${name}")
  add_custom_target(${ziel} ALL DEPENDS ${kopie}.gz)
  set(${ergebnis} ${kopie}.gz PARENT_SCOPE)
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
