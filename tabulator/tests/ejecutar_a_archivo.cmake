# Runs TOOL on INPUT and stores its standard output in OUTPUT, byte for byte.
execute_process(COMMAND ${TOOL} ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} exited with ${rc}")
endif()
