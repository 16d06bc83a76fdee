# The manual pages in man/ (English) and man/de/ (German) are what tools/handbuch_erzeugen writes now
# from programme/NAME/handbuch.txt and man/gemeinsam.txt:
# one page in each language for each program of the build, none besides, each naming the project's
# name and version and having the section headings of its language.
file(REMOVE_RECURSE ${AUSGABE})
execute_process(COMMAND ${PYTHON} ${QUELLE}/tools/handbuch_erzeugen ${AUSGABE}
                RESULT_VARIABLE status ERROR_VARIABLE fehler)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tools/handbuch_erzeugen failed: ${fehler}")
endif()

foreach(programm ${PROGRAMME})
  foreach(seite man/${programm}.1 man/de/${programm}.1)
    if(NOT EXISTS ${QUELLE}/${seite})
      message(FATAL_ERROR "${seite} is missing: every program has an English and a German page; run "
                          "tools/handbuch_erzeugen")
    endif()
  endforeach()
endforeach()

set(erwartet)
foreach(programm ${PROGRAMME})
  list(APPEND erwartet ${programm}.1 de/${programm}.1)
endforeach()
file(GLOB_RECURSE erzeugt RELATIVE ${AUSGABE} ${AUSGABE}/*)
file(GLOB_RECURSE vorhanden RELATIVE ${QUELLE}/man ${QUELLE}/man/*.1)
list(SORT erwartet)
list(SORT erzeugt)
list(SORT vorhanden)
if(NOT erzeugt STREQUAL erwartet)
  message(FATAL_ERROR "tools/handbuch_erzeugen writes ${erzeugt}; the build has the programs ${PROGRAMME}")
endif()
if(NOT vorhanden STREQUAL erwartet)
  message(FATAL_ERROR "man/ holds ${vorhanden}; the build has the programs ${PROGRAMME}")
endif()

foreach(seite ${erwartet})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${AUSGABE}/${seite} ${QUELLE}/man/${seite}
                  RESULT_VARIABLE anders)
  if(anders)
    message(FATAL_ERROR "man/${seite} is not what tools/handbuch_erzeugen writes; run it again")
  endif()
  file(STRINGS ${QUELLE}/man/${seite} kopf LIMIT_COUNT 1)
  if(NOT kopf MATCHES "^\\.TH [^ ]+ 1 \"[^\"]*\" \"${PAKET} ${VERSION}\" ")
    message(FATAL_ERROR "man/${seite} does not name ${PAKET} ${VERSION}: ${kopf}")
  endif()
  # The description's heading tells the language: DESCRIPTION in English, BESCHREIBUNG in German.
  if(seite MATCHES "^de/")
    set(ueberschrift BESCHREIBUNG)
  else()
    set(ueberschrift DESCRIPTION)
  endif()
  file(STRINGS ${QUELLE}/man/${seite} gefunden REGEX "^\\.SH ${ueberschrift}$")
  if(NOT gefunden)
    message(FATAL_ERROR "man/${seite} has no section ${ueberschrift}")
  endif()
endforeach()
file(REMOVE_RECURSE ${AUSGABE})
