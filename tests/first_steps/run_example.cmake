# Runs one program of docs/README.md (cmake -P) and compares what it prints
# with the text the page shows (EXPECTED, when there is one).
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${rc}):\n${out}\n${err}")
endif()
if(EXPECTED)
  file(READ ${EXPECTED} shown)
  if(NOT out STREQUAL shown)
    message(FATAL_ERROR "${PROGRAM} printed\n${out}\nbut the page shows\n${shown}")
  endif()
endif()
message(STATUS "${out}")
