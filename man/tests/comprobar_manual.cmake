# cmake -DPAGINA=page.1 [-DPROGRAMA=prog|arg -DOPCIONES=-a|--bb] -P comprobar_manual.cmake
cmake_policy(VERSION 3.25)
find_program(GROFF groff)
if(NOT GROFF)
  message("groff no está instalado")
  cmake_language(EXIT 77)
endif()

# -k: the pages are UTF-8; -ww: every warning; -z: no output.
execute_process(COMMAND ${GROFF} -k -man -ww -z ${PAGINA}
                RESULT_VARIABLE rc OUTPUT_VARIABLE salida ERROR_VARIABLE avisos)
if(NOT rc EQUAL 0 OR NOT avisos STREQUAL "")
  message(FATAL_ERROR "groff (${rc}) sobre ${PAGINA}:\n${avisos}")
endif()

if(PROGRAMA STREQUAL "")
  return()
endif()
string(REPLACE "|" ";" programa "${PROGRAMA}")
string(REPLACE "|" ";" opciones "${OPCIONES}")
execute_process(COMMAND ${programa} --help RESULT_VARIABLE rc OUTPUT_VARIABLE ayuda ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${programa} --help terminó con ${rc}: ${error}")
endif()
# An option line of --help: two blanks, then the option.
string(REGEX MATCHALL "\n  -[-a-zA-Z0-9]+" lineas "\n${ayuda}")
set(en_ayuda)
foreach(l IN LISTS lineas)
  string(STRIP "${l}" l)
  list(APPEND en_ayuda "${l}")
endforeach()
foreach(o IN LISTS opciones)
  if(NOT o IN_LIST en_ayuda)
    message(FATAL_ERROR "--help no lista ${o}; lista: ${en_ayuda}")
  endif()
endforeach()

# The page as the reader sees it, without bold or underlining; groff may
# draw a hyphen as U+2010 and \- as U+2212.
execute_process(COMMAND ${GROFF} -k -man -Tutf8 -P-cbou ${PAGINA}
                RESULT_VARIABLE rc OUTPUT_VARIABLE texto ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "groff -Tutf8 sobre ${PAGINA}: ${error}")
endif()
string(REPLACE "−" "-" texto "${texto}")  # U+2212
string(REPLACE "‐" "-" texto "${texto}")  # U+2010
foreach(o IN LISTS en_ayuda)
  # As the heading of its own paragraph: at the start of a line, followed by
  # a blank or the line's end.
  string(REGEX MATCH "\n +${o}( |\n)" visto "${texto}")
  if(visto STREQUAL "")
    message(FATAL_ERROR "la página ${PAGINA} no describe la opción ${o} de --help")
  endif()
endforeach()
