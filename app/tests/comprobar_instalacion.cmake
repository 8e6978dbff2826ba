# cmake -DBUILD=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share -DMANDIR=share/man -P comprobar_instalacion.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${salida}")
endif()

set(esperados ${BINDIR}/zorven ${BINDIR}/zorven-tab ${BINDIR}/zorven-preparar-wine
              ${DATADIR}/applications/zorven.desktop
              ${DATADIR}/icons/hicolor/scalable/apps/zorven.svg
              ${MANDIR}/man1/zorven.1.gz ${MANDIR}/man1/zorven-tab.1.gz ${MANDIR}/man1/zorven-preparar-wine.1.gz
              ${DATADIR}/mime/packages/zorven.xml ${DATADIR}/metainfo/org.example.zorven.metainfo.xml
              ${DATADIR}/doc/zorven/copyright ${DATADIR}/doc/zorven/changelog.gz)
foreach(f IN LISTS esperados)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
foreach(programa zorven zorven-tab zorven-preparar-wine)
  execute_process(COMMAND test -x "${PREFIX}/${BINDIR}/${programa}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "not executable: ${BINDIR}/${programa}")
  endif()
endforeach()

# The entry starts the installed program by its full path (its bin folder is
# not on PATH before the next login), quoted for the blank, with the file it
# is given, and names the installed icon.
file(READ "${PREFIX}/${DATADIR}/applications/zorven.desktop" entrada)
set(entrada "\n${entrada}")
# (';' cannot travel inside a CMake list, so the categories are built apart.)
string(ASCII 59 pc)
set(lineas "Exec=\"${PREFIX}/${BINDIR}/zorven\" %f" "Icon=zorven" "Type=Application" "Categories=Development@TextEditor@"
           "MimeType=text/x-asm68k@text/plain@")
foreach(linea IN LISTS lineas)
  string(REPLACE "@" "${pc}" linea "${linea}")
  string(FIND "${entrada}" "\n${linea}\n" i)
  if(i EQUAL -1)
    message(FATAL_ERROR "zorven.desktop lacks the line '${linea}'")
  endif()
endforeach()
find_program(VALIDAR desktop-file-validate)
if(VALIDAR)
  execute_process(COMMAND ${VALIDAR} "${PREFIX}/${DATADIR}/applications/zorven.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${salida}")
  endif()
endif()

# The desktop's caches there are refreshed at once, where their tools exist:
# cache `archivo` under the prefix's data folder holds the line `linea`.
function(comprobar_cache herramienta archivo linea)
  find_program(HERRAMIENTA_${herramienta} ${herramienta})
  if(NOT HERRAMIENTA_${herramienta})
    message(STATUS "${herramienta} is not installed: ${archivo} is not checked")
    return()
  endif()
  file(READ "${PREFIX}/${DATADIR}/${archivo}" cache)
  string(FIND "\n${cache}" "\n${linea}\n" i)
  if(i EQUAL -1)
    message(FATAL_ERROR "${archivo} lacks the line '${linea}':\n${cache}")
  endif()
endfunction()
comprobar_cache(update-desktop-database applications/mimeinfo.cache "text/x-asm68k=zorven.desktop${pc}")
comprobar_cache(update-mime-database mime/globs2 "50:text/x-asm68k:*.x68")
file(REMOVE_RECURSE "${PREFIX}")
