# The Debian package as a packaging reviewer takes it: built by CPack from the build BUILD into
# AUSGABE, with its section, description and computed dependencies, lintian without errors, and,
# unpacked into a temporary root with dpkg -x, stripped programs, gzipped manual pages, copyright and
# changelog, and an example that runs as its transcript says.
file(REMOVE_RECURSE ${AUSGABE})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${AUSGABE}
                RESULT_VARIABLE status OUTPUT_VARIABLE bericht ERROR_VARIABLE bericht)
file(GLOB paket ${AUSGABE}/*.deb)
if(NOT status EQUAL 0 OR NOT paket)
  message(FATAL_ERROR "cpack made no package:\n${bericht}")
endif()

function(feld name erwartet)
  execute_process(COMMAND ${DPKG_DEB} --field ${paket} ${name} OUTPUT_VARIABLE wert
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT wert MATCHES "${erwartet}")
    message(FATAL_ERROR "the package's ${name} is \"${wert}\", not \"${erwartet}\"")
  endif()
endfunction()
feld(Package "^${PAKET}$")
feld(Version "^${VERSION}$")
feld(Section "^(science|education)$")
# Computed by dpkg-shlibdeps from the programs, so it names the C library with a version.
feld(Depends "libc6 \\(>= [0-9.]+\\)")
feld(Description "teaching neural networks\n .*backpropagation.*perceptron")

execute_process(COMMAND ${LINTIAN} --fail-on error ${paket} RESULT_VARIABLE status OUTPUT_VARIABLE befund
                ERROR_VARIABLE befund)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors:\n${befund}")
endif()

set(wurzel ${AUSGABE}/wurzel)
execute_process(COMMAND ${DPKG} -x ${paket} ${wurzel} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg -x ${paket} failed")
endif()
foreach(programm ${PROGRAMME})
  set(datei ${wurzel}/usr/bin/${programm})
  if(NOT EXISTS ${datei})
    message(FATAL_ERROR "usr/bin/${programm} is missing")
  endif()
  execute_process(COMMAND ${READELF} -S -W ${datei} OUTPUT_VARIABLE abschnitte)
  if(abschnitte MATCHES "\\.symtab|\\.debug_")
    message(FATAL_ERROR "usr/bin/${programm} is not stripped")
  endif()
  foreach(seite man/man1/${programm}.1.gz man/de/man1/${programm}.1.gz)
    if(NOT EXISTS ${wurzel}/usr/share/${seite})
      message(FATAL_ERROR "usr/share/${seite} is missing")
    endif()
    file(READ ${wurzel}/usr/share/${seite} kopf LIMIT 2 HEX)
    if(NOT kopf STREQUAL "1f8b")
      message(FATAL_ERROR "usr/share/${seite} is not gzipped")
    endif()
  endforeach()
endforeach()
foreach(datei copyright changelog.gz README.md)
  if(NOT EXISTS ${wurzel}/usr/share/doc/${PAKET}/${datei})
    message(FATAL_ERROR "usr/share/doc/${PAKET}/${datei} is missing")
  endif()
endforeach()

# An example from the package, run by the packaged program in a copy of its folder.
set(versuch ${AUSGABE}/versuch)
file(COPY ${wurzel}/usr/share/${PAKET}/examples/perzeptron/ DESTINATION ${versuch})
execute_process(COMMAND ${wurzel}/usr/bin/perzeptron INPUT_FILE ${versuch}/und_oder_xor.ein
                WORKING_DIRECTORY ${versuch} RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
file(READ ${versuch}/und_oder_xor.aus erwartet)
if(NOT status EQUAL 0 OR NOT fehler STREQUAL "" OR NOT ausgabe STREQUAL erwartet)
  message(FATAL_ERROR "the packaged perzeptron does not run its example as und_oder_xor.aus says "
                      "(status ${status}): ${fehler}")
endif()
file(REMOVE_RECURSE ${AUSGABE})
