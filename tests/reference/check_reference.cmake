# Builds the API reference without graphs (cmake -P; the test api_reference)
# and compares its warnings with docs/undocumented.txt, the committed list of
# public declarations of the installed headers that have no documentation
# yet (and of the few other warnings the pages still give). The list may only
# shrink: a warning missing from it fails, and so does a listed one that no
# longer occurs (remove it: cmake --build <dir> --target reference_list).
# Arguments: DOXYGEN, DOXYFILE, OUTPUT (its output folder), SOURCE_DIR,
# GENERATED_DIR (generated headers), PAGES_DIR (generated pages), LIST,
# UPDATE (ON: rewrite LIST when nothing was added, or write it when there is
# none).
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${rc}):\n${out}\n${err}")
endif()

# Lines of text as a list that survives semicolons and brackets.
function(vexa_lines text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<lbracket>" text "${text}")
  string(REPLACE "]" "<rbracket>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
function(vexa_text lines out)
  list(JOIN lines "\n" text)
  string(REPLACE "<semicolon>" ";" text "${text}")
  string(REPLACE "<lbracket>" "[" text "${text}")
  string(REPLACE "<rbracket>" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The warnings, each on one line, as "<file>: <text>" without line numbers
# and with paths relative to the source tree.
file(READ ${OUTPUT}/warnings.log log)
vexa_lines("${log}" raw)
set(warnings "")
set(current "")
foreach(line IN LISTS raw)
  if(line MATCHES "^(.*):[0-9]+: warning: (.*)$")
    if(current)
      list(APPEND warnings "${current}")
    endif()
    set(current "${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
  elseif(line MATCHES "error:")
    message(FATAL_ERROR "doxygen: ${line}")
  elseif(line MATCHES "[^ ]" AND current)
    string(STRIP "${line}" line)
    string(APPEND current " ${line}")
  endif()
endforeach()
if(current)
  list(APPEND warnings "${current}")
endif()
# The build tree may lie inside the source tree: its folders first.
list(TRANSFORM warnings REPLACE "^${GENERATED_DIR}/" "")
list(TRANSFORM warnings REPLACE "^${PAGES_DIR}/" "(library pages) ")
list(TRANSFORM warnings REPLACE "^${SOURCE_DIR}/" "")
list(REMOVE_DUPLICATES warnings)
list(SORT warnings)

set(listed "")
if(EXISTS ${LIST})
  file(READ ${LIST} listed_text)
  vexa_lines("${listed_text}" listed)
  list(FILTER listed EXCLUDE REGEX "^(#|$)")
endif()
set(added "")
foreach(warning IN LISTS warnings)
  if(NOT warning IN_LIST listed)
    list(APPEND added "${warning}")
  endif()
endforeach()
set(gone "")
foreach(entry IN LISTS listed)
  if(NOT entry IN_LIST warnings)
    list(APPEND gone "${entry}")
  endif()
endforeach()

list(LENGTH warnings count)
if(UPDATE AND NOT EXISTS ${LIST})
  vexa_text("${warnings}" text)
  file(WRITE ${LIST} "# Warnings of the API reference: public declarations of the installed headers\n"
                     "# without documentation, and what the pages still get wrong. This list may only\n"
                     "# shrink (tests/reference/check_reference.cmake, the test api_reference).\n${text}\n")
  message(STATUS "${LIST} written: ${count} entries")
  return()
endif()
if(added)
  vexa_text("${added}" text)
  message(FATAL_ERROR "New warnings of the API reference (document these declarations in their headers; "
                      "the list may only shrink):\n${text}")
endif()
if(gone AND UPDATE)
  vexa_text("${warnings}" text)
  file(READ ${LIST} old)
  string(REGEX MATCH "^(#[^\n]*\n)*" header "${old}")
  file(WRITE ${LIST} "${header}${text}\n")
  list(LENGTH gone removed)
  message(STATUS "${LIST}: ${removed} entries removed, ${count} left")
elseif(gone)
  vexa_text("${gone}" text)
  message(FATAL_ERROR "Documented now, so remove them from ${LIST} "
                      "(cmake --build <dir> --target reference_list):\n${text}")
else()
  message(STATUS "API reference: ${count} listed warnings, none new")
endif()
